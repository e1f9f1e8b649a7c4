// Readers for the built content: resource paths to files, PNG headers, WAV samples, and the
// resource references inside JSON documents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/content/list_file.h"

namespace content_check {

/// The file a resource path names inside the build content folder: sounds are WAV, pictures PNG.
std::filesystem::path ResolveResource(const std::filesystem::path& buildContent, const std::string& resourcePath);

/// True for a path of a kind the content build produces ("Sprites/", "Audio/", "RateUsAssets/").
bool IsResourcePath(const std::string& text);

struct PngInfo {
  int width = 0;
  int height = 0;
};
/// Width and height from the IHDR chunk; none when the file is not a PNG.
std::optional<PngInfo> ReadPngInfo(const std::filesystem::path& file);

struct Wav {
  int format = 0;  // 1 = integer PCM
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;  // only filled for 16-bit PCM
  double Seconds() const;
  /// Peak level in dBFS (0 = full scale); -inf for silence.
  double PeakDbfs() const;
};
/// Parses a RIFF/WAVE file chunk by chunk; none when it is not one or is cut short.
std::optional<Wav> ReadWav(const std::filesystem::path& file);

struct Reference {
  std::string document;  // file, relative to the folder searched
  std::string pointer;   // JSON pointer of the value
  std::string path;      // the resource path
};
/// Every string value that is a resource path, in every .json document below root.
/// Documents that do not parse are reported with an empty path and the parse error as pointer.
std::vector<Reference> FindResourceReferences(const std::filesystem::path& root);

using content_lists::ReadLines;

}  // namespace content_check
