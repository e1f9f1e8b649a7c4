#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/dialogs/android_ui.h"

namespace engine {
class Engine;
}

namespace ToviPlugin {

class DialogInbox;

/// The game's one entry point for dialogs above the play scene: the system alert with
/// buttons, the consent alerts, the parental gate and the rate-us panel. The plugin manager
/// owns one for the run and calls Update once a frame.
///
/// The native plugin reports taps on its own thread; they wait in an inbox until Update
/// hands them to their handlers on the main thread, so a handler may do anything game
/// code does.
class UIManager {
public:
    using StringHandler = std::function<void(const std::string&)>;
    using BoolHandler = std::function<void(bool)>;

    /// Resource paths of the panels' templates.
    static constexpr const char* PARENTAL_GATE_TEMPLATE = "ParentalGate";
    static constexpr const char* RATE_US_TEMPLATE = "RateUs";

    explicit UIManager(engine::Engine& engine);
    ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    /// The system alert: title, message, then one button per label in order. Without
    /// buttons it logs "Alert requires at least 1 button" and shows nothing; the handler
    /// then is never called. Otherwise the handler receives the tapped button's label.
    void showDialog(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    StringHandler handler);
    /// The consent alert; both addresses are required (the service address is checked first).
    void showConsentDialog(const std::string& serviceUrl, const std::string& privacyUrl, StringHandler handler);
    /// The consent update alert; the address and the status text are required.
    void showConsentUpdateDialog(const std::string& url, const std::string& status, StringHandler handler);

    /// Opens the parental gate over the current screen with the question of the two numbers
    /// (ParentalQuestion). The handler gets true once the right answer is typed, false when
    /// the adult leaves; also false, at once and with an Error line, when the numbers are
    /// out of range or the panel cannot be made, since then nobody can pass.
    void showParentalDialog(int num1, int num2, BoolHandler handler);
    /// Opens the rate-us panel; the handler gets true for rate now, false for later (also
    /// false, with an Error line, when the panel cannot be made). `requestNative` has no
    /// effect.
    void ShowRateUsDialog(BoolHandler handler, bool requestNative = false);

    /// Main thread, once a frame: hands the taps reported since the last call to their
    /// handlers, oldest first.
    void Update();

    AndroidUI& ui() { return ui_; }

private:
    engine::Engine& engine;
    std::shared_ptr<DialogInbox> inbox;
    AndroidUI ui_;
};

}  // namespace ToviPlugin
