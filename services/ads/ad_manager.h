#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads_sdk/ads_sdk.h"
#include "platform/engine/core/task.h"
#include "services/ads/ad_id.h"

namespace engine {
class Log;
}

namespace ToviPlugin {

/// Keeps one rewarded advert and one interstitial loaded from the advertising SDK and
/// shows them on request. Owned by the plugin manager for the whole run.
///
/// The SDK raises its events on a thread of its own. Their handlers only set the atomic
/// flags below and queue what the main thread must do (a log line, pausing or resuming
/// the game's audio); Update, on the main thread once a frame, does it. The decisions and
/// the callbacks run in the frame tasks, which poll the flags once a frame.
class AdManager {
public:
    using RewardCallback = std::function<void(bool shown, bool errorToPlay)>;
    using InterstitialCallback = std::function<void(bool shown)>;

    /// `sdk` may be null: then no advert is ever created, and showing answers as when
    /// nothing is loaded.
    AdManager(engine::Log& log, std::unique_ptr<ads_sdk::AdsSdk> sdk);
    ~AdManager();

    // --- data, in the order the flow uses it --------------------------------------------
    /// The loading or loaded rewarded advert; replaced on every request.
    std::shared_ptr<ads_sdk::Advert> rewardedAd;
    /// The latest rewarded load failed; cleared when a new one is requested or one loads.
    std::atomic<bool> errorToLoad{false};
    /// The shown rewarded advert failed to play; cleared before each show.
    std::atomic<bool> errorToPlay{false};
    /// The user earned the shown advert's reward; cleared before each show.
    std::atomic<bool> adShown{false};
    /// The shown rewarded advert was closed; cleared before each show.
    std::atomic<bool> adClosed{false};
    AdID rewardAdId;
    /// The current interstitial; replaced on every request.
    std::shared_ptr<ads_sdk::Advert> interstitial;
    AdID interstitialAdId;
    /// Cleared when an interstitial is shown, set when it is closed.
    std::atomic<bool> interstitialAdShown{false};

    // --- operations -------------------------------------------------------------------
    /// Stores both identifier pairs, initializes the SDK, then requests a rewarded advert
    /// and an interstitial, in that order.
    void Init(AdID rewardAdId, AdID interstitialAdId);
    bool Initialized() const { return initialized; }

    /// The rewarded flow, for the caller to start on its own node. `callback(shown,
    /// errorToPlay)` is called once: (true, false) when the advert ran to its reward and
    /// was closed, (false, false) when it was closed before, (false, true) when it failed
    /// to load or play or is still loading.
    engine::Task ShowRewardAd(RewardCallback callback);
    /// The interstitial flow; `callback` may be empty. No screen of the game calls it.
    engine::Task ShowInterstitialAd(InterstitialCallback callback);

    void RequestRewardAd();
    void RequestInterstitialAd();
    /// Every load's request: child-directed, with the one extra "npa" = "1".
    static ads_sdk::AdRequest CreateAdRequest();

    /// What pauses and resumes the game's audio while an advert is open (the scene
    /// manager's StopAudio and ResumeAudio); called on the main thread only.
    void SetAudioHooks(std::function<void()> stop, std::function<void()> resume);
    /// Main thread, once a frame: writes the log lines and runs the audio hooks that the
    /// SDK's events queued, in the order they came.
    void Update();

    ads_sdk::AdsSdk* Sdk() const { return sdk.get(); }

private:
    enum class Chore { Log, StopAudio, ResumeAudio };
    struct Note {
        Chore chore;
        std::string text;
    };
    /// Any thread.
    void Queue(Chore chore, std::string text = {});

    engine::Log& log;
    bool initialized = false;
    std::function<void()> stopAudio;
    std::function<void()> resumeAudio;
    // Events of an advert that is no longer the current one are ignored: each handler
    // carries the number of the request that made it.
    std::atomic<unsigned> rewardSerial{0};
    std::atomic<unsigned> interstitialSerial{0};
    std::mutex notesMutex;
    std::vector<Note> notes;
    std::vector<Note> draining;
    std::unique_ptr<ads_sdk::AdsSdk> sdk;
};

}  // namespace ToviPlugin
