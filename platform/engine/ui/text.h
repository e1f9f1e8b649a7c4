#pragma once

#include <string>
#include <vector>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rich_text.h"

namespace engine {

/// A label: text in a font at a size, placed in its node's rectangle by `alignment`. With
/// `richText`, the tags of ParseRichText style it (<b>, <size=N%>, <br>).
///
/// The engine lays text out by rectangle and alignment only; the backend measures glyphs,
/// wraps lines inside the rectangle and draws them.
class Text final : public Graphic {
public:
    /// The font a label uses unless it names another.
    static constexpr const char* DEFAULT_FONT = "Fonts/Quicksand";

    explicit Text(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// The text, with its tags ("text").
    std::string text;
    /// Resource path of the font ("font").
    std::string font = DEFAULT_FONT;
    /// Size of a line's letters in canvas units ("fontSize").
    float fontSize = 36.0f;
    /// All of the text in bold ("bold").
    bool bold = false;
    /// Where the text sits in the rectangle ("alignment").
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Read the tags ("richText"); without, they show as typed.
    bool richText = true;
    /// Line height as a multiple of the font's own ("lineSpacing").
    float lineSpacing = 1.0f;

    /// The runs of the current text, parsed again only after `text` or `richText` changed.
    const std::vector<TextRun>& Runs() const;
    /// The characters of every run, which the runs' offsets index.
    const std::string& PlainText() const;
    /// Number of lines: one more than the line breaks.
    int LineCount() const;

    void Fields(FieldVisitor& visitor) override;

private:
    void Parse() const;

    mutable std::string parsedSource_;
    mutable bool parsedRich_ = true;
    mutable bool parsed_ = false;
    mutable std::string plain_;
    mutable std::vector<TextRun> runs_;
};

}  // namespace engine
