/*
 * Tests a version text for length and allowed bytes, returning the first problem found as a fixed
 * string.
 */
#include "services/cross_promotion/version_text.h"

namespace ToviPlugin {

const char* VersionTextProblem(std::string_view text) {
    if (text.empty()) return "it is empty";
    if (text.size() > MAX_VERSION_TEXT_BYTES) return "it is longer than 64 bytes";
    for (char c : text) {
        // As unsigned, byte 0xC3 is 195 and fails the upper bound, whatever the sign of char.
        auto byte = static_cast<unsigned char>(c);
        const bool printable = byte >= 0x20 && byte < 0x7f;
        if (!printable && c != '\t' && c != '\r' && c != '\n')
            return "it holds a byte that is neither printable ASCII nor a tab or line break";
    }
    return nullptr;
}

}  // namespace ToviPlugin
