#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/input/input_recording.h"
#include "platform/engine/core/math.h"
#include "platform/engine/input/pointer_event.h"

namespace engine {
class Engine;
}

namespace headless {

/// One scripted input, due at the start of a given frame (1 is the first frame run).
struct ScriptedInput {
    using Kind = engine::RecordedInput::Kind;
    int frame = 1;
    Kind kind = Kind::Pointer;
    engine::PointerEvent pointer;
};

/// Runs an engine without a window: a fixed, settable frame step, game time as real time,
/// and input fed from a script or from calls, so that a run is exact and repeatable.
class HeadlessBackend {
public:
    explicit HeadlessBackend(engine::Engine& engine, float step = 1.0f / 60.0f);

    engine::Engine& GetEngine() { return engine; }
    float Step() const { return step; }
    void SetStep(float seconds) { step = seconds; }
    /// Frames run by this backend so far.
    int FramesRun() const { return framesRun; }

    /// Input due at the start of later frames; kept in frame order, inputs due at one
    /// frame in the order they were scheduled. An input due at a frame already run goes to
    /// the next one.
    void Schedule(const ScriptedInput& input);
    void Schedule(const std::vector<ScriptedInput>& inputs);
    /// A recorded session's input: each input is due at the first frame that starts at or
    /// after its time (frame n starts at (n - 1) * step of game time; times count from the
    /// frame after the last one run).
    void Schedule(const engine::InputRecording& recording);
    size_t PendingInputCount() const { return script.size(); }

    /// Queues input for the next frame.
    void PointerDown(int pointerId, engine::Vector2 screen);
    void PointerMove(int pointerId, engine::Vector2 screen);
    void PointerUp(int pointerId, engine::Vector2 screen);
    void BackKey();
    void Pause(bool paused);

    void RunFrame();
    void RunFrames(int count);
    /// Runs whole frames until at least `seconds` of game time have passed.
    void RunSeconds(float seconds);

private:
    void Feed(const ScriptedInput& input);

    engine::Engine& engine;
    float step;
    int framesRun = 0;
    // Pending input in frame order: frames take it from the front, a recording adds it at
    // the back, so neither costs more with a longer session.
    std::deque<ScriptedInput> script;
};

}  // namespace headless
