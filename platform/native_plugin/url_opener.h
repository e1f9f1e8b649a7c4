#pragma once

#include <memory>
#include <string>

namespace native_plugin {

/// Opens an address outside the app, in the system's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// False when the system could not open it.
    virtual bool Open(const std::string& url) = 0;
};

/// SDL_OpenURL: the desktop's default browser.
class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

/// The opener in force: SDL's, unless SetUrlOpener replaced it. Main thread only.
UrlOpener& CurrentUrlOpener();
/// Replaces the opener; null puts SDL's back.
void SetUrlOpener(std::shared_ptr<UrlOpener> opener);

}  // namespace native_plugin
