// Reads arbitrary bytes as the cross-promotion video list. Every entry it keeps must be
// usable as it stands: its video at an https address, its store link an https address of a
// store that ends in the referral tag's text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/engine/core/log.h"
#include "services/cross_promotion/more_apps_video.h"
#include "services/cross_promotion/video_list.h"
#include "services/plugin/web_address.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log log;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view tag = ToviPlugin::MoreAppsVideo::ReferalID;
    for (const ToviPlugin::URL& entry : ToviPlugin::ReadVideoList(text, tag, log)) {
        Check(ToviPlugin::IsWebAddress(entry.VideoLink, ToviPlugin::WebSchemes::HttpsOnly));
        Check(ToviPlugin::IsStoreLink(entry.AppLink));
        const size_t hash = entry.AppLink.find('#');
        const std::string_view body = std::string_view(entry.AppLink).substr(0, hash);
        Check(body.size() > tag.size() && body.substr(body.size() - (tag.size() - 1)) == tag.substr(1));
    }
    return 0;
}
