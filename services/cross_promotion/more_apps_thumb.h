#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/random.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"
#include "services/cross_promotion/more_apps_list.h"
#include "services/plugin/atomic_listener_list.h"

namespace engine {
class Button;
class Canvas;
class Engine;
class Image;
class Node;
class WebRequest;
struct WebRequestLimits;
}  // namespace engine

namespace ToviPlugin {

class PluginManager;

/// The cross-promotion button: a square thumbnail in a corner of the screen advertising
/// another app of the maker. A tap, behind the parental gate, shows the promoted app's page
/// in the web view; a page that leads to an app store closes the web view and, after a
/// second gate, the store opens outside the game.
///
/// Which apps, with which pictures, how often, how large and in which corner come from a
/// list on the file server, fetched once per run: the version text first (a new one purges
/// the cached list), then the list from the cache, else the copy shipped with the game when
/// the server names its version, else from the server (then cached), else the shipped copy.
/// Each display shows the next slot of a shuffled, priority-weighted rotation whose position
/// persists as "index". Everything runs in frame
/// tasks on the plugin manager's node; nothing waits on the network. Each failure is one
/// Warning line, and the button shows what it can: no button at all without a list or
/// without a picture.
///
/// The plugin manager owns one for the run and creates it at start-up.
class MoreAppsThumb {
public:
    /// Under the persistent folder: the cache's root, the cached list's folder and file.
    static constexpr const char* FOLDER = "MoreApps";
    static constexpr const char* LIST_FOLDER = "XmlForThumbs";
    static constexpr const char* LIST_FILE = "moreApps.xml";
    /// Under the persistent folder: this run's thumbnails, a resource root of their own.
    static constexpr const char* THUMBNAIL_FOLDER = "MoreAppsThumbnails";
    /// Under the streaming-data folder: the list and version text shipped with the game.
    static constexpr const char* SHIPPED_LIST = "MoreApps/moreApps.xml";
    static constexpr const char* SHIPPED_VERSION = "MoreApps/version.txt";
    /// The button's node, made from the template of that resource path under the canvas.
    static constexpr const char* BUTTON_NODE = "MoreApps";
    static constexpr const char* BUTTON_TEMPLATE = "UI/MoreApps";
    /// Preference keys.
    static constexpr const char* PREF_VERSION = "version";
    static constexpr const char* PREF_INDEX = "index";
    static constexpr const char* DEFAULT_VERSION = "0.0";
    /// Largest thumbnail taken from the network, in bytes.
    static constexpr size_t MAX_PICTURE_BYTES = 2u << 20;
    /// The gates' numbers: the tap's, and the store hand-over's.
    static constexpr int TAP_GATE_SMALLEST = 3;
    static constexpr int TAP_GATE_LARGEST = 7;
    static constexpr int STORE_GATE_SMALLEST = 1;
    static constexpr int STORE_GATE_LARGEST = 48;
    static constexpr float STORE_HAND_OVER_DELAY = 0.05f;

    /// Where the run's list came from.
    enum class ListSource { None, Cache, Server, Shipped };

    /// The connect and total timeouts of every request the button makes, in milliseconds:
    /// the engine's defaults unless changed (tests shorten them). Main thread.
    static void SetTimeouts(int connectTimeoutMs, int totalTimeoutMs);

    /// Reads the store hosts, makes the cache folder and starts the start-up fetch on the
    /// plugin manager's node.
    explicit MoreAppsThumb(PluginManager& plugin);
    ~MoreAppsThumb();
    MoreAppsThumb(const MoreAppsThumb&) = delete;
    MoreAppsThumb& operator=(const MoreAppsThumb&) = delete;

    // --- data, in the order the behaviour needs it ------------------------------------
    /// The persistent folder's "MoreApps"; empty without a persistent folder.
    std::filesystem::path localMoreAppsPath;
    /// Click link of the entry on display.
    std::string url;
    std::vector<XmlContent> xmlContents;
    int totalDisplay = 0;
    /// The rotation: one priority value per slot.
    std::vector<int> priorities;
    bool versionIncreased = false;
    bool readyToDisplay = false;
    engine::Ref<engine::Node> moreAppButton;
    engine::Ref<engine::Button> moreAppButtonComp;
    engine::Ref<engine::Image> moreAppButtonImage;
    engine::Ref<engine::Canvas> canvas;
    /// Resource path of the last thumbnail taken; empty before the first.
    std::string buttonThumbSprite;
    /// Set when this controller closed its web view; the plugin manager's per-frame step
    /// clears it and raises webViewClosed(true). Any thread.
    std::atomic<bool> moreAppsClose{false};
    /// Raised at the start of every tap.
    AtomicListenerList<> moreAppsButtonClickedHandler;

    // --- operations ----------------------------------------------------------------
    /// Shows the button on `canvas`, else on the remembered canvas if it still exists,
    /// else on the scene's first canvas, once the start-up fetch is done: the next entry of
    /// the rotation, its picture fetched anew, its page preloaded in the web view.
    void DisplayMoreAppsThumb(engine::Canvas* canvas = nullptr);
    /// The button's click: hides the button, asks the gate, shows the page when it passes,
    /// and moves the rotation on.
    void OpenWebView();
    /// The web view's navigation filter; any thread. An address with "back" in it closes
    /// the web view; a store link (its host, once the link marker is taken out, exactly a
    /// store host) closes it and waits for the second gate, unless that gate was refused
    /// for it before in this run; anything else loads.
    std::optional<std::string> RedirectURL(const std::string& address);
    /// Listener of the plugin manager's webViewClosed: brings the button back and, when a
    /// store link waits, asks the second gate and opens the store outside the game.
    void WebViewClosed(bool status);

    /// The store link waiting for the second gate, if any.
    std::optional<std::string> PendingStoreLink() const;
    ListSource Source() const { return source; }
    /// The link marker taken out of store links: the file server host's first label and a dot.
    const std::string& LinkMarker() const { return linkMarker; }

private:
    engine::Task DownloadData();
    engine::Task DownloadAndDisplayThumb();
    engine::Task StoreHandOver();

    /// Compares the server's version text with the stored one; a request the caller awaits.
    void CheckVersion(const engine::WebRequest& request);
    void PurgeCache();
    /// Reads a list text; true when it was taken (entries set), else one Warning.
    bool TakeList(std::string_view text, const char* from, ListSource from_source);
    void BuildEntries(std::vector<XmlContent> entries);
    const XmlContent* GetXmlContent();
    void TakePicture(const engine::WebRequest& request);
    bool MakeButton(engine::Canvas& on);
    void DisplayThumb(const XmlContent& entry);
    void CloseWebView();
    void Warn(const std::string& message);

    PluginManager& plugin;
    engine::Engine& engine;
    /// The rotation's own numbers, drawn once from the game's at creation: the list arrives
    /// whenever the network answers, and drawing from the game's numbers then would shift
    /// every later draw of the play (a replay would no longer play the same).
    engine::Random rotationRandom;
    std::string linkMarker;
    ListSource source = ListSource::None;
    /// The server's version text of this run; empty when it could not be had.
    std::string serverVersion;
    std::filesystem::path thumbnailFolder;
    int thumbnailCount = 0;
    bool listening = false;
    engine::TaskHandle displayTask;

    mutable std::mutex storeMutex;
    std::string targetUrl;
    /// Store links whose gate was refused this run: a page that leads there again is
    /// stopped without asking once more, so a child who cannot answer is never held at a
    /// gate that keeps coming back.
    std::vector<std::string> refusedStores;
    std::atomic<bool> canShow{false};
};

}  // namespace ToviPlugin
