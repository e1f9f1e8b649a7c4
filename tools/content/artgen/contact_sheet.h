// The contact sheet: one picture with every sprite of the manifest and its resource path.
#pragma once

#include <string>

namespace artgen {

/// Writes an SVG that links the PNGs of content_dir's manifest (those whose path contains
/// filter) in a labelled grid. The SVG must lie in content_dir so that the links resolve.
bool WriteContactSheet(const std::string& contentDir, const std::string& outSvg, const std::string& filter = "");

}  // namespace artgen
