/*
 * Plays a random app's video in a panel that stays hidden until the player is ready. Awake starts
 * DownloadXML, which fills URL through GetContents and then calls Prepare; Prepare chooses an
 * entry and starts DownloadVideo, which hands the bytes to the player. Update polls the player and
 * reveals the panel once it is prepared. CurrentPlaying and isPlaying link these steps to OnTap,
 * which reads them only when the parental gate's answer arrives.
 */
#include "services/cross_promotion/more_apps_video.h"

#include <utility>

#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"
#include "platform/engine/web/web_request.h"
#include "services/cross_promotion/video_list.h"
#include "services/dialogs/ui_manager.h"
#include "services/plugin/plugin_manager.h"
#include "services/plugin/tovi_plugin_config.h"

namespace ToviPlugin {

namespace {

constexpr const char* CONTEXT = "MoreAppsVideo";

/// Waits until the request is done. The task's own local keeps the request alive; the
/// condition holds a plain pointer, since gcc 12 destroys a lambda made inside a co_await
/// expression twice, and a copy of the shared pointer in it would let the request go early.
engine::WaitUntil Finished(const engine::WebRequest& request) {
    return engine::WaitUntil{[r = &request] { return r->Done(); }};
}

}  // namespace

MoreAppsVideo::MoreAppsVideo(engine::Node& node) : Component(node) {}

void MoreAppsVideo::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("vidTexture", vidTexture);
    visitor.Field("listAddress", listAddress);
}

// Searched anew on each call, nothing is cached. The true takes in inactive nodes: Awake switches
// most of the panel off, and Prepare must still find the text to set the name.
engine::Text* MoreAppsVideo::GameText() const { return GetNode()->GetComponentInChildren<engine::Text>(true); }

engine::RawImage* MoreAppsVideo::ImageObj() const {
    return GetNode()->GetComponentInChildren<engine::RawImage>(true);
}

engine::VideoPlayer* MoreAppsVideo::Screen() const {
    return GetNode()->GetComponentInChildren<engine::VideoPlayer>(true);
}

// Everything is switched off first, then the path to the player on again, so the order of the two
// loops matters. For panel/frame/player, both frame and player end up active; with the player on
// the panel itself, the second loop does nothing.
void MoreAppsVideo::Awake() {
    engine::Node* panel = GetNode();
    for (size_t i = 0; i < panel->ChildCount(); ++i) panel->Child(i)->SetActive(false);
    if (engine::VideoPlayer* screen = Screen()) {
        // The player's node and the nodes above it up to the panel.
        for (engine::Node* n = screen->GetNode(); n && n != panel; n = n->Parent()) n->SetActive(true);
    }
    // Alpha 0 keeps the image unseen even when it sits on a node that has just been switched on;
    // Update sets it to white at the reveal.
    if (engine::RawImage* image = ImageObj()) image->color = engine::Color{1, 1, 1, 0};
    StartTask(DownloadXML());
}

// isPlaying, set in the last step, makes the reveal happen once; later frames return at the first
// test. A failed download never reaches the player's Prepare, so those frames end at the second.
void MoreAppsVideo::Update() {
    if (isPlaying) return;
    engine::VideoPlayer* screen = Screen();
    if (!screen || !screen->IsPrepared()) return;
    engine::Node* panel = GetNode();
    for (size_t i = 0; i < panel->ChildCount(); ++i) panel->Child(i)->SetActive(true);
    // The player shows its picture under the key before the image asks for it.
    screen->SetTargetTexture(vidTexture);
    if (engine::RawImage* image = ImageObj()) {
        image->color = engine::Color::White();
        image->texture = vidTexture;
    }
    screen->Play();
    isPlaying = true;
}

engine::Task MoreAppsVideo::DownloadXML() {
    engine::Engine& engine = GetEngine();
    // The plugin loads the settings the list's address is one of.
    PluginManager::Instance(engine);
    // A filled-in listAddress wins over the setting. The local copy belongs to the task.
    const std::string address = listAddress.empty() ? ToviPluginConfig::Current().VIDEO_XML_URL : listAddress;
    if (address.empty()) {
        engine.GetLog().Warning("No video list to download: VIDEO_XML_URL is not set", CONTEXT, GetInstanceID());
        co_return;
    }
    engine::WebRequestLimits limits;
    // The same limit that ReadVideoList checks, 256 * 1024 = 262144 bytes, so the download and the
    // reader agree on what is too long.
    limits.maxBytes = MAX_VIDEO_LIST_BYTES;
    std::shared_ptr<engine::WebRequest> request = engine.Web().Get(address, limits);
    co_await Finished(*request);
    if (!request->Error().empty()) {
        engine.GetLog().Warning("The video list did not download: " + request->Error(), CONTEXT, GetInstanceID());
        co_return;
    }
    // Must come before Prepare, which draws from the URL list filled here.
    GetContents(request->Text());
    Prepare();
}

// Replaces the whole list. An unreadable list gives an empty one, which takes Prepare straight to
// its "Bad XML" warning.
void MoreAppsVideo::GetContents(std::string_view xml) { URL = ReadVideoList(xml, ReferalID, GetEngine().GetLog()); }

void MoreAppsVideo::Prepare() {
    engine::Engine& engine = GetEngine();
    engine::VideoPlayer* screen = Screen();
    if (!screen) {
        engine.GetLog().Warning("The panel has no video player", CONTEXT, GetInstanceID());
        return;
    }
    // Each pass either starts a download and returns or removes one entry, so the loop ends after
    // at most as many passes as there are entries.
    while (!URL.empty()) {
        // The upper bound is exclusive: with three entries the draw is 0, 1 or 2. The loop
        // condition keeps the range from being empty.
        CurrentPlaying = engine.GetRandom().Range(0, static_cast<int32_t>(URL.size()));
        // A reference into URL, not to be used after the erase below.
        const ToviPlugin::URL& entry = URL[static_cast<size_t>(CurrentPlaying)];
        if (engine::Text* text = GameText()) text->text = entry.AppName;
        isPlaying = false;
        engine::WebRequestLimits limits;
        limits.maxBytes = MAX_VIDEO_BYTES;
        std::shared_ptr<engine::WebRequest> request = engine.Web().Get(entry.VideoLink, limits);
        // Catches only a request that has failed by the time Get returns. A later failure is seen
        // in DownloadVideo, which logs it and tries no other entry.
        if (request->Done() && !request->Error().empty()) {
            engine.GetLog().Warning("VideoLink error", CONTEXT, GetInstanceID());
            URL.erase(URL.begin() + CurrentPlaying);
            continue;
        }
        StartTask(DownloadVideo(std::move(request)));
        return;
    }
    // Reached with an empty list or once every entry was refused; -1 makes OnTap's range check
    // turn the tap away.
    CurrentPlaying = -1;
    engine.GetLog().Warning("Bad XML", CONTEXT, GetInstanceID());
}

// The request is taken by value, so the task owns it through the wait and until its bytes have
// been copied.
engine::Task MoreAppsVideo::DownloadVideo(std::shared_ptr<engine::WebRequest> request) {
    co_await Finished(*request);
    engine::Log& log = GetEngine().GetLog();
    if (!request->Error().empty()) {
        log.Warning("The promoted app's video did not download: " + request->Error(), CONTEXT, GetInstanceID());
        co_return;
    }
    // Looked up again after the wait, since the panel's nodes may have changed during the
    // download.
    engine::VideoPlayer* screen = Screen();
    if (!screen) co_return;
    const std::span<const std::uint8_t> bytes = request->Bytes();
    // The span only views the request's bytes, so the player is given a vector of its own that
    // outlasts the request.
    screen->SetSourceBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // A video that cannot be played is reported by the player and never prepared: the
    // panel stays hidden.
    screen->Prepare();
}

// The gate is shown even before the video plays; whether there is a link to open is decided when
// the answer comes.
void MoreAppsVideo::OnTap() {
    engine::Engine& engine = GetEngine();
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) return;
    // Range leaves out its upper bound, hence the + 1: Range(3, 8) gives 3 to 7. The two draws are
    // independent and may be equal.
    const int num1 = engine.GetRandom().Range(GATE_SMALLEST_NUMBER, GATE_LARGEST_NUMBER + 1);
    const int num2 = engine.GetRandom().Range(GATE_SMALLEST_NUMBER, GATE_LARGEST_NUMBER + 1);
    // The panel may be gone by the time the grown-up has answered.
    engine::Ref<MoreAppsVideo> self(this);
    plugin->ui()->showParentalDialog(num1, num2, [&engine, self](bool passed) {
        MoreAppsVideo* video = self.Get();
        // The null test has to precede isPlaying, as self yields null once the component is gone.
        // The engine is captured by reference and must outlive the dialog.
        if (!passed || !video || !video->isPlaying) return;
        if (video->CurrentPlaying < 0 || static_cast<size_t>(video->CurrentPlaying) >= video->URL.size()) return;
        const std::string link = video->URL[static_cast<size_t>(video->CurrentPlaying)].AppLink;
        if (PluginManager* p = PluginManager::Instance(engine)) p->OpenURL(link);
    });
}

void RegisterMoreAppsVideoComponents() {
    engine::TypeRegistry::Instance().RegisterComponent<MoreAppsVideo>("MoreAppsVideo");
    engine::OperationRegistry::Instance().Register<MoreAppsVideo>("OnTap", &MoreAppsVideo::OnTap);
}

}  // namespace ToviPlugin
