/*
 * Turns parsed JSON documents into animation clips and state machines, checking structure, types
 * and ranges on the way. Kind tells which of the two a document is; ReadClip and ReadStateMachine
 * build the result through a Reader that carries the file name and the caller's error slot. The
 * helpers return false at the first fault, the entry point then returns null, and the half-built
 * result goes with its unique_ptr. In a state machine, parameters and states must be read before
 * the transitions, which look names up in both lists.
 */
#include "platform/engine/animation/animation_document.h"

#include <cmath>

#include "platform/engine/data/document_reader.h"

namespace engine {

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// One read of one document: where the fault goes and the checks every part shares.
class Reader {
public:
    // Keeps references to both arguments, so a Reader must not outlive them. Each one here is a
    // local of a single entry point.
    Reader(const std::string& file, std::optional<DocumentError>& error) : file_(file), error_(error) {}

    // Records a fault only while the slot is empty, so the first one survives, and returns false
    // so that a check can end with `return Fail(...)`. An error already in the slot when the read
    // starts would hide a new one too.
    bool Fail(const std::string& path, std::string message) {
        if (!error_) error_ = DocumentError{file_, path, std::move(message)};
        return false;
    }

    bool Object(const DocumentJson& j, const std::string& path, const char* what) {
        if (j.is_object()) return true;
        return Fail(path, std::string("expected ") + what + " (an object), got " + JsonTypeName(j));
    }

    // Refuses members outside the list, so a misspelt optional key such as "lop" is reported
    // instead of silently leaving the default. it.key() needs an object, which is why callers run
    // Object first.
    bool Keys(const DocumentJson& j, const std::string& path, std::initializer_list<const char*> allowed,
              const char* what) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* a : allowed) known = known || it.key() == a;
            if (!known) return Fail(JsonPointer(path, it.key()), "unknown key " + Quoted(it.key()) + " in " + what);
        }
        return true;
    }

    // A member that must be there.
    const DocumentJson* Required(const DocumentJson& j, const std::string& path, const char* key) {
        auto it = j.find(key);
        if (it != j.end()) return &*it;
        Fail(path, std::string("missing key '") + key + "'");
        return nullptr;
    }

    bool String(const DocumentJson& v, const std::string& path, std::string& out, bool allowEmpty = false) {
        if (!v.is_string()) return Fail(path, std::string("expected a string, got ") + JsonTypeName(v));
        out = v.get<std::string>();
        // `out` has been written by now, so a false return does not mean that it is unchanged.
        if (!allowEmpty && out.empty()) return Fail(path, "must not be empty");
        return true;
    }

    bool Bool(const DocumentJson& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) return Fail(path, std::string("expected true or false, got ") + JsonTypeName(v));
        out = v.get<bool>();
        return true;
    }

    bool Float(const DocumentJson& v, const std::string& path, float& out) {
        std::string fault;
        // ReadFloat gives only the text of the fault; Fail adds the file and the place in the
        // document.
        if (!JsonFieldReader::ReadFloat(v, out, fault)) return Fail(path, fault);
        return true;
    }

    bool Array(const DocumentJson& v, const std::string& path, const char* what) {
        if (v.is_array()) return true;
        return Fail(path, std::string("expected ") + what + " (an array), got " + JsonTypeName(v));
    }

    bool ResourcePath(const DocumentJson& v, const std::string& path, std::string& out) {
        if (!String(v, path, out)) return false;
        if (!DocumentReader::IsResourcePath(out))
            return Fail(path, Quoted(out) + " is not a resource path (relative, \"/\"-separated, no \".\" or \"..\" parts)");
        return true;
    }

private:
    const std::string& file_;
    std::optional<DocumentError>& error_;
};

// A child path: names separated by single "/", none empty; "" is the node itself.
bool IsNodePath(const std::string& path) {
    // Must come first: front() and back() are undefined on an empty string.
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string::npos;
}

// Compares with the names AnimatedPropertyName gives, so reading and printing share one spelling.
// A new property must join this list too, or its name stays unknown to documents.
bool ParseProperty(const std::string& name, AnimatedProperty& out) {
    for (AnimatedProperty p : {AnimatedProperty::Active, AnimatedProperty::Sprite, AnimatedProperty::Position,
                               AnimatedProperty::Rotation, AnimatedProperty::Scale}) {
        if (name == AnimatedPropertyName(p)) {
            out = p;
            return true;
        }
    }
    return false;
}

// Fills the one member of the key that the property uses and leaves the others at their defaults.
// The property must therefore be parsed before the first key is read.
bool ReadKeyValue(Reader& r, const DocumentJson& v, const std::string& path, AnimatedProperty property,
                  AnimationKey& key) {
    std::string fault;
    switch (property) {
        case AnimatedProperty::Active: return r.Bool(v, path, key.flag);
        case AnimatedProperty::Sprite: return r.ResourcePath(v, path, key.sprite);
        case AnimatedProperty::Rotation: return r.Float(v, path, key.vector.x);
        case AnimatedProperty::Position:
            if (!JsonFieldReader::ReadVector3(v, key.vector, 0.0f, fault)) return r.Fail(path, fault);
            return true;
        case AnimatedProperty::Scale:
            if (!JsonFieldReader::ReadVector3(v, key.vector, 1.0f, fault)) return r.Fail(path, fault);
            return true;
    }
    return false;
}

// A time in [0, duration], not before `previous`.
bool ReadTime(Reader& r, const DocumentJson& j, const std::string& path, float duration, float previous,
              const char* order, float& out) {
    const DocumentJson* t = r.Required(j, path, "time");
    if (!t) return false;
    const std::string at = JsonPointer(path, "time");
    if (!r.Float(*t, at, out)) return false;
    // Both ends are allowed: in a clip of 2 seconds, 0 and 2 pass while 2.1 fails.
    if (out < 0.0f || out > duration)
        return r.Fail(at, "time " + t->dump() + " lies outside the clip (0 to " + std::to_string(duration) + " s)");
    // Equal times pass, so after a key at 1.5 another at 1.5 is accepted and one at 1.4 is not.
    // The binary searches in AnimationTrack depend on this order.
    if (out < previous) return r.Fail(at, std::string("time ") + t->dump() + " comes before the previous " + order);
    return true;
}

// Reads the property before the keys, whatever their order in the document, because it decides
// what type each "value" must have. A failure can leave the track partly filled, so the caller
// must drop it.
bool ReadTrack(Reader& r, const DocumentJson& j, const std::string& path, float duration, AnimationTrack& track) {
    if (!r.Object(j, path, "a track") || !r.Keys(j, path, {"path", "property", "keys"}, "a track")) return false;
    // A track without "path" keeps the empty one and so targets the animated node itself. An
    // explicit "" means the same, hence the argument that lets String accept it.
    if (auto it = j.find("path"); it != j.end()) {
        const std::string at = JsonPointer(path, "path");
        if (!r.String(*it, at, track.path, true)) return false;
        if (!IsNodePath(track.path))
            return r.Fail(at, Quoted(track.path) + " is not a child path (names joined by single \"/\")");
    }
    const DocumentJson* property = r.Required(j, path, "property");
    if (!property) return false;
    std::string name;
    if (!r.String(*property, JsonPointer(path, "property"), name)) return false;
    if (!ParseProperty(name, track.property))
        return r.Fail(JsonPointer(path, "property"),
                      "unknown property " + Quoted(name) + " (active, sprite, position, rotation or scale)");
    const DocumentJson* keys = r.Required(j, path, "keys");
    if (!keys) return false;
    const std::string keysPath = JsonPointer(path, "keys");
    if (!r.Array(*keys, keysPath, "a list of keys")) return false;
    // AnimationTrack calls keys.front() without a check, so an empty list has to be stopped here.
    if (keys->empty()) return r.Fail(keysPath, "a track needs at least one key");
    // Starting at 0 refuses nothing on its own, since ReadTime turns negative times away before it
    // compares with this.
    float previous = 0.0f;
    for (size_t i = 0; i < keys->size(); ++i) {
        const DocumentJson& k = (*keys)[i];
        const std::string at = JsonPointer(keysPath, i);
        if (!r.Object(k, at, "a key") || !r.Keys(k, at, {"time", "value"}, "a key")) return false;
        AnimationKey key;
        if (!ReadTime(r, k, at, duration, previous, "key", key.time)) return false;
        const DocumentJson* value = r.Required(k, at, "value");
        if (!value || !ReadKeyValue(r, *value, JsonPointer(at, "value"), track.property, key)) return false;
        previous = key.time;
        track.keys.push_back(std::move(key));
    }
    return true;
}

}  // namespace

std::string AnimationDocument::Kind(const DocumentJson& document, const std::string& file,
                                    std::optional<DocumentError>& error) {
    Reader r(file, error);
    // An empty path is the JSON Pointer for the whole document.
    if (!r.Object(document, "", "an animation document")) return {};
    const DocumentJson* kind = r.Required(document, "", "kind");
    std::string name;
    if (!kind || !r.String(*kind, "/kind", name)) return {};
    // Returns just these two names; a failure gives an empty string, which cannot be mistaken for
    // a kind because String has refused an empty one.
    if (name != "clip" && name != "stateMachine") {
        r.Fail("/kind", "unknown kind " + Quoted(name) + " (clip or stateMachine)");
        return {};
    }
    return name;
}

// Reads the duration first, since the times of keys and events are checked against it. "loop",
// "tracks" and "events" may be absent and then leave the defaults of AnimationClip, so a clip with
// a duration and nothing to play is valid.
std::unique_ptr<AnimationClip> AnimationDocument::ReadClip(const DocumentJson& j, const std::string& file,
                                                           const std::string& resourcePath,
                                                           std::optional<DocumentError>& error) {
    Reader r(file, error);
    if (!r.Object(j, "", "a clip") || !r.Keys(j, "", {"kind", "duration", "loop", "tracks", "events"}, "a clip"))
        return nullptr;
    auto clip = std::make_unique<AnimationClip>();
    clip->path = resourcePath;
    const DocumentJson* duration = r.Required(j, "", "duration");
    if (!duration || !r.Float(*duration, "/duration", clip->duration)) return nullptr;
    // Looping playback divides by the duration, so 0 must not get through. The negated comparison
    // would refuse NaN as well, which `<= 0` would let pass.
    if (!(clip->duration > 0.0f)) {
        r.Fail("/duration", "a clip's duration must be above 0 seconds");
        return nullptr;
    }
    // An absent "loop" skips the read; only a present one of the wrong type ends it.
    if (auto it = j.find("loop"); it != j.end() && !r.Bool(*it, "/loop", clip->loop)) return nullptr;
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!r.Array(*it, "/tracks", "a list of tracks")) return nullptr;
        for (size_t i = 0; i < it->size(); ++i) {
            AnimationTrack track;
            if (!ReadTrack(r, (*it)[i], JsonPointer("/tracks", i), clip->duration, track)) return nullptr;
            clip->tracks.push_back(std::move(track));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!r.Array(*it, "/events", "a list of events")) return nullptr;
        // Events have an order of their own, independent of the tracks. Two may share a time and
        // then keep their document order, which is the order EventsBetween visits them in.
        float previous = 0.0f;
        for (size_t i = 0; i < it->size(); ++i) {
            const DocumentJson& e = (*it)[i];
            const std::string at = JsonPointer("/events", i);
            if (!r.Object(e, at, "an event") || !r.Keys(e, at, {"time", "operation"}, "an event")) return nullptr;
            AnimationEvent event;
            if (!ReadTime(r, e, at, clip->duration, previous, "event", event.time)) return nullptr;
            const DocumentJson* operation = r.Required(e, at, "operation");
            if (!operation || !r.String(*operation, JsonPointer(at, "operation"), event.operation)) return nullptr;
            previous = event.time;
            clip->events.push_back(std::move(event));
        }
    }
    return clip;
}

namespace {

// Appends the parameters in document order. Transitions refer to them by position in this list, so
// it must be complete before the first transition is read.
bool ReadParameters(Reader& r, const DocumentJson& list, AnimationStateMachine& machine) {
    if (!r.Array(list, "/parameters", "a list of parameters")) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        const DocumentJson& p = list[i];
        const std::string at = JsonPointer("/parameters", i);
        if (!r.Object(p, at, "a parameter") || !r.Keys(p, at, {"name", "type", "default"}, "a parameter")) return false;
        AnimatorParameter parameter;
        const DocumentJson* name = r.Required(p, at, "name");
        if (!name || !r.String(*name, JsonPointer(at, "name"), parameter.name)) return false;
        // A parameter joins the machine only after its checks, so this search sees just the
        // earlier ones and the fault points at the second use of a name. A negative result means
        // not found.
        if (machine.FindParameter(parameter.name) >= 0)
            return r.Fail(JsonPointer(at, "name"), "a second parameter named " + Quoted(parameter.name));
        const DocumentJson* type = r.Required(p, at, "type");
        std::string typeName;
        if (!type || !r.String(*type, JsonPointer(at, "type"), typeName)) return false;
        if (typeName == "bool")
            parameter.type = AnimatorParameterType::Bool;
        else if (typeName == "trigger")
            parameter.type = AnimatorParameterType::Trigger;
        else
            return r.Fail(JsonPointer(at, "type"), "unknown parameter type " + Quoted(typeName) + " (bool or trigger)");
        if (auto it = p.find("default"); it != p.end()) {
            // The type is settled above, so the order of the members in the document does not
            // matter. Even `"default": false` is refused on a trigger.
            if (parameter.type != AnimatorParameterType::Bool)
                return r.Fail(JsonPointer(at, "default"), "only a bool parameter has a default");
            if (!r.Bool(*it, JsonPointer(at, "default"), parameter.defaultValue)) return false;
        }
        machine.parameters.push_back(std::move(parameter));
    }
    return true;
}

// Loads the clip of each state at once through the callback, so one clip that cannot be loaded
// fails the whole machine. `error` is passed beside the Reader because a clip's fault is stored as
// it came, which Fail cannot do.
bool ReadStates(Reader& r, const DocumentJson& list, const AnimationDocument::ClipLoader& loadClip,
                std::optional<DocumentError>& error, AnimationStateMachine& machine) {
    if (!r.Array(list, "/states", "a list of states")) return false;
    if (list.empty()) return r.Fail("/states", "a state machine needs at least one state");
    for (size_t i = 0; i < list.size(); ++i) {
        const DocumentJson& s = list[i];
        const std::string at = JsonPointer("/states", i);
        if (!r.Object(s, at, "a state") || !r.Keys(s, at, {"name", "clip", "speed"}, "a state")) return false;
        AnimatorState state;
        const DocumentJson* name = r.Required(s, at, "name");
        if (!name || !r.String(*name, JsonPointer(at, "name"), state.name)) return false;
        // Names must be unique because "from", "to" and "defaultState" find a state by name alone.
        if (machine.FindState(state.name) >= 0)
            return r.Fail(JsonPointer(at, "name"), "a second state named " + Quoted(state.name));
        const DocumentJson* clip = r.Required(s, at, "clip");
        if (!clip || !r.ResourcePath(*clip, JsonPointer(at, "clip"), state.clipPath)) return false;
        if (auto it = s.find("speed"); it != s.end()) {
            if (!r.Float(*it, JsonPointer(at, "speed"), state.speed)) return false;
            // A speed of 0 is accepted; only values below it are refused.
            if (state.speed < 0.0f) return r.Fail(JsonPointer(at, "speed"), "a state's speed must not be negative");
        }
        // The clip's own fault names the clip's file; a missing one is reported here.
        std::optional<DocumentError> clipError;
        state.clip = loadClip(state.clipPath, clipError);
        if (!state.clip) {
            // A fault without a file concerns the reference and not the clip's content, so it is
            // reported at this state's "clip" member under the current document's name.
            if (clipError && clipError->file.empty()) return r.Fail(JsonPointer(at, "clip"), clipError->message);
            // Assigned directly: Fail would put this document's file in place of the clip's and so
            // point at the wrong one.
            error = clipError ? clipError : DocumentError{"", JsonPointer(at, "clip"), "clip could not be loaded"};
            return false;
        }
        machine.states.push_back(std::move(state));
    }
    return true;
}

// Turns a state name into what FindState returns for it. The states must already be read. An
// unknown name leaves `out` negative, which is harmless only as long as callers give up on false.
bool ReadStateName(Reader& r, const DocumentJson& t, const std::string& at, const char* key,
                   const AnimationStateMachine& machine, int& out) {
    const DocumentJson* v = r.Required(t, at, key);
    std::string name;
    if (!v || !r.String(*v, JsonPointer(at, key), name)) return false;
    out = machine.FindState(name);
    if (out < 0) return r.Fail(JsonPointer(at, key), "no state named " + Quoted(name));
    return true;
}

// Accepts a condition on a parameter, an exit time, or both together. A negative `parameter`
// stands for no condition, which the last checks rely on.
bool ReadTransition(Reader& r, const DocumentJson& t, const std::string& at, AnimationStateMachine& machine) {
    if (!r.Object(t, at, "a transition") ||
        !r.Keys(t, at, {"from", "to", "trigger", "flag", "value", "exitTime", "duration"}, "a transition"))
        return false;
    AnimatorTransition transition;
    if (!ReadStateName(r, t, at, "from", machine, transition.from) ||
        !ReadStateName(r, t, at, "to", machine, transition.to))
        return false;
    const bool hasTrigger = t.contains("trigger");
    const bool hasFlag = t.contains("flag");
    if (hasTrigger && hasFlag) return r.Fail(JsonPointer(at, "flag"), "a transition tests a trigger or a flag, not both");
    if (hasTrigger || hasFlag) {
        const char* key = hasTrigger ? "trigger" : "flag";
        const AnimatorParameterType want = hasTrigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool;
        std::string name;
        // The document is const, where operator[] must not be used with an absent key; the
        // contains tests above make sure that this one is there.
        if (!r.String(t[key], JsonPointer(at, key), name)) return false;
        transition.parameter = machine.FindParameter(name);
        // The sign is tested first because the second half uses the number as an index. A
        // parameter of the other type counts as missing: a "flag" that names a trigger gives "no
        // bool parameter named ...".
        if (transition.parameter < 0 || machine.parameters[transition.parameter].type != want)
            return r.Fail(JsonPointer(at, key),
                          std::string("no ") + (hasTrigger ? "trigger" : "bool") + " parameter named " + Quoted(name));
    }
    if (auto it = t.find("value"); it != t.end()) {
        // Covers a trigger transition as well as one that has only an exit time.
        if (!hasFlag) return r.Fail(JsonPointer(at, "value"), "only a flag transition has a value");
        if (!r.Bool(*it, JsonPointer(at, "value"), transition.value)) return false;
    }
    if (auto it = t.find("exitTime"); it != t.end()) {
        if (!r.Float(*it, JsonPointer(at, "exitTime"), transition.exitTime)) return false;
        if (transition.exitTime < 0.0f) return r.Fail(JsonPointer(at, "exitTime"), "an exit time must not be negative");
        // An exit time of 0 is valid, so the number alone could not tell it from an absent one.
        transition.hasExitTime = true;
    }
    // Has to wait until "exitTime" is read. A transition with just "from", "to" and "duration"
    // fails here, and the fault points at the whole transition because no single member is to
    // blame.
    if (transition.parameter < 0 && !transition.hasExitTime)
        return r.Fail(at, "a transition needs a trigger, a flag or an exit time");
    if (auto it = t.find("duration"); it != t.end()) {
        if (!r.Float(*it, JsonPointer(at, "duration"), transition.duration)) return false;
        if (transition.duration < 0.0f) return r.Fail(JsonPointer(at, "duration"), "a duration must not be negative");
    }
    // Added last, so the machine holds only transitions that passed each check.
    machine.transitions.push_back(transition);
    return true;
}

}  // namespace

// Only "states" is required. The parts are read in a fixed order whatever their order in the
// document, so a transition may stand before the states it names.
std::unique_ptr<AnimationStateMachine> AnimationDocument::ReadStateMachine(const DocumentJson& j,
                                                                           const std::string& file,
                                                                           const std::string& resourcePath,
                                                                           const ClipLoader& loadClip,
                                                                           std::optional<DocumentError>& error) {
    Reader r(file, error);
    if (!r.Object(j, "", "a state machine") ||
        !r.Keys(j, "", {"kind", "parameters", "states", "defaultState", "transitions"}, "a state machine"))
        return nullptr;
    auto machine = std::make_unique<AnimationStateMachine>();
    machine->path = resourcePath;
    if (auto it = j.find("parameters"); it != j.end() && !ReadParameters(r, *it, *machine)) return nullptr;
    const DocumentJson* states = r.Required(j, "", "states");
    if (!states || !ReadStates(r, *states, loadClip, error, *machine)) return nullptr;
    // Searches the list that ReadStates has just filled, so it cannot move above it. Without the
    // key, `defaultState` keeps the value its type gives it.
    if (j.contains("defaultState") && !ReadStateName(r, j, "", "defaultState", *machine, machine->defaultState))
        return nullptr;
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!r.Array(*it, "/transitions", "a list of transitions")) return nullptr;
        // Transitions join the machine in document order, and the first bad one discards the
        // machine.
        for (size_t i = 0; i < it->size(); ++i)
            if (!ReadTransition(r, (*it)[i], JsonPointer("/transitions", i), *machine)) return nullptr;
    }
    return machine;
}

}  // namespace engine
