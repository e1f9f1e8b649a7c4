/*
 * Fetches a promotion list at start-up, shows one of its entries as a corner button and leads a
 * tap through a number gate to a web page and, behind a second gate, to an app store. The
 * constructor prepares folders and starts the fetch task, and a display waits for its
 * readyToDisplay flag before choosing an entry and downloading the picture. The navigation filter
 * may run on another thread, so it passes a store link on through a mutex-guarded string and the
 * canShow flag. The web view's closing then brings the button back and starts the store hand-over.
 */
#include "services/cross_promotion/more_apps_thumb.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/engine/data/document.h"
#include "platform/engine/device/atomic_file.h"
#include "platform/engine/device/folders.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/web/web_request.h"
#include "services/cross_promotion/picture_header.h"
#include "services/cross_promotion/store_link.h"
#include "services/cross_promotion/version_text.h"
#include "services/dialogs/ui_manager.h"
#include "services/plugin/plugin_manager.h"
#include "services/plugin/tovi_plugin_config.h"
#include "services/web_view/web_view_manager.h"

namespace ToviPlugin {

namespace fs = std::filesystem;

namespace {

std::string FileAddress(const fs::path& file) { return "file://" + file.string(); }

// One set of limits shared by the requests made here. SetTimeouts changes it in place, while
// CappedAt works on a copy, so one request's byte cap never carries over to the next.
engine::WebRequestLimits& Limits() {
    static engine::WebRequestLimits limits;
    return limits;
}

engine::WebRequestLimits CappedAt(size_t bytes) {
    engine::WebRequestLimits limits = Limits();
    limits.maxBytes = bytes;
    return limits;
}

// The lambda holds its own shared_ptr, so the request stays alive for as long as the wait looks at
// it.
auto Finished(const std::shared_ptr<engine::WebRequest>& request) {
    return engine::WaitUntil{[request] { return request->Done(); }};
}

// The first label of the host and a dot: "files." for "https://files.tovi.example/...".
std::string MarkerOf(const std::string& address) {
    std::optional<std::string> host = WebAddressHost(address);
    // An address by number has no name to take a label from.
    if (!host || host->front() == '[' || host->find_first_not_of("0123456789.") == std::string::npos) return {};
    const size_t dot = host->find('.');
    return dot == std::string::npos ? std::string() : host->substr(0, dot + 1);
}

std::string WithoutMarker(std::string address, const std::string& marker) {
    // An empty marker would be found at position 0 again and again with nothing to erase, so the
    // loop below would never end.
    if (marker.empty()) return address;
    for (size_t at = address.find(marker); at != std::string::npos; at = address.find(marker, at))
        address.erase(at, marker.size());
    return address;
}

// The corner named by "Align" as anchors and pivot, or none for any other text.
std::optional<engine::Vector2> Corner(const std::string& align) {
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top.
    if (align == "bottomright") return engine::Vector2{1.0f, 0.0f};
    if (align == "topright") return engine::Vector2{1.0f, 1.0f};
    if (align == "bottomleft") return engine::Vector2{0.0f, 0.0f};
    if (align == "topleft") return engine::Vector2{0.0f, 1.0f};
    return std::nullopt;
}

}  // namespace

// Reaches only requests made after the call, as each one takes its own copy of the limits.
void MoreAppsThumb::SetTimeouts(int connectTimeoutMs, int totalTimeoutMs) {
    Limits().connectTimeoutMs = connectTimeoutMs;
    Limits().totalTimeoutMs = totalTimeoutMs;
}

MoreAppsThumb::MoreAppsThumb(PluginManager& plugin)
    : plugin(plugin),
      engine(plugin.GetEngine()),
      rotationRandom(static_cast<uint64_t>(engine.GetRandom().Range(0, INT32_MAX))) {
    // The store hosts and the link marker are set before the task starts, since the web view's
    // filter relies on them once a page is loaded. The marker is not changed afterwards, so
    // RedirectURL reads it without a lock.
    StoreHosts::SetCurrent(StoreHosts::Load(engine.GetResources(), engine.GetLog()));
    linkMarker = MarkerOf(ToviPluginConfig::Current().XML_URL);
    const fs::path persistent = engine.PersistentDataPath();
    std::error_code error;
    if (persistent.empty()) {
        Warn("MoreApps: there is no persistent folder; the list is not cached");
    } else {
        localMoreAppsPath = engine::JoinUnder(persistent, FOLDER).value_or(fs::path{});
        fs::create_directories(localMoreAppsPath, error);
        if (error) Warn("MoreApps: the cache folder cannot be made (" + error.message() + ")");
        // Pictures are fetched anew each time the button is shown; the files only last the
        // run, as the renderer reads pictures by resource path.
        thumbnailFolder = engine::JoinUnder(persistent, THUMBNAIL_FOLDER).value_or(fs::path{});
        // The thumbnail counter starts again at 1 in each run, so names repeat between runs;
        // clearing the folder keeps an earlier run's picture from standing under a new name.
        fs::remove_all(thumbnailFolder, error);
        fs::create_directories(thumbnailFolder, error);
        if (!error) engine.GetResources().AddRoot(thumbnailFolder);
    }
    // Comes last, so that the folders and the marker are set whenever the task first runs.
    plugin.StartTask(DownloadData());
}

MoreAppsThumb::~MoreAppsThumb() = default;

void MoreAppsThumb::Warn(const std::string& message) { engine.GetLog().Warning(message); }

// --- the start-up fetch ---------------------------------------------------------------

engine::Task MoreAppsThumb::DownloadData() {
    engine::WebRequests& web = engine.Web();
    const ToviPluginConfig& config = ToviPluginConfig::Current();

    // The version comes first because its outcome decides whether the cache is purged before it is
    // read, and whether the shipped copy may stand in for the server's list.
    std::shared_ptr<engine::WebRequest> version = web.Get(config.VERSION_URL, CappedAt(MAX_VERSION_TEXT_BYTES));
    co_await Finished(version);
    CheckVersion(*version);
    version.reset();
    if (versionIncreased) PurgeCache();

    // True once a source has given a usable list; each later step runs only while it is false.
    bool taken = false;
    const std::optional<fs::path> cached =
        localMoreAppsPath.empty() ? std::nullopt
                                  : engine::JoinUnder(localMoreAppsPath, std::string(LIST_FOLDER) + "/" + LIST_FILE);
    if (cached) {
        std::error_code error;
        // PurgeCache may just have removed this folder, and the list can be written further down
        // only if it exists.
        fs::create_directories(cached->parent_path(), error);
        if (fs::is_regular_file(*cached, error)) {
            std::shared_ptr<engine::WebRequest> file = web.Get(FileAddress(*cached), CappedAt(MAX_LIST_BYTES));
            co_await Finished(file);
            if (!file->Error().empty()) {
                Warn("MoreApps: the cached list cannot be read: " + file->Error());
            } else {
                taken = TakeList(file->Text(), "the cached list", ListSource::Cache);
            }
            // A cached list that cannot be used is fetched again rather than kept.
            if (!taken) fs::remove(*cached, error);
        }
    }

    const fs::path streaming = engine.StreamingAssetsPath();
    const std::optional<fs::path> shipped = streaming.empty() ? std::nullopt : engine::JoinUnder(streaming, SHIPPED_LIST);
    const std::optional<fs::path> shippedVersion =
        streaming.empty() ? std::nullopt : engine::JoinUnder(streaming, SHIPPED_VERSION);

    // The game ships a list of a known version: when the server names that one, the shipped
    // copy is the list, and nothing needs fetching.
    if (!taken && shipped && shippedVersion && !serverVersion.empty()) {
        // serverVersion is empty when the text could not be fetched or was refused, and then this
        // step is skipped. The comparison is exact, so even a trailing newline in the shipped
        // version file counts as a different version.
        std::shared_ptr<engine::WebRequest> file =
            web.Get(FileAddress(*shippedVersion), CappedAt(MAX_VERSION_TEXT_BYTES));
        co_await Finished(file);
        if (file->Error().empty() && file->Text() == serverVersion) {
            std::shared_ptr<engine::WebRequest> list = web.Get(FileAddress(*shipped), CappedAt(MAX_LIST_BYTES));
            co_await Finished(list);
            if (list->Error().empty() && TakeList(list->Text(), "the shipped list", ListSource::Shipped)) {
                taken = true;
                // Caching the shipped copy lets the next run with an unchanged version stop at the
                // cache step. A failed write costs only that shortcut, as the list is already in
                // memory.
                if (cached) {
                    std::string failed = engine::ReplaceFile(*cached, list->Text());
                    if (!failed.empty()) engine.GetLog().Info("MoreApps: the list is not cached: " + failed);
                }
            }
        }
    }

    if (!taken) {
        std::shared_ptr<engine::WebRequest> list = web.Get(config.XML_URL, CappedAt(MAX_LIST_BYTES));
        co_await Finished(list);
        if (!list->Error().empty()) {
            Warn("MoreApps: the list could not be fetched: " + list->Error() + "; the shipped copy is used");
        } else if (TakeList(list->Text(), "the list from the server", ListSource::Server) && cached) {
            // Only a list that was read goes into the cache, and whole.
            std::string failed = engine::ReplaceFile(*cached, list->Text());
            if (!failed.empty()) engine.GetLog().Info("MoreApps: the list is not cached: " + failed);
        }
        // The branch above also depends on there being a cache path, so it cannot tell whether the
        // list was taken. The source can: TakeList sets it only on success, and it is still None
        // when this step begins.
        taken = source == ListSource::Server;
    }

    // Last resort: the shipped list whatever its version. It is not written to the cache, so the
    // next run tries the server again instead of settling for this copy.
    if (!taken) {
        if (!shipped) {
            Warn("MoreApps: there is no streaming-data folder for the shipped list");
        } else {
            std::shared_ptr<engine::WebRequest> file = web.Get(FileAddress(*shipped), CappedAt(MAX_LIST_BYTES));
            co_await Finished(file);
            if (!file->Error().empty())
                Warn("MoreApps: the shipped list cannot be read: " + file->Error());
            else
                TakeList(file->Text(), "the shipped list", ListSource::Shipped);
        }
    }
    // Set even when no source gave a list, so that a waiting display wakes up; GetXmlContent then
    // gives null and the display ends without a button.
    readyToDisplay = true;
}

// On a failed or refused text it returns early with versionIncreased false and serverVersion
// empty, so nothing is purged and the shipped version is not compared.
void MoreAppsThumb::CheckVersion(const engine::WebRequest& request) {
    engine::Log& log = engine.GetLog();
    if (!request.Error().empty()) {
        Warn("MoreApps: the version text could not be fetched: " + request.Error() + "; the cached list stays");
        return;
    }
    std::string_view text = request.Text();
    if (const char* problem = VersionTextProblem(text)) {
        Warn(std::string("MoreApps: the version text is refused: ") + problem + "; the cached list stays");
        return;
    }
    // Kept even when it equals the stored version, because DownloadData still compares it with the
    // shipped one.
    serverVersion = text;
    engine::Preferences& prefs = engine.Prefs();
    const std::string stored = prefs.GetString(PREF_VERSION, DEFAULT_VERSION);
    log.Info("versionInfo = " + engine::EscapeForLog(text) + " currentVersion = " + engine::EscapeForLog(stored));
    // Any difference counts, not just a higher number: with "2.0" stored, a served "1.9" purges
    // the cache too.
    if (text == stored) return;
    log.Info("version not matched - download xml");
    // Stored before the new list has arrived. The purge that follows takes the old list away, so
    // if the fetch then fails, the next run finds matching versions but no cached list and asks
    // again.
    prefs.SetString(PREF_VERSION, text);
    prefs.Save();
    versionIncreased = true;
}

// Clears the subfolders of the cache root, among them the one that holds the list; plain files
// lying directly in the root are kept. DownloadData makes the list's folder again afterwards.
void MoreAppsThumb::PurgeCache() {
    if (localMoreAppsPath.empty()) return;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(localMoreAppsPath, error)) {
        // Not followed: a link stands for itself and goes, what it points at stays.
        if (entry.is_directory(error) && !entry.is_symlink(error)) fs::remove_all(entry.path(), error);
        if (error) Warn("MoreApps: the cached list cannot be removed (" + error.message() + ")");
    }
}

// A refused text changes nothing: the entries, the rotation and the source stay as they were.
// Entries left out do not refuse the rest, and a readable list with no entries at all still counts
// as taken, so no further source is tried.
bool MoreAppsThumb::TakeList(std::string_view text, const char* from, ListSource fromSource) {
    MoreAppsList list = ReadMoreAppsList(text);
    if (!list.Read()) {
        Warn(std::string("MoreApps: ") + from + " is refused: " + list.refused);
        return false;
    }
    if (!list.problems.empty()) {
        std::string joined;
        for (const std::string& problem : list.problems) joined += (joined.empty() ? "" : "; ") + problem;
        Warn(std::string("MoreApps: ") + from + " has entries left out: " + joined);
    }
    source = fromSource;
    BuildEntries(std::move(list.entries));
    return true;
}

void MoreAppsThumb::BuildEntries(std::vector<XmlContent> entries) {
    xmlContents = std::move(entries);
    totalDisplay = 0;
    // The sum equals the number of rotation slots: priorities 3 and 1 give 4, for the slots 3, 3,
    // 3, 1 before the shuffle. An entry of priority 0 adds no slot.
    for (const XmlContent& entry : xmlContents) totalDisplay += entry.priority;
    priorities = BuildRotation(xmlContents, rotationRandom);
}

// Reads the current slot without moving on, so repeated calls between taps give the same entry.
// The index persists while the rotation is shuffled anew in each run, so the same index may stand
// for another entry next time.
const XmlContent* MoreAppsThumb::GetXmlContent() {
    engine::Preferences& prefs = engine.Prefs();
    int index = prefs.GetInt(PREF_INDEX, 0);
    // OpenWebView raises the index without a bound and the wrap happens here: with 4 slots, the
    // tap at index 3 stores 4, and the next call goes back to 0. This also covers a list that has
    // become shorter, and an empty one, for which the lookup gives null.
    if (index < 0 || index >= totalDisplay) {
        index = 0;
        prefs.SetInt(PREF_INDEX, 0);
        prefs.Save();
    }
    return EntryForSlot(xmlContents, priorities, index);
}

// --- showing the button ---------------------------------------------------------------

void MoreAppsThumb::DisplayMoreAppsThumb(engine::Canvas* on) {
    engine::Canvas* chosen = on ? on : canvas.Get();
    if (!chosen) chosen = plugin.FetchCanvas();
    if (!chosen) {
        engine.GetLog().Info("MoreApps: no canvas to show the button on");
        return;
    }
    // Remembered so that WebViewClosed can bring the button back on the same canvas.
    canvas = engine::Ref<engine::Canvas>(chosen);
    chosen->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    // One display at a time: a newer request replaces one still waiting for its picture.
    plugin.StopTask(displayTask);
    displayTask = plugin.StartTask(DownloadAndDisplayThumb());
}

engine::Task MoreAppsThumb::DownloadAndDisplayThumb() {
    if (!readyToDisplay) {
        engine.GetLog().Info("readyToDisplay = False");
        co_await engine::WaitUntil{[this] { return readyToDisplay; }};
    }
    // The pointer is used only up to the request below; after the wait the entry is looked up
    // again.
    const XmlContent* entry = GetXmlContent();
    if (!entry) co_return;

    std::shared_ptr<engine::WebRequest> picture = engine.Web().Get(entry->buttonDownloadLink, CappedAt(MAX_PICTURE_BYTES));
    co_await Finished(picture);
    TakePicture(*picture);
    picture.reset();

    // The canvas may have gone while the picture was on its way, so it is read again through the
    // reference. A failed download leaves an earlier display's sprite in place, so the sprite is
    // empty only if no picture has been taken in this run.
    engine::Canvas* on = canvas.Get();
    // Without any picture there is nothing worth a tap: no button rather than a blank square.
    if (!on || buttonThumbSprite.empty()) co_return;
    // The button is made on the first display, and again when its node has gone since.
    if (!moreAppButton.Get() && !MakeButton(*on)) co_return;
    // Chosen again: a tap while the picture came may have moved the rotation on.
    if (const XmlContent* shown = GetXmlContent()) DisplayThumb(*shown);
}

// Takes over a downloaded picture as the new sprite. Each failure returns before buttonThumbSprite
// changes, so the last good picture stays in use.
void MoreAppsThumb::TakePicture(const engine::WebRequest& request) {
    if (!request.Error().empty()) {
        Warn("MoreApps: the thumbnail could not be fetched: " + request.Error());
        return;
    }
    std::optional<PictureHeader> header = ReadPictureHeader(request.Bytes());
    if (!header) {
        Warn("MoreApps: the thumbnail is neither a PNG nor a JPEG picture");
        return;
    }
    // The byte cap does not bound the decoded size, as a small compressed file can hold a huge
    // picture; the sides are therefore read from the header before the renderer gets the file.
    if (header->width > MAX_PICTURE_SIDE || header->height > MAX_PICTURE_SIDE) {
        Warn("MoreApps: the thumbnail is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
             " pixels, more than 2048 a side");
        return;
    }
    if (thumbnailFolder.empty()) {
        Warn("MoreApps: there is no folder for the thumbnail");
        return;
    }
    // A new name each time: the renderer keeps a picture it has read by its path. The file
    // ends in ".png" as textures do; the decoder goes by the bytes, so a JPEG reads too.
    const std::string name = "MoreApps Thumbnail " + std::to_string(++thumbnailCount);
    const fs::path file = thumbnailFolder / (name + ".png");
    std::span<const uint8_t> bytes = request.Bytes();
    std::string failed = engine::ReplaceFile(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (!failed.empty()) {
        Warn("MoreApps: the thumbnail cannot be kept: " + failed);
        return;
    }
    // The texture is registered after the file is in place, and the sprite name changes only once
    // that has worked.
    if (!engine.GetResources().RegisterTexture(name, header->width, header->height)) return;
    const std::string previous = buttonThumbSprite;
    buttonThumbSprite = name;
    // The one before the previous is no longer on screen anywhere.
    if (thumbnailCount > 2) {
        std::error_code error;
        // Taking number 3 removes number 1. Number 2 has to stay, since the button may show it
        // until DisplayThumb swaps the sprite.
        fs::remove(thumbnailFolder / ("MoreApps Thumbnail " + std::to_string(thumbnailCount - 2) + ".png"), error);
    }
}

// Looks for a child with the button's name first, then tries the template, then builds a plain
// node. The references are set only when both image and button exist, so a false result leaves
// them as they were.
bool MoreAppsThumb::MakeButton(engine::Canvas& on) {
    engine::Node* canvasNode = on.GetNode();
    engine::Node* node = canvasNode->FindChild(BUTTON_NODE);
    if (!node) {
        engine::LoadResult made = engine::Documents(engine).Instantiate(BUTTON_TEMPLATE, canvasNode);
        node = made.node;
    }
    if (!node) {
        // The template is part of the game; without it the button is made here.
        node = engine.CreateNode(BUTTON_NODE, canvasNode);
        engine::RectTransform::GetOrAdd(*node);
        node->AddComponent<engine::Image>();
        node->AddComponent<engine::Button>();
    }
    // A node made from the template may carry another name; with this one, the FindChild above
    // finds it next time instead of adding a second button.
    node->SetName(BUTTON_NODE);
    auto* image = node->GetComponent<engine::Image>();
    auto* button = node->GetComponent<engine::Button>();
    if (!image || !button) {
        Warn("MoreApps: the button template has no image or no button");
        return false;
    }
    moreAppButton = engine::Ref<engine::Node>(node);
    moreAppButtonImage = engine::Ref<engine::Image>(image);
    moreAppButtonComp = engine::Ref<engine::Button>(button);
    // Once for the run: a button made again on a later screen must not bring the button
    // back twice after one close.
    if (!listening) {
        plugin.webViewClosed.Add([this](bool status) { WebViewClosed(status); });
        listening = true;
    }
    return true;
}

void MoreAppsThumb::DisplayThumb(const XmlContent& entry) {
    url = entry.buttonClickLink;
    // Nothing native calls the page handler back; the link is logged here instead.
    engine.GetLog().Info("link = " + engine::EscapeForLog(url));
    // Loads the page ahead of the tap, so that OpenWebView only has to show it. The page's
    // navigation goes through RedirectURL from here on.
    plugin.webView()->loadWebView(
        url, [this](const std::string& address) { return RedirectURL(address); }, {});

    engine::Button* button = moreAppButtonComp.Get();
    engine::Image* image = moreAppButtonImage.Get();
    engine::Node* node = moreAppButton.Get();
    engine::Canvas* on = canvas.Get();
    if (!button || !image || !node || !on) return;
    // The same button is reused from one display to the next. Without this the listeners would
    // pile up, and one tap would ask the gate twice and move the rotation two slots.
    button->RemoveAllClickListeners();
    button->AddClickListener([this] { OpenWebView(); });
    image->sprite = buttonThumbSprite;
    // Undoes the hiding done by the last tap.
    image->SetEnabled(true);

    auto* rect = engine::RectTransform::GetOrAdd(*node);
    if (std::optional<engine::Vector2> corner = Corner(entry.align)) {
        rect->anchorMin = *corner;
        rect->anchorMax = *corner;
        rect->pivot = *corner;
    }
    // With anchors and pivot in the same corner, a zero offset puts the button's corner exactly on
    // the canvas's corner.
    rect->anchoredPosition = {0.0f, 0.0f};
    // A side of `scale` screen heights in pixels, in the canvas's units.
    const float side = entry.scale * engine.ScreenSize().y / on->ScaleFactor();
    rect->sizeDelta = {side, side};
}

// --- a tap, the web view, the store ---------------------------------------------------

void MoreAppsThumb::OpenWebView() {
    if (!moreAppsButtonClickedHandler.Empty()) moreAppsButtonClickedHandler.Raise();
    if (engine::Image* image = moreAppButtonImage.Get()) image->SetEnabled(false);
    engine::Random& random = engine.GetRandom();
    const int num1 = random.Range(TAP_GATE_SMALLEST, TAP_GATE_LARGEST + 1);
    const int num2 = random.Range(TAP_GATE_SMALLEST, TAP_GATE_LARGEST + 1);
    plugin.ui()->showParentalDialog(num1, num2, [this](bool passed) {
        if (passed) plugin.webView()->displayWebView();
    });
    engine::Preferences& prefs = engine.Prefs();
    // The rotation moves on whatever the gate's answer. The value may run one past the last slot
    // here; GetXmlContent brings it back to 0.
    prefs.SetInt(PREF_INDEX, prefs.GetInt(PREF_INDEX, 0) + 1);
    prefs.Save();
}

// Returns the address to let the page load, or nothing to stop it. As it may run off the main
// thread, it changes only atomics and fields under storeMutex.
std::optional<std::string> MoreAppsThumb::RedirectURL(const std::string& address) {
    if (address.find("back") != std::string::npos) {
        CloseWebView();
        return std::nullopt;
    }
    std::string target = WithoutMarker(address, linkMarker);
    if (!IsStoreLink(address) && !IsStoreLink(target)) return address;
    if (!IsStoreLink(target)) target = address;
    bool refused = false;
    {
        std::lock_guard lock(storeMutex);
        refused = std::find(refusedStores.begin(), refusedStores.end(), target) != refusedStores.end();
        if (!refused) targetUrl = std::move(target);
    }
    // Set after targetUrl, so whoever sees the flag finds the link, and before CloseWebView, so
    // the handling of the close finds the flag already up.
    if (!refused) canShow = true;
    CloseWebView();
    return std::nullopt;
}

void MoreAppsThumb::CloseWebView() {
    plugin.webView()->closeWebView();
    moreAppsClose = true;
}

std::optional<std::string> MoreAppsThumb::PendingStoreLink() const {
    // Gives nothing once WebViewClosed has claimed the link, even though targetUrl still holds its
    // text.
    if (!canShow) return std::nullopt;
    std::lock_guard lock(storeMutex);
    return targetUrl;
}

void MoreAppsThumb::WebViewClosed(bool status) {
    // Returning here leaves canShow as it is, so a waiting store link is kept for a later close
    // that comes with a network.
    if (!status || engine.Web().Reachability() == engine::NetworkReachability::NotReachable) return;
    DisplayMoreAppsThumb(canvas.Get());
    // The exchange reads and clears the flag in one step, so each waiting link starts one
    // hand-over.
    if (canShow.exchange(false)) plugin.StartTask(StoreHandOver());
}

engine::Task MoreAppsThumb::StoreHandOver() {
    co_await engine::WaitSeconds{STORE_HAND_OVER_DELAY};
    std::string store;
    {
        std::lock_guard lock(storeMutex);
        // Copied under the lock and captured by value, because RedirectURL may put another link in
        // targetUrl while the dialog is open; the answer then still applies to the link it was
        // asked for.
        store = targetUrl;
    }
    engine::Random& random = engine.GetRandom();
    const int num1 = random.Range(STORE_GATE_SMALLEST, STORE_GATE_LARGEST + 1);
    const int num2 = random.Range(STORE_GATE_SMALLEST, STORE_GATE_LARGEST + 1);
    plugin.ui()->showParentalDialog(num1, num2, [this, store](bool passed) {
        if (passed) {
            plugin.OpenURL(store);
            return;
        }
        {
            std::lock_guard lock(storeMutex);
            // Recorded before the page is shown again, in the same form RedirectURL compares, so
            // the page cannot lead back to this gate.
            refusedStores.push_back(store);
        }
        plugin.webView()->displayWebView();
    });
}

}  // namespace ToviPlugin
