#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/core/task.h"

namespace engine {
class Engine;
class WebRequest;
}  // namespace engine

namespace ToviPlugin {

/// Given a finished request, or null for none.
using RequestCallback = std::function<void(const std::shared_ptr<engine::WebRequest>&)>;

/// The plugin's toolbox for getting a data file from the best source there is and keeping a
/// copy of it on the device. Every request runs as a frame task on the plugin manager's
/// node, so callers need no node of their own; nothing waits on the network.
///
/// A file is named by a relative path that is the same under all three sources: the cache
/// (the persistent folder), the server (`server` + "/" + path) and the data shipped with
/// the game (the streaming-data folder). The path must be plain names joined by "/"
/// (engine::JoinUnder): anything that could lead out of those folders is refused.
class Utilities {
public:
    /// Starts `routine` as a frame task on the plugin manager's node; its first step runs
    /// before this returns. Empty when there is no plugin manager for this engine.
    static engine::TaskHandle StartCoroutine(engine::Engine& engine, engine::Task routine);

    /// Starts the three-source fetch of `path`. `action` is called exactly once: with the
    /// first request that succeeded, cache first, then the server (only when the device
    /// reaches the internet), then the shipped copy; or with null when all failed. A
    /// download is saved as the cache copy before `action` sees it; a cache copy is used
    /// as it is, however old, so deleting it is how a new download is forced.
    static engine::TaskHandle GetDataFromCacheOrInternetOrAssets(engine::Engine& engine, std::string server,
                                                                 std::string path, RequestCallback action);
    /// The routine of that fetch, not started.
    static engine::Task GetDataFromCacheOrInternetOrAssetsCoroutine(engine::Engine& engine, std::string server,
                                                                    std::string path, RequestCallback action);

    /// A routine (not started) that requests `url`, waits until the request is done and
    /// calls `action` with it, whether it succeeded or failed: the caller reads its error.
    static engine::Task GET(engine::Engine& engine, std::string url, RequestCallback action);
    /// Starts GET(url, action) on the plugin manager's node.
    static void SendGetRequest(engine::Engine& engine, std::string url, RequestCallback action);

    /// Makes `data` the whole content of the file `pathInStorage` under the persistent
    /// folder, creating or replacing it by write-then-rename, so the file is the old one or
    /// the new one, never half of either. No folder is made: the folder part of the path
    /// must exist. False, with a Warning, when the file could not be written.
    static bool SaveDataInPersistantStorage(engine::Engine& engine, const std::string& pathInStorage,
                                            std::span<const std::uint8_t> data);
    /// The same for text, written as it is (UTF-8).
    static bool SaveTextInPersistantStorage(engine::Engine& engine, const std::string& pathInStorage,
                                            const std::string& content);
};

}  // namespace ToviPlugin
