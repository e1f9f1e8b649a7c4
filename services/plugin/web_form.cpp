/*
 * Keeps form fields as pairs in a list, so their order and repeated names survive, and writes them
 * out as one line of text. Both halves of a pair go through EncodeComponent, so a "&" or "="
 * inside them cannot pass for a separator.
 */
#include "services/plugin/web_form.h"

namespace ToviPlugin {

void WebForm::AddField(std::string name, std::string value) { fields.emplace_back(std::move(name), std::move(value)); }

std::string WebForm::Value(const std::string& name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return {};
}

std::string WebForm::EncodeComponent(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that c >> 4 stays within 0 to 15; a negative char would index outside
    // HEX. The UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least "=", so out is empty only before the first one.
        if (!out.empty()) out += '&';
        out += EncodeComponent(name) + "=" + EncodeComponent(value);
    }
    return out;
}

}  // namespace ToviPlugin
