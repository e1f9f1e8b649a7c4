#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads_sdk/ads_sdk.h"
#include "platform/ads_sdk/event_thread.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace ads_sdk {

/// How the development adverts behave, so that every path can be played.
struct DevelopmentAdsOptions {
    /// Seconds a load takes before its loaded (or failed) event.
    double loadSeconds = 0.5;
    /// Every load fails.
    bool failLoad = false;
    /// Every show fails.
    bool failShow = false;
    /// Seconds the advert runs before its reward, counted in game time.
    float lengthSeconds = 5.0f;
    /// Seconds of game time before the close button appears; at most lengthSeconds.
    float closableAfterSeconds = 2.0f;

    /// "normal", "fail-load", "fail-show" or "slow" (loads take 4 seconds); none otherwise.
    static std::optional<DevelopmentAdsOptions> FromMode(std::string_view mode);
};

/// The development stand-in for the advertising SDK, behaving like a real SDK's test mode:
/// loads answer after a while on the SDK's own thread; a shown advert is a full-screen
/// panel drawn by the engine ("Development Advert") with a countdown and a close button;
/// running to the end earns the reward; closing raises the closed event. Every event comes
/// from the SDK's thread.
///
/// It also keeps what the game asked of it, for tests and the window's development log:
/// every request and every show.
class DevelopmentAds : public AdsSdk {
public:
    static constexpr const char* ADVERT_NODE_NAME = "Development Advert";
    static constexpr const char* PANEL_SPRITE = "Sprites/UI/Advert Panel";
    static constexpr const char* CLOSE_SPRITE = "Sprites/UI/Advert Close";
    static constexpr int32_t SORTING_ORDER = 200;

    enum class Kind { Rewarded, Interstitial };
    struct Request {
        Kind kind;
        std::string unitId;
        AdRequest request;
    };

    DevelopmentAds(engine::Engine& engine, DevelopmentAdsOptions options);
    ~DevelopmentAds() override;

    void Initialize(std::function<void()> done) override;
    std::shared_ptr<Advert> CreateRewardedAd(const std::string& unitId, RewardedAdEvents events) override;
    std::shared_ptr<Advert> CreateInterstitialAd(const std::string& unitId, InterstitialAdEvents events) override;

    const DevelopmentAdsOptions& Options() const { return options; }
    void SetOptions(DevelopmentAdsOptions value) { options = value; }

    /// Every load the game asked for, in order (main thread).
    const std::vector<Request>& Requests() const { return requests; }
    /// The kind of every advert the game asked to show, in order (main thread).
    const std::vector<Kind>& Shows() const { return shows; }
    /// The panel of the advert on screen, or null.
    engine::Node* AdvertOnScreen() const;
    /// Blocks until every event already due has been raised (tests).
    void WaitForEvents() { events->WaitIdle(); }

private:
    class Ad;
    friend class Ad;

    void Record(Kind kind, const std::string& unitId, const AdRequest& request);
    /// Puts the panel on screen; `finished` when it ran to its end, `closed` when the close
    /// button was tapped.
    void ShowPanel(Kind kind, std::function<void()> finished, std::function<void()> closed);

    engine::Engine& engine;
    DevelopmentAdsOptions options;
    std::vector<Request> requests;
    std::vector<Kind> shows;
    engine::Ref<engine::Node> panel;
    // Last member: joined first, so that no event runs while the rest goes.
    std::shared_ptr<EventThread> events;
};

}  // namespace ads_sdk
