#include "platform/sdl/text_layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sdl {
namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::DrawTextRun;
using engine::TextAlignment;

// Every character is half as wide as the letter size; bold ones a whole size.
float Measure(std::string_view text, float pixelSize, bool bold) {
    return static_cast<float>(text.size()) * pixelSize * (bold ? 1.0f : 0.5f);
}

struct Label {
    DrawList list;
    DrawItem item;

    // A label of `width` x `height` whose top-left corner is at (0, 100).
    Label(float width, float height, TextAlignment alignment) {
        item.kind = engine::DrawKind::Text;
        item.size = {width, height};
        item.center = {width * 0.5f, 100.0f - height * 0.5f};
        item.alignment = alignment;
        item.font = 0;
    }
    Label& Run(const std::string& text, float size, bool bold = false) {
        DrawTextRun run;
        run.offset = static_cast<uint32_t>(list.text.size());
        run.length = static_cast<uint32_t>(text.size());
        run.pixelSize = size;
        run.bold = bold;
        list.text += text;
        list.textRuns.push_back(run);
        ++item.runCount;
        return *this;
    }
    Label& Break(float size) {
        DrawTextRun run;
        run.pixelSize = size;
        run.lineBreak = true;
        list.textRuns.push_back(run);
        ++item.runCount;
        return *this;
    }
    std::vector<std::string> Lay(std::vector<PlacedText>& placed) {
        LayoutText(item, list, Measure, placed);
        std::vector<std::string> out;
        for (const PlacedText& p : placed) out.push_back(list.text.substr(p.offset, p.length));
        return out;
    }
};

TEST(TextLayoutTest, RunsSitSideBySideAndBreaksStartLinesOfTheirSize) {
    Label label(1000, 100, TextAlignment::UpperLeft);
    label.Run("Made ", 20).Run("by", 20, true).Break(20).Break(10).Run("you", 10);
    std::vector<PlacedText> placed;
    EXPECT_EQ(label.Lay(placed), (std::vector<std::string>{"Made ", "by", "you"}));
    EXPECT_FLOAT_EQ(placed[0].left, 0);
    EXPECT_FLOAT_EQ(placed[1].left, 50);  // five characters of half of 20
    EXPECT_TRUE(placed[1].bold);
    EXPECT_FLOAT_EQ(placed[0].top, 100);
    // The first line is 20 high, the empty line between the breaks 10, then "you".
    EXPECT_FLOAT_EQ(placed[2].top, 70);
}

TEST(TextLayoutTest, LongLinesWrapAfterTheLastSpaceThatFitsAndAWideWordOverflowsAlone) {
    Label label(50, 100, TextAlignment::UpperLeft);  // ten characters of size 10
    label.Run("one two three four extraordinary end", 10);
    std::vector<PlacedText> placed;
    EXPECT_EQ(label.Lay(placed),
              (std::vector<std::string>{"one two", "three four", "extraordinary", "end"}));
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_FLOAT_EQ(placed[i].left, 0) << i;
        EXPECT_FLOAT_EQ(placed[i].top, 100 - 10.0f * i) << i;
    }
}

TEST(TextLayoutTest, WrappingKeepsWordsWholeAndStartsEveryLineWithText) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Size 10: five pixels a byte, so a 50 wide label holds ten bytes. A wrapped line ends
    // with its last word, not with the spaces after it.
    const Case cases[] = {
        {" extraordinary", 50, {" extraordinary"}},    // a leading space before a word too wide
        {"   ", 50, {"   "}},                          // only spaces, and they fit
        {"ab      extraordinary", 50, {"ab", "extraordinary"}},
        {"h\xc3\xa9llo w\xc3\xb6rld", 30, {"h\xc3\xa9llo", "w\xc3\xb6rld"}},  // letters of two bytes
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 x", 20, {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "x"}},
        {"no room at all", 0, {"no room at all"}},     // a label of no width does not wrap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label label(c.width, 100, TextAlignment::UpperLeft);
        label.Run(c.text, 10);
        std::vector<PlacedText> placed;
        EXPECT_EQ(label.Lay(placed), c.lines);
        for (size_t i = 0; i < placed.size(); ++i) EXPECT_FLOAT_EQ(placed[i].top, 100 - 10.0f * i) << i;
    }
}

TEST(TextLayoutTest, EmptyRunsPlaceNothing) {
    Label label(100, 100, TextAlignment::UpperLeft);
    label.Run("", 40).Run("ab", 10).Run("", 40);
    std::vector<PlacedText> placed;
    EXPECT_EQ(label.Lay(placed), (std::vector<std::string>{"ab"}));
    EXPECT_FLOAT_EQ(placed[0].top, 100) << "an empty run does not make the line taller";

    Label none(100, 100, TextAlignment::MiddleCenter);
    EXPECT_TRUE(none.Lay(placed).empty());
}

TEST(TextLayoutTest, AlignmentPlacesLinesAndTheBlockInTheRectangle) {
    struct Case {
        TextAlignment alignment;
        float left, top;
    };
    // "abcd" at size 10 is 20 wide and 10 high in a 100 x 50 label.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 100},    {TextAlignment::UpperCenter, 40, 100},
        {TextAlignment::UpperRight, 80, 100},  {TextAlignment::MiddleCenter, 40, 80},
        {TextAlignment::LowerRight, 80, 60},   {TextAlignment::LowerLeft, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Label label(100, 50, c.alignment);
        label.Run("abcd", 10);
        std::vector<PlacedText> placed;
        label.Lay(placed);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_FLOAT_EQ(placed[0].left, c.left);
        EXPECT_FLOAT_EQ(placed[0].top, c.top);
    }
}

TEST(TextLayoutTest, ASmallerRunStandsOnTheLinesBaseline) {
    Label label(1000, 100, TextAlignment::UpperLeft);
    label.Run("Big", 40).Run("small", 20);
    std::vector<PlacedText> placed;
    label.Lay(placed);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_FLOAT_EQ(placed[0].top, 100);
    EXPECT_FLOAT_EQ(placed[1].top, 80);
}

}  // namespace
}  // namespace sdl
