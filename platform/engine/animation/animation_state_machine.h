#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimationClip;

/// The kinds of parameter a state machine's transitions test.
enum class AnimatorParameterType : uint8_t {
    Bool,     ///< a flag that stays as set
    Trigger,  ///< set by firing; cleared by the transition that uses it, or by a reset
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    /// A bool's value before anything sets it.
    bool defaultValue = false;
};

/// A state: a clip played at a speed.
struct AnimatorState {
    std::string name;
    /// Resource path of the clip's document.
    std::string clipPath;
    /// The loaded clip; owned by the animation library that loaded the state machine.
    const AnimationClip* clip = nullptr;
    /// Head seconds per second of time; 0 holds the state still.
    float speed = 1.0f;
};

/// A change from one state to another. It fires when its parameter has the wanted value
/// (a trigger: is set) and, with an exit time, once the source state's normalized time
/// reaches that time. At least one of the two conditions is given.
struct AnimatorTransition {
    /// Indices into the states.
    int from = 0;
    int to = 0;
    /// Index into the parameters, or -1 for none.
    int parameter = -1;
    /// The value a bool parameter must have.
    bool value = true;
    bool hasExitTime = false;
    /// Normalized time of the source state. Below 1 it is met on every pass of a looping
    /// clip as the fraction comes round; from 1 on, once the state has played that far.
    float exitTime = 0.0f;
    /// Seconds over which both states play and their poses blend; "in transition" meanwhile.
    float duration = 0.0f;
};

/// States, parameters and transitions of one animated node, read from a document.
struct AnimationStateMachine {
    /// The resource path the state machine was loaded from.
    std::string path;
    std::vector<AnimatorParameter> parameters;
    /// At least one.
    std::vector<AnimatorState> states;
    /// Tested in this order; the first that fires wins.
    std::vector<AnimatorTransition> transitions;
    /// Index of the state the machine starts in.
    int defaultState = 0;

    /// Index of the named state, or -1.
    int FindState(std::string_view name) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        return -1;
    }
    /// Index of the named parameter, or -1.
    int FindParameter(std::string_view name) const {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace engine
