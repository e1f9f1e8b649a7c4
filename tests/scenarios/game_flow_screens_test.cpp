/*
 * Plays through the program's screens and checks what must hold across screen changes and
 * relaunches: the single game manager, the back button, consent, stored counts, adverts and the
 * loading screen. Screens are reached by tapping controls, by calling the game manager or
 * controller, or by loading them directly, and frames are then run until the change has taken
 * effect. Launch() replaces the engine but keeps the preference file, so a test can tell what is
 * stored from what lives only in memory.
 */
#include <gtest/gtest.h>

#include "game_flow/game_manager.h"
#include "game_flow/scene_manager.h"
#include "game_flow/start_scene_controller.h"
#include "game_flow_fixture.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/ads_sdk/development_ads.h"
#include "services/ads/ad_manager.h"
#include "services/cross_promotion/more_apps_thumb.h"
#include "services/plugin/plugin_manager.h"

namespace scenario_testing {
namespace {

using Core::GameManager;

TEST_F(GameFlow, APlayerGoesFromHomeToPlayAndCreditsAndBackAndQuitsOnlyOnYes) {
    EXPECT_EQ(Screen(), "Home");
    ASSERT_NE(Game(), nullptr);
    // Remembered so that the same node, and not merely some game manager, can be recognised after
    // the trip to the play screen and back.
    engine::Node* gameNode = Game()->GetNode();
    EXPECT_FALSE(Shown(Game()->backButton->GetNode())) << "no back button at home";
    EXPECT_NE(Root(ToviPlugin::ConsentDialog::TEMPLATE), nullptr) << "the first launch asks for consent";
    AcceptConsent();
    EXPECT_EQ(Root(ToviPlugin::ConsentDialog::TEMPLATE), nullptr);

    Tap(Find("Home Canvas/Play Button"));
    RunUntilScreen("MainScene");
    backend->RunFrame();
    EXPECT_NE(Core::SceneManager::Instance(), nullptr);
    EXPECT_TRUE(Shown(Game()->backButton->GetNode())) << "the play screen shows the back button";

    backend->BackKey();
    backend->RunFrame();
    EXPECT_EQ(Screen(), "Home") << "back on the play screen goes home without a question";
    backend->RunFrame();
    EXPECT_EQ(Game()->GetNode(), gameNode) << "the singleton lives on";
    EXPECT_FALSE(Shown(Game()->backButton->GetNode()));
    EXPECT_EQ(person->RequestCount(), 0u);

    // The person's choice is set before the back key opens the question. AnswerBoxes() then waits
    // for the box to be answered and runs the frame in which its handler acts.
    person->Tap("No");
    backend->BackKey();
    backend->RunFrame();
    AnswerBoxes();
    ASSERT_EQ(person->RequestCount(), 1u);
    const native_plugin::DialogRequest exit = person->Request(1);
    EXPECT_EQ(exit.message, "Do you want to exit?");
    EXPECT_EQ(exit.title, "Monster Police Station");
    EXPECT_EQ(exit.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(quits, 0) << "\"No\" stays";
    EXPECT_EQ(Screen(), "Home");

    Tap(Find("Home Canvas/Credits Button"));
    backend->RunFrame();
    EXPECT_EQ(Screen(), "Credits");
    EXPECT_TRUE(Shown(Game()->backButton->GetNode()));
    Tap(Game()->backButton->GetNode());
    EXPECT_EQ(Screen(), "Home") << "the back button on the credits goes home";
    EXPECT_FALSE(Shown(Game()->backButton->GetNode()));

    person->Tap("Yes");
    backend->BackKey();
    backend->RunFrame();
    AnswerBoxes();
    // The count runs on through the whole test: one question answered with "No" and this one with
    // "Yes". Leaving the play screen and the credits added none.
    EXPECT_EQ(person->RequestCount(), 2u);
    EXPECT_EQ(quits, 1);
}

TEST_F(GameFlow, TheHomeScreensLaterCopyHandsOverAndSwitchesItselfOff) {
    GameManager* first = Game();
    ASSERT_NE(first, nullptr);
    // The first launch has counted once. Loading the home screen again below creates a second
    // copy, which brings the count to 2 although the singleton stays the same.
    EXPECT_EQ(engine->Prefs().GetInt(GameManager::KEY_RATEUS_COUNT), 1);
    engine->Screens().LoadScreen("Credits");
    backend->RunFrame();
    engine->Screens().LoadScreen(0);
    backend->RunFrame();

    EXPECT_EQ(Game(), first) << "the first copy stays the singleton";
    engine::Node* copyNode = Root("Game Manager");
    ASSERT_NE(copyNode, nullptr) << "the reloaded home brings its own copy";
    ASSERT_NE(copyNode, first->GetNode());
    EXPECT_FALSE(copyNode->ActiveSelf()) << "the later copy switches itself off";
    // This button belongs to the reloaded home screen. The surviving manager was created with an
    // earlier home, so without the handover it would not refer to the button the player now sees.
    engine::Node* homePlay = Find("Home Canvas/Play Button");
    EXPECT_EQ(first->playButton.Get(), homePlay->GetComponent<engine::Button>()) << "and hands its play button over";
    EXPECT_EQ(engine->Prefs().GetInt(GameManager::KEY_RATEUS_COUNT), 2) << "every copy counts";
    // Saved at once: the file has the count before any other save.
    engine::Preferences reread(engine->GetLog());
    // A separate preferences object reads the file itself, so a count held only in the engine's
    // memory would not pass.
    reread.Load(folder / "prefs.json");
    EXPECT_EQ(reread.GetInt(GameManager::KEY_RATEUS_COUNT), 2);

    // The handed-over play button starts the game from the reloaded home.
    Tap(homePlay);
    RunUntilScreen("MainScene");
}

TEST_F(GameFlow, TheLoadingScreenCoversTheHomeUntilThePlayScreenIsLoaded) {
    engine::Node* loading = Game()->loadingScreen->GetNode();
    EXPECT_FALSE(Shown(loading));
    Game()->StartGameScene();
    EXPECT_FALSE(Shown(Find("Home Canvas/Play Button"))) << "the play button goes at once";
    int frames = 0;
    // The limit of 600 frames, ten seconds at 60 frames a second, stops a load that never finishes
    // from hanging the test. The assertion after the loop then reports it.
    while (Screen() != "MainScene" && frames < 600) {
        EXPECT_TRUE(Shown(loading)) << "frame " << frames;
        backend->RunFrame();
        ++frames;
    }
    ASSERT_EQ(Screen(), "MainScene");
    EXPECT_GT(frames, 0) << "the play screen is built in the background";
    backend->RunFrame();
    EXPECT_FALSE(Shown(loading)) << "gone once the load is done";
}

TEST_F(GameFlow, TheHomeScreenPlaysItsMusicAndTheSpinnerTurns) {
    backend->RunFrame();
    auto* music = Find("Home Screen")->GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->loop);
    Game()->StartGameScene();
    engine::Node* spinner = Game()->loadingScreen->GetNode()->FindChild("Loading Spinner");
    ASSERT_NE(spinner, nullptr);
    // Only a change of angle over one frame is checked, so the spinner's speed and direction can
    // be altered without touching this test.
    const float before = spinner->LocalRotation();
    backend->RunFrame();
    EXPECT_NE(spinner->LocalRotation(), before);
}

TEST_F(GameFlow, ConsentIsAskedAtEveryLaunchUntilItIsGiven) {
    EXPECT_NE(Root(ToviPlugin::ConsentDialog::TEMPLATE), nullptr);
    Launch();
    EXPECT_NE(Root(ToviPlugin::ConsentDialog::TEMPLATE), nullptr) << "not given: asked again";
    AcceptConsent();
    Launch();
    EXPECT_EQ(Root(ToviPlugin::ConsentDialog::TEMPLATE), nullptr) << "given: never asked again";
    // Three launches have happened: one in the set-up and two here. The consent answer makes no
    // difference to the count.
    EXPECT_EQ(engine->Prefs().GetInt(GameManager::KEY_RATEUS_COUNT), 3) << "one count a launch";
}

TEST_F(GameFlow, TheStartUpCharactersAreUnlockedAtEveryLaunch) {
    for (const char* name : GameManager::START_UP_CHARACTERS) {
        EXPECT_TRUE(engine->Prefs().HasKey(name)) << name;
        // The default of 1 makes a missing entry read as locked, so 0 can only come from a stored
        // unlock.
        EXPECT_EQ(engine->Prefs().GetInt(name, 1), 0) << name;
        engine->Prefs().SetInt(name, 1);  // locked again, as a lock would store it
    }
    // The next launch reads its preferences from the file, so the locks are written there first.
    // Start-up then has to overwrite a stored 1, not just fill in a missing entry.
    engine->Prefs().Save();
    Launch();
    for (const char* name : GameManager::START_UP_CHARACTERS) EXPECT_EQ(engine->Prefs().GetInt(name, 1), 0) << name;
}

TEST_F(GameFlow, TheHomeScreensStartUpInitializesTheAdvertsWithItsUnitsOnce) {
    ToviPlugin::AdManager* ads = ToviPlugin::PluginManager::Instance(*engine)->adManager();
    ASSERT_TRUE(ads->Initialized()) << "before the play screen is ever opened";
    EXPECT_EQ(ads->rewardAdId.GetId(), "development/rewarded");
    EXPECT_EQ(ads->interstitialAdId.GetId(), "development/interstitial");
    // The cast gives null if another advert SDK is in use. The development one is needed because
    // it keeps a list of its requests.
    auto* sdk = dynamic_cast<ads_sdk::DevelopmentAds*>(ads->Sdk());
    ASSERT_NE(sdk, nullptr);
    // Taken before play starts and compared at the end: a second initialization that asked for
    // adverts again would make the list longer.
    const size_t requests = sdk->Requests().size();
    ASSERT_GE(requests, 2u);
    EXPECT_EQ(sdk->Requests()[0].kind, ads_sdk::DevelopmentAds::Kind::Rewarded);
    EXPECT_EQ(sdk->Requests()[0].unitId, "development/rewarded");
    EXPECT_EQ(sdk->Requests()[1].kind, ads_sdk::DevelopmentAds::Kind::Interstitial);
    EXPECT_EQ(sdk->Requests()[1].unitId, "development/interstitial");

    AcceptConsent();
    Tap(Find("Home Canvas/Play Button"));
    RunUntilScreen("MainScene");
    backend->RunFrames(10);
    EXPECT_EQ(sdk->Requests().size(), requests) << "the play screen's start-up finds them initialized";
}

TEST_F(GameFlow, PlayPressedTwiceOnTheHomeControllerLoadsThePlayScreenOnce) {
    auto* controller = Find("Home Screen")->GetComponent<ZirevuVuririz::StartSceneController>();
    ASSERT_NE(controller, nullptr);
    controller->StartGame();
    EXPECT_TRUE(Shown(controller->loading.Get()));
    // Pressed again before any frame has run, while the first load is still pending.
    controller->StartGame();
    RunUntilScreen("MainScene");
    backend->RunFrame();
    engine::Ref<Core::SceneManager> first(Core::SceneManager::Instance());
    ASSERT_TRUE(first);
    // Half a second of further frames gives a wrongly queued second load time to show itself by
    // replacing the scene manager.
    backend->RunFrames(30);
    EXPECT_EQ(Core::SceneManager::Instance(), first.Get()) << "no second load replaced the play screen";
}

TEST_F(GameFlow, TheCrossPromotionCornerIsAskedForOnlyWhenOnline) {
    // Looked up afresh at each use, because Launch() destroys the engine and a pointer kept from
    // the earlier run would no longer belong to the current one.
    auto thumb = [this] { return ToviPlugin::PluginManager::Instance(*engine)->moreAppsThumb(); };
    EXPECT_FALSE(thumb()->canvas) << "offline: the corner is never asked for";
    // Launch() hands this value to the new engine before loading the home screen, so it must be
    // set first. The set-up's own launch used the default, which is not reachable.
    reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    Launch();
    backend->RunFrame();
    EXPECT_EQ(thumb()->canvas.Get(), Find("More Apps Canvas")->GetComponent<engine::Canvas>())
        << "online: asked for on the home screen's corner";
}

}  // namespace
}  // namespace scenario_testing
