#pragma once

#include <vector>

#include "platform/engine/drawing/draw_list_builder.h"
#include "platform/engine/input/input_recording.h"

namespace engine {

class Engine;
struct AudioVoice;
struct DrawList;
struct PointerEvent;

/// Hands a frame its input: queues on the engine what this frame handles.
class FrameInput {
public:
    virtual ~FrameInput() = default;
    /// Queues on `engine` the pointer events, back key and pause changes due this frame.
    virtual void Feed(Engine& engine) = 0;
};

/// Hears a frame: the voices that should sound once it has run (a mixer follows them).
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Follow(const std::vector<AudioVoice>& voices) = 0;
};

/// Shows a frame: the draw list of the scene as the frame left it.
class DrawSink {
public:
    virtual ~DrawSink() = default;
    /// `list` stays valid until the next frame builds its own.
    virtual void Draw(const DrawList& list) = 0;
};

/// Queues one input of a recording's kind on `engine` for its next frame; `pointer` is
/// read for Kind::Pointer only.
void QueueInput(Engine& engine, RecordedInput::Kind kind, const PointerEvent& pointer);

/// Runs whole frames the same way for every backend, in this order:
///
/// 1. input: the frame's input is fed to the engine;
/// 2. step: the engine runs its frame (fixed steps, input, starts, updates, tasks,
///    destruction) at the given game step and wall-clock time;
/// 3. audio: the engine's voice list goes to the audio sink;
/// 4. drawing: the draw list is built from the scene as the frame left it and goes to the
///    draw sink.
///
/// So a window, a headless test and a screenshot see the same frame. What is proper to a
/// backend (its event pump, pacing, presenting) stays in the backend, around Run. One
/// builder serves every frame, so a frame that draws what the last one drew allocates
/// nothing here.
class FrameRunner {
public:
    FrameRunner(Engine& engine, FrameInput& input, AudioSink& audio, DrawSink& draw);
    FrameRunner(const FrameRunner&) = delete;
    FrameRunner& operator=(const FrameRunner&) = delete;

    /// Runs one frame that advances game time by `deltaTime`; `realtime` is the wall-clock
    /// seconds since start as the backend measures them.
    void Run(float deltaTime, double realtime);
    /// Builds the draw list of the scene as it stands and hands it to the draw sink,
    /// without running a frame: what a backend shows before its first frame.
    const DrawList& Draw();

    /// The draw list of the last frame (or Draw); empty before the first.
    const DrawList& LastDrawList() const { return builder_.List(); }
    /// Frames run through Run.
    int FramesRun() const { return framesRun_; }

private:
    Engine& engine_;
    FrameInput& input_;
    AudioSink& audio_;
    DrawSink& draw_;
    DrawListBuilder builder_;
    int framesRun_ = 0;
};

}  // namespace engine
