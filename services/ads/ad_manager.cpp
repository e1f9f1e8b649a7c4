/*
 * Runs a load, show and reload cycle for two kinds of advert across two threads. Init stores the
 * identifiers and makes the first requests; each request creates an advert whose handlers run on
 * the SDK's thread and pass results on through atomic flags or the mutex-guarded `notes`. The show
 * tasks poll those flags frame by frame, call back, then request the next advert. Update must run
 * every frame, or log lines pile up and the audio hooks are not called.
 */
#include "services/ads/ad_manager.h"

#include "platform/engine/core/log.h"

namespace ToviPlugin {

AdManager::AdManager(engine::Log& log, std::unique_ptr<ads_sdk::AdsSdk> sdk) : log(log), sdk(std::move(sdk)) {}

AdManager::~AdManager() {
    // The SDK's thread goes first, so no handler runs while the flags go.
    sdk.reset();
}

ads_sdk::AdRequest AdManager::CreateAdRequest() {
    ads_sdk::AdRequest request;
    request.tagForChildDirectedTreatment = true;
    request.extras["npa"] = "1";
    return request;
}

// The identifiers are stored before the requests because both requests return at once on an empty
// one. `initialized` becomes true even with a null SDK.
void AdManager::Init(AdID reward, AdID interstitialId) {
    rewardAdId = std::move(reward);
    interstitialAdId = std::move(interstitialId);
    initialized = true;
    if (sdk) sdk->Initialize({});
    RequestRewardAd();
    RequestInterstitialAd();
}

void AdManager::RequestRewardAd() {
    if (!sdk || rewardAdId.GetId().empty()) return;
    // Taking a new number silences the previous advert: if request 1 is replaced by request 2, a
    // late event of the first compares 2 with 1 and is dropped. The lambda copies `serial`, so it
    // keeps its own number after this function returns.
    const unsigned serial = ++rewardSerial;
    auto current = [this, serial] { return rewardSerial.load() == serial; };
    ads_sdk::RewardedAdEvents events;
    events.loaded = [this, current] {
        if (!current()) return;
        errorToLoad = false;
        Queue(Chore::Log, "Reward AD Loaded");
    };
    events.failedToLoad = [this, current](const std::string& message) {
        if (!current()) return;
        errorToLoad = true;
        Queue(Chore::Log, "Failed to load Reward AD " + message);
    };
    // Audio belongs to the main thread, so the handler queues the pause instead of calling the
    // hook.
    events.opening = [this, current] {
        if (current()) Queue(Chore::StopAudio);
    };
    events.failedToShow = [this, current](const std::string&) {
        if (current()) errorToPlay = true;
    };
    events.userEarnedReward = [this, current] {
        if (current()) adShown = true;
    };
    // `adClosed` is set last because it ends the wait in ShowRewardAd; by then the audio resume is
    // already queued.
    events.closed = [this, current] {
        if (!current()) return;
        Queue(Chore::ResumeAudio);
        adClosed = true;
    };
    // Cleared before Load, so a failure reported by the new load is not overwritten.
    errorToLoad = false;
    rewardedAd = sdk->CreateRewardedAd(rewardAdId.GetId(), std::move(events));
    rewardedAd->Load(CreateAdRequest());
}

// Works like the rewarded request but keeps no error flag: a failed load is just logged, and the
// next ShowInterstitialAd requests again.
void AdManager::RequestInterstitialAd() {
    if (!sdk || interstitialAdId.GetId().empty()) return;
    const unsigned serial = ++interstitialSerial;
    auto current = [this, serial] { return interstitialSerial.load() == serial; };
    ads_sdk::InterstitialAdEvents events;
    events.loaded = [this, current] {
        if (current()) Queue(Chore::Log, "Interstitial Ad loaded");
    };
    events.failedToLoad = [this, current](const std::string& message) {
        if (current()) Queue(Chore::Log, "Failed to load Interstitial Ad " + message);
    };
    events.opening = [this, current] {
        if (current()) Queue(Chore::StopAudio);
    };
    // Despite its name, `interstitialAdShown` marks the closing; it is what the show task waits
    // for.
    events.closed = [this, current] {
        if (!current()) return;
        Queue(Chore::ResumeAudio);
        interstitialAdShown = true;
    };
    events.leavingApplication = [this, current] {
        if (current()) Queue(Chore::Log, "HandleAdLeavingApplication event received");
    };
    interstitial = sdk->CreateInterstitialAd(interstitialAdId.GetId(), std::move(events));
    interstitial->Load(CreateAdRequest());
}

engine::Task AdManager::ShowRewardAd(RewardCallback callback) {
    if (!rewardedAd || !rewardedAd->IsLoaded()) {
        // A new request is made only after a failure. While a load is still under way the flag is
        // false, and requesting here would throw that load away.
        if (errorToLoad) RequestRewardAd();
        if (callback) callback(false, true);
        co_return;
    }
    if (errorToLoad) {
        RequestRewardAd();
        if (callback) callback(false, true);
        co_return;
    }
    // The flags are reset before Show because the handlers may set them from the SDK's thread as
    // soon as the advert is up; resetting later could erase an event and leave the loop waiting.
    errorToPlay = false;
    adShown = false;
    adClosed = false;
    rewardedAd->Show();
    while (!adClosed && !errorToPlay) co_await engine::NextFrame{};
    // adShown is set before adClosed on the SDK's thread, so it is seen here.
    const bool shown = adShown;
    // Both results are copied out before the callback and the new request run.
    const bool failed = errorToPlay;
    if (callback) callback(shown, failed);
    // Loads the next advert after the callback, whether this one was watched, closed early or
    // failed to play.
    RequestRewardAd();
}

engine::Task AdManager::ShowInterstitialAd(InterstitialCallback callback) {
    if (interstitial && interstitial->IsLoaded()) {
        interstitialAdShown = false;
        interstitial->Show();
        while (!interstitialAdShown) co_await engine::NextFrame{};
        if (callback) callback(true);
    } else if (callback) {
        callback(false);
    }
    // Reached on both paths, so a call that found nothing loaded also starts a fresh load.
    RequestInterstitialAd();
}

void AdManager::SetAudioHooks(std::function<void()> stop, std::function<void()> resume) {
    stopAudio = std::move(stop);
    resumeAudio = std::move(resume);
}

// The lock is needed because SDK handlers add notes while Update takes them on the main thread.
void AdManager::Queue(Chore chore, std::string text) {
    std::lock_guard<std::mutex> lock(notesMutex);
    notes.push_back({chore, std::move(text)});
}

void AdManager::Update() {
    {
        // The lock covers just the swap. Logging and hooks run outside it, so a hook may itself
        // cause a Queue call without deadlock, and the SDK's thread is not held up by them.
        std::lock_guard<std::mutex> lock(notesMutex);
        if (notes.empty()) return;
        draining.swap(notes);
    }
    for (const Note& note : draining) {
        switch (note.chore) {
            case Chore::Log:
                log.Info(note.text);
                break;
            case Chore::StopAudio:
                // Hooks may be unset; the note is then used up without effect.
                if (stopAudio) stopAudio();
                break;
            case Chore::ResumeAudio:
                if (resumeAudio) resumeAudio();
                break;
        }
    }
    // Emptied so the next swap hands `notes` an empty vector; otherwise old notes would run again.
    draining.clear();
}

}  // namespace ToviPlugin
