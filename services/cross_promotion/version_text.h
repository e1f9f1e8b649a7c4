#pragma once

#include <cstddef>
#include <string_view>

namespace ToviPlugin {

/// Longest version text taken from the server, in bytes.
inline constexpr size_t MAX_VERSION_TEXT_BYTES = 64;

/// Why the body of the version file is not a version text the game keeps, or null when it
/// is one: 1 to MAX_VERSION_TEXT_BYTES bytes of printable ASCII, tabs, carriage returns and
/// line feeds. It is compared with the stored version as it stands (no trimming), stored in
/// the preference file and written to the log, so nothing else gets in. The reason never
/// quotes the text.
const char* VersionTextProblem(std::string_view text);

}  // namespace ToviPlugin
