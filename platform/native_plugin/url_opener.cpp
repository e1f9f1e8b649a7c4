#include "platform/native_plugin/url_opener.h"

#include <SDL.h>

namespace native_plugin {

namespace {

std::shared_ptr<UrlOpener>& Current() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<SdlUrlOpener>();
    return opener;
}

}  // namespace

bool SdlUrlOpener::Open(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

UrlOpener& CurrentUrlOpener() { return *Current(); }

void SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    Current() = opener ? std::move(opener) : std::make_shared<SdlUrlOpener>();
}

}  // namespace native_plugin
