// Art generator: writes the SVG source of every sprite of the play set.
//
//   mps_artgen list [OUT_FILE]            print (or write) every sprite's resource path
//   mps_artgen svg LIST_FILE OUT_DIR      write OUT_DIR/<path>.svg for every sprite and check
//                                         that LIST_FILE names exactly the same sprites
//   mps_artgen pivots OUT_FILE            write "path<TAB>pivotX<TAB>pivotY" lines (fractions
//                                         of the picture from its bottom-left corner)
//   mps_artgen sheet CONTENT_DIR OUT_SVG [PREFIX]
//                                         write a contact sheet that shows every PNG of the
//                                         manifest in CONTENT_DIR with its path
//   mps_artgen layout                     print the monsters' part layout as a Markdown table
//
// Files are rewritten only when their text changes, so the build converts only sprites whose
// drawing changed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "characters.h"
#include "contact_sheet.h"
#include "tools/content/list_file.h"

namespace fs = std::filesystem;

namespace {

bool WriteIfChanged(const fs::path& file, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (in) {
    std::stringstream old;
    old << in.rdbuf();
    if (old.str() == text) return true;
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

int WriteSvgs(const fs::path& listFile, const fs::path& outDir) {
  const artgen::Catalogue catalogue = artgen::BuildCatalogue();
  std::set<std::string> listed;
  for (const std::string& line : content_lists::ReadLines(listFile)) listed.insert(line);
  std::set<std::string> drawn;
  int failures = 0;
  for (const artgen::SpriteDef& sprite : catalogue.Sprites()) {
    drawn.insert(sprite.path);
    if (!WriteIfChanged(outDir / (sprite.path + ".svg"), sprite.draw().Document())) {
      std::cerr << "mps_artgen: cannot write " << (outDir / (sprite.path + ".svg")) << "\n";
      ++failures;
    }
  }
  for (const std::string& path : drawn) {
    if (!listed.count(path)) {
      std::cerr << "mps_artgen: \"" << path << "\" is drawn but missing from " << listFile.string()
                << " (build the target art-list to refresh it)\n";
      ++failures;
    }
  }
  for (const std::string& path : listed) {
    if (!drawn.count(path)) {
      std::cerr << "mps_artgen: \"" << path << "\" is listed in " << listFile.string() << " but not drawn\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

int WritePivots(const fs::path& outFile) {
  std::string text;
  char buf[64];
  const artgen::Catalogue catalogue = artgen::BuildCatalogue();
  for (const artgen::SpriteDef& sprite : catalogue.Sprites()) {
    const artgen::Point p = sprite.draw().PivotFraction();
    std::snprintf(buf, sizeof buf, "\t%.4f\t%.4f\n", p.x, p.y);
    text += sprite.path + buf;
  }
  return WriteIfChanged(outFile, text) ? 0 : 1;
}

void PrintLayout() {
  std::printf("| Character | Height | Eyes | Mouth | Left shoulder | Left grip (from shoulder) | Hat rest | Seat |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const artgen::Monster& m : artgen::Monsters()) {
    const artgen::MonsterLayout l = artgen::LayoutOf(m);
    std::printf("| %s | %.2f | (%.2f, %.2f) | (%.2f, %.2f) | (%.2f, %.2f) | (%.2f, %.2f) | (%.2f, %.2f) | %.2f |\n",
                m.name.c_str(), l.height, l.eyes.x, l.eyes.y, l.mouth.x, l.mouth.y, l.leftShoulder.x,
                l.leftShoulder.y, l.leftGrip.x, l.leftGrip.y, l.hatRest.x, l.hatRest.y, l.seat);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if ((args.size() == 1 || args.size() == 2) && args[0] == "list") {
    std::string text = "# Every sprite the art generator draws; refresh with the build target art-list.\n";
    const artgen::Catalogue catalogue = artgen::BuildCatalogue();
    for (const artgen::SpriteDef& sprite : catalogue.Sprites()) text += sprite.path + "\n";
    if (args.size() == 1) {
      std::cout << text;
      return 0;
    }
    return WriteIfChanged(args[1], text) ? 0 : 1;
  }
  if (args.size() == 3 && args[0] == "svg") return WriteSvgs(args[1], args[2]);
  if (args.size() == 2 && args[0] == "pivots") return WritePivots(args[1]);
  if ((args.size() == 3 || args.size() == 4) && args[0] == "sheet") {
    return artgen::WriteContactSheet(args[1], args[2], args.size() == 4 ? args[3] : "") ? 0 : 1;
  }
  if (args.size() == 1 && args[0] == "layout") {
    PrintLayout();
    return 0;
  }
  std::cerr << "usage: mps_artgen list [OUT_FILE] | svg LIST_FILE OUT_DIR | pivots OUT_FILE | sheet CONTENT_DIR OUT_SVG | layout\n";
  return 2;
}
