/*
 * Checks each dialog request and sends it down one of two paths. System alerts go through the
 * native bridge, and their taps come back through the inbox that this class shares with it, which
 * Update drains. Panels are built from engine templates and are given the handler directly. An
 * alert refused here drops its handler uncalled, while a panel that cannot open calls it with
 * false.
 */
#include "services/dialogs/ui_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/data/document.h"
#include "platform/engine/core/node.h"
#include "services/dialogs/dialog_inbox.h"
#include "services/dialogs/parental_question.h"
#include "services/localization/localization_manager.h"
#include "services/parental_gate/parental_gate.h"
#include "services/rate_us/rate_us_dialog.h"

namespace ToviPlugin {

// The inbox is declared before ui_ in the class, so it exists when ui_ gets its copy of the
// pointer; with the two members swapped, ui_ would be built from an inbox not yet constructed.
UIManager::UIManager(engine::Engine& engine)
    : engine(engine), inbox(std::make_shared<DialogInbox>()), ui_(engine.GetLog(), inbox) {}

UIManager::~UIManager() = default;

void UIManager::showDialog(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, StringHandler handler) {
    if (buttons.empty()) {
        engine.GetLog().Error("Alert requires at least 1 button");
        return;
    }
    // The alert travels as one flat list: title at index 0, message at 1, labels from 2 on. Two
    // buttons therefore make four strings, and an empty title or message must still take its
    // place.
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

namespace {

/// The panel's component on the root of a new instance of the template, or null (after an
/// Error line) when the template is refused or lacks it.
template <class Panel>
Panel* MakePanel(engine::Engine& engine, const char* templatePath, const char* typeName) {
    engine::LoadResult loaded = engine::Documents(engine).Instantiate(templatePath);
    if (!loaded) return nullptr;  // the document reader has logged why
    Panel* panel = loaded.node->GetComponent<Panel>();
    if (!panel) {
        engine.GetLog().Error(std::string("Template ") + templatePath + " has no " + typeName + " on its root");
        // The template has already been instantiated here, so without this call a node that nobody
        // can use would stay behind.
        engine.Destroy(loaded.node);
    }
    return panel;
}

}  // namespace

void UIManager::showParentalDialog(int num1, int num2, BoolHandler handler) {
    std::optional<ParentalQuestion> question = ParentalQuestion::Make(num1, num2, LocalizationManager::Active());
    if (!question) {
        engine.GetLog().Error("Parental gate: numbers must be from 0 to " +
                              std::to_string(ParentalQuestion::LARGEST_NUMBER));
        // The handler may be empty, and calling an empty std::function throws, hence the test
        // before each direct call.
        if (handler) handler(false);
        return;
    }
    auto* gate = MakePanel<ParentalGate>(engine, PARENTAL_GATE_TEMPLATE, "ParentalGate");
    if (!gate) {
        if (handler) handler(false);
        return;
    }
    // These fields are filled after Instantiate has returned, so panel code that runs during
    // instantiation cannot rely on them yet.
    gate->question = question->question;
    gate->answer = question->answer;
    gate->handler = std::move(handler);
}

void UIManager::ShowRateUsDialog(BoolHandler handler, bool) {
    auto* panel = MakePanel<RateUsDialog>(engine, RATE_US_TEMPLATE, "RateUsDialog");
    // MakePanel fails only after an Error line has been written, so none is added here.
    if (!panel) {
        if (handler) handler(false);
        return;
    }
    panel->handler = std::move(handler);
}

void UIManager::Update() {
    // TakeAll hands over the whole list and frees the lock before the first handler runs, so a
    // handler may open another alert; a tap posted meanwhile waits for the next Update. The list
    // lives until the loop ends. If a tap then holds the last reference to its callback, the
    // callback's destructor passes the handler to Release.
    for (DialogInbox::Tap& tap : inbox->TakeAll()) tap.callback->onButtonTapped(tap.button, engine.GetLog());
    // Taken after the taps, so that callbacks dropped by the loop above go in the same frame.
    inbox->TakeReleased();
}

}  // namespace ToviPlugin
