/*
 * Keeps one manager alive across screens and steers the game through it: home, play, credits, the
 * back key and the questions put to the player. The first manager to wake registers itself and
 * does the start-up work; a later one hands over its references and switches itself off.
 * Navigation methods therefore act on the manager from Instance(), whichever object they are
 * called on. Adult actions run as chains of dialog callbacks, which look up the plugin manager
 * again at each step.
 */
#include "game_flow/game_manager.h"
#include "game_flow/kept_world/kept_world_file.h"
#include "game_flow/scene_manager.h"

#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/engine/data/document.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/web/web_request.h"
#include "services/ads/ad_manager.h"
#include "services/consent/consent_dialog.h"
#include "services/cross_promotion/more_apps_thumb.h"
#include "services/dialogs/ui_manager.h"
#include "services/localization/localization_manager.h"
#include "services/plugin/plugin_manager.h"
#include "services/plugin/tovi_plugin_config.h"

namespace Core {

using ToviPlugin::PluginManager;

namespace {

/// An advert's units in a document: ["<Android unit>", "<iOS unit>"].
void AdIDField(engine::FieldVisitor& visitor, const char* name, ToviPlugin::AdID& id) {
    // Filled with the present units first, so a visitor that only reads the list sees them and one
    // that leaves it alone changes nothing. Afterwards the list is copied back by position: a
    // single entry sets the Android unit and empties the iOS one, and entries past the second are
    // dropped.
    std::vector<std::string> units{id.android, id.ios};
    visitor.Field(name, units);
    id.android = units.size() > 0 ? units[0] : std::string();
    id.ios = units.size() > 1 ? units[1] : std::string();
}

}  // namespace

GameManager::GameManager(engine::Node& node) : engine::Component(node) {}

GameManager::~GameManager() = default;

// One hook for the whole process, returned by reference so that SetQuit can replace it and Quit
// can call it. It is empty until SetQuit has run.
std::function<void()>& GameManager::QuitHook() {
    static std::function<void()> quit;
    return quit;
}

void GameManager::SetQuit(std::function<void()> quit) { QuitHook() = std::move(quit); }

void GameManager::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("loadingText", loadingText);
    visitor.Field("moreAppsCanvas", moreAppsCanvas);
    visitor.Field("backButton", backButton);
    visitor.Field("loadingScreen", loadingScreen);
    visitor.Field("playButton", playButton);
    AdIDField(visitor, "rewarAdID", rewarAdID);
    AdIDField(visitor, "interstitialAdID", interstitialAdID);
}

void GameManager::SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// The part above the singleton test runs for each manager that wakes, so the rate-us counter also
// rises when a later screen brings its own manager, and that screen's canvas gets its thumb. The
// part below runs only for the first manager.
void GameManager::Awake() {
    engine::Engine& engine = GetEngine();
    RateUsCounter();
    if (engine.Web().Reachability() != engine::NetworkReachability::NotReachable && moreAppsCanvas) {
        if (PluginManager* plugin = PluginManager::Instance(engine))
            plugin->moreAppsThumb()->DisplayMoreAppsThumb(moreAppsCanvas.Get());
    }
    SetShown(loadingText.Get(), false);
    SetShown(loadingScreen ? loadingScreen->GetNode() : nullptr, false);

    // Comparing with this lets the registered manager pass. Any other one gives its references to
    // the first and goes inactive, so the language, character and advert set-up is not repeated.
    if (GameManager* first = singleton.Get(); first && first != this) {
        first->PassOnReferences(*this);
        GetNode()->SetActive(false);
        first->ShowBackButton(false);
        return;
    }
    // Registered before ShowBackButton, which works on what Instance() returns. The root is then
    // kept, so everything under it outlives screen changes along with this node.
    singleton = engine::Ref<GameManager>(this);
    ShowBackButton(false);
    engine.DontDestroyOnLoad(GetNode()->Root());
    PluginManager* plugin = PluginManager::Instance(engine);
    // The texts an adult reads (the gate, the consent, rate-us and exit questions) follow
    // the device's language from here on.
    if (plugin)
        plugin->localization()->LoadLanguage(engine.GetResources(), engine.GetLog(),
                                             ToviPlugin::LocalizationManager::DeviceLanguage());
    StartSetup();
    if (!ToviPlugin::ConsentDialog::IsConsentAgreed(engine.Prefs())) ShowConsentDialog();
    if (plugin && !plugin->adManager()->Initialized()) plugin->adManager()->Init(rewarAdID, interstitialAdID);
}

void GameManager::Start() {
    if (engine::Button* button = backButton.Get())
        backButtonSound = engine::Ref<engine::AudioSource>(button->GetNode()->GetComponent<engine::AudioSource>());
}

void GameManager::Update() {
    if (GetEngine().BackKeyDown())
        if (GameManager* first = Instance()) first->OnBackPressed_();
}

// A missing count reads as 0, so the first call stores 1. It is saved at once rather than left for
// a later Save.
void GameManager::RateUsCounter() {
    engine::Preferences& prefs = GetEngine().Prefs();
    prefs.SetInt(KEY_RATEUS_COUNT, prefs.GetInt(KEY_RATEUS_COUNT, 0) + 1);
    prefs.Save();
}

// Copies only references that are set, so a manager without a play button does not wipe the one
// held here. The back button and loading screen are not passed on: the first manager keeps its
// own.
void GameManager::PassOnReferences(GameManager& from) {
    if (from.loadingText) loadingText = from.loadingText;
    if (from.playButton) playButton = from.playButton;
}

// Puts the start-up characters back to 0 each time a first manager wakes, whatever the preferences
// held from the last run.
void GameManager::StartSetup() {
    engine::Preferences& prefs = GetEngine().Prefs();
    for (const char* name : START_UP_CHARACTERS) prefs.SetInt(name, 0);
}

void GameManager::ShowConsentDialog() {
    engine::Documents(GetEngine()).Instantiate(ToviPlugin::ConsentDialog::TEMPLATE);
}

void GameManager::OnBackPressed() {
    if (GameManager* first = Instance()) first->OnBackPressed_();
}

// Screen 0 is home. On any other screen, back leads there; at home it asks whether to quit.
void GameManager::OnBackPressed_() {
    engine::Engine& engine = GetEngine();
    if (engine::AudioSource* sound = backButtonSound.Get()) sound->Play();
    if (engine.Screens().ActiveScreenIndex() != 0) {
        StartHomeScene();
        return;
    }
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) return;
    ToviPlugin::LocalizationManager& texts = *plugin->localization();
    const std::string yes = texts.GetLocalizedValue("exit.yes");
    // The answer comes later, when this manager may be gone, so the callback holds a Ref and
    // checks it. The tapped button is told by its text, so the yes and no texts must differ in
    // every language.
    engine::Ref<GameManager> self(this);
    plugin->ui()->showDialog(plugin->appInfo().productName, texts.GetLocalizedValue("exit.message"),
                             {yes, texts.GetLocalizedValue("exit.no")}, [self, yes](const std::string& tapped) {
                                 if (GameManager* manager = self.Get(); manager && tapped == yes) manager->Quit();
                             });
}

// Without a hook this only logs, and the game goes on.
void GameManager::Quit() {
    GetEngine().GetLog().Info("GameManager: quitting");
    if (auto& quit = QuitHook()) quit();
}

void GameManager::StartHomeScene() {
    GameManager* first = Instance();
    if (!first) return;
    if (engine::Button* button = first->playButton.Get()) button->GetNode()->SetActive(false);
    // The world is kept before the load, while the play screen's SceneManager is still there to do
    // it.
    if (SceneManager* play = SceneManager::Instance()) play->KeepWorld();
    GetEngine().Screens().LoadScreen(0);
}

void GameManager::StartGameScene() {
    GameManager* first = Instance();
    if (!first) return;
    first->SetShown(first->loadingText.Get(), true);
    if (engine::Button* button = first->playButton.Get()) button->GetNode()->SetActive(false);
    first->SetShown(first->loadingScreen ? first->loadingScreen->GetNode() : nullptr, true);
    // The task is started on the first manager, which outlives the screen change, so it can still
    // hide the loading screen afterwards.
    first->StartTask(first->LoadNextScreenAsynchronously(1));
}

// Waits in two stages, first for the screen to load and then for the kept world to be restored,
// and hides the loading screen only after both.
engine::Task GameManager::LoadNextScreenAsynchronously(int buildIndex) {
    std::shared_ptr<engine::AsyncLoad> load = GetEngine().Screens().LoadScreenAsync(buildIndex);
    SetShown(loadingScreen ? loadingScreen->GetNode() : nullptr, true);
    // The wait holds a plain pointer: the load lives in this frame for as long as the task.
    const engine::AsyncLoad* op = load.get();
    co_await engine::WaitUntil{[op] { return op->IsDone(); }};
    // The kept world is put back room by room behind the loading screen.
    if (const SceneManager* play = SceneManager::Instance(); play && play->IsRestoring()) {
        // Looks the scene manager up again at each check. If it goes away during the restore, the
        // wait ends instead of using a stale pointer or hanging.
        co_await engine::WaitUntil{[] {
            const SceneManager* live = SceneManager::Instance();
            return !live || !live->IsRestoring();
        }};
    }
    // The references are read again after the waits, because a manager in the new screen may have
    // replaced loadingText through PassOnReferences.
    SetShown(loadingScreen ? loadingScreen->GetNode() : nullptr, false);
    SetShown(loadingText.Get(), false);
}

// The button is shown after the load call because a GameManager that wakes hides it.
void GameManager::StartCreditsScene() {
    GetEngine().Screens().LoadScreen(CREDITS_SCREEN);
    ShowBackButton(true);
}

void GameManager::ShowBackButton(bool show) {
    GameManager* first = Instance();
    if (!first) return;
    if (engine::Button* button = first->backButton.Get()) button->GetNode()->SetActive(show);
}

// Two questions in a row: whether to rate now, then the parental gate, and only a pass opens the
// store. The callbacks hold the engine by reference, so it must outlive both dialogs.
void GameManager::ShowRateUsDialog() {
    engine::Engine& engine = GetEngine();
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) return;
    plugin->ui()->ShowRateUsDialog(
        [&engine](bool rateNow) {
            if (!rateNow) return;
            engine::Preferences& prefs = engine.Prefs();
            // Counted before the gate is shown, so a stored 2 becomes 3 even if the gate is then
            // failed.
            prefs.SetFloat(RATEUS_COUNT, prefs.GetFloat(RATEUS_COUNT, 0.0f) + 1.0f);
            PluginManager* p = PluginManager::Instance(engine);
            if (!p) return;
            int num1 = engine.GetRandom().Range(RATE_GATE_SMALLEST, RATE_GATE_LARGEST + 1);
            int num2 = engine.GetRandom().Range(RATE_GATE_SMALLEST, RATE_GATE_LARGEST + 1);
            p->ui()->showParentalDialog(num1, num2, [&engine](bool passed) {
                if (!passed) return;
                if (PluginManager* q = PluginManager::Instance(engine))
                    q->OpenURL(ToviPlugin::ToviPluginConfig::Current().APP_STORE_URL);
            });
        },
        true);
}

void GameManager::QuilloPromo() {
    engine::Engine& engine = GetEngine();
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) return;
    int num1 = engine.GetRandom().Range(PROMO_GATE_SMALLEST, PROMO_GATE_LARGEST + 1);
    int num2 = engine.GetRandom().Range(PROMO_GATE_SMALLEST, PROMO_GATE_LARGEST + 1);
    plugin->ui()->showParentalDialog(num1, num2, [&engine](bool passed) {
        if (!passed) return;
        // The two texts are joined with nothing between them, so any separator must be part of one
        // of the constants.
        if (PluginManager* p = PluginManager::Instance(engine)) p->OpenURL(std::string(QuilloURL) + QuilloReferalID);
    });
}

// Behind the parental gate, removes the kept world file. The running screen is not touched here,
// and the log line appears only when Remove reports success.
void GameManager::TidyUp() {
    engine::Engine& engine = GetEngine();
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) return;
    int num1 = engine.GetRandom().Range(TIDY_GATE_SMALLEST, TIDY_GATE_LARGEST + 1);
    int num2 = engine.GetRandom().Range(TIDY_GATE_SMALLEST, TIDY_GATE_LARGEST + 1);
    plugin->ui()->showParentalDialog(num1, num2, [&engine](bool passed) {
        if (!passed) return;
        if (GameFlow::KeptWorldFile::Remove(engine)) engine.GetLog().Info("GameManager: the station is tidied up");
    });
}

}  // namespace Core
