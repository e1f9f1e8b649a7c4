// The advert manager over the development adverts: the rewarded and interstitial flows,
// the flags the SDK's thread sets and the main thread reads, and the requests it makes.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ads_sdk/development_ads.h"
#include "platform/ads_sdk/development_advert_view.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/headless/headless_backend.h"
#include "services/ads/ad_manager.h"

namespace {

using ads_sdk::DevelopmentAds;
using ToviPlugin::AdManager;

/// Hosts the frame tasks, as a caller's node does.
class Host : public engine::Component {
public:
    explicit Host(engine::Node& node) : engine::Component(node) {}

protected:
    // Tasks started on this component run without it asking for a per-frame update.
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

/// Steps the manager once a frame, as the plugin manager does.
class Stepper : public engine::Component {
public:
    explicit Stepper(engine::Node& node) : engine::Component(node) {}
    // Has to be set before the first frame, since Update uses it unchecked.
    AdManager* ads = nullptr;

protected:
    void Update() override { ads->Update(); }
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }
};

// What the reward callback was told. The defaulted comparison lets whole lists of answers be
// compared in order.
struct Answer {
    bool shown;
    bool errorToPlay;
    bool operator==(const Answer&) const = default;
};

class AdManagerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    // Points into the adverts that the manager owns, so it is valid only until Make builds the
    // next manager.
    DevelopmentAds* sdk = nullptr;
    std::unique_ptr<AdManager> ads;
    Host* host = nullptr;
    std::vector<Answer> answers;
    std::vector<std::string> audio;

    void SetUp() override {
        engine::RegisterEngineComponents();
        ads_sdk::DevelopmentAdsOptions options;
        options.loadSeconds = 0.0;
        Make(options);
    }
    /// A new manager over new development adverts, with a new caller (the old one goes).
    void Make(ads_sdk::DevelopmentAdsOptions options) {
        // The old node also carries the Stepper that points at the old manager, so it has to go
        // before that manager is replaced below.
        if (host) engine.DestroyImmediate(host->GetNode());
        auto made = std::make_unique<DevelopmentAds>(engine, options);
        // Taken before the move, which leaves made empty.
        sdk = made.get();
        ads = std::make_unique<AdManager>(engine.GetLog(), std::move(made));
        ads->SetAudioHooks([this] { audio.push_back("stop"); }, [this] { audio.push_back("resume"); });
        engine::Node* node = engine.CreateNode("Caller");
        host = node->AddComponent<Host>();
        node->AddComponent<Stepper>()->ads = ads.get();
    }
    void Init() { ads->Init({"unit/rewarded", "ios/rewarded"}, {"unit/interstitial", "ios/interstitial"}); }
    // Waits for the SDK's thread first and runs the frame second, so that the frame sees the flags
    // those events set. The other order would make the results depend on thread timing.
    void Settle(int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            sdk->WaitForEvents();
            backend.RunFrame();
        }
    }
    void Show() {
        // The task runs up to its first wait inside StartTask, which is why some tests find an
        // answer without running a frame.
        host->StartTask(ads->ShowRewardAd([this](bool shown, bool error) { answers.push_back({shown, error}); }));
    }
    ads_sdk::DevelopmentAdvertView* View() {
        engine::Node* advert = sdk->AdvertOnScreen();
        return advert ? advert->GetComponent<ads_sdk::DevelopmentAdvertView>() : nullptr;
    }
    // Turns seconds into frames of the backend's 1/60 s step, plus one to get past the moment
    // itself: 5 seconds are 301 frames.
    void Watch(float seconds) { Settle(static_cast<int>(seconds * 60.0f) + 1); }
    void Close() {
        ASSERT_NE(View(), nullptr);
        View()->Close();
        // Gives the close event, the answer and the request for the next advert frames to pass
        // through.
        Settle(3);
    }
};

TEST_F(AdManagerTest, InitRequestsARewardedAdvertThenAnInterstitialBothChildDirected) {
    Init();
    ASSERT_EQ(sdk->Requests().size(), 2u);
    EXPECT_EQ(sdk->Requests()[0].kind, DevelopmentAds::Kind::Rewarded);
    EXPECT_EQ(sdk->Requests()[0].unitId, "unit/rewarded");
    EXPECT_EQ(sdk->Requests()[1].kind, DevelopmentAds::Kind::Interstitial);
    EXPECT_EQ(sdk->Requests()[1].unitId, "unit/interstitial");
    for (const auto& r : sdk->Requests()) EXPECT_EQ(r.request, AdManager::CreateAdRequest());
    EXPECT_TRUE(AdManager::CreateAdRequest().tagForChildDirectedTreatment);
    EXPECT_EQ(AdManager::CreateAdRequest().extras, (std::map<std::string, std::string>{{"npa", "1"}}));
    Settle();
    EXPECT_TRUE(ads->rewardedAd->IsLoaded());
    EXPECT_TRUE(log.Contains("Reward AD Loaded"));
    EXPECT_TRUE(log.Contains("Interstitial Ad loaded"));
}

TEST_F(AdManagerTest, ShowingBeforeAnythingLoadedAnswersAnErrorInItsFirstStep) {
    ads_sdk::DevelopmentAdsOptions slow;
    // Far longer than the test runs, so no load can finish.
    slow.loadSeconds = 60.0;
    Make(slow);
    Init();
    Show();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, true}}));
    EXPECT_EQ(sdk->Requests().size(), 2u) << "still loading: no new request";
    EXPECT_TRUE(sdk->Shows().empty());
}

TEST_F(AdManagerTest, AnAdvertRunToItsEndAndClosedAnswersShownAndTheNextOneLoads) {
    Init();
    Settle();
    Show();
    Settle();
    EXPECT_EQ(audio, (std::vector<std::string>{"stop"}));
    // Long enough to earn the reward, which sets adShown. The answer still waits for the close.
    Watch(5.0f);
    EXPECT_TRUE(answers.empty()) << "the reward alone does not end the flow";
    EXPECT_TRUE(ads->adShown);
    Close();
    EXPECT_EQ(answers, (std::vector<Answer>{{true, false}}));
    EXPECT_EQ(audio, (std::vector<std::string>{"stop", "resume"}));
    // Two requests come from Init, and the third is made by the flow itself after the close.
    ASSERT_EQ(sdk->Requests().size(), 3u);
    EXPECT_EQ(sdk->Requests()[2].kind, DevelopmentAds::Kind::Rewarded);
    EXPECT_TRUE(ads->rewardedAd->IsLoaded());
}

TEST_F(AdManagerTest, AnAdvertClosedEarlyAnswersNeitherShownNorError) {
    Init();
    Settle();
    Show();
    // Stops short of the reward, so closing here is neither a success nor an error.
    Watch(2.5f);
    Close();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, false}}));
    EXPECT_EQ(audio, (std::vector<std::string>{"stop", "resume"}));
}

TEST_F(AdManagerTest, ASecondShowWaitsForItsOwnAdvertsClose) {
    Init();
    Settle();
    Show();
    Watch(5.0f);
    Close();
    Show();
    // Had the first advert's flags survived, the second flow would find them set and answer within
    // these frames. With the next Watch the advert runs for about 1.2 seconds, too short for a
    // reward, hence the second answer of {false, false}.
    Settle(10);
    EXPECT_EQ(answers.size(), 1u) << "the first advert's flags were cleared";
    Watch(1.0f);
    Close();
    EXPECT_EQ(answers, (std::vector<Answer>{{true, false}, {false, false}}));
}

TEST_F(AdManagerTest, ALoadFailureAnswersAnErrorAndRetriesUntilOneLoads) {
    ads_sdk::DevelopmentAdsOptions failing;
    failing.loadSeconds = 0.0;
    failing.failLoad = true;
    Make(failing);
    Init();
    Settle();
    EXPECT_TRUE(ads->errorToLoad);
    EXPECT_TRUE(log.Contains("Failed to load Reward AD No fill"));
    Show();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, true}}));
    // Init made two requests and both failed. Only the rewarded advert was asked for since, so
    // only that one is tried again.
    EXPECT_EQ(sdk->Requests().size(), 3u);

    failing.failLoad = false;
    // The third request is already made by now and still fails; the new options help from the
    // fourth on.
    sdk->SetOptions(failing);
    Settle();
    Show();  // the retry failed as well: another request, which now loads
    EXPECT_EQ(sdk->Requests().size(), 4u);
    Settle();
    EXPECT_FALSE(ads->errorToLoad);
    Show();
    Watch(5.0f);
    Close();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, true}, {false, true}, {true, false}}));
    EXPECT_TRUE(sdk->Shows().size() == 1u && sdk->Shows()[0] == DevelopmentAds::Kind::Rewarded);
    for (const auto& r : sdk->Requests()) EXPECT_EQ(r.request, AdManager::CreateAdRequest());
}

TEST_F(AdManagerTest, AShowThatFailsAnswersAnErrorAndLoadsTheNext) {
    ads_sdk::DevelopmentAdsOptions failing;
    failing.loadSeconds = 0.0;
    failing.failShow = true;
    Make(failing);
    Init();
    Settle();
    Show();
    Settle();
    EXPECT_EQ(answers, (std::vector<Answer>{{false, true}}));
    EXPECT_EQ(sdk->AdvertOnScreen(), nullptr);
    // The sound is stopped only for an advert that really appears, so there is nothing to resume.
    EXPECT_TRUE(audio.empty());
    EXPECT_EQ(sdk->Requests().size(), 3u);
}

TEST_F(AdManagerTest, WithoutAUnitIdentifierNoAdvertIsEverCreated) {
    ads->Init({"", "ios"}, {"", "ios"});
    EXPECT_TRUE(sdk->Requests().empty());
    Show();
    // Empty until the callback runs, which tells "not answered yet" apart from an answer of false.
    std::optional<bool> interstitial;
    host->StartTask(ads->ShowInterstitialAd([&](bool shown) { interstitial = shown; }));
    EXPECT_EQ(answers, (std::vector<Answer>{{false, true}}));
    EXPECT_EQ(interstitial, false);
    EXPECT_TRUE(sdk->Requests().empty());
}

TEST_F(AdManagerTest, AnInterstitialWithNothingLoadedAnswersFalseAndStartsALoad) {
    ads_sdk::DevelopmentAdsOptions slow;
    slow.loadSeconds = 60.0;
    Make(slow);
    Init();
    std::optional<bool> shown;
    host->StartTask(ads->ShowInterstitialAd([&](bool s) { shown = s; }));
    EXPECT_EQ(shown, false);
    // The first interstitial is still loading, yet another request goes out. The rewarded flow
    // makes none in the same state.
    ASSERT_EQ(sdk->Requests().size(), 3u);
    EXPECT_EQ(sdk->Requests()[2].kind, DevelopmentAds::Kind::Interstitial);
}

TEST_F(AdManagerTest, AShownInterstitialAnswersTrueOnceClosed) {
    Init();
    Settle();
    std::optional<bool> shown;
    host->StartTask(ads->ShowInterstitialAd([&](bool s) { shown = s; }));
    Watch(1.0f);
    // Being on screen is not enough: the flow answers only after the close.
    EXPECT_FALSE(shown.has_value());
    Close();
    EXPECT_EQ(shown, true);
    EXPECT_EQ(audio, (std::vector<std::string>{"stop", "resume"}));
}

/// The SDK's events come from its own thread; the flags they set and the audio they ask
/// for reach the main thread. Run this suite under ThreadSanitizer to check the handoff.
TEST_F(AdManagerTest, EventsArriveOnTheSdksThreadAndTheirEffectsRunOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the callback below raises it from the SDK's thread.
    std::atomic<int> offMain{0};
    // Deliberately without a lock: it is correct only if both hooks run on the main thread, which
    // the last check confirms.
    std::vector<std::thread::id> audioThreads;
    ads->SetAudioHooks([&] { audioThreads.push_back(std::this_thread::get_id()); },
                       [&] { audioThreads.push_back(std::this_thread::get_id()); });
    sdk->Initialize([&] {
        if (std::this_thread::get_id() != main) ++offMain;
    });
    Init();
    // Odd rounds watch to the reward and even ones close before it, so answer i is shown exactly
    // when i is odd. Each round adds one stop and one resume, which makes 40 hook calls for 20
    // rounds.
    for (int round = 0; round < 20; ++round) {
        // One frame lets the advert requested after the previous close finish loading before it is
        // shown.
        Settle(1);
        Show();
        Watch(round % 2 ? 5.0f : 2.1f);
        Close();
    }
    // The initialization callback has to be finished before its count is read.
    sdk->WaitForEvents();
    EXPECT_EQ(offMain, 1);
    ASSERT_EQ(answers.size(), 20u);
    for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], (Answer{i % 2 == 1, false})) << i;
    ASSERT_EQ(audioThreads.size(), 40u);
    for (std::thread::id id : audioThreads) EXPECT_EQ(id, main);
}

}  // namespace
