/*
 * Keeps downloaded asset bundles on disk, loads one at a time, hands out its assets and can start
 * its first scene. Run looks in the cache folder first; only when the file is absent does it
 * download, save and then load through the same LoadCached check. The work is spread over frames,
 * so the manager and the running task share one State through a shared_ptr. LoadAsset and
 * LoadSceneFromBundle need a bundle that has finished loading and return null without one.
 * Unloading reaches assets already handed out through the weak pointers kept in State.
 */
#include "services/asset_bundles/asset_manager.h"

#include <algorithm>
#include <system_error>

#include "platform/engine/content_check.h"
#include "platform/engine/core/log.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/atomic_file.h"
#include "platform/engine/device/folders.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/web/web_request.h"

namespace fs = std::filesystem;

namespace ToviPlugin {

namespace {

/// A bundle's name is one plain file name.
bool IsPlainBundleName(const std::string& name) {
    // JoinUnder accepts several names joined by "/", so a name such as "a/b" has to be turned away
    // separately.
    return name.find('/') == std::string::npos && engine::JoinUnder("/", name).has_value();
}

}  // namespace

// Everything a running download needs after its manager is gone. The engine is held by reference
// and must outlive both.
struct AssetManager::State {
    engine::Engine& engine;
    std::string uri;
    std::unique_ptr<AssetBundle> assetBundle;
    std::shared_ptr<BundleAsset> bundleRequest;
    std::string localStoragePath;
    DownloadProgressEvent downloadProgress;
    // Every asset handed out from the loaded bundle, for UnloadAssets.
    std::vector<std::weak_ptr<BundleAsset>> loaded;

    State(engine::Engine& e, std::string address) : engine(e), uri(std::move(address)) {
        const fs::path persistent = engine.PersistentDataPath();
        // Without a persistent folder the path stays empty, which IsBundlePresent and Run take as
        // the sign that nothing can be cached.
        if (!persistent.empty()) localStoragePath = (persistent / CACHE_FOLDER).string();
    }

    engine::Log& Log() { return engine.GetLog(); }

    bool IsBundlePresent(const std::string& bundleName) {
        if (localStoragePath.empty()) return false;
        std::error_code ec;
        if (!fs::is_directory(localStoragePath, ec)) {
            fs::create_directories(localStoragePath, ec);
            if (ec) Log().Warning("AssetManager: could not make the bundle folder (" + ec.message() + ")");
            // A folder that has just been made, or could not be made, holds no bundle.
            return false;
        }
        // The error_code forms keep file system failures from throwing; an error ends the scan and
        // counts as "not present". A folder with the bundle's name is skipped, since only regular
        // files count.
        for (fs::directory_iterator it(localStoragePath, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::string name = it->path().filename().string();
            Log().Debug("file " + engine::EscapeForLog(name));
            if (name == bundleName) return true;
        }
        return false;
    }

    // Empties the assets still held elsewhere before letting the bundle go. Holders keep a valid
    // object, but its bytes are gone and IsLoaded() turns false, so views obtained from Text()
    // must not be used afterwards.
    void Unload() {
        for (const auto& weak : loaded)
            if (auto asset = weak.lock()) {
                asset->bytes.clear();
                // clear() alone keeps the capacity; this asks for the memory back.
                asset->bytes.shrink_to_fit();
                asset->loaded = false;
            }
        loaded.clear();
        bundleRequest.reset();
        assetBundle.reset();
    }

    /// Loads the cached file; a file that is not a sound bundle is deleted, so that the next
    /// call fetches it again.
    bool LoadCached(const fs::path& file) {
        std::string error;
        auto bundle = AssetBundle::LoadFromFile(file, error);
        if (!bundle) {
            std::error_code ec;
            fs::remove(file, ec);
            Log().Warning("AssetManager: the cached bundle " + engine::QuoteForLog(file.filename().string()) +
                          " is refused (" + error + "); it is deleted and fetched again next time");
            return false;
        }
        // The old bundle goes only once the new one has opened, so a refused file leaves the
        // earlier bundle and its assets in use.
        Unload();
        assetBundle = std::move(bundle);
        return true;
    }
};

AssetManager::AssetManager(engine::Engine& engine, std::string uri)
    : state_(std::make_shared<State>(engine, std::move(uri))) {}

AssetManager::~AssetManager() = default;

const std::string& AssetManager::uri() const { return state_->uri; }
AssetBundle* AssetManager::assetBundle() const { return state_->assetBundle.get(); }
const std::shared_ptr<BundleAsset>& AssetManager::bundleRequest() const { return state_->bundleRequest; }
const std::string& AssetManager::localStoragePath() const { return state_->localStoragePath; }
AssetManager::DownloadProgressEvent& AssetManager::downloadProgress() { return state_->downloadProgress; }
bool AssetManager::IsBundlePresent(const std::string& bundleName) { return state_->IsBundlePresent(bundleName); }

engine::Task AssetManager::DownloadOrLoadAssetBundle(std::string assetBundleName) {
    return Run(state_, std::move(assetBundleName));
}

// A static coroutine that takes its arguments by value: they live in the coroutine's frame across
// each wait, where a reference to the caller's string or to the manager could dangle.
engine::Task AssetManager::Run(std::shared_ptr<State> state, std::string assetBundleName) {
    engine::Log& log = state->Log();
    if (state->localStoragePath.empty()) {
        log.Warning("AssetManager: there is no persistent folder to keep bundles in");
        co_return;
    }
    if (!IsPlainBundleName(assetBundleName)) {
        log.Warning("AssetManager: refused the bundle name " + engine::QuoteForLog(assetBundleName) +
                    ": it must be one plain file name");
        co_return;
    }
    const fs::path localPath = fs::path(state->localStoragePath) / assetBundleName;
    log.Debug("bundle path " + engine::EscapeForLog(localPath.string()));

    if (state->IsBundlePresent(assetBundleName)) {
        if (!state->LoadCached(localPath)) co_return;
        co_await engine::NextFrame{};
        // Checked again because UnloadAssets may have run while the task waited for the next
        // frame.
        if (state->assetBundle) log.Debug("assetBundle " + engine::EscapeForLog(state->assetBundle->ToString()));
        co_return;
    }

    state->uri += assetBundleName;
    std::error_code ec;
    // Something that is not a file stands where the bundle would go.
    if (fs::exists(localPath, ec)) co_return;

    engine::WebRequestLimits limits;
    limits.maxBytes = MAX_BUNDLE_BYTES;
    limits.totalTimeoutMs = 10 * 60 * 1000;
    std::shared_ptr<engine::WebRequest> request = state->engine.Web().Get(state->uri, limits);
    while (!request->Done()) {
        // Raised once per frame while the request runs. The cast cuts off the fraction, so a
        // progress of 0.999 is reported as 99.
        if (!state->downloadProgress.Empty())
            state->downloadProgress.Raise(static_cast<int>(request->Progress() * 100.0f));
        co_await engine::NextFrame{};
    }
    // An empty body counts as a failure too, so no empty file enters the cache.
    if (!request->Error().empty() || request->Bytes().empty()) {
        log.Warning("AssetManager: the download of the bundle " + engine::QuoteForLog(assetBundleName) +
                    " failed (" + (request->Error().empty() ? std::string("no bytes") : request->Error()) + ")");
        co_return;
    }
    // The loop ends as soon as the request is done, possibly before it reported the full amount.
    // 100 means the bytes have arrived; saving and loading still follow.
    if (!state->downloadProgress.Empty()) state->downloadProgress.Raise(100);
    // A view into the request's own memory: it is valid for ReplaceFile below and must not be used
    // once the request is reset.
    const std::span<const std::uint8_t> bytes = request->Bytes();
    if (std::string problem = engine::ReplaceFile(localPath, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        !problem.empty()) {
        log.Warning("AssetManager: could not keep the bundle " + engine::QuoteForLog(assetBundleName) + ": " + problem);
        co_return;
    }
    request.reset();  // the bytes are on disk now; a big bundle need not stay in memory twice

    // A fresh download passes the same check as a cached file, so a damaged one is deleted here
    // instead of staying in the cache.
    if (state->IsBundlePresent(assetBundleName)) {
        if (!state->LoadCached(localPath)) co_return;
        co_await engine::NextFrame{};
        if (state->assetBundle) log.Debug("assetBundle " + engine::EscapeForLog(state->assetBundle->ToString()));
    }
}

// Each call reads the bundle again and returns a new object, even for a name loaded before. State
// keeps a strong reference to the latest asset only; older ones live as long as their holders do.
std::shared_ptr<BundleAsset> AssetManager::LoadAsset(const std::string& assetName) {
    State& s = *state_;
    if (!s.assetBundle) return nullptr;
    auto bytes = s.assetBundle->Read(assetName);
    if (!bytes) return nullptr;
    auto asset = std::make_shared<BundleAsset>(BundleAsset{assetName, std::move(*bytes), true});
    s.loaded.push_back(asset);
    s.bundleRequest = asset;
    return asset;
}

std::optional<std::vector<std::string>> AssetManager::GetAssetNames() const {
    if (!state_->assetBundle) return std::nullopt;
    return state_->assetBundle->GetAllAssetNames();
}

void AssetManager::UnloadAssets() {
    if (state_->assetBundle) state_->Unload();
}

std::shared_ptr<engine::AsyncLoad> AssetManager::LoadSceneFromBundle() {
    State& s = *state_;
    // A scene bundle has at least one scene path, which is what makes front() valid further down.
    if (!s.assetBundle || !s.assetBundle->isStreamedSceneAssetBundle()) return nullptr;
    engine::Log& log = s.Log();
    log.Debug("isStreamedSceneAssetBundle True");

    // The screen loader reads documents through the resources, which read folders: the
    // bundle is unpacked into a folder of its own, every name put under it through
    // JoinUnder, which a name leading out of it does not pass.
    const auto folder = engine::JoinUnder(s.engine.PersistentDataPath() / UNPACKED_FOLDER, s.assetBundle->Name());
    if (!folder) {
        log.Warning("AssetManager: there is no folder to unpack the bundle in");
        return nullptr;
    }
    std::error_code ec;
    // Clears what an earlier unpacking left, so files that are no longer in the bundle cannot be
    // found by the resources.
    fs::remove_all(*folder, ec);
    for (const std::string& name : s.assetBundle->GetAllAssetNames()) {
        const auto target = engine::JoinUnder(*folder, name);
        auto bytes = s.assetBundle->Read(name);
        // The order matters: target and bytes are dereferenced only in the last branch, after both
        // have been found present. An empty string means the file was written.
        std::string problem = !target ? "its name could lead out of the folder"
                              : !bytes ? "it cannot be read"
                                       : engine::ReplaceFile(*target, {reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        if (!problem.empty()) {
            log.Warning("AssetManager: could not unpack " + engine::QuoteForLog(name) + " of the bundle " +
                        engine::QuoteForLog(s.assetBundle->Name()) + ": " + problem);
            // One failed entry stops the whole scene. Files already unpacked stay until the next
            // attempt clears the folder.
            return nullptr;
        }
    }
    engine::Resources& resources = s.engine.GetResources();
    // Loading the same bundle's scene again must not register its folder twice.
    if (std::find(resources.Roots().begin(), resources.Roots().end(), *folder) == resources.Roots().end())
        engine::AddDocumentRoots(resources, *folder);

    std::string scene = s.assetBundle->GetAllScenePaths().front();
    // The build list names screens without the suffix: "Scenes/Bonus.json" becomes "Scenes/Bonus".
    scene.resize(scene.size() - std::string_view(".json").size());
    engine::ScreenLoader& screens = s.engine.Screens();
    std::vector<std::string> list = screens.BuildList();
    auto it = std::find(list.begin(), list.end(), scene);
    // Taken before push_back can invalidate the iterator. For a scene not yet listed it equals the
    // list's length, the very position the new entry gets: with 4 screens, index 4.
    const int index = static_cast<int>(it - list.begin());
    if (it == list.end()) {
        list.push_back(scene);
        screens.SetBuildList(std::move(list));
    }
    return screens.LoadScreenAsync(index);
}

}  // namespace ToviPlugin
