#pragma once

#include <memory>
#include <string>

namespace native_plugin {

/// Opens an address outside the app, in the system's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// False, with the reason in `error`, when the system could not open it.
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

/// SDL_OpenURL: the desktop's default browser. On Linux and the BSDs SDL hands the address
/// to "xdg-open" from a process it does not wait for, and says it succeeded even when
/// there is no xdg-open to start; so that is looked for on PATH first.
class SdlUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url, std::string& error) override;
};

/// The opener in force: SDL's, unless SetUrlOpener replaced it. Main thread only.
UrlOpener& CurrentUrlOpener();
/// Replaces the opener; null puts SDL's back.
void SetUrlOpener(std::shared_ptr<UrlOpener> opener);

}  // namespace native_plugin
