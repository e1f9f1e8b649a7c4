/*
 * Opens addresses through a replaceable opener, SDL's by default. Where SDL relies on xdg-open,
 * its presence on PATH is checked first, so that a missing program is reported as a failure.
 */
#include "platform/native_plugin/url_opener.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#define MPS_OPENS_THROUGH_XDG_OPEN 1
#endif

namespace native_plugin {

namespace {

// Returns a reference to the owning pointer, so SetUrlOpener can replace it in place; the default
// is made on first use.
std::shared_ptr<UrlOpener>& Current() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<SdlUrlOpener>();
    return opener;
}

#if MPS_OPENS_THROUGH_XDG_OPEN
// Whether exec would find `program` in one of PATH's folders. An empty entry stands for
// the working folder, where an opener is never looked for.
bool FoundOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        size_t end = folders.find(':');
        std::string_view folder = folders.substr(0, end);
        // "/usr/bin::/bin" yields "/usr/bin", an empty entry that is skipped, then "/bin"; after
        // the last entry the rest is empty and the loop ends.
        folders = end == std::string_view::npos ? std::string_view{} : folders.substr(end + 1);
        if (folder.empty()) continue;
        std::string candidate = std::string(folder) + "/" + std::string(program);
        struct stat info {};
        // Folders can carry the execute bit too, hence the test for a regular file.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}
#endif

}  // namespace

bool SdlUrlOpener::Open(const std::string& url, std::string& error) {
#if MPS_OPENS_THROUGH_XDG_OPEN
    if (!FoundOnPath("xdg-open")) {
        error = "there is no xdg-open on PATH to hand the address to";
        return false;
    }
#endif
    if (SDL_OpenURL(url.c_str()) != 0) {
        const char* why = SDL_GetError();
        error = why && *why ? why : "SDL_OpenURL failed";
        return false;
    }
    return true;
}

UrlOpener& CurrentUrlOpener() { return *Current(); }

void SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    // Replacing drops the old opener, so a reference from CurrentUrlOpener must not be kept across
    // this call.
    Current() = opener ? std::move(opener) : std::make_shared<SdlUrlOpener>();
}

}  // namespace native_plugin
