/*
 * Checks how a label's markup becomes plain text plus a list of runs, and how a label component
 * keeps that result. The parser tests go through one helper that parses a string, checks that the
 * runs fit together and turns each run into a short string, so an expected result reads as a plain
 * list. The last test uses an engine and a real label instead, because it is about when the stored
 * result is made again.
 */
#include "platform/engine/ui/rich_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/text.h"

namespace engine {
namespace {

// A run written out for comparison: its text, its size ("60%", "24u"), "b" when bold, or
// "|" for a line break of that size.
std::string Describe(const std::string& plain, const TextRun& run) {
    // An absolute size above zero wins over the scale. Adding 0.5 before the cast rounds the
    // percentage to the nearest whole number: a scale of 0.625 gives 62.5 + 0.5 = 63, shown as
    // "63%".
    std::string size = run.absoluteSize > 0 ? std::to_string(static_cast<int>(run.absoluteSize)) + "u"
                                            : std::to_string(static_cast<int>(run.sizeScale * 100 + 0.5f)) + "%";
    // A break leaves here with its size alone, so neither an offset nor a bold flag on it takes
    // part in a comparison.
    if (run.lineBreak) return "|" + size;
    return plain.substr(run.offset, run.length) + " " + size + (run.bold ? " b" : "");
}

std::vector<std::string> Parse(std::string_view source, bool rich = true) {
    std::string plain;
    std::vector<TextRun> runs;
    ParseRichText(source, rich, plain, runs);
    std::vector<std::string> out;
    size_t expectedOffset = 0;
    for (const TextRun& run : runs) {
        // Offsets are checked against a running sum of lengths, so a gap or an overlap between two
        // runs fails even when the strings look right.
        EXPECT_EQ(run.offset, expectedOffset) << "runs cover the plain text in order";
        expectedOffset += run.length;
        out.push_back(Describe(plain, run));
    }
    // The loop checks where runs start; this one catches plain text left over after the last run.
    EXPECT_EQ(expectedOffset, plain.size());
    return out;
}

using Runs = std::vector<std::string>;

// A break carries the size in force where it stands: after "<size=100%>" it is 100%, but the one
// inside the disclaimer is 70%. The final break ends the list, with no empty run after it.
TEST(RichTextTest, TheCreditsMarkupBecomesTitlesCategoriesNamesAndBreaks) {
    // Built the way the credits build their text: titles bold, categories at 60 percent and
    // back to 100, a disclaimer at 70 percent, names one a line.
    const std::string credits =
        "<b>Monster Police Station</b><br>"
        "<br>"
        "<b>Tovi Games</b><br>"
        "\xC2\xA9 2026 Tovi Games. All rights reserved.<br>"
        "<br>"
        "<size=60%>Info And Support<size=100%><br>"
        "www.example.com<br>"
        "<size=60%>Privacy Policy<size=100%><br>"
        "<size=60%>Discliamer<size=100%><br>"
        "<size=70%>No monsters were harmed<br>in the making of this game.<size=100%>"
        "<br><br>"
        "<size=60%>Game Art<size=100%><br>"
        "A. Artist<br>";
    EXPECT_EQ(Parse(credits), (Runs{
                                  "Monster Police Station 100% b", "|100%", "|100%",
                                  "Tovi Games 100% b", "|100%",
                                  "\xC2\xA9 2026 Tovi Games. All rights reserved. 100%", "|100%", "|100%",
                                  "Info And Support 60%", "|100%",
                                  "www.example.com 100%", "|100%",
                                  "Privacy Policy 60%", "|100%",
                                  "Discliamer 60%", "|100%",
                                  "No monsters were harmed 70%", "|70%", "in the making of this game. 70%",
                                  "|100%", "|100%",
                                  "Game Art 60%", "|100%",
                                  "A. Artist 100%", "|100%",
                              }));
}

// Text that forms no known tag joins the run around it instead of splitting it. Known tags nest:
// after "<b><b>x</b>" the y is still bold, and each "</size>" goes back one step, from 24u to 75%
// and then to 100%. A "\r\n" pair makes one break, not two.
TEST(RichTextTest, WhatIsNotAKnownTagStaysText) {
    struct Case {
        const char* source;
        Runs runs;
    };
    const Case cases[] = {
        {"a < b and c > d", {"a < b and c > d 100%"}},
        {"never closed <b", {"never closed <b 100%"}},
        {"<i>italic</i> is not ours", {"<i>italic</i> is not ours 100%"}},
        {"<size=abc%>x", {"<size=abc%>x 100%"}},
        {"<size=>x", {"<size=>x 100%"}},
        {"<size=-5%>x", {"<size=-5%>x 100%"}},
        {"<size=60%%>x", {"<size=60%%>x 100%"}},
        {"<size=1e3%>x", {"<size=1e3%>x 100%"}},
        {"<>x", {"<>x 100%"}},
        {"<<b>x</b>", {"< 100%", "x 100% b"}},  // the first '<' never closes
        {"<b<b>>x", {"<b 100%", ">x 100% b"}},
        {"</b>stray close", {"stray close 100%"}},
        {"</size>stray size", {"stray size 100%"}},
        {"<b>left open", {"left open 100% b"}},
        {"<b><b>x</b>y</b>z", {"x 100% b", "y 100% b", "z 100%"}},
        {"<SIZE=50%>x<BR><B>y</B>", {"x 50%", "|50%", "y 50% b"}},
        {"<size=\"75%\">q<size=24>a</size>b</size>c", {"q 75%", "a 24u", "b 75%", "c 100%"}},
        {"<size=62.5%>x", {"x 63%"}},
        {"one\ntwo\r\nthree\rfour", {"one 100%", "|100%", "two 100%", "|100%", "three 100%", "|100%", "four 100%"}},
        {"<br/><br />", {"|100%", "|100%"}},
        {"", {}},
    };
    // The source is added to the message so that a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(Parse(c.source), c.runs) << c.source;
}

// Turning rich text off affects tags alone: "<br>" stays as typed while the newline still makes a
// break.
TEST(RichTextTest, WithoutRichTextTheTagsShowAsTyped) {
    EXPECT_EQ(Parse("<b>bold</b><br>x\ny", false), (Runs{"<b>bold</b><br>x 100%", "|100%", "y 100%"}));
}

TEST(RichTextTest, ALabelParsesAgainOnlyWhenItsTextChanges) {
    Engine engine;
    Text* label = engine.CreateNode("label")->AddComponent<Text>();
    label->text = "<b>Title</b><br>Name";
    EXPECT_EQ(label->PlainText(), "TitleName");
    EXPECT_EQ(label->LineCount(), 2);
    // Comparing the address of the first run shows whether the stored list was handed out again,
    // which comparing contents could not tell.
    const TextRun* before = label->Runs().data();
    EXPECT_EQ(label->Runs().data(), before);  // the same runs, not made again

    label->text = "One<br>Two<br>Three";
    EXPECT_EQ(label->PlainText(), "OneTwoThree");
    EXPECT_EQ(label->LineCount(), 3);
    // The string stays the same here, yet the switch must also cause a new parse: the two tags
    // turn back into text and three lines become one.
    label->richText = false;
    EXPECT_EQ(label->PlainText(), "One<br>Two<br>Three");
    EXPECT_EQ(label->LineCount(), 1);
}

}  // namespace
}  // namespace engine
