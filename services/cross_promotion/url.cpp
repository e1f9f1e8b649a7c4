#include "services/cross_promotion/url.h"

#include <cctype>

#include "services/plugin/web_address.h"

namespace ToviPlugin {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsStoreLink(std::string_view address) {
    if (!IsWebAddress(address, WebSchemes::HttpsOnly)) return false;
    // The check above leaves a host right after the scheme: no user name, nothing empty.
    constexpr std::string_view SCHEME = "https://";
    std::string_view rest = address.substr(SCHEME.size());
    const std::string_view host = rest.substr(0, rest.find_first_of(":/?#"));
    for (std::string_view store : STORE_HOSTS) {
        if (SameLetters(host, store)) return true;
    }
    return false;
}

std::string WithReferral(std::string_view link, std::string_view tag) {
    const size_t hash = link.find('#');
    const std::string_view body = link.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : link.substr(hash);
    std::string joined(body);
    if (!tag.empty() && tag.front() == '&' && body.find('?') == std::string_view::npos) {
        joined += '?';
        joined += tag.substr(1);
    } else {
        joined += tag;
    }
    joined += fragment;
    return joined;
}

}  // namespace ToviPlugin
