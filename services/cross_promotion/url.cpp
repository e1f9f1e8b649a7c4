/*
 * Checks that a link is an https store address and joins a referral tag to a link's query, ahead
 * of any fragment.
 */
#include "services/cross_promotion/url.h"

#include "services/cross_promotion/store_link.h"
#include "services/plugin/web_address.h"

namespace ToviPlugin {

bool IsHttpsStoreLink(std::string_view address) {
    return IsWebAddress(address, WebSchemes::HttpsOnly) && IsStoreLink(address);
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
