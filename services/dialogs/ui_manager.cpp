#include "services/dialogs/ui_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "services/dialogs/dialog_inbox.h"

namespace ToviPlugin {

UIManager::UIManager(engine::Engine& engine)
    : engine(engine), inbox(std::make_shared<DialogInbox>()), ui_(engine.GetLog(), inbox) {}

UIManager::~UIManager() = default;

void UIManager::showDialog(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, StringHandler handler) {
    if (buttons.empty()) {
        engine.GetLog().Error("Alert requires at least 1 button");
        return;
    }
    std::vector<std::string> strings;
    strings.reserve(buttons.size() + 2);
    strings.push_back(title);
    strings.push_back(message);
    strings.insert(strings.end(), buttons.begin(), buttons.end());
    ui_.showDialog(strings, std::move(handler));
}

void UIManager::showConsentDialog(const std::string& serviceUrl, const std::string& privacyUrl,
                                  StringHandler handler) {
    if (serviceUrl.empty()) {
        engine.GetLog().Error("Consent alert requires a service url string!");
        return;
    }
    if (privacyUrl.empty()) {
        engine.GetLog().Error("Consent alert requires a privacy url string!");
        return;
    }
    ui_.showConsentDialog(serviceUrl, privacyUrl, std::move(handler));
}

void UIManager::showConsentUpdateDialog(const std::string& url, const std::string& status, StringHandler handler) {
    if (url.empty()) {
        engine.GetLog().Error("Consent alert requires a url string!");
        return;
    }
    if (status.empty()) {
        engine.GetLog().Error("Consent alert requires a status string!");
        return;
    }
    ui_.showConsentUpdateDialog(url, status, std::move(handler));
}

void UIManager::Update() {
    for (DialogInbox::Tap& tap : inbox->TakeAll()) tap.callback->onButtonTapped(tap.button, engine.GetLog());
}

}  // namespace ToviPlugin
