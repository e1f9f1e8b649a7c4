/*
 * Turns marked-up text into plain characters plus a list of styled runs that index into them. One
 * pass over the source copies ordinary characters, while tags and newlines close the pending run
 * through flush and then change the style or add a break. Bold is a depth counter and sizes are a
 * stack, so the two kinds of tag may overlap without being properly nested.
 */
#include "platform/engine/ui/rich_text.h"

#include <cctype>
#include <utility>

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters because std::tolower is undefined for negative values other than EOF, which
    // a plain char can hold.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// A plain decimal number ("60", "70.5"); false for anything else, signs and exponents included.
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    double value = 0.0, scale = 1.0;
    bool digits = false, point = false;
    for (char ch : s) {
        if (ch == '.' && !point) {
            point = true;
        } else if (ch >= '0' && ch <= '9') {
            digits = true;
            if (point) {
                scale /= 10.0;
                value += (ch - '0') * scale;
            } else {
                value = value * 10.0 + (ch - '0');
            }
        } else {
            return false;
        }
    }
    // A lone "." has no digits and fails, while "5." and ".5" pass. On failure `out` is left
    // untouched.
    if (!digits || value > 1e6) return false;
    out = static_cast<float>(value);
    return true;
}

// The size part of the current style. A size tag replaces both values, so nested percentages do
// not multiply: 50% inside 50% is still 50% of the label's size.
struct Style {
    float sizeScale = 1.0f;
    float absoluteSize = 0.0f;
};

// "size=60%", "size=24", with the value optionally in quotes.
bool ParseSize(std::string_view body, Style& style) {
    constexpr std::string_view KEY = "size=";
    if (body.size() <= KEY.size() || !EqualsIgnoringCase(body.substr(0, KEY.size()), KEY)) return false;
    std::string_view value = body.substr(KEY.size());
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    const bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    float number = 0.0f;
    if (!ParseNumber(value, number)) return false;
    // "60%" gives {0.6, 0} and "24" gives {1, 24}.
    style = percent ? Style{number / 100.0f, 0.0f} : Style{1.0f, number};
    return true;
}

}  // namespace

void ParseRichText(std::string_view source, bool rich, std::string& plain, std::vector<TextRun>& runs) {
    plain.clear();
    runs.clear();
    int boldDepth = 0;
    Style style;
    std::vector<Style> sizeStack;
    size_t runStart = 0;

    // Closes the pending run with the style in force, so it must be called before style or
    // boldDepth changes. Empty stretches add no run: "a<b>b</b>" gives just "a" and a bold "b".
    auto flush = [&] {
        if (plain.size() > runStart)
            runs.push_back({static_cast<uint32_t>(runStart), static_cast<uint32_t>(plain.size() - runStart),
                            style.sizeScale, style.absoluteSize, boldDepth > 0, false});
        runStart = plain.size();
    };
    auto lineBreak = [&] {
        flush();
        runs.push_back({static_cast<uint32_t>(plain.size()), 0, style.sizeScale, style.absoluteSize, boldDepth > 0, true});
    };
    // Applies a tag; false when it is not one this parser knows, so it stays text.
    auto applyTag = [&](std::string_view body) {
        if (EqualsIgnoringCase(body, "b")) {
            flush();
            ++boldDepth;
        } else if (EqualsIgnoringCase(body, "/b")) {
            flush();
            if (boldDepth > 0) --boldDepth;
        } else if (EqualsIgnoringCase(body, "br") || EqualsIgnoringCase(body, "br/") || EqualsIgnoringCase(body, "br /")) {
            lineBreak();
        } else if (EqualsIgnoringCase(body, "/size")) {
            flush();
            if (!sizeStack.empty()) {
                style = sizeStack.back();
                sizeStack.pop_back();
            }
        } else {
            Style next;
            // Unknown tags end up here too; returning before flush leaves the pending run whole,
            // so the text is not split.
            if (!ParseSize(body, next)) return false;
            flush();
            sizeStack.push_back(style);
            style = next;
        }
        return true;
    };

    for (size_t i = 0; i < source.size(); ++i) {
        const char ch = source[i];
        if (ch == '\n') {
            lineBreak();
            continue;
        }
        if (ch == '\r') {
            // In a "\r\n" pair the '\r' is skipped and the '\n' makes the break, so the pair
            // counts once.
            if (i + 1 < source.size() && source[i + 1] == '\n') continue;
            lineBreak();
            continue;
        }
        if (rich && ch == '<') {
            // The tag ends at the first '>'; a '<' before it means this one was text.
            size_t end = i + 1;
            while (end < source.size() && source[end] != '>' && source[end] != '<') ++end;
            if (end < source.size() && source[end] == '>' && applyTag(source.substr(i + 1, end - i - 1))) {
                // The loop's increment then steps past the '>'. When no tag applies, only the '<'
                // is copied and scanning resumes right after it, so "<<b>" keeps one '<' and still
                // turns bold on.
                i = end;
                continue;
            }
        }
        plain.push_back(ch);
    }
    // Emits the text after the last tag or break; tags left open need no closing.
    flush();
}

}  // namespace engine
