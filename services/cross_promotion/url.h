#pragma once

#include <string>
#include <string_view>

namespace ToviPlugin {

/// One entry of the cross-promotion video list: a promoted app, the address of its video and
/// its store page.
struct URL {
    /// The promoted app's display name.
    std::string AppName;
    /// Address of the video file.
    std::string VideoLink;
    /// The store page address, with the referral tag appended.
    std::string AppLink;
};

/// The store hosts a link may lead to, matched whole against the parsed host.
inline constexpr std::string_view STORE_HOSTS[] = {"play.google.com", "apps.apple.com", "itunes.apple.com"};

/// True when `address` is an https address (WebAddressProblem) whose host is exactly one of
/// STORE_HOSTS, in any case. The host is the part after "https://" up to the port, path,
/// query or fragment, so "https://x.example/?play.google.com" and
/// "https://play.google.com.x.example/" are not store links.
bool IsStoreLink(std::string_view address);

/// `link` with `tag` joined to its query: `tag` starts with '&'; a link without a query
/// takes it with '?' in its place. A fragment stays at the end.
std::string WithReferral(std::string_view link, std::string_view tag);

}  // namespace ToviPlugin
