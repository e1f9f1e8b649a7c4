#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/drawing/draw_list.h"

namespace sdl {

/// One piece of a laid-out label: characters of one run on one line, and where they go.
struct PlacedText {
    /// Characters: DrawList::text[offset, offset + length).
    uint32_t offset = 0;
    uint32_t length = 0;
    float pixelSize = 0.0f;
    bool bold = false;
    /// Top-left corner of the piece in screen pixels (origin bottom left, y up), so the
    /// piece hangs down from `top`.
    float left = 0.0f;
    float top = 0.0f;
};

/// Width in pixels of `text` in the label's font at `pixelSize`, bold or not.
using MeasureText = std::function<float(std::string_view text, float pixelSize, bool bold)>;

/// Lays out a text item's runs inside its rectangle: lines break at line-break runs and,
/// when a line would overflow the rectangle's width, after the last space that fits (a
/// word wider than the rectangle gets a line of its own and overflows it). A line is as
/// tall as its largest run times the item's line spacing; lines are aligned left, centre
/// or right and the block top, middle or bottom, as the item's alignment says. The spaces
/// where a line wraps are dropped. Lines break only at spaces, never inside a UTF-8
/// character. `out` is cleared first.
void LayoutText(const engine::DrawItem& item, const engine::DrawList& list, const MeasureText& measure,
                std::vector<PlacedText>& out);

}  // namespace sdl
