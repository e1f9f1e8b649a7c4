// Unlocking a palette character on the real play screen: the parental gate, the
// development advert and the preference store, played through the pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "characters/character_lock.h"
#include "framework/entities/i_object.h"
#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "platform/ads_sdk/development_ads.h"
#include "platform/ads_sdk/development_advert_view.h"
#include "platform/analytics_sdk/local_event_file.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/screenshot.h"
#include "screen_fixture.h"
#include "services/parental_gate/parental_gate.h"
#include "services/plugin/player_info.h"
#include "services/plugin/plugin_manager.h"
#include "world/palette/i_e_palette.h"

namespace {

using ads_sdk::DevelopmentAds;
using Core::Enitites::IObject;
using Core::Enitites::Character::CharacterLock;
using engine::Vector2;

// This is both the node's name in the palette and the key of its lock preference: the tests expect
// 0 there once the character is unlocked.
constexpr const char* LOCKED_NAME = "Purple Monster";

/// The play screen on a preference file of its own, with development adverts that load at
/// once and run five seconds of game time, closable after two.
class MainSceneUnlock : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, which is why SetUp empties it first.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mps-unlock-scenario-" + std::to_string(::getpid()));
    // The ads factory reads these at each Launch, so a test that needs a failure sets it here and
    // launches again. Ads already running are changed through SetOptions instead.
    ads_sdk::DevelopmentAdsOptions options;
    // Not owned: the factory gives the object away and keeps only this pointer. It is null from
    // Quit until the factory runs again.
    DevelopmentAds* sdk = nullptr;
    // The log sink and the backend are both built on the engine, so it is declared before them and
    // must outlive them.
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::MemoryLogSink> log;
    std::unique_ptr<headless::HeadlessBackend> backend;
    // Belongs to the loaded scene, so it is good only until the next Quit. Launch looks it up
    // afresh.
    Core::Enitites::IEPalette* palette = nullptr;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        options.loadSeconds = 0.0;
        // The factory must be in place before Launch, because the ads are made while the screen
        // loads. It captures the fixture, so TearDown has to take it out again.
        ToviPlugin::PluginManager::SetAdsSdkFactory([this](engine::Engine& e) {
            auto made = std::make_unique<DevelopmentAds>(e, options);
            sdk = made.get();
            return made;
        });
        Launch();
    }
    void TearDown() override {
        Quit();
        // The factory, the stub sink and the sound flag are static and would carry over into the
        // next test of the process. Sound may still be paused here, since the screenshot test ends
        // with its advert open.
        ToviPlugin::PluginManager::SetAdsSdkFactory({});
        Stub::SetSink({});
        Core::SceneManager::ResumeAudio();
        std::filesystem::remove_all(folder);
    }

    // Takes the run down in reverse order of building, the engine last. Resetting an empty pointer
    // does nothing, so the first Launch can call this too.
    void Quit() {
        backend.reset();
        log.reset();
        engine.reset();
        sdk = nullptr;
    }
    /// A new run of the game on the same preference file.
    void Launch() {
        // The old run is gone before the new engine exists, so two runs never share the preference
        // file.
        Quit();
        engine = std::make_unique<engine::Engine>();
        log = std::make_unique<engine::MemoryLogSink>(engine->GetLog());
        backend = std::make_unique<headless::HeadlessBackend>(*engine, 1.0f / 60.0f);
        engine->SetScreenSize({1920, 1080});
        // Preferences are read before the screen loads, so that the characters come up locked or
        // unlocked as the last run left them.
        engine->Prefs().Load(folder / "prefs.json");
        ASSERT_TRUE(scenarios::LoadScreen(*engine, "Scenes/MainScene"));
        // Quit cleared the pointer, so a value here proves that loading the screen called the
        // factory.
        ASSERT_NE(sdk, nullptr);
        // Sixty frames of 1/60 s give the screen one second of game time before a test touches it.
        Settle(60);
        auto* manager = engine->ActiveScene().FindRoot("Scene Manager")->GetComponent<Core::SceneManager>();
        palette = manager->palette.Get();
        ASSERT_NE(palette, nullptr);
    }

    /// Frames, each after the adverts' events so far have arrived.
    void Settle(int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            sdk->WaitForEvents();
            backend->RunFrame();
        }
    }
    // Adding a half rounds to the nearest frame: 5.2 s gives 312 frames. A plain cast would lose a
    // frame whenever the product falls just below a whole number.
    void SettleSeconds(float seconds) { Settle(static_cast<int>(seconds * 60.0f + 0.5f)); }

    engine::Node* Root(const std::string& name) { return engine->ActiveScene().FindRoot(name); }
    engine::Node* Advert() { return sdk->AdvertOnScreen(); }
    engine::Camera* Camera() { return palette->GetISystem()->Camera(); }

    // Searches only the palette's list, so null also means that the character has been pulled out
    // into the room.
    IObject* Character(const std::string& name) {
        for (const auto& ref : palette->List())
            if (ref && ref->GetNode()->Name() == name) return ref.Get();
        return nullptr;
    }
    // Null has two meanings: the character is not in the palette, or it is there without a lock.
    // Tests that expect an unlocked character therefore also look it up with Character.
    CharacterLock* Lock(const std::string& name) {
        IObject* c = Character(name);
        return c ? c->GetNode()->GetComponent<CharacterLock>() : nullptr;
    }
    Vector2 Screen(Vector2 world) { return Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY(); }
    // Aims at the middle of the touch collider's width, one world unit above its bottom edge:
    // bounds from (2, -3) to (4, 3) give (3, -2). The character must still be in the palette.
    Vector2 OnCharacter(const std::string& name) {
        engine::Rect r = Character(name)->TouchCollider()->Bounds();
        return Screen({(r.min.x + r.max.x) * 0.5f, r.min.y + 1.0f});
    }
    void TapPixel(Vector2 at) {
        // Press and release get a frame each, so the game sees two separate pointer states.
        backend->PointerDown(3, at);
        Settle(1);
        backend->PointerUp(3, at);
        Settle(1);
    }
    void TapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        auto* rect = node->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << node->Name();
        const engine::Canvas* canvas = rect->GetCanvas();
        // A canvas that is not an overlay is placed through the camera, so its rectangle needs the
        // camera to become pixels. Overlay rectangles, and those without a canvas, are asked for
        // directly.
        TapPixel(canvas && !canvas->IsOverlay() ? rect->ScreenRect(Camera()).Center() : rect->ScreenRect().Center());
    }
    /// Slides the strip in, if it is not in already: the tap that opens a gate also counts
    /// as a tap on the room, which slides it out.
    void ShowPalette() {
        // The button toggles, so tapping it while the strip is showing would slide it out.
        if (palette->IsShowing()) return;
        TapNode(palette->toggleButton->FindChild("Button"));
        SettleSeconds(1.0f);
        ASSERT_TRUE(palette->IsShowing());
    }

    engine::Node* Gate() { return Root("Parental Gate"); }
    void TypeOnGate(const std::string& digits) {
        // The keys are nodes named by their digit, so '7' is found at "Panel/Keys/7". The gate is
        // looked up again for each digit and must stay up until the last one.
        for (char d : digits) TapNode(Gate()->FindPath("Panel/Keys/" + std::string(1, d)));
    }
    /// Taps the locked character and answers its gate right.
    void TapAndPassTheGate(const std::string& name = LOCKED_NAME) {
        ShowPalette();
        // Shows accumulate over a run and a test may pass the gate several times, so the checks
        // compare with this count and not with zero.
        const size_t shownBefore = sdk->Shows().size();
        TapPixel(OnCharacter(name));
        ASSERT_NE(Gate(), nullptr) << "the tap opens the parental gate";
        SettleSeconds(0.5f);
        EXPECT_EQ(sdk->Shows().size(), shownBefore) << "no advert while the gate waits for its answer";
        EXPECT_EQ(Advert(), nullptr);
        TypeOnGate(Gate()->GetComponent<ToviPlugin::ParentalGate>()->answer);
        EXPECT_EQ(sdk->Shows().size(), shownBefore) << "the answer is checked before anything is shown";
        // The gate acts on a right answer about a second after the last digit. Callers therefore
        // get control back with the advert, or the error pop-up, already about 0.1 s old, and
        // their timings count on that.
        SettleSeconds(1.1f);
        EXPECT_EQ(Gate(), nullptr);
    }
    void PullOut(const std::string& name) {
        ShowPalette();
        Vector2 from = OnCharacter(name);
        backend->PointerDown(0, from);
        Settle(1);
        // Twenty moves of 25 pixels, one per frame, lift the finger 500 pixels, so the game sees a
        // drag and not a jump.
        for (int i = 1; i <= 20; ++i) {
            backend->PointerMove(0, {from.x, from.y + 25.0f * static_cast<float>(i)});
            Settle(1);
        }
        // The character catches up with the finger, clear of the strip.
        for (int i = 0; i < 30; ++i) {
            backend->PointerMove(0, {from.x, from.y + 500.0f});
            Settle(1);
        }
        backend->PointerUp(0, {from.x, from.y + 500.0f});
        // Gives the released character time to come to rest, in the room or back in the strip.
        SettleSeconds(1.5f);
    }
};

TEST_F(MainSceneUnlock, ThreeCharactersStartLockedWithTheirPadlockAndCannotBePulledOut) {
    for (const char* name : {"Green Monster", "Purple Monster", "Yellow Monster"}) {
        CharacterLock* lock = Lock(name);
        ASSERT_NE(lock, nullptr) << name;
        ASSERT_NE(lock->Badge(), nullptr) << name;
        EXPECT_NEAR(lock->Badge()->LocalPosition().y, CharacterLock::BADGE_HEIGHT, 1e-5f);
    }
    // The Pink Monster has no lock, which makes it the control: the same drag that leaves the
    // locked one among the nine brings this one out and leaves eight.
    EXPECT_EQ(Lock("Pink Monster"), nullptr);
    ShowPalette();
    PullOut(LOCKED_NAME);
    EXPECT_EQ(palette->List().size(), 9u);
    EXPECT_NE(Character(LOCKED_NAME), nullptr);
    PullOut("Pink Monster");
    EXPECT_EQ(palette->List().size(), 8u) << "an unlocked one comes out";
}

TEST_F(MainSceneUnlock, AnAnsweredGateAndAWatchedAdvertUnlockTheCharacterForGood) {
    ShowPalette();
    TapAndPassTheGate();
    engine::Node* advert = Advert();
    ASSERT_NE(advert, nullptr);
    Settle();
    EXPECT_FALSE(Core::SceneManager::soundEnabled) << "sound pauses while the advert is open";
    EXPECT_FALSE(advert->FindChild("Close")->ActiveSelf()) << "not closable at once";

    // The advert's five seconds are over, yet the lock must still be there: the character is
    // unlocked when the advert closes, not when the time runs out.
    SettleSeconds(5.2f);
    ASSERT_NE(Advert(), nullptr) << "the advert waits for its close";
    EXPECT_NE(Lock(LOCKED_NAME), nullptr);
    TapNode(Advert()->FindChild("Close"));
    Settle(3);
    EXPECT_EQ(Advert(), nullptr);
    EXPECT_TRUE(Core::SceneManager::soundEnabled) << "sound is back after the advert";
    EXPECT_EQ(Lock(LOCKED_NAME), nullptr);
    // Character is used without a null check because unlocking leaves the character in the
    // palette; only the padlock node goes.
    EXPECT_EQ(Character(LOCKED_NAME)->GetNode()->FindChild(CharacterLock::BADGE_NODE_NAME), nullptr);
    // The fallback of 1 tells a stored 0 from a missing key, which would read as 1.
    EXPECT_EQ(engine->Prefs().GetInt(LOCKED_NAME, 1), 0);

    PullOut(LOCKED_NAME);
    EXPECT_EQ(Character(LOCKED_NAME), nullptr) << "pulled out into the room";
    EXPECT_EQ(palette->List().size(), 8u);

    // Replaces the engine, the ads and the palette, so pointers taken before this line, such as
    // the advert, are dead.
    Launch();
    EXPECT_EQ(Lock(LOCKED_NAME), nullptr) << "still unlocked after the preference store is read again";
    EXPECT_NE(Lock("Green Monster"), nullptr);
    EXPECT_EQ(Character(LOCKED_NAME)->GetNode()->FindChild(CharacterLock::BADGE_NODE_NAME), nullptr);
}

TEST_F(MainSceneUnlock, AWrongAnswerAndTheGatesExitShowNoAdvertAndKeepTheLock) {
    ShowPalette();
    TapPixel(OnCharacter(LOCKED_NAME));
    ASSERT_NE(Gate(), nullptr);
    const std::string answer = Gate()->GetComponent<ToviPlugin::ParentalGate>()->answer;
    // Builds a wrong answer of the right length by repeating a digit that differs from the first
    // one: "417" becomes "999", and "952" becomes "888".
    TypeOnGate(std::string(answer.size(), answer[0] == '9' ? '8' : '9'));
    // Longer than the 1.1 s in which a right answer closes the gate, so a gate still up means the
    // answer was refused.
    SettleSeconds(2.0f);
    ASSERT_NE(Gate(), nullptr) << "a wrong answer is shaken off";
    TapNode(Gate()->FindPath("Panel/Exit"));
    Settle(2);
    EXPECT_EQ(Gate(), nullptr);
    SettleSeconds(1.0f);
    EXPECT_TRUE(sdk->Shows().empty());
    EXPECT_EQ(Advert(), nullptr);
    ASSERT_NE(Lock(LOCKED_NAME), nullptr);
    // The lock must stop waiting when the gate is left, so that the next tap can open a new one.
    EXPECT_FALSE(Lock(LOCKED_NAME)->Waiting());
    EXPECT_TRUE(Core::SceneManager::soundEnabled);

    // The adult may try again.
    ShowPalette();
    TapPixel(OnCharacter(LOCKED_NAME));
    EXPECT_NE(Gate(), nullptr);
}

TEST_F(MainSceneUnlock, AnAdvertClosedBeforeItsRewardLeavesTheCharacterLockedWithoutAMessage) {
    ShowPalette();
    TapAndPassTheGate();
    // Three seconds lie between the two after which Close appears and the five that earn the
    // reward.
    SettleSeconds(3.0f);
    ASSERT_NE(Advert(), nullptr);
    ASSERT_TRUE(Advert()->FindChild("Close")->ActiveSelf());
    TapNode(Advert()->FindChild("Close"));
    Settle(3);
    EXPECT_EQ(Advert(), nullptr);
    EXPECT_TRUE(Core::SceneManager::soundEnabled);
    ASSERT_NE(Lock(LOCKED_NAME), nullptr);
    EXPECT_NE(Lock(LOCKED_NAME)->Badge(), nullptr);
    // Closing early is the player's choice and not a failure, so no error pop-up may appear.
    EXPECT_EQ(Root("Lock Error"), nullptr);
    EXPECT_EQ(engine->Prefs().GetInt(LOCKED_NAME, 1), 1);
}

TEST_F(MainSceneUnlock, AnAdvertThatFailsToLoadShowsTheErrorPopUpForTwoAndAHalfSeconds) {
    options.failLoad = true;
    // SetUp has already launched with adverts that load, so the changed option needs a new run to
    // take effect.
    Launch();
    ShowPalette();
    TapAndPassTheGate();
    EXPECT_EQ(Advert(), nullptr);
    EXPECT_TRUE(sdk->Shows().empty());
    ASSERT_NE(Root("Lock Error"), nullptr);
    // The pop-up went up at the gate's handler, about 0.1 s ago.
    SettleSeconds(2.2f);
    EXPECT_NE(Root("Lock Error"), nullptr);
    SettleSeconds(0.4f);
    EXPECT_EQ(Root("Lock Error"), nullptr);
    ASSERT_NE(Lock(LOCKED_NAME), nullptr);
    EXPECT_TRUE(log->Contains("Failed to load Reward AD "));
    EXPECT_TRUE(Core::SceneManager::soundEnabled);
}

TEST_F(MainSceneUnlock, AnAdvertThatFailsToShowShowsTheErrorPopUpAndKeepsTheLock) {
    options.failShow = true;
    Launch();
    ShowPalette();
    TapAndPassTheGate();
    Settle(2);
    EXPECT_EQ(Advert(), nullptr);
    // A show is counted when it is asked for, even if it then fails. After a failed load the list
    // stays empty, which tells the two failures apart.
    EXPECT_EQ(sdk->Shows().size(), 1u);
    EXPECT_NE(Root("Lock Error"), nullptr);
    ASSERT_NE(Lock(LOCKED_NAME), nullptr);
}

/// Everything the game asked of the adverts and everything it reported, in a run that
/// fails to load, retries, and shows: child-directed, non-personalized, and never an
/// identifier of the device or the person.
TEST_F(MainSceneUnlock, EveryRequestIsChildDirectedAndNothingCarriesAnIdentifier) {
    options.failLoad = true;
    Launch();
    ShowPalette();
    TapAndPassTheGate();  // fails: the load failed; a new load is asked for, and fails too
    ASSERT_NE(Root("Lock Error"), nullptr);
    // Lets the error pop-up run its 2.5 s before the next try.
    SettleSeconds(3.0f);
    ads_sdk::DevelopmentAdsOptions working = sdk->Options();
    working.failLoad = false;
    // The options change on the running ads, because a new Launch would make new ones and lose the
    // requests counted below.
    sdk->SetOptions(working);
    TapAndPassTheGate();  // fails again, and asks for a load that now works
    SettleSeconds(3.0f);
    TapAndPassTheGate();
    ASSERT_NE(Advert(), nullptr);
    SettleSeconds(5.2f);
    TapNode(Advert()->FindChild("Close"));
    Settle(3);
    ASSERT_EQ(Lock(LOCKED_NAME), nullptr);
    PullOut(LOCKED_NAME);

    const std::vector<DevelopmentAds::Request>& requests = sdk->Requests();
    // Init's two, a retry on each of the first two tries, the next one after the show.
    ASSERT_EQ(requests.size(), 5u);
    const std::string userId = engine->Prefs().GetString(ToviPlugin::PlayerInfo::pref_userID);
    // An empty id would be found at position 0 of every string, so its length is settled before
    // the searches.
    ASSERT_EQ(userId.size(), 36u);
    for (const DevelopmentAds::Request& r : requests) {
        EXPECT_TRUE(r.request.tagForChildDirectedTreatment) << r.unitId;
        // The whole map is compared, so an extra entry fails as surely as a missing one.
        EXPECT_EQ(r.request.extras, (std::map<std::string, std::string>{{"npa", "1"}})) << r.unitId;
        EXPECT_EQ(r.unitId.find(userId), std::string::npos);
    }
    for (DevelopmentAds::Kind kind : sdk->Shows()) EXPECT_EQ(kind, DevelopmentAds::Kind::Rewarded) << "no interstitial";

    // The analytics events of the run, one JSON line each.
    std::ifstream file(folder / analytics_sdk::LocalEventFile::FILE_NAME);
    ASSERT_TRUE(file.good());
    std::vector<std::string> names;
    std::string line;
    while (std::getline(file, line)) {
        EXPECT_EQ(line.find(userId), std::string::npos) << line;
        EXPECT_EQ(line.find("DEVBUILD"), std::string::npos) << "no analytics key: " << line;
        nlohmann::json event = nlohmann::json::parse(line);
        // A list of allowed keys: an event with a new key fails here until the key is added on
        // purpose. The parameters below work the same way.
        for (const auto& [key, value] : event.items())
            EXPECT_TRUE(key == "event" || key == "parameters" || key == "timed") << line;
        if (event.contains("parameters")) {
            for (const auto& [key, value] : event["parameters"].items())
                EXPECT_TRUE(key == "Name" || key == "Hierarchy" || key == "Interactee" || key == "Interactor" ||
                            key == "Entity" || key == "Object" || key == "Scene")
                    << line;
        }
        names.push_back(event["event"]);
    }
    // Finding these two events also proves that the loop above had real lines to check.
    EXPECT_NE(std::find(names.begin(), names.end(), "Picked From Palette"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Character_Selected"), names.end());
    for (const engine::LogEntry& entry : log->Entries())
        EXPECT_EQ(entry.message.find("DEVBUILD"), std::string::npos) << entry.message;
}

TEST_F(MainSceneUnlock, TheDevelopmentAdvertDrawsItsCountdownAndCloseButtonInAScreenshot) {
    ShowPalette();
    TapAndPassTheGate();
    SettleSeconds(2.5f);
    ASSERT_NE(Advert(), nullptr);
    auto* countdown = Advert()->FindChild("Countdown")->GetComponent<engine::Text>();
    // The elapsed time is read from the view because the gate adds a little of its own. At about
    // 2.6 s the expected text is the ceiling of 2.4, "Reward in 3".
    const float elapsed = Advert()->GetComponent<ads_sdk::DevelopmentAdvertView>()->Elapsed();
    EXPECT_GT(elapsed, 2.5f);
    EXPECT_EQ(countdown->text, "Reward in " + std::to_string(static_cast<int>(std::ceil(5.0f - elapsed))));
    EXPECT_TRUE(Advert()->FindChild("Close")->ActiveSelf());
    const std::filesystem::path shot = folder / "development-advert.png";
    std::string error;
    // Draws the draw list of the last frame run, at half the width and height of the 1920 by 1080
    // screen.
    ASSERT_TRUE(sdl::SaveScreenshot(backend->LastDrawList(), engine->GetResources(), engine->GetLog(), {960, 540},
                                    shot, error))
        << error;
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // TearDown deletes the folder, so a picture to be looked at later has to be copied out here.
    if (const char* keep = std::getenv("MPS_KEEP_SCREENSHOT")) std::filesystem::copy_file(shot, keep,
                                                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
