#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ads_sdk {

/// What an advert is asked for with. The game sets only the two child-safety settings;
/// nothing that names the device or the person goes in a request.
struct AdRequest {
    /// Treat the request as coming from an app directed at children.
    bool tagForChildDirectedTreatment = false;
    /// Network extras, by key ("npa" = "1": non-personalized adverts).
    std::map<std::string, std::string> extras;

    bool operator==(const AdRequest& other) const = default;
};

/// Events of a rewarded advert. The SDK raises them on a thread of its own: handlers must
/// only store what they are told and leave the rest to the main thread.
struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> userEarnedReward;
    std::function<void()> closed;
};

/// Events of an interstitial advert, raised like RewardedAdEvents.
struct InterstitialAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

/// One advert object: made for one unit identifier, loaded once, shown once. Load, IsLoaded
/// and Show are called on the main thread.
class Advert {
public:
    virtual ~Advert() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

/// The advertising SDK as the game uses it. A platform gives one implementation; the
/// desktop has the development stand-in (development_ads.h).
class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    /// Starts the SDK; `done`, if given, is raised on the SDK's thread when it is ready.
    virtual void Initialize(std::function<void()> done) = 0;
    /// A new rewarded advert for `unitId`, raising `events`.
    virtual std::shared_ptr<Advert> CreateRewardedAd(const std::string& unitId, RewardedAdEvents events) = 0;
    /// A new interstitial for `unitId`, raising `events`.
    virtual std::shared_ptr<Advert> CreateInterstitialAd(const std::string& unitId, InterstitialAdEvents events) = 0;
};

}  // namespace ads_sdk
