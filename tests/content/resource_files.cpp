/*
 * Turns content files on disk into plain values that a test can check. ReadPngInfo and ReadWav
 * inspect raw bytes and give none when these do not fit the format. FindResourceReferences parses
 * the JSON documents below a folder and has Collect gather the strings that IsResourcePath
 * accepts; ResolveResource maps such a string to a file. No state is kept between calls.
 */
#include "content/resource_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace content_check {

namespace {

// WAV numbers are stored low byte first: 44 AC 00 00 reads as 44100. Widening each byte before its
// shift keeps the top one out of the sign bit of an int.
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

std::vector<unsigned char> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Walks depth first and extends the pointer on the way down, so {"a": ["x", "Sprites/B"]} yields
// "/a/1". Numbers, booleans and nulls end the walk, and object keys are not tested as paths.
void Collect(const nlohmann::json& value, const std::string& pointer, const std::string& document,
             std::vector<Reference>& out) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (IsResourcePath(text)) out.push_back({document, pointer, text});
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) Collect(value[i], pointer + "/" + std::to_string(i), document, out);
  } else if (value.is_object()) {
    for (const auto& [key, child] : value.items()) Collect(child, pointer + "/" + key, document, out);
  }
}

}  // namespace

bool IsResourcePath(const std::string& text) {
  for (const char* prefix : {"Sprites/", "Audio/", "RateUsAssets/"}) {
    if (text.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

fs::path ResolveResource(const fs::path& buildContent, const std::string& resourcePath) {
  const bool sound = resourcePath.rfind("Audio/", 0) == 0;
  return buildContent / (resourcePath + (sound ? ".wav" : ".png"));
}

std::optional<PngInfo> ReadPngInfo(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24];
  // 24 bytes cover the signature, the first chunk's length and type, and its width and height. A
  // shorter file fails here, before any uninitialised byte is compared.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return std::nullopt;
  return PngInfo{static_cast<int>(Be32(header + 16)), static_cast<int>(Be32(header + 20))};
}

double Wav::Seconds() const {
  if (sampleRate <= 0 || channels <= 0) return 0;
  // Samples of all channels are interleaved in one vector: 88200 samples in 2 channels at 44100 Hz
  // last 1 second.
  return static_cast<double>(samples.size()) / channels / sampleRate;
}

double Wav::PeakDbfs() const {
  int peak = 0;
  // Widening to int first lets -32768 become 32768, which has no 16-bit form and gives exactly 0
  // dBFS; a peak of 16384 gives about -6.02.
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  if (peak == 0) return -std::numeric_limits<double>::infinity();
  return 20.0 * std::log10(peak / 32768.0);
}

std::optional<Wav> ReadWav(const fs::path& file) {
  const std::vector<unsigned char> bytes = ReadAll(file);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Wav wav;
  bool haveFormat = false;
  bool haveData = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + at;
    const std::uint32_t size = Le32(chunk + 4);
    // The loop condition guarantees 8 bytes after at, so the subtraction cannot wrap. Passing this
    // check keeps the reads of the body below inside the buffer.
    if (size > bytes.size() - at - 8) return std::nullopt;
    const unsigned char* body = chunk + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      wav.format = Le16(body);
      wav.channels = Le16(body + 2);
      wav.sampleRate = static_cast<int>(Le32(body + 4));
      wav.bitsPerSample = Le16(body + 14);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Whether the bytes can be decoded depends on the format, so the format chunk has to come
      // first.
      if (!haveFormat) return std::nullopt;
      if (wav.format == 1 && wav.bitsPerSample == 16) {
        wav.samples.resize(size / 2);
        for (std::size_t i = 0; i < wav.samples.size(); ++i) {
          wav.samples[i] = static_cast<std::int16_t>(Le16(body + 2 * i));
        }
      }
      haveData = true;
    }
    // Chunks start on even offsets: a body of 5 bytes is followed by one padding byte that its
    // size does not count.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) return std::nullopt;
  return wav;
}

std::vector<Reference> FindResourceReferences(const fs::path& root) {
  std::vector<Reference> out;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return out;
  std::vector<fs::path> documents;
  for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") documents.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes the result the same from run to run.
  std::sort(documents.begin(), documents.end());
  for (const fs::path& document : documents) {
    const std::string name = fs::relative(document, root).generic_string();
    std::ifstream in(document);
    // With exceptions turned off, bad JSON comes back as a discarded value, so one broken document
    // becomes an entry and the rest are still searched.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
      out.push_back({name, "does not parse as JSON", ""});
      continue;
    }
    Collect(json, "", name, out);
  }
  return out;
}

}  // namespace content_check
