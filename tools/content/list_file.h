#pragma once

// The committed lists of content/ (sprites.txt) and the build's (manifest.txt,
// sprite-pivots.txt) share one form: one entry a line, blank lines and lines starting
// with '#' left out. The art generator and the content tests read them alike.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace content_lists {

/// The entries of a list file; none when it cannot be read.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

}  // namespace content_lists
