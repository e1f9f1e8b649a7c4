#pragma once

#include <string>

namespace Mimsy::UI {

/// Builds the marked-up text of the credits, one call a line: every call appends to
/// `output` and returns the same section, so that calls chain. The tags are the rich-text
/// labels' own: <b>, <size=N%> and <br>.
class Section {
public:
    /// The text built so far.
    std::string output;

    /// "<b>" title "</b><br>"
    Section& AddTitle(const std::string& title);
    /// "<size=60%>" category "<size=100%><br>"
    Section& AddCategory(const std::string& category);
    /// name "<br>"
    Section& AddName(const std::string& name);
    /// "<br>": a blank line.
    Section& BR();
    /// `text` as it is.
    Section& Add(const std::string& text);
    const std::string& ToString() const { return output; }
};

}  // namespace Mimsy::UI
