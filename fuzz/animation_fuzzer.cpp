// Reads arbitrary bytes as an animation document, as a clip or a state machine, and plays
// what is accepted. What is accepted must hold together: a positive duration, key and event
// times inside the clip and in order, transitions between existing states on parameters of
// the right kind. Playing it must not crash whatever the steps and parameters do.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>


#include "fuzz/fuzz_support.h"
#include "platform/engine/animation/animation_library.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace {
namespace fs = std::filesystem;

using fuzz::Check;

const fs::path& Root() {
    static const fs::path root = [] {
        fs::path r = fuzz::FreshScratchFolder("animation");
        // A clip the input may name as a state's clip, and a state machine that plays the
        // input when it is a clip.
        std::ofstream(r / "Clip.json") << R"({"kind": "clip", "duration": 0.5, "loop": true,
            "tracks": [{"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]}],
            "events": [{"time": 0.25, "operation": "Nothing"}]})";
        std::ofstream(r / "Plays Input.json") << R"({"kind": "stateMachine",
            "parameters": [{"name": "go", "type": "trigger"}],
            "states": [{"name": "A", "clip": "Input"}, {"name": "B", "clip": "Clip"}],
            "transitions": [{"from": "A", "to": "B", "trigger": "go", "duration": 0.1},
                            {"from": "B", "to": "A", "exitTime": 0.5}]})";
        return r;
    }();
    return root;
}

void CheckClip(const engine::AnimationClip& clip) {
    Check(clip.duration > 0.0f && std::isfinite(clip.duration));
    for (const auto& track : clip.tracks) {
        Check(!track.keys.empty());
        float previous = 0.0f;
        for (const auto& key : track.keys) {
            Check(key.time >= previous && key.time <= clip.duration);
            previous = key.time;
        }
    }
    float previous = 0.0f;
    for (const auto& event : clip.events) {
        Check(event.time >= previous && event.time <= clip.duration && !event.operation.empty());
        previous = event.time;
    }
}

void CheckMachine(const engine::AnimationStateMachine& machine) {
    const int states = static_cast<int>(machine.states.size());
    Check(states > 0 && machine.defaultState >= 0 && machine.defaultState < states);
    for (const auto& state : machine.states) {
        Check(state.clip != nullptr && state.speed >= 0.0f);
        CheckClip(*state.clip);
    }
    for (const auto& t : machine.transitions) {
        Check(t.from >= 0 && t.from < states && t.to >= 0 && t.to < states);
        Check(t.parameter >= 0 || t.hasExitTime);
        Check(t.parameter < static_cast<int>(machine.parameters.size()));
        Check(t.duration >= 0.0f && (!t.hasExitTime || t.exitTime >= 0.0f));
    }
}

// Plays the machine on a small tree, with every parameter set on the way.
void Play(engine::Engine& engine, const std::string& controller, const engine::AnimationStateMachine& machine) {
    engine::Node* node = engine.CreateNode("prop");
    node->SetActive(false);
    engine::Node* arm = engine.CreateNode("Arm", node);
    arm->AddComponent<engine::SpriteRenderer>();
    engine.CreateNode("Hand", arm);
    auto* animator = node->AddComponent<engine::Animator>();
    animator->controller = controller;
    node->SetActive(true);
    const float steps[] = {1.0f / 60.0f, 0.5f, 0.0f, 3.0f, 1.0f / 30.0f};
    for (float step : steps) {
        for (const auto& p : machine.parameters) {
            if (p.type == engine::AnimatorParameterType::Trigger)
                animator->SetTrigger(p.name);
            else
                animator->SetBool(p.name, !animator->GetBool(p.name));
        }
        engine.Step(step);
        Check(std::isfinite(animator->NormalizedTime()) && animator->NormalizedTime() >= 0.0);
    }
    for (const auto& state : machine.states) Check(animator->Play(state.name));
    engine.DestroyImmediate(node);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = Root();
    std::ofstream(root / "Input.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    // A fresh engine each time: its library would otherwise answer from the first input.
    engine::Engine engine;
    engine.GetResources().AddRoot(root);
    engine::AnimationLibrary& library = engine.Animations();
    if (library.Validate("Input")) return 0;
    if (const engine::AnimationStateMachine* machine = library.LoadStateMachine("Input")) {
        CheckMachine(*machine);
        Play(engine, "Input", *machine);
    } else if (const engine::AnimationClip* clip = library.LoadClip("Input")) {
        CheckClip(*clip);
        const engine::AnimationStateMachine* player = library.LoadStateMachine("Plays Input");
        Check(player != nullptr);
        Play(engine, "Plays Input", *player);
    } else {
        Check(false);  // valid, yet neither kind
    }
    return 0;
}
