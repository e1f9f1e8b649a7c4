/*
 * Plays the part of an advertising SDK with timed jobs and an engine-drawn panel. An advert is
 * created with its handlers, Load posts a delayed job that marks it loaded, and Show uses up that
 * mark and builds the panel, whose clock and close button call back on the main thread. Those
 * callbacks, like the other outcomes, are posted to the shared event thread, so handlers run there
 * and not inside the game's call. Only one panel may be up at a time, and `panel` is what Show
 * tests for this.
 */
#include "platform/ads_sdk/development_ads.h"

#include <algorithm>

#include "platform/ads_sdk/development_advert_view.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"

namespace ads_sdk {

// Starts from the defaults and changes one setting at most: "slow" raises loadSeconds from 0.5 to
// 4.0 and leaves the rest. The match is exact, so "Slow" gives nullopt.
std::optional<DevelopmentAdsOptions> DevelopmentAdsOptions::FromMode(std::string_view mode) {
    DevelopmentAdsOptions options;
    if (mode == "normal") return options;
    if (mode == "fail-load") {
        options.failLoad = true;
        return options;
    }
    if (mode == "fail-show") {
        options.failShow = true;
        return options;
    }
    if (mode == "slow") {
        options.loadSeconds = 4.0;
        return options;
    }
    return std::nullopt;
}

/// A development advert of either kind. Its loaded state is read on the main thread and
/// written on the SDK's thread, so it is atomic; the handlers never change after creation.
/// Jobs on the SDK's thread hold the advert, so its events arrive even once the game has
/// let go of it.
class DevelopmentAds::Ad : public Advert, public std::enable_shared_from_this<Ad> {
public:
    Ad(DevelopmentAds& sdk, Kind kind, std::string unitId) : sdk(sdk), kind(kind), unitId(std::move(unitId)) {}

    RewardedAdEvents rewarded;
    InterstitialAdEvents interstitial;

    void Load(const AdRequest& request) override {
        // Recorded before the outcome is decided, so loads that fail are listed too.
        sdk.Record(kind, unitId, request);
        std::shared_ptr<Ad> held = shared_from_this();
        // Decided when Load is called, not when the job runs: a SetOptions during the delay does
        // not change a load already under way. An empty identifier fails in every mode.
        const bool fail = sdk.options.failLoad || unitId.empty();
        sdk.events->Post(
            [held, fail] {
                if (fail) {
                    held->RaiseFailedToLoad("No fill: the development adverts are set to fail loading");
                    return;
                }
                // Set before the event is raised, so that whoever reacts to the loaded event
                // already finds IsLoaded true.
                held->loaded = true;
                held->Raise(held->rewarded.loaded, held->interstitial.loaded);
            },
            sdk.options.loadSeconds);
    }

    bool IsLoaded() const override { return loaded; }

    void Show() override {
        sdk.shows.push_back(kind);
        std::shared_ptr<Ad> held = shared_from_this();
        // The exchange comes first in the condition, so the loaded mark is used up even when the
        // show then fails because of failShow or a panel already up. The advert needs another Load
        // before it can be shown.
        if (!loaded.exchange(false) || sdk.options.failShow || sdk.AdvertOnScreen()) {
            // Several causes can hold at once, and the first in this order is reported: an advert
            // that was not loaded, shown with failShow set, gives the failShow message.
            const char* why = sdk.AdvertOnScreen() ? "another advert is on screen"
                              : sdk.options.failShow ? "the development adverts are set to fail showing"
                                                     : "the advert is not loaded";
            // `why` points at a string literal, so it is still valid when the job runs after Show
            // has returned. An interstitial has no such event and its `rewarded` handlers stay
            // empty, so its failed show raises nothing.
            sdk.events->Post([held, why] {
                if (held->rewarded.failedToShow) held->rewarded.failedToShow(why);
            });
            return;
        }
        // The panel may outlive the SDK (its screen still up at the end): it reaches the
        // SDK's thread weakly.
        std::weak_ptr<EventThread> thread = sdk.events;
        sdk.ShowPanel(
            kind,
            [thread, held] {
                if (std::shared_ptr<EventThread> t = thread.lock())
                    t->Post([held] {
                        if (held->rewarded.userEarnedReward) held->rewarded.userEarnedReward();
                    });
            },
            [thread, held] {
                if (std::shared_ptr<EventThread> t = thread.lock())
                    t->Post([held] {
                        held->Raise(held->rewarded.closed, held->interstitial.closed);
                    });
            });
        // Queued before Show returns. The panel reports its end or its closing from later
        // main-thread calls, so the opening event is ahead of both in the queue.
        sdk.events->Post([held] {
            held->Raise(held->rewarded.opening, held->interstitial.opening);
        });
    }

private:
    void Raise(const std::function<void()>& ifRewarded, const std::function<void()>& ifInterstitial) {
        // Only the handlers of the advert's own kind are filled in, so the kind picks the set; a
        // handler the game left out is skipped.
        const std::function<void()>& event = kind == Kind::Rewarded ? ifRewarded : ifInterstitial;
        if (event) event();
    }
    void RaiseFailedToLoad(const std::string& message) {
        const auto& event = kind == Kind::Rewarded ? rewarded.failedToLoad : interstitial.failedToLoad;
        if (event) event(message);
    }

    // Used by Load and Show on the main thread, which therefore need the SDK alive. The posted
    // jobs touch only the advert itself.
    DevelopmentAds& sdk;
    const Kind kind;
    const std::string unitId;
    std::atomic<bool> loaded{false};
};

DevelopmentAds::DevelopmentAds(engine::Engine& engine, DevelopmentAdsOptions options)
    : engine(engine), options(options), events(std::make_shared<EventThread>()) {}

DevelopmentAds::~DevelopmentAds() {
    // Events still waiting are dropped here, and the panel's callbacks, which hold the thread
    // weakly, post nothing from now on.
    events.reset();
    if (engine::Node* node = panel.Get()) {
        // The panel's buttons would call into this SDK: cut them off before it goes.
        if (auto* view = node->GetComponent<DevelopmentAdvertView>()) {
            view->finished = nullptr;
            view->closed = nullptr;
        }
        engine.Destroy(node);
    }
}

void DevelopmentAds::Initialize(std::function<void()> done) {
    // Goes through the thread although there is nothing to start, so `done` never runs inside the
    // caller's own call.
    if (done) events->Post(std::move(done));
}

std::shared_ptr<Advert> DevelopmentAds::CreateRewardedAd(const std::string& unitId, RewardedAdEvents handlers) {
    auto ad = std::make_shared<Ad>(*this, Kind::Rewarded, unitId);
    ad->rewarded = std::move(handlers);
    return ad;
}

std::shared_ptr<Advert> DevelopmentAds::CreateInterstitialAd(const std::string& unitId, InterstitialAdEvents handlers) {
    auto ad = std::make_shared<Ad>(*this, Kind::Interstitial, unitId);
    ad->interstitial = std::move(handlers);
    return ad;
}

engine::Node* DevelopmentAds::AdvertOnScreen() const { return panel.Get(); }

void DevelopmentAds::Record(Kind kind, const std::string& unitId, const AdRequest& request) {
    requests.push_back({kind, unitId, request});
}

namespace {

engine::RectTransform* Place(engine::Node& node, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                             engine::Vector2 position, engine::Vector2 size) {
    auto* rect = engine::RectTransform::GetOrAdd(node);
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

engine::Text* Label(engine::Engine& engine, engine::Node* parent, const char* name, std::string text, float size,
                    engine::Vector2 position, engine::Color color) {
    engine::Node* node = engine.CreateNode(name, parent);
    // The box height follows the font size: the 56-point title gets 56 * 1.6 = 89.6 units, the
    // 80-point countdown 128.
    Place(*node, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {1400.0f, size * 1.6f});
    auto* label = node->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->bold = true;
    label->alignment = engine::TextAlignment::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

}  // namespace

// Expects no other panel to be up, which Show has checked, because `panel` is overwritten at the
// end.
void DevelopmentAds::ShowPanel(Kind kind, std::function<void()> finished, std::function<void()> closed) {
    engine::Node* root = engine.CreateNode(ADVERT_NODE_NAME);
    // Keeps the advert up if the game changes screens while it runs.
    engine.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = SORTING_ORDER;
    canvas->referenceResolution = {1920.0f, 1080.0f};
    canvas->matchWidthOrHeight = 0.5f;

    // The shade takes every pointer, so nothing under the advert can be touched.
    engine::Node* shade = engine.CreateNode("Shade", root);
    Place(*shade, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    shade->AddComponent<engine::Image>()->color = engine::Color{0.05f, 0.07f, 0.15f, 1.0f};
    engine::Node* picture = engine.CreateNode("Panel", root);
    Place(*picture, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* image = picture->AddComponent<engine::Image>();
    image->sprite = PANEL_SPRITE;
    image->preserveAspect = true;
    image->raycastTarget = false;

    const bool rewarded = kind == Kind::Rewarded;
    // Title and notice on the panel's screen, above its play mark; the countdown under it.
    const engine::Color light{1.0f, 1.0f, 1.0f, 1.0f};
    Label(engine, root, "Title", rewarded ? "Test Ad: rewarded" : "Test Ad: interstitial", 56.0f, {0.0f, 240.0f}, light);
    Label(engine, root, "Notice", "Development advert: nothing comes from the network", 26.0f, {0.0f, 188.0f}, light);
    engine::Text* countdown =
        Label(engine, root, "Countdown", "", 80.0f, {0.0f, -365.0f}, engine::Color{0.15f, 0.19f, 0.3f, 1.0f});

    engine::Node* close = engine.CreateNode("Close", root);
    Place(*close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-110.0f, -110.0f}, {140.0f, 140.0f});
    close->AddComponent<engine::Image>()->sprite = CLOSE_SPRITE;
    auto* button = close->AddComponent<engine::Button>();

    auto* view = root->AddComponent<DevelopmentAdvertView>();
    view->lengthSeconds = options.lengthSeconds;
    // Options are copied into the view, so a later SetOptions affects the next panel only. The cap
    // keeps the button from being due after the end: 8 seconds on a 5-second advert becomes 5.
    view->closableAfterSeconds = std::min(options.closableAfterSeconds, options.lengthSeconds);
    view->rewarded = rewarded;
    // An interstitial earns nothing, so running to its end raises no event; only its closing does.
    view->finished = rewarded ? std::move(finished) : nullptr;
    view->closed = std::move(closed);
    view->countdown = engine::Ref<engine::Text>(countdown);
    view->closeButton = engine::Ref<engine::Node>(close);
    // Held as a reference that is checked at the click, so a click arriving once the view is gone
    // does nothing.
    engine::Ref<DevelopmentAdvertView> viewRef(view);
    button->AddClickListener([viewRef] {
        if (DevelopmentAdvertView* v = viewRef.Get()) v->Close();
    });
    // Sets the state before the view's first Show: with the default 2 seconds the button starts
    // hidden, with 0 it is there at once.
    close->SetActive(view->closableAfterSeconds <= 0.0f);
    panel = engine::Ref<engine::Node>(root);
}

}  // namespace ads_sdk
