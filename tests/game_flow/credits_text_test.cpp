/*
 * Checks how credits markup is put together and how tall it comes out. Section calls append to one
 * string and return the section itself; TextHeight measures such markup from a label's text, font
 * size and line spacing.
 */
#include <gtest/gtest.h>

#include "game_flow/credits.h"
#include "game_flow/section.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/text.h"

namespace {

using Mimsy::UI::Credits;
using Mimsy::UI::Section;

TEST(CreditsSection, EachCallAppendsItsMarkUpAndTheCallsChain) {
    Section s;
    const Section& same = s.AddTitle("Game").BR().AddCategory("Art").AddName("Ann").Add("<size=70%>x").BR();
    EXPECT_EQ(&same, &s);
    EXPECT_EQ(s.ToString(), "<b>Game</b><br><br><size=60%>Art<size=100%><br>Ann<br><size=70%>x<br>");
    EXPECT_EQ(Section().ToString(), "");
}

TEST(CreditsText, ALinesHeightIsItsLargestLettersAndABlankLineTakesTheSizeWhereItBreaks) {
    engine::Engine engine;
    engine::Node* node = engine.CreateNode("Label");
    auto* label = node->AddComponent<engine::Text>();
    label->fontSize = 40.0f;
    struct Case {
        const char* text;
        float lines;  // in letters of the label's size
    };
    // A break at the very end adds no line of its own. Small text at 60% above a full-size line
    // counts 0.6 + 1 = 1.6, and two breaks at 50% make two blank lines of 0.5 each, so 1.
    const Case cases[] = {
        {"", 0.0f},
        {"one line", 1.0f},
        {"a<br>b", 2.0f},
        {"a<br>", 1.0f},
        {"a<br><br>b", 3.0f},
        {"<size=60%>small<size=100%><br>big", 1.6f},
        {"<size=60%>small <size=100%>big<br>", 1.0f},
        {"<size=50%><br><br>", 1.0f},
        {"<b>Title</b><br>", 1.0f},
    };
    for (const Case& c : cases) {
        label->text = c.text;
        EXPECT_FLOAT_EQ(Credits::TextHeight(*label), c.lines * 40.0f * Credits::LINE_HEIGHT) << c.text;
    }
    label->lineSpacing = 2.0f;
    label->text = "a<br>b";
    EXPECT_FLOAT_EQ(Credits::TextHeight(*label), 2.0f * 40.0f * Credits::LINE_HEIGHT * 2.0f);
}

}  // namespace
