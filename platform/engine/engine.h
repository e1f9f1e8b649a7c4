#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/input/pointer_event.h"

namespace engine {

class AnimationLibrary;
class AudioSystem;
class EventSystem;
class Physics2D;
class Preferences;
class Resources;
class ScreenLoader;
class UiSystem;
class WebRequests;

/// The engine facade: the engine core (scenes and their nodes, the component lifecycle,
/// time, tasks, log, random numbers) together with the system of every part above it
/// (physics, input, user interface, audio, animation, documents and screens, device), which
/// it owns and hands out. Parts reach one another's systems through EngineCore::System<T>(),
/// which the Engine fills in.
///
/// One frame (Step) runs, in order: fixed steps; pointer events, back key and pause;
/// Start of new components; Update; frame tasks; deferred destruction. Drawing follows,
/// outside the engine, from what the frame left.
class Engine : public EngineCore {
public:
    Engine();
    ~Engine() override;

    /// Marks the object (Object lets only the Engine do that) and queues it in the core.
    void Destroy(Object* object) override;

    // --- frame ----------------------------------------------------------------------
    /// Runs one frame of `deltaTime` seconds.
    void Step(float deltaTime);

    // --- input ----------------------------------------------------------------------
    /// Queues input for the next frame's input stage.
    void QueuePointer(const PointerEvent& event);
    void QueueBackKey();
    void QueuePause(bool paused);
    /// True during the frame in whose input stage the back key was pressed.
    bool BackKeyDown() const { return backKeyDown_; }
    bool IsPaused() const { return paused_; }

    // --- systems --------------------------------------------------------------------
    Resources& GetResources() { return *resources_; }
    Preferences& Prefs() { return *preferences_; }
    Physics2D& Physics() { return *physics_; }
    EventSystem& Events() { return *events_; }
    ScreenLoader& Screens() { return *screens_; }
    UiSystem& Ui() { return *ui_; }
    AudioSystem& Audio() { return *audio_; }
    const AudioSystem& Audio() const { return *audio_; }
    AnimationLibrary& Animations() { return *animations_; }
    /// Web requests; the frame runner polls them once a frame, after the step.
    WebRequests& Web() { return *web_; }
    const WebRequests& Web() const { return *web_; }

    // --- folders --------------------------------------------------------------------
    /// Where the game keeps what it saves between runs: the folder set here, else the
    /// folder of the preference file; empty when neither is known.
    std::filesystem::path PersistentDataPath() const;
    void SetPersistentDataPath(std::filesystem::path folder) { persistentDataPath_ = std::move(folder); }
    /// The read-only data shipped with the game: the folder set here, else the content
    /// folder's "StreamingAssets" (the first resource root's).
    std::filesystem::path StreamingAssetsPath() const;
    void SetStreamingAssetsPath(std::filesystem::path folder) { streamingAssetsPath_ = std::move(folder); }

private:
    void RunInput();

    struct QueuedInput {
        enum class Kind : uint8_t { Pointer, Back, Pause } kind;
        PointerEvent pointer;
        bool paused = false;
    };
    std::vector<QueuedInput> inputQueue_;
    std::vector<QueuedInput> inputProcessing_;
    bool backKeyDown_ = false;
    bool paused_ = false;

    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<ScreenLoader> screens_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AnimationLibrary> animations_;
    std::unique_ptr<WebRequests> web_;
    std::filesystem::path persistentDataPath_;
    std::filesystem::path streamingAssetsPath_;
};

}  // namespace engine
