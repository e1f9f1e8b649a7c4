#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "services/ads/ad_id.h"

namespace engine {
class AudioSource;
class Button;
class Canvas;
class Image;
class Node;
}  // namespace engine

namespace Core {

/// The one object that lives from launch to exit across all screens: it runs the start-up
/// steps, moves between home (build index 0), play (1, "MainScene") and credits ("Credits")
/// with a loading screen, answers the back key and the on-screen back button, asks for a
/// rating, shows the consent panel until consent is given, and opens the sister app's page
/// behind the parental gate.
///
/// A screen may bring its own copy of the game manager's node (home does). The first copy
/// created becomes the singleton and survives screen loads; every later one hands its play
/// button and loading text over and switches itself off.
class GameManager : public engine::Component {
public:
    /// Launch counter: raised and saved each time a copy is created.
    static constexpr const char* KEY_RATEUS_COUNT = "RATE_US_COUNT";
    /// Raised (a float) each time the player chooses to rate now.
    static constexpr const char* RATEUS_COUNT = "RATEUS_COUNT";
    static constexpr const char* QuilloURL = "https://play.google.com/store/apps/details?id=com.tovi.quillo";
    static constexpr const char* QuilloReferalID = "&referrer=utm_source%3DWobblecourt%26utm_campaign%3Dglobe";
    static constexpr const char* CREDITS_SCREEN = "Credits";
    /// The characters unlocked at every launch, in this order.
    static constexpr const char* START_UP_CHARACTERS[] = {
        "Blue Monster",  "Dark Pink Monster", "Green Monster", "Jailer Monster", "Pink Monster",
        "Purple Monster", "Red Monster 1",    "Red Monster 2", "Yellow Monster"};
    /// The parental gate's numbers: each from the first to the second, both included.
    static constexpr int RATE_GATE_SMALLEST = 2, RATE_GATE_LARGEST = 19;
    static constexpr int PROMO_GATE_SMALLEST = 3, PROMO_GATE_LARGEST = 7;
    static constexpr int TIDY_GATE_SMALLEST = 2, TIDY_GATE_LARGEST = 12;

    explicit GameManager(engine::Node& node);
    ~GameManager() override;

    // --- data -------------------------------------------------------------------------
    /// The singleton, or null before the first copy exists.
    static GameManager* Instance() { return singleton.Get(); }

    /// Shown while the play screen loads ("loadingText").
    engine::Ref<engine::Node> loadingText;
    /// Where the cross-promotion button is shown, if set ("moreAppsCanvas").
    engine::Ref<engine::Canvas> moreAppsCanvas;
    /// The on-screen back button; its node carries the back sound ("backButton").
    engine::Ref<engine::Button> backButton;
    /// The full-screen loading picture ("loadingScreen").
    engine::Ref<engine::Image> loadingScreen;
    /// The home screen's play button ("playButton").
    engine::Ref<engine::Button> playButton;
    /// The advert units ("rewarAdID", "interstitialAdID", each a list of the Android and
    /// the iOS unit); settings of the build, handed to the advert service at start-up.
    ToviPlugin::AdID rewarAdID;
    ToviPlugin::AdID interstitialAdID;
    /// The player on the back button's node, taken before the first frame.
    engine::Ref<engine::AudioSource> backButtonSound;

    // --- operations -------------------------------------------------------------------
    /// Stores 0 under every name of START_UP_CHARACTERS: a lock reads 1 (its default) as
    /// locked, so these are unlocked at every launch.
    void StartSetup();
    /// Opens the consent panel from its template.
    void ShowConsentDialog();
    /// The on-screen back button: the singleton's OnBackPressed_.
    void OnBackPressed();
    /// Plays the back sound; off the home screen goes home, on it asks "Do you want to
    /// exit?" and quits on "Yes".
    void OnBackPressed_();
    /// Keeps the play screen's world, hides the play button and loads the home screen at
    /// once.
    void StartHomeScene();
    /// Shows the loading text and screen, hides the play button, loads the play screen in
    /// the background.
    void StartGameScene();
    /// Loads screen `buildIndex` in the background with the loading screen shown until the
    /// load is done. Runs on the persistent node, so it outlives the screen it began on.
    engine::Task LoadNextScreenAsynchronously(int buildIndex);
    /// Loads the credits screen at once and shows the back button.
    void StartCreditsScene();
    /// Shows or hides the singleton's back button.
    void ShowBackButton(bool show);
    /// The rate-us panel; rate now counts, then the store page behind the gate.
    void ShowRateUsDialog();
    /// The sister app's store page behind the parental gate.
    void QuilloPromo();
    /// "Tidy up", behind the parental gate: forgets the kept world, so that the next play
    /// screen opens with every room as it was authored.
    void TidyUp();

    /// What quits the program; the backend sets it. Empty: quitting is logged only.
    static void SetQuit(std::function<void()> quit);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// The copy's start-up: the launch count, the cross-promotion button, and either the
    /// hand-over to the singleton or the singleton's start-up.
    void Awake() override;
    void Start() override;
    /// The back key.
    void Update() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    void RateUsCounter();
    void PassOnReferences(GameManager& from);
    void SetShown(engine::Node* node, bool shown);
    void Quit();

    static inline engine::Ref<GameManager> singleton;
    static std::function<void()>& QuitHook();
};

}  // namespace Core
