/*
 * Concatenates the credits text in call order and escapes nothing, so a tag inside an argument
 * such as a name stays live markup in the result.
 */
#include "game_flow/section.h"

namespace Mimsy::UI {

Section& Section::AddTitle(const std::string& title) {
    output += "<b>" + title + "</b><br>";
    return *this;
}

Section& Section::AddCategory(const std::string& category) {
    output += "<size=60%>" + category + "<size=100%><br>";
    return *this;
}

Section& Section::AddName(const std::string& name) {
    output += name + "<br>";
    return *this;
}

Section& Section::BR() {
    output += "<br>";
    return *this;
}

Section& Section::Add(const std::string& text) {
    output += text;
    return *this;
}

}  // namespace Mimsy::UI
