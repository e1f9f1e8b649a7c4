/*
 * Steps a state machine through time and writes the resulting pose to nodes. Advance is the
 * centre: it makes sure a state is entered, moves the playback heads, calls the events they pass,
 * tests transitions when none is running, and applies the pose last. The playing state is in
 * current_, and next_ counts only while inTransition_ is set. Events can call back into the
 * animator in the middle of a step, so Play raises generation_ and the interrupted step gives up.
 * The machine and its clips belong to AnimationLibrary; only parameter values and playback are
 * kept here.
 */
#include "platform/engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/animation/animation_library.h"
#include "platform/engine/animation/animation_state_machine.h"
#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace engine {

namespace {

// CurrentState returns this by reference, so it must outlive the call; a temporary would leave the
// caller with a dangling reference.
const std::string NO_STATE;

// True when a state's normalized time reaches the transition's exit time during a step
// from `before` (below 0 right after the state began) to `now`.
bool ExitTimeReached(const AnimatorTransition& transition, double before, double now) {
    const double exit = transition.exitTime;
    // From 1 on there is no coming round: once the head is past the exit time, the condition stays
    // met on every later step.
    if (exit >= 1.0) return now >= exit;
    // Below 1 the exit time comes round once per pass: the first exit + k after `before`.
    double k = std::floor(before - exit) + 1.0;
    // A state just begun has `before` at -1, which would give a pass before the first. With exit
    // 0.25, floor(-1.25) + 1 is -1, raised to 0, so the test is 0.25 <= now. With `before` at 1.1,
    // k is floor(0.85) + 1 = 1, and the next exit is at 1.25.
    if (k < 0.0) k = 0.0;
    return exit + k <= now;
}

// The track of `clip` that animates the same property of the same node, or null.
const AnimationTrack* Matching(const AnimationClip& clip, const AnimationTrack& track) {
    for (const AnimationTrack& t : clip.tracks)
        if (t.property == track.property && t.path == track.path) return &t;
    return nullptr;
}

}  // namespace

Animator::Animator(Node& node) : Component(node) {}

const AnimationStateMachine* Animator::StateMachine() {
    // The load is tried once, whether it succeeds or not, so a failure does not warn on every
    // frame. Changing `controller` after this has no effect on the loaded machine.
    if (!loadTried_) {
        loadTried_ = true;
        if (controller.empty()) {
            GetCore().GetLog().Warning("Animator has no state machine", GetNode()->Name(), GetInstanceID());
        } else {
            machine_ = GetCore().System<AnimationLibrary>().LoadStateMachine(controller);
        }
        if (machine_) {
            // One value per parameter at the same index, so the index found by Parameter or stored
            // in a transition can be used here directly.
            values_.assign(machine_->parameters.size(), 0);
            for (size_t i = 0; i < machine_->parameters.size(); ++i)
                values_[i] = machine_->parameters[i].defaultValue ? 1 : 0;
        }
    }
    return machine_;
}

bool Animator::Ready() {
    if (!StateMachine()) return false;
    // Only an animator without a state enters the default one. Being enabled again, or a Play made
    // before the first step, keeps the state it has.
    if (current_.state < 0) {
        Enter(current_, machine_->defaultState);
        ApplyPose();
    }
    return true;
}

void Animator::Enter(Playback& playback, int state) {
    playback.state = state;
    playback.head = 0.0;
    playback.stepFrom = -1.0;
    playback.fresh = true;
}

const AnimationClip* Animator::ClipOf(const Playback& playback) const {
    if (!machine_ || playback.state < 0) return nullptr;
    return machine_->states[static_cast<size_t>(playback.state)].clip;
}

bool Animator::Play(std::string_view state) {
    if (!StateMachine()) {
        GetCore().GetLog().Warning("Animator cannot play '" + std::string(state) + "' without a state machine",
                                     GetNode()->Name(), GetInstanceID());
        return false;
    }
    const int index = machine_->FindState(state);
    if (index < 0) {
        GetCore().GetLog().Warning("Animator has no state '" + std::string(state) + "' in " + machine_->path,
                                     GetNode()->Name(), GetInstanceID());
        return false;
    }
    // Raised even when the same state is played again, so a step that is in the middle of its
    // events sees that its playback was restarted and stops.
    ++generation_;
    inTransition_ = false;
    Enter(current_, index);
    // Posed at once, so the node shows the new state's start without waiting for the next step.
    ApplyPose();
    return true;
}

// Looks up a parameter and checks that it has the wanted type, so a trigger cannot be set as a
// bool or the reverse. It returns -1 after a warning, and `what` is the verb in that message.
// Being const it cannot load the machine, which is why the setters call StateMachine first.
int Animator::Parameter(std::string_view name, int type, const char* what) const {
    if (!machine_) {
        GetCore().GetLog().Warning(std::string("Animator cannot ") + what + " '" + std::string(name) +
                                         "' without a state machine",
                                     GetNode()->Name(), GetInstanceID());
        return -1;
    }
    const int index = machine_->FindParameter(name);
    if (index < 0 || static_cast<int>(machine_->parameters[static_cast<size_t>(index)].type) != type) {
        const char* kind = type == static_cast<int>(AnimatorParameterType::Trigger) ? "trigger" : "bool";
        GetCore().GetLog().Warning("Animator has no " + std::string(kind) + " parameter '" + std::string(name) +
                                         "' in " + machine_->path,
                                     GetNode()->Name(), GetInstanceID());
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    StateMachine();
    const int i = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "fire");
    // The trigger stays set even if no transition from the current state tests it, and can fire
    // one from a later state.
    if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    StateMachine();
    const int i = Parameter(name, static_cast<int>(AnimatorParameterType::Trigger), "reset");
    if (i >= 0) values_[static_cast<size_t>(i)] = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    StateMachine();
    const int i = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "set");
    if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, static_cast<int>(AnimatorParameterType::Bool), "read");
    return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

double Animator::NormalizedTime(int layer) const {
    if (layer != 0) {
        GetCore().GetLog().Warning("Animator has only layer 0", GetNode()->Name(), GetInstanceID());
        return 0.0;
    }
    const AnimationClip* clip = ClipOf(current_);
    // The head is not wrapped, so 3 seconds into a 2 second clip gives 1.5.
    return clip ? current_.head / clip->duration : 0.0;
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && inTransition_; }

const std::string& Animator::CurrentState() const {
    if (!machine_ || current_.state < 0) return NO_STATE;
    return machine_->states[static_cast<size_t>(current_.state)].name;
}

void Animator::OnEnable() {
    // An empty controller is passed over here without a warning, since it may still be assigned
    // before the first step. Otherwise the first pose is in place as soon as the component is
    // enabled.
    if (!controller.empty()) Ready();
}

void Animator::Update() {
    if (!fixedStep) Advance(GetCore().Time().deltaTime);
}

void Animator::FixedUpdate() {
    if (fixedStep) Advance(GetCore().Time().fixedDeltaTime);
}

bool Animator::AdvancePlayback(Playback& playback, double seconds) {
    const AnimationClip* clip = ClipOf(playback);
    // Starting below 0 puts an event at time 0 inside the first step; starting from the head,
    // which is also 0, could not tell it from one already passed.
    const double from = playback.fresh ? -1.0 : playback.head;
    playback.fresh = false;
    playback.stepFrom = from;
    playback.head += seconds * machine_->states[static_cast<size_t>(playback.state)].speed;
    if (!clip) return true;
    // Taken before any event runs, so that a Play made by an event shows up as a difference.
    const uint32_t generation = generation_;
    bool carryOn = true;
    clip->EventsBetween(from, playback.head, [&](const AnimationEvent& event) {
        if (OperationRegistry::Instance().Invoke(*GetNode(), event.operation) == 0)
            GetCore().GetLog().Warning("Animation event '" + event.operation + "' of " + clip->path +
                                             " found no component that answers it",
                                         GetNode()->Name(), GetInstanceID());
        // Checked after each event, because its operation may have played another state, disabled
        // the component or asked for its destruction. Returning false ends the walk over the
        // remaining events.
        carryOn = generation == generation_ && IsActiveAndEnabled() && !IsDestroyRequested();
        return carryOn;
    });
    return carryOn;
}

void Animator::Advance(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!Ready() || !(seconds > 0.0f)) return;
    // With a speed of 0 the step is 0 but still runs, so transitions that depend only on
    // parameters can fire while the animation stands still.
    const double step = static_cast<double>(seconds) * std::max(0.0f, speed);
    if (inTransition_) {
        // The source state goes first, and if one of its events breaks off the step the target is
        // not advanced. No pose is applied then either, as Play has already applied its own.
        if (!AdvancePlayback(current_, step) || !AdvancePlayback(next_, step)) return;
        // Counts the animator's speed but not the states' own: at speed 2 a transition of 0.4
        // seconds is over after 0.2 seconds of game time.
        transitionElapsed_ += step;
        if (transitionElapsed_ >= transitionDuration_) {
            // Takes over the head the target has reached during the blend, so its clip goes on
            // without a jump. The new state's transitions are first tested on the next step.
            current_ = next_;
            inTransition_ = false;
        }
    } else {
        if (!AdvancePlayback(current_, step)) return;
        TestTransitions();
    }
    ApplyPose();
}

void Animator::TestTransitions() {
    const AnimationClip* clip = ClipOf(current_);
    const double length = clip ? clip->duration : 1.0;
    // The -1 is a mark for the first step, not a time, so it is not divided by the length.
    const double before = current_.stepFrom < 0.0 ? -1.0 : current_.stepFrom / length;
    const double now = current_.head / length;
    for (const AnimatorTransition& t : machine_->transitions) {
        if (t.from != current_.state) continue;
        if (t.parameter >= 0) {
            const AnimatorParameter& p = machine_->parameters[static_cast<size_t>(t.parameter)];
            const bool set = values_[static_cast<size_t>(t.parameter)] != 0;
            // A trigger needs only to be set and ignores `value`, while a bool must equal it.
            if (p.type == AnimatorParameterType::Trigger ? !set : set != t.value) continue;
        }
        if (t.hasExitTime && !ExitTimeReached(t, before, now)) continue;
        // Used up only once every condition holds. A trigger set early therefore waits for the
        // exit time, and transitions that were passed over leave it set.
        if (t.parameter >= 0 && machine_->parameters[static_cast<size_t>(t.parameter)].type ==
                                    AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(t.parameter)] = 0;
        if (t.duration > 0.0f) {
            // current_ stays the source state until the blend ends; the target starts at head 0
            // and is first advanced on the next step.
            Enter(next_, t.to);
            inTransition_ = true;
            transitionDuration_ = t.duration;
            transitionElapsed_ = 0.0;
        } else {
            Enter(current_, t.to);
        }
        // At most one transition fires per step, so a chain of instant transitions takes one step
        // for each link.
        return;
    }
}

// Writes only the properties that the playing clips animate. What an earlier state set and the
// present one does not touch keeps its last value.
void Animator::ApplyPose() {
    const AnimationClip* a = ClipOf(current_);
    if (!a) return;
    const float ta = a->LocalTime(current_.head);
    const AnimationClip* b = inTransition_ ? ClipOf(next_) : nullptr;
    const float tb = b ? b->LocalTime(next_.head) : 0.0f;
    // The weight of the target state: 0.1 seconds into a transition of 0.4 gives 0.25, so a
    // position going from 0 to 8 shows 2. The division is sound because a transition is started
    // only with a duration above 0.
    const float w =
        b ? static_cast<float>(std::clamp(transitionElapsed_ / static_cast<double>(transitionDuration_), 0.0, 1.0)) : 0.0f;
    for (size_t i = 0; i < a->tracks.size(); ++i) {
        const AnimationTrack& track = a->tracks[i];
        const AnimationTrack* other = b ? Matching(*b, track) : nullptr;
        if (!other) {
            ApplyTrack(*a, i, track.StepKey(ta), IsStepProperty(track.property) ? Vector3{} : track.Linear(ta));
        } else if (IsStepProperty(track.property)) {
            // Held values cannot blend: the state with the larger weight shows.
            ApplyTrack(*a, i, w < 0.5f ? track.StepKey(ta) : other->StepKey(tb), Vector3{});
        } else {
            const Vector3 from = track.Linear(ta);
            // The key is passed only to fill the parameter; ApplyTrack reads just `value` for
            // position, rotation and scale.
            ApplyTrack(*a, i, track.keys.front(), from + (other->Linear(tb) - from) * w);
        }
    }
    if (!b) return;
    for (size_t i = 0; i < b->tracks.size(); ++i) {
        const AnimationTrack& track = b->tracks[i];
        // Shared tracks were blended above. Those found only in the target clip have nothing to
        // blend with and apply in full from the start of the transition.
        if (Matching(*a, track)) continue;
        ApplyTrack(*b, i, track.StepKey(tb), IsStepProperty(track.property) ? Vector3{} : track.Linear(tb));
    }
}

void Animator::ApplyTrack(const AnimationClip& clip, size_t index, const AnimationKey& stepKey, Vector3 value) {
    const AnimationTrack& track = clip.tracks[index];
    // The target is looked up on every call, so nodes that are added, removed or renamed later are
    // taken into account. An empty path means the animator's own node.
    Node* target = track.path.empty() ? GetNode() : GetNode()->FindPath(track.path);
    SpriteRenderer* sprite = nullptr;
    if (target && track.property == AnimatedProperty::Sprite) sprite = target->GetComponent<SpriteRenderer>();
    if (!target || (track.property == AnimatedProperty::Sprite && !sprite)) {
        // The clip's address can serve as the key because the library keeps loaded clips in place
        // for its whole life.
        const std::pair<const AnimationClip*, size_t> key{&clip, index};
        if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
        warned_.push_back(key);
        GetCore().GetLog().Warning("Animation " + clip.path + " animates " +
                                         (target ? "the sprite of '" + track.path + "', which has no SpriteRenderer"
                                                 : "'" + track.path + "', which is not below this node"),
                                     GetNode()->Name(), GetInstanceID());
        return;
    }
    switch (track.property) {
        case AnimatedProperty::Active:
            // SetActive is called only on a change, not on each step that holds the same value.
            if (target->ActiveSelf() != stepKey.flag) target->SetActive(stepKey.flag);
            break;
        case AnimatedProperty::Sprite:
            if (sprite->sprite != stepKey.sprite) sprite->sprite = stepKey.sprite;
            break;
        case AnimatedProperty::Position:
            target->SetLocalPosition(value);
            break;
        case AnimatedProperty::Rotation:
            target->SetLocalRotation(value.x);
            break;
        case AnimatedProperty::Scale:
            target->SetLocalScale(value);
            break;
    }
}

void Animator::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("controller", controller);
    visitor.Field("fixedStep", fixedStep);
    visitor.Field("speed", speed);
    // Runs after the visitor has had the chance to change the field. The negated comparison
    // catches NaN as well as negative values, and the second test catches infinity.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        GetCore().GetLog().Warning("Animator speed must be a number from 0 up; set to 1", GetNode()->Name(),
                                     GetInstanceID());
        speed = 1.0f;
    }
}

}  // namespace engine
