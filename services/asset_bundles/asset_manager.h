#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/task.h"
#include "services/asset_bundles/asset_bundle.h"
#include "services/plugin/atomic_listener_list.h"

namespace engine {
class AsyncLoad;
class Engine;
}  // namespace engine

namespace ToviPlugin {

/// Fetches one asset bundle from a server once, keeps it in the persistent folder and loads
/// it from there on later runs, then hands out its assets or starts its scene. A game gets
/// one per bundle from PluginManager::GetAssetManager, with the server folder's address,
/// and starts DownloadOrLoadAssetBundle as a frame task.
///
/// Cache layout: one file per bundle, "DownloadedAssetBundles/<bundle name>" in the
/// persistent folder, holding the server's bytes unchanged, written by write-then-rename.
/// A cached file that is not a sound bundle is refused with a Warning and deleted, so the
/// next call downloads it again.
class AssetManager {
public:
    /// Download progress in whole percent, 0 to 100; listeners may be added and removed
    /// from any thread.
    using DownloadProgressEvent = AtomicListenerList<int>;
    static constexpr const char* CACHE_FOLDER = "DownloadedAssetBundles";
    /// Where a scene bundle's files are unpacked for the screen loader, in the persistent
    /// folder.
    static constexpr const char* UNPACKED_FOLDER = "UnpackedAssetBundles";
    /// Most bytes a bundle's download may have.
    static constexpr std::size_t MAX_BUNDLE_BYTES = 256u << 20;

    AssetManager(engine::Engine& engine, std::string uri);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    /// The server address prefix of bundles; once a download starts, that bundle's full
    /// address.
    const std::string& uri() const;
    /// The loaded bundle, or null.
    AssetBundle* assetBundle() const;
    /// The last asset loaded, or null.
    const std::shared_ptr<BundleAsset>& bundleRequest() const;
    /// The persistent folder's "DownloadedAssetBundles".
    const std::string& localStoragePath() const;
    DownloadProgressEvent& downloadProgress();

    /// A frame-task routine (the caller starts it): loads the bundle from the cache, or
    /// downloads it into the cache first and then loads it. A failed or empty download
    /// saves nothing; the next call tries again. The routine keeps what it needs alive, so
    /// the manager may go before it ends.
    engine::Task DownloadOrLoadAssetBundle(std::string assetBundleName);

    /// The named asset of the loaded bundle, read at once; null when there is no bundle or
    /// no such asset.
    std::shared_ptr<BundleAsset> LoadAsset(const std::string& assetName);
    /// The names of all assets of the bundle; none when no bundle is loaded.
    std::optional<std::vector<std::string>> GetAssetNames() const;
    /// Unloads the bundle, if one is loaded, with every asset loaded from it.
    void UnloadAssets();
    /// For a scene bundle: logs "isStreamedSceneAssetBundle True", unpacks the bundle
    /// (under UNPACKED_FOLDER, each entry's name checked again) where the resources find
    /// it, and starts loading the bundle's first scene in place of the current screen.
    /// Null for any other bundle, or when the bundle cannot be unpacked.
    std::shared_ptr<engine::AsyncLoad> LoadSceneFromBundle();

    /// True when the cache folder holds a file named `bundleName`; logs "file <name>" for
    /// each file looked at. Makes the cache folder when it is missing.
    bool IsBundlePresent(const std::string& bundleName);

private:
    struct State;
    static engine::Task Run(std::shared_ptr<State> state, std::string assetBundleName);
    std::shared_ptr<State> state_;
};

}  // namespace ToviPlugin
