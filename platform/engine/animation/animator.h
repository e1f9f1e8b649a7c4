#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

struct AnimationClip;
struct AnimationStateMachine;
struct AnimationKey;

/// Plays a state machine on its node: the current state's clip poses the node and the
/// nodes below it, its events call named operations on the node's components
/// (OperationRegistry), and transitions move between states on triggers, flags and exit
/// times. One layer, layer 0.
///
/// Each step advances the current state's head by the time (times the state's and the
/// animator's speed), calls the events the head passed, then tests the transitions of the
/// current state in document order. A transition with a duration plays both states for
/// that many seconds, blending their transforms, and reports IsInTransition meanwhile;
/// transitions are not tested during one. The normalized time is that of the current
/// state (the source during a transition): head over clip length, so 1 means one pass
/// played, and it keeps growing after the end of a clip that does not loop.
class Animator final : public Component {
public:
    explicit Animator(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Resource path of the state machine's document ("controller").
    std::string controller;
    /// Run in the fixed step instead of once per frame ("fixedStep").
    bool fixedStep = false;
    /// Multiplies the speed of every state ("speed"); not negative.
    float speed = 1.0f;

    // --- operations -----------------------------------------------------------------
    /// Plays the named state from its start at once, ending any transition; false (with a
    /// Warning line) when there is no such state.
    bool Play(std::string_view state);
    /// Sets a trigger until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Head of the current state over its clip's length; 0 without a state machine.
    double NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// Name of the current state (the source during a transition); empty without one.
    const std::string& CurrentState() const;
    /// True when the current state has this name.
    bool IsInState(std::string_view name) const { return CurrentState() == name; }
    /// The loaded state machine, loading it on first use; null when it cannot be loaded.
    const AnimationStateMachine* StateMachine();

    /// Advances by `seconds` as one step of the update mode; the engine calls it.
    void Advance(float seconds);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    struct Playback {
        int state = -1;
        /// Seconds played, speed applied.
        double head = 0.0;
        /// Where the last step started: the head before it, or -1 when that step was the
        /// state's first, so that time 0 counts as passed.
        double stepFrom = -1.0;
        /// Entered and not yet stepped.
        bool fresh = true;
    };

    bool Ready();
    void Enter(Playback& playback, int state);
    const AnimationClip* ClipOf(const Playback& playback) const;
    /// Moves the head and calls the events it passes; false when an event changed the
    /// animator's state or stopped it, so the rest of the step must not run.
    bool AdvancePlayback(Playback& playback, double seconds);
    void TestTransitions();
    void ApplyPose();
    void ApplyTrack(const AnimationClip& clip, size_t track, const AnimationKey& stepKey, Vector3 value);
    int Parameter(std::string_view name, int type, const char* what) const;

    const AnimationStateMachine* machine_ = nullptr;
    bool loadTried_ = false;
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    float transitionDuration_ = 0.0f;
    double transitionElapsed_ = 0.0;
    /// Bool values and set triggers, by parameter index.
    std::vector<uint8_t> values_;
    /// Changes whenever the state is replaced from outside a step.
    uint32_t generation_ = 0;
    /// Tracks whose target was reported missing, so each is reported once.
    std::vector<std::pair<const AnimationClip*, size_t>> warned_;
};

}  // namespace engine
