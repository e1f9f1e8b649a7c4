#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Where text sits in its rectangle; authored as the integer of each value.
enum class TextAlignment : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// One stretch of text in one style, or a line break.
struct TextRun {
    /// The run's characters: [offset, offset + length) of the parsed plain text.
    uint32_t offset = 0;
    uint32_t length = 0;
    /// Size relative to the label's font size (<size=60%> gives 0.6).
    float sizeScale = 1.0f;
    /// Size in canvas units when above 0 (<size=24>); then sizeScale does not apply.
    float absoluteSize = 0.0f;
    /// Inside <b>...</b>.
    bool bold = false;
    /// A line break (<br> or a newline): starts a new line at this run's size; no characters.
    bool lineBreak = false;

    bool operator==(const TextRun&) const = default;
};

/// Splits marked-up text into styled runs. Tags understood:
///
///   <b> ... </b>     bold (nests)
///   <size=N%>        size N percent of the label's size, until the next size tag
///   <size=N>         size N canvas units
///   </size>          back to the size before the last size tag
///   <br>             line break; a newline character is one too
///
/// Anything else between angle brackets (unknown tags, a size that is not a number, a '<'
/// that never closes) is kept as text, so no text is ever lost to the parser. A closing
/// tag with nothing open is dropped. Without `rich`, all of the text is one run and only
/// newlines break lines.
///
/// `plain` receives the characters of every run, `runs` the runs in order; both are
/// cleared first and keep their capacity.
void ParseRichText(std::string_view source, bool rich, std::string& plain, std::vector<TextRun>& runs);

}  // namespace engine
