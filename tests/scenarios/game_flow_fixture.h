#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>

#include "app/app.h"
#include "game_flow/game_manager.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/web/web_request.h"
#include "platform/headless/headless_backend.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "platform/native_plugin/url_opener.h"
#include "platform_android/person_presenter.h"
#include "platform_android/recording_opener.h"
#include "services/consent/consent_dialog.h"
#include "screen_fixture.h"
#include "services/parental_gate/parental_gate.h"

namespace scenario_testing {

/// The whole program on its real screens: home (0), play (1), credits, over a preference
/// file of its own, with a person answering the system's message boxes and a recorder in
/// place of the browser. Launch() starts the program again on the same preferences.
class GameFlow : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("mps-game-flow-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<testing_support::RecordingOpener> opener = std::make_shared<testing_support::RecordingOpener>();
    std::shared_ptr<testing_support::PersonPresenter> person;
    std::shared_ptr<native_plugin::ToviPluginClass> plugin;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::MemoryLogSink> log;
    std::unique_ptr<headless::HeadlessBackend> backend;
    int quits = 0;
    static constexpr const char* LOCALE_VARIABLES[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> savedLocale[3];
    /// What the next Launch's device reports.
    engine::NetworkReachability reachability = engine::NetworkReachability::NotReachable;

    /// The device's locale for the run; the texts a test expects follow it.
    virtual const char* Locale() const { return "en_US.UTF-8"; }

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            if (const char* v = std::getenv(LOCALE_VARIABLES[i])) savedLocale[i] = v;
            ::unsetenv(LOCALE_VARIABLES[i]);
        }
        ::setenv("LANG", Locale(), 1);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        app::RegisterComponents();
        native_plugin::SetUrlOpener(opener);
        Core::GameManager::SetQuit([this] { ++quits; });
        Launch();
    }
    void TearDown() override {
        Close();
        Core::GameManager::SetQuit({});
        native_plugin::SetUrlOpener(nullptr);
        std::filesystem::remove_all(folder);
        for (int i = 0; i < 3; ++i) {
            if (savedLocale[i])
                ::setenv(LOCALE_VARIABLES[i], savedLocale[i]->c_str(), 1);
            else
                ::unsetenv(LOCALE_VARIABLES[i]);
        }
    }
    void Close() {
        backend.reset();
        log.reset();
        engine.reset();
    }

    /// A new run of the program on the same preference file, opened on the home screen and
    /// played for one frame.
    void Launch() {
        Close();
        person = std::make_shared<testing_support::PersonPresenter>();
        plugin = native_plugin::RegisterToviPlugin(person);
        engine = std::make_unique<engine::Engine>();
        log = std::make_unique<engine::MemoryLogSink>(engine->GetLog());
        backend = std::make_unique<headless::HeadlessBackend>(*engine, 1.0f / 60.0f);
        engine->SetScreenSize({1920, 1080});
        engine->Web().SetReachability(reachability);
        engine::AddDocumentRoots(engine->GetResources(), MPS_CONTENT_DIR);
        engine->GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        engine->Prefs().Load(folder / "prefs.json");
        engine->Screens().SetBuildList({"Scenes/Home", "Scenes/MainScene", "Scenes/Credits"});
        ASSERT_TRUE(engine->Screens().LoadScreen(0));
        backend->RunFrame();
    }

    std::string Screen() const { return engine->Screens().ActiveScreenName(); }
    Core::GameManager* Game() const { return Core::GameManager::Instance(); }
    engine::Node* Root(const std::string& name) { return engine->ActiveScene().FindRoot(name); }
    /// A node of the active screen by its path from a root ("Home Canvas/Play Button").
    engine::Node* Find(const std::string& path) {
        const size_t slash = path.find('/');
        engine::Node* root = Root(path.substr(0, slash));
        engine::Node* node = root && slash != std::string::npos ? root->FindPath(path.substr(slash + 1)) : root;
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    bool Shown(engine::Node* node) const { return node && node->ActiveInHierarchy(); }

    /// A finger taps the middle of a user-interface node.
    void Tap(engine::Node* node) { scenarios::TapInterface(*backend, node); }
    void TapDigits(engine::Node* gate, const std::string& digits) { scenarios::TapGateDigits(*backend, gate, digits); }
    engine::Node* Gate() { return Root("Parental Gate"); }
    std::string Answer() { return Gate()->GetComponent<ToviPlugin::ParentalGate>()->answer; }
    /// Types the right answer into the open gate, or a wrong one and then leaves; either
    /// way the gate closes.
    void AnswerGate(bool right) {
        ASSERT_NE(Gate(), nullptr);
        const std::string answer = Answer();
        if (right) {
            TapDigits(Gate(), answer);
            backend->RunSeconds(1.2f);
            return;
        }
        TapDigits(Gate(), std::string(answer.size(), answer[0] == '9' ? '8' : '9'));
        backend->RunSeconds(2.0f);
        Tap(Gate()->FindPath("Panel/Exit"));
    }
    /// The person answers the open message boxes; their handlers run on the next frame.
    void AnswerBoxes() {
        plugin->WaitForDialogs();
        backend->RunFrame();
    }
    /// Runs frames until `screen` is active, at most `limit`; the frames it took.
    int RunUntilScreen(const std::string& screen, int limit = 600) {
        int frames = 0;
        while (Screen() != screen && frames < limit) {
            backend->RunFrame();
            ++frames;
        }
        EXPECT_EQ(Screen(), screen);
        return frames;
    }
    /// Accepts the consent panel the way a parent does: the box, then the accept button.
    void AcceptConsent() {
        engine::Node* consent = Root(ToviPlugin::ConsentDialog::TEMPLATE);
        ASSERT_NE(consent, nullptr);
        Tap(consent->FindPath("Panel/Agreement/Toggle"));
        Tap(consent->FindPath("Panel/Accept"));
        backend->RunSeconds(1.1f);
    }
};

}  // namespace scenario_testing
