/*
 * Keeps a label's parsed form in step with its authored text. The fields are public and change
 * without notice, so Runs and PlainText call Parse first, which compares them with the copies kept
 * from the last parse.
 */
#include "platform/engine/ui/text.h"

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace engine {

Text::Text(Node& node) : Graphic(node) {}

void Text::Parse() const {
    // Without parsed_, a new label with empty text and richText on would match the initial copies
    // and never be parsed.
    if (parsed_ && parsedRich_ == richText && parsedSource_ == text) return;
    parsedSource_ = text;
    parsedRich_ = richText;
    parsed_ = true;
    ParseRichText(text, richText, plain_, runs_);
}

const std::vector<TextRun>& Text::Runs() const {
    Parse();
    return runs_;
}

const std::string& Text::PlainText() const {
    Parse();
    return plain_;
}

int Text::LineCount() const {
    int lines = 1;
    for (const TextRun& run : Runs()) lines += run.lineBreak;
    return lines;
}

void Text::Fields(FieldVisitor& visitor) {
    Graphic::Fields(visitor);
    visitor.Field("text", text);
    visitor.Field("font", font);
    visitor.Field("fontSize", fontSize);
    visitor.Field("bold", bold);
    // Visited as an integer so that the range is checked before it becomes an enum: 9 logs a
    // warning and leaves the alignment as it was.
    int32_t align = static_cast<int32_t>(alignment);
    visitor.Field("alignment", align);
    if (align >= static_cast<int32_t>(TextAlignment::UpperLeft) && align <= static_cast<int32_t>(TextAlignment::LowerRight)) {
        alignment = static_cast<TextAlignment>(align);
    } else {
        GetCore().GetLog().Warning("Text alignment must be 0 to 8; kept " + std::to_string(static_cast<int32_t>(alignment)),
                                     GetNode()->Name(), GetInstanceID());
    }
    visitor.Field("richText", richText);
    visitor.Field("lineSpacing", lineSpacing);
}

}  // namespace engine
