/*
 * Drives an engine frame by frame at a fixed step. Scripted input waits in one queue sorted by
 * frame number; as a frame runs, Feed moves whatever is due from the front of that queue to the
 * engine. The pointer, back-key and pause calls queue on the engine directly and bypass the
 * script. Frame numbers are relative to this backend's own count, FramesRun().
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace headless {

HeadlessBackend::HeadlessBackend(engine::Engine& engine_, float step_) : engine(engine_), step(step_) {}

void HeadlessBackend::Schedule(const ScriptedInput& input) {
    // After every input due at the same frame or earlier; a session in time order lands at
    // the back each time.
    auto at = std::upper_bound(script.begin(), script.end(), input.frame,
                               [](int frame, const ScriptedInput& s) { return frame < s.frame; });
    script.insert(at, input);
}

void HeadlessBackend::Schedule(const std::vector<ScriptedInput>& inputs) {
    for (const auto& input : inputs) Schedule(input);
}

void HeadlessBackend::Schedule(const engine::InputRecording& recording) {
    for (const engine::RecordedInput& input : recording.inputs) {
        ScriptedInput scripted;
        // A little slack so that a time written as a multiple of the step lands on its frame.
        double frames = step > 0.0f ? std::ceil(input.time / step - 1e-6) : 0.0;
        // With a step of 0.5 and 4 frames run, an input at time 1.2 gives ceil(2.4) = 3 and lands
        // on frame 4 + 1 + 3 = 8, which starts 1.5 after frame 5 does. The cap keeps the cast
        // within int for very late times.
        scripted.frame = FramesRun() + 1 + static_cast<int>(std::min(frames, 1e9));
        scripted.kind = input.kind;
        scripted.pointer = input.pointer;
        Schedule(scripted);
    }
}

void HeadlessBackend::Feed(engine::Engine& target) {
    const int due = FramesRun() + 1;
    // Using <= rather than == also takes inputs whose frame has already passed; otherwise one of
    // those would block the front of the queue.
    while (!script.empty() && script.front().frame <= due) {
        engine::QueueInput(target, script.front().kind, script.front().pointer);
        script.pop_front();
    }
}

void HeadlessBackend::PointerDown(int id, engine::Vector2 screen) {
    engine.QueuePointer({engine::PointerEvent::Type::Down, id, screen});
}
void HeadlessBackend::PointerMove(int id, engine::Vector2 screen) {
    engine.QueuePointer({engine::PointerEvent::Type::Move, id, screen});
}
void HeadlessBackend::PointerUp(int id, engine::Vector2 screen) {
    engine.QueuePointer({engine::PointerEvent::Type::Up, id, screen});
}
void HeadlessBackend::BackKey() { engine.QueueBackKey(); }
void HeadlessBackend::Pause(bool paused) { engine.QueuePause(paused); }

void HeadlessBackend::RunFrame() { frame.Run(step, engine.Time().time + step); }

void HeadlessBackend::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void HeadlessBackend::RunSeconds(float seconds) {
    if (step <= 0.0f) return;
    // Rounds up: 1.2 seconds at a step of 0.5 runs 3 frames. The slack stops float error just
    // above a whole quotient from adding a frame.
    int frames = static_cast<int>(std::ceil(seconds / step - 1e-4f));
    RunFrames(frames);
}

const engine::DrawList& HeadlessBackend::LastDrawList() {
    if (!kept.List()) return frame.Draw();
    return *kept.List();
}

}  // namespace headless
