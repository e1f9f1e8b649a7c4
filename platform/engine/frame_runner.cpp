/*
 * Joins an engine to a backend: input goes in through the engine's queues, and voices and a draw
 * list go out to the sinks once the step has run.
 */
#include "platform/engine/frame_runner.h"

#include "platform/engine/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/web/web_request.h"

namespace engine {

void QueueInput(Engine& engine, RecordedInput::Kind kind, const PointerEvent& pointer) {
    switch (kind) {
        case RecordedInput::Kind::Pointer: engine.QueuePointer(pointer); break;
        case RecordedInput::Kind::BackKey: engine.QueueBackKey(); break;
        case RecordedInput::Kind::Pause: engine.QueuePause(true); break;
        case RecordedInput::Kind::Resume: engine.QueuePause(false); break;
    }
}

FrameRunner::FrameRunner(Engine& engine, FrameInput& input, AudioSink& audio, DrawSink& draw)
    : engine_(engine), input_(input), audio_(audio), draw_(draw), builder_(engine) {}

void FrameRunner::Run(float deltaTime, double realtime) {
    // Input and clock are set before the step, because Step works through the queue and code it
    // runs may read the time.
    input_.Feed(engine_);
    engine_.SetRealtime(realtime);
    engine_.Step(deltaTime);
    // After the step, so a request begun in this frame is already polled in it.
    engine_.Web().Poll();
    ++framesRun_;
    audio_.Follow(engine_.Audio().Voices());
    Draw();
}

const DrawList& FrameRunner::Draw() {
    const DrawList& list = builder_.Build();
    draw_.Draw(list);
    return list;
}

}  // namespace engine
