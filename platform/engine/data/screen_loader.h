#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/document.h"
#include "platform/engine/core/task.h"

namespace engine {

class EngineCore;
class Node;
class Scene;

/// A screen load in the background. The document is read and built over the frames
/// after the request; the screens are swapped in one frame once the build is complete
/// and allowSceneActivation is true.
class AsyncLoad {
public:
    /// While false, a finished build waits at progress 0.9 and the current screen stays.
    bool allowSceneActivation = true;

    /// 0 to 0.9 while loading, 1 once done (loaded or refused).
    float Progress() const { return progress_; }
    /// True once the new screen is active, or once the load was refused.
    bool IsDone() const { return done_; }
    /// True when done and the new screen is active.
    bool Succeeded() const { return done_ && !error_; }
    /// Why the load was refused, if it was.
    const std::optional<DocumentError>& Error() const { return error_; }
    int BuildIndex() const { return buildIndex_; }
    const std::string& ScreenName() const { return name_; }

    /// Called once when the load is done; at once if it already is.
    void OnCompleted(std::function<void(AsyncLoad&)> callback);

private:
    friend class ScreenLoader;

    void Finish(std::optional<DocumentError> error);

    int buildIndex_ = -1;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::optional<DocumentError> error_;
    std::vector<std::function<void(AsyncLoad&)>> callbacks_;
};

/// Loads screens: one scene per screen document, by build index or name, at once or in
/// the background. Owned by the Engine (Engine::Screens()).
///
/// A screen document's root node names the screen; its children become the scene's root
/// nodes. Loading a screen retires every loaded scene except the persistent one: their
/// nodes are switched off at once (OnDisable) and destroyed at the end of the frame
/// (OnDestroy), so a component may load a screen from inside its own callbacks. The new
/// scene is made, becomes the active one, and its roots all join it before any of them
/// wakes (Awake in pre-order, root after root).
///
/// A document that is refused leaves the current screen exactly as it was.
class ScreenLoader {
public:
    explicit ScreenLoader(EngineCore& engine);
    ScreenLoader(const ScreenLoader&) = delete;
    ScreenLoader& operator=(const ScreenLoader&) = delete;
    ~ScreenLoader();

    /// The screens by build index, as resource paths ("Scenes/MainScene"); a screen's name
    /// is the last part of its path ("MainScene").
    void SetBuildList(std::vector<std::string> resourcePaths);
    const std::vector<std::string>& BuildList() const { return buildList_; }
    /// Build index of a screen name, or -1.
    int IndexOf(std::string_view name) const;

    /// Loads a screen at once; false, with a log line, when the index or name is unknown
    /// or the document is refused.
    bool LoadScreen(int buildIndex);
    bool LoadScreen(std::string_view name);

    /// Starts loading a screen in the background. Never null: an unknown index or name
    /// gives an operation that is already done and refused. The caller may keep it as
    /// long as it likes.
    std::shared_ptr<AsyncLoad> LoadScreenAsync(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadScreenAsync(std::string_view name);

    /// The name and build index of the active scene ("Untitled" and -1 before any load).
    const std::string& ActiveScreenName() const;
    int ActiveScreenIndex() const;

    /// The error of the last refused load, if the last load was refused.
    const std::optional<DocumentError>& LastError() const { return lastError_; }

private:
    static std::string NameOf(const std::string& resourcePath);
    std::optional<DocumentError> UnknownScreen(const std::string& what) const;
    /// Retires the loaded scenes and makes the built screen the active scene.
    void Swap(std::unique_ptr<Node> screenRoot, int buildIndex);
    Task RunAsync(std::shared_ptr<AsyncLoad> load);
    Task RetireScenes();
    bool IsLoaded(const Scene* scene) const;

    EngineCore& engine_;
    Documents documents_;
    std::vector<std::string> buildList_;
    std::optional<DocumentError> lastError_;
    // Scenes whose nodes are waiting for the end-of-frame destruction.
    std::vector<Scene*> retiring_;
    bool retireTaskRunning_ = false;
};

}  // namespace engine
