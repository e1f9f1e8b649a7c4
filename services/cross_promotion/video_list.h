#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "services/cross_promotion/url.h"

namespace engine {
class Log;
}

namespace ToviPlugin {

/// The largest video list read, in bytes.
inline constexpr size_t MAX_VIDEO_LIST_BYTES = 256 * 1024;

/// Reads the cross-promotion video list: an XML document whose root element is `LOAD`,
/// each direct child element `Link` one entry with the attributes "AppName", "VideoLink"
/// and "AppLink" (a missing attribute reads as empty), in document order. Each AppLink
/// gets `referral` joined to it (WithReferral).
///
/// Only entries the game can use are kept: the video at an https address, the store page
/// an https store link (IsStoreLink). Others are skipped with a Warning naming the entry by
/// its place and what is wrong with it, never quoting its addresses. A text that is not XML,
/// too long, or whose root is not `LOAD` gives no entries and a Warning. pugixml expands
/// no entities but the five of XML itself.
std::vector<URL> ReadVideoList(std::string_view xml, std::string_view referral, engine::Log& log);

}  // namespace ToviPlugin
