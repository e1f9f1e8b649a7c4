/*
 * Replaces the loaded screen with one built from a list of document paths, either at once or over
 * several frames in a task. Both routes build the new tree first and call Swap only if that
 * succeeded, so a failed load leaves the current screen running. Swap disables and destroys the
 * old roots, creates the new scene, moves the built children into it and then wakes them. The old
 * scenes wait in retiring_ until RetireScenes finds them empty in a later frame and unloads them.
 */
#include "platform/engine/data/screen_loader.h"

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"

namespace engine {

namespace {
// Progress of a background load whose tree is built and waits to be swapped in.
constexpr float BUILT_PROGRESS = 0.9f;
// Engine services own their frame tasks; no node does.
constexpr InstanceId NO_OWNER = 0;
}  // namespace

// --- AsyncLoad --------------------------------------------------------------------------

void AsyncLoad::OnCompleted(std::function<void(AsyncLoad&)> callback) {
    if (!callback) return;
    // A callback added after completion runs immediately, so callers need not check whether the
    // load has already ended.
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

void AsyncLoad::Finish(std::optional<DocumentError> error) {
    error_ = std::move(error);
    progress_ = 1.0f;
    done_ = true;
    // The list is moved out and done_ is already set, so a callback that registers another one has
    // it run at once and does not change the list being looped over.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) callback(*this);
}

// --- ScreenLoader -----------------------------------------------------------------------

ScreenLoader::ScreenLoader(EngineCore& engine) : engine_(engine), documents_(engine) {}

ScreenLoader::~ScreenLoader() = default;

void ScreenLoader::SetBuildList(std::vector<std::string> resourcePaths) { buildList_ = std::move(resourcePaths); }

// Keeps what follows the last slash, so "screens/menu/Main" gives "Main"; a path without a slash
// is returned whole.
std::string ScreenLoader::NameOf(const std::string& resourcePath) {
    size_t slash = resourcePath.rfind('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

// If two paths end in the same name, the earlier one is found; the later one can be loaded only by
// index.
int ScreenLoader::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (NameOf(buildList_[i]) == name) return static_cast<int>(i);
    return -1;
}

std::optional<DocumentError> ScreenLoader::UnknownScreen(const std::string& what) const {
    return DocumentError{"build list", "", "no screen " + what + " among the " + std::to_string(buildList_.size()) +
                                               " screens of the build list"};
}

bool ScreenLoader::LoadScreen(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
        lastError_ = UnknownScreen("with build index " + std::to_string(buildIndex));
        engine_.GetLog().Error("Screen not loaded: " + lastError_->ToString());
        return false;
    }
    BuildResult built = documents_.Build(buildList_[buildIndex], DocumentKind::Screen);
    if (built.error) {
        lastError_ = built.error;
        engine_.GetLog().Error("Screen not loaded: " + built.error->ToString());
        return false;
    }
    lastError_.reset();
    Swap(std::move(built.root), buildIndex);
    return true;
}

bool ScreenLoader::LoadScreen(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        lastError_ = UnknownScreen("named '" + std::string(name) + "'");
        engine_.GetLog().Error("Screen not loaded: " + lastError_->ToString());
        return false;
    }
    return LoadScreen(index);
}

std::shared_ptr<AsyncLoad> ScreenLoader::LoadScreenAsync(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    load->buildIndex_ = buildIndex;
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildList_.size()) {
        lastError_ = UnknownScreen("with build index " + std::to_string(buildIndex));
        engine_.GetLog().Error("Screen not loaded: " + lastError_->ToString());
        // A refused request still returns a load that is already finished, so callers handle this
        // failure through the same object as any other.
        load->Finish(lastError_);
        return load;
    }
    load->name_ = NameOf(buildList_[buildIndex]);
    const FrameTime& time = engine_.Time();
    // The task holds its own shared pointer, so the load lives until it finishes even if the
    // caller drops the result.
    engine_.Tasks().Start(RunAsync(load), NO_OWNER, time.frameCount, time.time);
    return load;
}

std::shared_ptr<AsyncLoad> ScreenLoader::LoadScreenAsync(std::string_view name) {
    int index = IndexOf(name);
    if (index >= 0) return LoadScreenAsync(index);
    auto load = std::make_shared<AsyncLoad>();
    load->name_ = std::string(name);
    lastError_ = UnknownScreen("named '" + std::string(name) + "'");
    engine_.GetLog().Error("Screen not loaded: " + lastError_->ToString());
    load->Finish(lastError_);
    return load;
}

Task ScreenLoader::RunAsync(std::shared_ptr<AsyncLoad> load) {
    // Nothing happens in the frame of the request.
    co_await NextFrame{};
    BuildResult built = documents_.Build(buildList_[load->buildIndex_], DocumentKind::Screen);
    if (built.error) {
        lastError_ = built.error;
        engine_.GetLog().Error("Screen not loaded: " + built.error->ToString());
        load->Finish(built.error);
        co_return;
    }
    load->progress_ = BUILT_PROGRESS;
    // The swap comes in a later frame than the build, and waits for permission.
    do {
        // Waits at least once, even when activation is already allowed: a request in frame N
        // builds in N+1 and swaps in N+2 at the earliest.
        co_await NextFrame{};
    } while (!load->allowSceneActivation);
    lastError_.reset();
    Swap(std::move(built.root), load->buildIndex_);
    load->Finish(std::nullopt);
}

// Compares addresses only and never reads through the pointer, so it can be asked about a scene
// that may already be gone.
bool ScreenLoader::IsLoaded(const Scene* scene) const {
    for (size_t i = 0; i < engine_.SceneCount(); ++i)
        if (&engine_.SceneAt(i) == scene) return true;
    return false;
}

void ScreenLoader::Swap(std::unique_ptr<Node> screenRoot, int buildIndex) {
    // Retire every loaded scene but the persistent one. Its nodes stop now and are freed at
    // the end of the frame, since the caller may be one of their components. Index loops:
    // OnDisable handlers may add roots, which go too.
    Scene* persistent = &engine_.PersistentScene();
    std::vector<Scene*> old;
    for (size_t i = 0; i < engine_.SceneCount(); ++i) {
        Scene* s = &engine_.SceneAt(i);
        if (s != persistent) old.push_back(s);
    }
    for (Scene* s : old) {
        for (size_t i = 0; i < s->RootCount(); ++i) {
            Node* root = s->Root(i);
            root->SetActive(false);
            engine_.Destroy(root);
        }
        // An old scene can still be loaded when another swap comes, so it may be waiting here
        // already; it is listed only once.
        bool known = false;
        for (Scene* r : retiring_) known = known || r == s;
        if (!known) retiring_.push_back(s);
    }

    // The new scene has to exist before the children are detached below, since they become its
    // roots.
    engine_.CreateScene(NameOf(buildList_[buildIndex]), buildIndex);

    // Every root joins the new scene before any wakes, so that what wakes first can see
    // the rest of the screen.
    std::vector<std::pair<Ref<Node>, bool>> roots;
    // Detaching a child removes it from the holder, so the next one is always at index 0 and the
    // loop ends when none are left.
    while (screenRoot->ChildCount() > 0) {
        Node* child = screenRoot->Child(0);
        // The active flag is saved before it is cleared, so a root authored as inactive stays
        // inactive. A Ref is kept because waking one root may destroy another, which the check
        // below then skips.
        roots.emplace_back(Ref<Node>(child), child->ActiveSelf());
        child->SetActive(false);
        child->SetParent(nullptr, false);
    }
    screenRoot.reset();
    for (auto& [root, active] : roots)
        if (active && root) root->SetActive(true);

    // One task is enough: it loops until retiring_ is empty, so scenes added while it runs are
    // picked up too.
    if (!retiring_.empty() && !retireTaskRunning_) {
        retireTaskRunning_ = true;
        const FrameTime& time = engine_.Time();
        engine_.Tasks().Start(RetireScenes(), NO_OWNER, time.frameCount, time.time);
    }
}

Task ScreenLoader::RetireScenes() {
    // The retired scenes' nodes go in the end-of-frame destruction; the emptied scenes
    // are then forgotten.
    while (!retiring_.empty()) {
        co_await NextFrame{};
        size_t kept = 0;
        for (Scene* s : retiring_) {
            if (!IsLoaded(s)) continue;
            // A scene that still has roots, or is the active one, is kept and tried again next
            // frame.
            if (s->RootCount() == 0 && s != &engine_.ActiveScene()) {
                engine_.UnloadScene(*s);
                continue;
            }
            // Compacts the list during the loop; the write position never passes the one being
            // read.
            retiring_[kept++] = s;
        }
        retiring_.resize(kept);
    }
    // The task does not suspend between finding the list empty and clearing the flag, so a later
    // Swap knows that it must start a new task.
    retireTaskRunning_ = false;
}

const std::string& ScreenLoader::ActiveScreenName() const { return engine_.ActiveScene().Name(); }

int ScreenLoader::ActiveScreenIndex() const { return engine_.ActiveScene().BuildIndex(); }

}  // namespace engine
