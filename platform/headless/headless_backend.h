#pragma once

// The headless backend: the engine without a window, for tests, replays and screenshots.
// What it implements:
// - frames at a fixed, settable step, game time as real time, so that a run is exact and
//   repeatable;
// - input from calls and from a script (a recorded session among them), each scripted
//   input due at the start of a given frame;
// - the whole frame a window runs (FrameRunner): the voices the frame leaves are kept as a
//   mixer would be handed them, and its draw list as a window would draw it, so that a
//   test or a screenshot reads exactly what a window shows.

#include <deque>
#include <vector>

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/core/math.h"
#include "platform/engine/frame_runner.h"
#include "platform/engine/input/input_recording.h"
#include "platform/engine/input/pointer_event.h"

namespace engine {
class Engine;
struct DrawList;
}

namespace headless {

/// One scripted input, due at the start of a given frame (1 is the first frame run).
struct ScriptedInput {
    using Kind = engine::RecordedInput::Kind;
    int frame = 1;
    Kind kind = Kind::Pointer;
    engine::PointerEvent pointer;
};

/// Keeps what the last frame handed to its sinks: the voices that should sound and the
/// draw list to show. Nothing is played or drawn.
class KeptFrame final : public engine::AudioSink, public engine::DrawSink {
public:
    void Follow(const std::vector<engine::AudioVoice>& voices) override { voices_ = voices; }
    void Draw(const engine::DrawList& list) override {
        list_ = &list;
        ++drawn_;
    }

    /// The voices of the last frame; their clip paths live as long as the engine's resources.
    const std::vector<engine::AudioVoice>& Voices() const { return voices_; }
    /// The last draw list handed over; null before the first.
    const engine::DrawList* List() const { return list_; }
    /// Draw lists handed over so far.
    int DrawnCount() const { return drawn_; }

private:
    // Assigned in place each frame, so that a frame with no more voices than before
    // allocates nothing.
    std::vector<engine::AudioVoice> voices_;
    const engine::DrawList* list_ = nullptr;
    int drawn_ = 0;
};

/// Runs an engine without a window: a fixed, settable frame step, game time as real time,
/// and input fed from a script or from calls, so that a run is exact and repeatable.
class HeadlessBackend final : private engine::FrameInput {
public:
    explicit HeadlessBackend(engine::Engine& engine, float step = 1.0f / 60.0f);

    engine::Engine& GetEngine() { return engine; }
    float Step() const { return step; }
    void SetStep(float seconds) { step = seconds; }
    /// Frames run by this backend so far.
    int FramesRun() const { return frame.FramesRun(); }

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

    /// Queues input for the next frame, ahead of the scripted input due then.
    void PointerDown(int pointerId, engine::Vector2 screen);
    void PointerMove(int pointerId, engine::Vector2 screen);
    void PointerUp(int pointerId, engine::Vector2 screen);
    void BackKey();
    void Pause(bool paused);

    void RunFrame();
    void RunFrames(int count);
    /// Runs whole frames until at least `seconds` of game time have passed.
    void RunSeconds(float seconds);

    /// The draw list of the last frame, as a window would have drawn it; before the first
    /// frame, the scene as it stands now.
    const engine::DrawList& LastDrawList();
    /// The voices of the last frame, as a mixer would have been handed them.
    const std::vector<engine::AudioVoice>& Voices() const { return kept.Voices(); }

private:
    // FrameInput: the scripted input due at the frame about to run.
    void Feed(engine::Engine& engine) override;

    engine::Engine& engine;
    float step;
    // Pending input in frame order: frames take it from the front, a recording adds it at
    // the back, so neither costs more with a longer session.
    std::deque<ScriptedInput> script;
    KeptFrame kept;
    engine::FrameRunner frame{engine, *this, kept, kept};
};

}  // namespace headless
