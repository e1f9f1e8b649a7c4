// The development adverts' modes and their full-screen panel.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ads_sdk/development_ads.h"
#include "platform/ads_sdk/development_advert_view.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/ui/text.h"
#include "platform/headless/headless_backend.h"

namespace {

using ads_sdk::DevelopmentAdsOptions;

// A mode has to match in full and in case: "Normal" and "fail" are refused just like an empty
// text.
TEST(DevelopmentAdsModes, EachModeNamesOneWayToBehaveAndAnythingElseIsRefused) {
    struct Case {
        const char* mode;
        bool known;
        bool failLoad;
        bool failShow;
        bool slow;
    };
    const Case cases[] = {
        {"normal", true, false, false, false}, {"fail-load", true, true, false, false},
        {"fail-show", true, false, true, false}, {"slow", true, false, false, true},
        {"", false, false, false, false}, {"Normal", false, false, false, false}, {"fail", false, false, false, false},
    };
    for (const Case& c : cases) {
        std::optional<DevelopmentAdsOptions> options = DevelopmentAdsOptions::FromMode(c.mode);
        ASSERT_EQ(options.has_value(), c.known) << c.mode;
        // A refused mode has no options to look at.
        if (!options) continue;
        EXPECT_EQ(options->failLoad, c.failLoad) << c.mode;
        EXPECT_EQ(options->failShow, c.failShow) << c.mode;
        // Slow has no flag of its own. Here it means a load time of more than one second.
        EXPECT_EQ(options->loadSeconds > 1.0, c.slow) << c.mode;
        EXPECT_LE(options->closableAfterSeconds, 5.0f) << "closable after at most five seconds";
    }
}

TEST(DevelopmentAdvertPanel, CountsDownShowsTheCloseButtonInTimeAndReportsTheEndOnce) {
    // Registers the component types before the engine and the advert panel that uses them are
    // created.
    engine::RegisterEngineComponents();
    engine::Engine engine;
    // Each frame moves the game on by 0.1 s, so ten frames make one second.
    headless::HeadlessBackend backend(engine, 0.1f);
    DevelopmentAdsOptions options;
    options.loadSeconds = 0.0;
    ads_sdk::DevelopmentAds sdk(engine, options);
    int rewards = 0, closes = 0;
    ads_sdk::RewardedAdEvents events;
    events.userEarnedReward = [&] { ++rewards; };
    events.closed = [&] { ++closes; };
    auto ad = sdk.CreateRewardedAd("unit", events);
    ad->Load({});
    // The result of the load arrives as an event, so IsLoaded is asked only after waiting for it.
    sdk.WaitForEvents();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "an advert is shown once";
    engine::Node* panel = sdk.AdvertOnScreen();
    ASSERT_NE(panel, nullptr);
    auto* countdown = panel->FindChild("Countdown")->GetComponent<engine::Text>();
    engine::Node* close = panel->FindChild("Close");

    struct Step {
        int frames;
        const char* text;
        bool closable;
    };
    // Steps of 0.1 s: the close button comes at 2 s, the reward at 5 s.
    const Step steps[] = {{1, "Reward in 5", false}, {10, "Reward in 4", false}, {8, "Reward in 4", false},
                          {2, "Reward in 3", true},  {20, "Reward in 1", true},  {10, "Reward earned", true},
                          {10, "Reward earned", true}};
    for (const Step& s : steps) {
        backend.RunFrames(s.frames);
        EXPECT_EQ(countdown->text, s.text);
        EXPECT_EQ(close->ActiveSelf(), s.closable) << s.text;
    }
    sdk.WaitForEvents();
    // The panel ran on for a second after the reward was earned, and still the reward is reported
    // once. Earning it doesn't close the advert, so no close has been reported yet.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 0);
    panel->GetComponent<ads_sdk::DevelopmentAdvertView>()->Close();
    // A frame and a wait for events come between Close and the checks, so that the removal of the
    // panel and the report have both happened.
    backend.RunFrame();
    sdk.WaitForEvents();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sdk.AdvertOnScreen(), nullptr);
}

}  // namespace
