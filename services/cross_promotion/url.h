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

/// True when `address` is an https address (WebAddressProblem) of a store (IsStoreLink in
/// store_link.h: its host is exactly one of the store hosts, so
/// "https://x.example/?play.google.com" and "https://play.google.com.x.example/" are not).
bool IsHttpsStoreLink(std::string_view address);

/// `link` with `tag` joined to its query: `tag` starts with '&'; a link without a query
/// takes it with '?' in its place. A fragment stays at the end.
std::string WithReferral(std::string_view link, std::string_view tag);

}  // namespace ToviPlugin
