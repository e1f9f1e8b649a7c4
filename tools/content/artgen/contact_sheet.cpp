/*
 * Builds an SVG grid of linked pictures from manifest.txt, which holds one resource path per line
 * without the .png ending. Each kept line becomes an entry whose pixel size is read from the file
 * header alone, so no image is decoded. The sizes then drive the scaling, centring and labels of
 * the cells. Entries are gathered in full before the output is opened, so a missing or unreadable
 * picture ends the run with an earlier sheet still untouched.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace artgen {

namespace {

// The path stays exactly as the manifest has it; the sizes are in pixels and stay 0 until PngSize
// fills them in.
struct Entry {
  std::string path;
  int width = 0;
  int height = 0;
};

// Width and height from a PNG's IHDR chunk; false when the file is not a PNG.
bool PngSize(const fs::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24];
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // 4 each for width and height. A missing or shorter file fails here.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(signature, signature + 8, header)) return false;
  // PNG stores numbers with the high byte first, so bytes 0, 0, 1, 0 give 256. Widening to 32
  // unsigned bits before the shift keeps a high byte of 0x80 or more out of a signed int's sign
  // bit.
  auto be32 = [&](int at) {
    return static_cast<int>((std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
                            (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]});
  };
  width = be32(16);
  height = be32(20);
  return true;
}

// Makes text fit for XML in a single pass, so the ampersands of the entities it adds are not
// escaped again.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// Turns a manifest path into a relative link: "Props/Wall Clock" becomes "Props/Wall%20Clock.png".
std::string Href(const std::string& path) {
  std::string out;
  for (char c : path + ".png") {
    if (c == ' ') out += "%20";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

}  // namespace

bool WriteContactSheet(const std::string& contentDir, const std::string& outSvg, const std::string& filter) {
  std::ifstream manifest(fs::path(contentDir) / "manifest.txt");
  if (!manifest) {
    std::cerr << "mps_artgen: no manifest.txt in " << contentDir << "\n";
    return false;
  }
  std::vector<Entry> entries;
  std::string line;
  while (std::getline(manifest, line)) {
    // rfind with position 0 tests only the start of the line. An empty filter is found in any
    // line, so it keeps whatever is not audio.
    if (line.rfind("Audio/", 0) == 0 || line.find(filter) == std::string::npos) continue;
    Entry e{line};
    if (!PngSize(fs::path(contentDir) / (line + ".png"), e.width, e.height)) {
      std::cerr << "mps_artgen: " << line << ".png is missing or not a PNG\n";
      return false;
    }
    entries.push_back(e);
  }
  constexpr int CELL_W = 240;
  constexpr int CELL_H = 250;
  constexpr int PIC = 200;
  constexpr int COLUMNS = 14;
  // Rounds up: 14 entries give 27 / 14 = 1 row, 15 give 28 / 14 = 2.
  const int rows = static_cast<int>((entries.size() + COLUMNS - 1) / COLUMNS);
  const int width = CELL_W * COLUMNS;
  // One blank row remains when nothing matched, so the picture never has height 0.
  const int height = CELL_H * std::max(rows, 1);

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                    std::to_string(width) + "\" height=\"" + std::to_string(height) + "\">\n";
  svg += "<defs><pattern id=\"checks\" width=\"20\" height=\"20\" patternUnits=\"userSpaceOnUse\">"
         "<rect width=\"20\" height=\"20\" fill=\"#f4f1ea\"/><rect width=\"10\" height=\"10\" fill=\"#e4e0d8\"/>"
         "<rect x=\"10\" y=\"10\" width=\"10\" height=\"10\" fill=\"#e4e0d8\"/></pattern></defs>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const int x = static_cast<int>(i % COLUMNS) * CELL_W;
    const int y = static_cast<int>(i / COLUMNS) * CELL_H;
    // Shrinks to fit the 200 unit square but never enlarges: 400x100 gives k = 0.5 and a 200x50
    // picture, while 64x64 keeps its size.
    const double k = std::min(1.0, std::min(double(PIC) / e.width, double(PIC) / e.height));
    const double w = e.width * k;
    const double h = e.height * k;
    svg += "<rect x=\"" + std::to_string(x + 10) + "\" y=\"" + std::to_string(y + 6) + "\" width=\"" +
           std::to_string(PIC + 20) + "\" height=\"" + std::to_string(PIC + 4) + "\" fill=\"url(#checks)\"/>\n";
    svg += "<image x=\"" + std::to_string(x + (CELL_W - w) / 2) + "\" y=\"" + std::to_string(y + 8 + (PIC - h) / 2) +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" xlink:href=\"" + Href(e.path) +
           "\"/>\n";
    // Without a slash, rfind gives npos: the folder is then the whole path, and npos + 1 wraps to
    // 0, so the name is too.
    const std::size_t slash = e.path.rfind('/');
    const std::string folder = e.path.substr(0, slash);
    const std::string name = e.path.substr(slash + 1);
    svg += "<text x=\"" + std::to_string(x + CELL_W / 2) + "\" y=\"" + std::to_string(y + PIC + 24) +
           "\" font-family=\"DejaVu Sans\" font-size=\"11\" fill=\"#777777\" text-anchor=\"middle\">" +
           Escape(folder) + "</text>\n";
    svg += "<text x=\"" + std::to_string(x + CELL_W / 2) + "\" y=\"" + std::to_string(y + PIC + 40) +
           "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"13\" fill=\"#222222\" text-anchor=\"middle\">" +
           Escape(name) + " (" + std::to_string(e.width) + "x" + std::to_string(e.height) + ")</text>\n";
  }
  svg += "</svg>\n";
  std::ofstream out(outSvg, std::ios::binary | std::ios::trunc);
  out << svg;
  // A failed open leaves the stream in its failed state through the write, so this test reports it
  // as well.
  return static_cast<bool>(out);
}

}  // namespace artgen
