#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Helpers for the JSON text the game reads from its files: scene documents, templates and
// the preference store.

namespace engine {

/// Appends one key to a JSON pointer, escaping "~" and "/".
std::string JsonPointer(const std::string& base, std::string_view key);
/// Appends one array index to a JSON pointer.
std::string JsonPointer(const std::string& base, size_t index);

/// The JSON pointer of the first key that appears twice in one object of `text`, or none
/// (also for text that does not parse: the parser's own error says more). Parsers keep the
/// last of repeated keys without a word; the game's readers refuse such files instead.
std::optional<std::string> FindRepeatedKey(std::string_view text);

}  // namespace engine
