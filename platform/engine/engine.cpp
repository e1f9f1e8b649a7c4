/*
 * Sets up the engine's systems, drives one frame at a time through Step, and takes everything down
 * with the scenes first. Input and destruction are both deferred: the Queue methods only store
 * events until the next frame's RunInput, and Destroy only marks an object and queues its id.
 */
#include "platform/engine/engine.h"

#include "platform/engine/animation/animation_library.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/folders.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/input/event_system.h"
#include "platform/engine/physics/physics_2d.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/web/web_request.h"

namespace engine {

Engine::Engine() : EngineCore(*this) {
    // Each system is put in the core as soon as it exists: the later ones reach the earlier.
    resources_ = std::make_unique<Resources>(GetLog());
    PutSystem(resources_.get());
    preferences_ = std::make_unique<Preferences>(GetLog());
    PutSystem(preferences_.get());
    physics_ = std::make_unique<Physics2D>(*this);
    PutSystem(physics_.get());
    events_ = std::make_unique<EventSystem>(*this);
    PutSystem(events_.get());
    screens_ = std::make_unique<ScreenLoader>(*this);
    PutSystem(screens_.get());
    ui_ = std::make_unique<UiSystem>(*this);
    PutSystem(ui_.get());
    audio_ = std::make_unique<AudioSystem>(*this);
    PutSystem(audio_.get());
    animations_ = std::make_unique<AnimationLibrary>(*resources_, GetLog());
    PutSystem(animations_.get());
    web_ = std::make_unique<WebRequests>(GetLog());
    // The folders are worked out when the callback runs, so it follows later changes to either
    // path. It captures this and reads preferences_ and resources_, which must still exist then.
    web_->SetLocalFolders([this] {
        return std::vector<std::filesystem::path>{PersistentDataPath(), StreamingAssetsPath()};
    });
}

Engine::~Engine() {
    // Scenes go first, so that components can still reach every system while they shut down.
    DestroyAllScenes();
    // These five go in the reverse of their construction order, starting with the one whose
    // callback points back into the engine.
    web_.reset();
    ui_.reset();
    screens_.reset();
    events_.reset();
    physics_.reset();
}

void Engine::Destroy(Object* object) {
    // Null is ignored, and the flag keeps an object from being queued twice however often it is
    // destroyed.
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    QueueDestroy(object->GetInstanceID());
}

std::filesystem::path Engine::PersistentDataPath() const {
    return persistentDataPath_.empty() ? PersistentFolderOf(*preferences_) : persistentDataPath_;
}

std::filesystem::path Engine::StreamingAssetsPath() const {
    return streamingAssetsPath_.empty() ? StreamingDataFolderOf(*resources_) : streamingAssetsPath_;
}

// --- frame ------------------------------------------------------------------------------

void Engine::Step(float deltaTime) {
    BeginFrame(deltaTime);
    // Runs ahead of starts and updates, so they see this frame's back key and pause state.
    RunInput();
    RunStarts();
    RunUpdates(false);
    ResumeTasks();
    EndFrame();
}

void Engine::RunInput() {
    backKeyDown_ = false;
    // Handlers may queue more input; that waits for the next frame. The two buffers trade
    // places so that neither gives up its capacity.
    inputProcessing_.clear();
    // The buffer cleared above becomes the new queue; without that clearing, last frame's events
    // would run again. Handlers push to the other vector, so this loop's iterators stay valid.
    inputProcessing_.swap(inputQueue_);
    for (const QueuedInput& item : inputProcessing_) {
        switch (item.kind) {
            case QueuedInput::Kind::Pointer: events_->Dispatch(item.pointer); break;
            case QueuedInput::Kind::Back: backKeyDown_ = true; break;
            case QueuedInput::Kind::Pause:
                // Repeats are dropped: starting unpaused, a queued true, true, false broadcasts
                // true once and then false.
                if (item.paused != paused_) {
                    paused_ = item.paused;
                    BroadcastPause(paused_);
                }
                break;
        }
    }
}

void Engine::QueuePointer(const PointerEvent& event) { inputQueue_.push_back({QueuedInput::Kind::Pointer, event, false}); }
void Engine::QueueBackKey() { inputQueue_.push_back({QueuedInput::Kind::Back, {}, false}); }
void Engine::QueuePause(bool paused) { inputQueue_.push_back({QueuedInput::Kind::Pause, {}, paused}); }

}  // namespace engine
