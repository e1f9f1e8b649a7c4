#include "services/fetch/utilities.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/device/atomic_file.h"
#include "platform/engine/device/folders.h"
#include "platform/engine/engine.h"
#include "platform/engine/web/web_request.h"
#include "services/plugin/device_facts.h"
#include "services/plugin/plugin_manager.h"

namespace fs = std::filesystem;

namespace ToviPlugin {

namespace {

/// "file://" and the absolute path of `relative` under `folder`; empty when the folder is
/// not known.
std::string FileAddress(const fs::path& folder, const std::string& relative) {
    if (folder.empty()) return {};
    auto file = engine::JoinUnder(folder, relative);
    if (!file) return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(*file, ec);
    return ec ? std::string{} : "file://" + absolute.string();
}

bool Reachable(const engine::Engine& engine) {
    const engine::NetworkReachability reach = DeviceFacts::Desktop(engine).internetReachability;
    return reach == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           reach == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

engine::WaitUntil Finished(const std::shared_ptr<engine::WebRequest>& request) {
    return engine::WaitUntil{[request] { return request->Done(); }};
}

}  // namespace

engine::TaskHandle Utilities::StartCoroutine(engine::Engine& engine, engine::Task routine) {
    PluginManager* plugin = PluginManager::Instance(engine);
    if (!plugin) {
        engine.GetLog().Error("Utilities: there is no plugin manager to run the task on");
        return {};
    }
    return plugin->StartTask(std::move(routine));
}

engine::TaskHandle Utilities::GetDataFromCacheOrInternetOrAssets(engine::Engine& engine, std::string server,
                                                                 std::string path, RequestCallback action) {
    // The routine holds the only copy of the action; kept here too, so that it is still
    // called once if the routine cannot start.
    auto shared = std::make_shared<RequestCallback>(std::move(action));
    auto once = [shared](const std::shared_ptr<engine::WebRequest>& request) {
        if (RequestCallback call = std::exchange(*shared, {})) call(request);
    };
    engine::TaskHandle handle =
        StartCoroutine(engine, GetDataFromCacheOrInternetOrAssetsCoroutine(engine, std::move(server), std::move(path), once));
    if (!handle) once(nullptr);
    return handle;
}

engine::Task Utilities::GetDataFromCacheOrInternetOrAssetsCoroutine(engine::Engine& engine, std::string server,
                                                                    std::string path, RequestCallback action) {
    // The path is the same under all three sources; one that could lead out of the game's
    // folders (or be more than a path on the server) is refused before anything is tried.
    if (!engine::JoinUnder("/", path)) {
        engine.GetLog().Warning("Utilities: refused the path " + engine::QuoteForLog(path) +
                                ": it must be plain names joined by \"/\"");
        if (action) action(nullptr);
        co_return;
    }
    std::string filePath;
    std::shared_ptr<engine::WebRequest> request;

    // 1. The cache copy, as it is.
    filePath = FileAddress(engine.PersistentDataPath(), path);
    if (!filePath.empty()) {
        request = engine.Web().Get(filePath);
        co_await Finished(request);
        if (request->Error().empty()) {
            if (action) action(request);
            co_return;
        }
    }

    // 2. The server, when the device reaches the internet; a download becomes the cache copy.
    if (Reachable(engine)) {
        filePath = server + "/" + path;
        request = engine.Web().Get(filePath);
        co_await Finished(request);
        if (request->Error().empty()) {
            // A cache copy that cannot be written is not the child's problem: the download
            // is handed over all the same, and the next fetch downloads again.
            if (!SaveDataInPersistantStorage(engine, path, request->Bytes()))
                engine.GetLog().Warning("Utilities: " + engine::QuoteForLog(path) +
                                        " is handed over without a cache copy");
            if (action) action(request);
            co_return;
        }
    }

    // 3. The copy shipped with the game.
    filePath = FileAddress(engine.StreamingAssetsPath(), path);
    if (!filePath.empty()) {
        request = engine.Web().Get(filePath);
        co_await Finished(request);
        if (request->Error().empty()) {
            if (action) action(request);
            co_return;
        }
    }
    if (action) action(nullptr);
}

engine::Task Utilities::GET(engine::Engine& engine, std::string url, RequestCallback action) {
    std::shared_ptr<engine::WebRequest> request = engine.Web().Get(std::move(url));
    co_await Finished(request);
    if (action) action(request);
}

void Utilities::SendGetRequest(engine::Engine& engine, std::string url, RequestCallback action) {
    auto shared = std::make_shared<RequestCallback>(std::move(action));
    auto once = [shared](const std::shared_ptr<engine::WebRequest>& request) {
        if (RequestCallback call = std::exchange(*shared, {})) call(request);
    };
    if (!StartCoroutine(engine, GET(engine, std::move(url), once))) once(nullptr);
}

bool Utilities::SaveDataInPersistantStorage(engine::Engine& engine, const std::string& pathInStorage,
                                            std::span<const std::uint8_t> data) {
    return SaveTextInPersistantStorage(
        engine, pathInStorage, std::string(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool Utilities::SaveTextInPersistantStorage(engine::Engine& engine, const std::string& pathInStorage,
                                            const std::string& content) {
    engine::Log& log = engine.GetLog();
    const fs::path folder = engine.PersistentDataPath();
    if (folder.empty()) {
        log.Warning("Utilities: there is no persistent folder to save " + engine::QuoteForLog(pathInStorage) + " in");
        return false;
    }
    auto file = engine::JoinUnder(folder, pathInStorage);
    if (!file) {
        log.Warning("Utilities: refused to save " + engine::QuoteForLog(pathInStorage) +
                    ": it must be plain names joined by \"/\"");
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(file->parent_path(), ec)) {
        log.Warning("Utilities: could not save " + engine::QuoteForLog(pathInStorage) +
                    ": its folder does not exist in the persistent folder");
        return false;
    }
    if (std::string problem = engine::ReplaceFile(*file, content); !problem.empty()) {
        log.Warning("Utilities: could not save " + engine::QuoteForLog(pathInStorage) + ": " + problem);
        return false;
    }
    return true;
}

}  // namespace ToviPlugin
