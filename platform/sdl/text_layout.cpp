#include "platform/sdl/text_layout.h"

#include <algorithm>

namespace sdl {

namespace {

struct Line {
    size_t firstPiece = 0;
    float width = 0.0f;
    float height = 0.0f;
};

int Column(engine::TextAlignment a) { return static_cast<int>(a) % 3; }
int Row(engine::TextAlignment a) { return static_cast<int>(a) / 3; }

}  // namespace

void LayoutText(const engine::DrawItem& item, const engine::DrawList& list, const MeasureText& measure,
                std::vector<PlacedText>& out) {
    out.clear();
    const float maxWidth = item.size.x;
    std::vector<Line> lines(1);
    bool wrapped = false;  // the current line began at a wrap, not at a break
    auto newLine = [&](bool wrap) {
        lines.push_back(Line{out.size(), 0.0f, 0.0f});
        wrapped = wrap;
    };
    auto place = [&](uint32_t offset, uint32_t length, const engine::DrawTextRun& run) {
        std::string_view text(list.text.data() + offset, length);
        float width = measure(text, run.pixelSize, run.bold);
        Line& line = lines.back();
        out.push_back(PlacedText{offset, length, run.pixelSize, run.bold, line.width, 0.0f});
        line.width += width;
        line.height = std::max(line.height, run.pixelSize * item.lineSpacing);
    };

    for (uint32_t r = 0; r < item.runCount; ++r) {
        const engine::DrawTextRun& run = list.textRuns[item.firstRun + r];
        if (run.lineBreak) {
            // A line ending in a break is at least as tall as the break, so that an empty
            // line between two breaks takes room.
            lines.back().height = std::max(lines.back().height, run.pixelSize * item.lineSpacing);
            newLine(false);
            continue;
        }
        // Whole words while they fit; a word that does not fit starts the next line.
        uint32_t start = run.offset;
        const uint32_t end = run.offset + run.length;
        while (start < end) {
            if (wrapped && out.size() == lines.back().firstPiece) {
                while (start < end && list.text[start] == ' ') ++start;
                if (start == end) break;
            }
            std::string_view rest(list.text.data() + start, end - start);
            float restWidth = measure(rest, run.pixelSize, run.bold);
            if (lines.back().width + restWidth <= maxWidth || maxWidth <= 0.0f) {
                place(start, end - start, run);
                break;
            }
            // The longest prefix ending with a word (not with its spaces) that still fits.
            uint32_t cut = start;
            for (uint32_t i = start + 1; i < end; ++i) {
                if (list.text[i] != ' ' || list.text[i - 1] == ' ') continue;
                std::string_view prefix(list.text.data() + start, i - start);
                if (lines.back().width + measure(prefix, run.pixelSize, run.bold) > maxWidth) break;
                cut = i;
            }
            if (cut == start) {
                bool lineEmpty = out.size() == lines.back().firstPiece;
                if (!lineEmpty) {
                    newLine(true);
                    continue;
                }
                // A single word wider than the line (with the spaces before it, where the
                // line is the first): it overflows on a line of its own.
                uint32_t space = start;
                while (space < end && list.text[space] == ' ') ++space;
                while (space < end && list.text[space] != ' ') ++space;
                cut = space;
            }
            place(start, cut - start, run);
            start = cut;
            if (start < end) newLine(true);
        }
    }

    float blockHeight = 0.0f;
    for (const Line& line : lines) blockHeight += line.height;
    const float rectTop = item.center.y + item.size.y * 0.5f;
    const float rectLeft = item.center.x - item.size.x * 0.5f;
    float top = rectTop;
    if (Row(item.alignment) == 1) top = rectTop - (item.size.y - blockHeight) * 0.5f;
    if (Row(item.alignment) == 2) top = rectTop - (item.size.y - blockHeight);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        size_t endPiece = l + 1 < lines.size() ? lines[l + 1].firstPiece : out.size();
        float indent = 0.0f;
        if (Column(item.alignment) == 1) indent = (item.size.x - line.width) * 0.5f;
        if (Column(item.alignment) == 2) indent = item.size.x - line.width;
        for (size_t p = line.firstPiece; p < endPiece; ++p) {
            // Runs of a smaller size stand on the line's baseline, not hang from its top.
            out[p].left += rectLeft + indent;
            out[p].top = top - (line.height - out[p].pixelSize * item.lineSpacing);
        }
        top -= line.height;
    }
}

}  // namespace sdl
