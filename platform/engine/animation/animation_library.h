#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/animation/animation_state_machine.h"
#include "platform/engine/data/document.h"

namespace engine {

class Log;
class Resources;

/// Clips and state machines by resource path ("Animations/Lamp" →
/// "<root>/Animations/Lamp.json"), read on first use and cached, refusals too: a broken
/// document is reported once, as an Error line naming the file, the JSON pointer and the
/// fault, and is never half-used. Loaded objects stay valid and unchanged for the life of
/// the library.
class AnimationLibrary {
public:
    AnimationLibrary(Resources& resources, Log& log);
    AnimationLibrary(const AnimationLibrary&) = delete;
    AnimationLibrary& operator=(const AnimationLibrary&) = delete;
    ~AnimationLibrary();

    /// The clip, or null when it is missing, broken or not a clip.
    const AnimationClip* LoadClip(std::string_view path);
    /// The state machine with its clips, or null when it or one of its clips is missing or
    /// broken, or it is not a state machine.
    const AnimationStateMachine* LoadStateMachine(std::string_view path);
    /// Every check of loading, for either kind; none when the document is sound. Logs nothing.
    std::optional<DocumentError> Validate(std::string_view path);
    /// Validate, and also refuses a clip where a state machine is wanted.
    std::optional<DocumentError> ValidateStateMachine(std::string_view path);

private:
    struct Entry {
        std::unique_ptr<AnimationClip> clip;
        std::unique_ptr<AnimationStateMachine> machine;
        std::optional<DocumentError> error;
        bool reported = false;
        bool missing = false;
    };

    Entry& Load(const std::string& path);
    /// A loaded entry's clip, or null with `error` set (without a file when the fault is
    /// the reference itself).
    const AnimationClip* ClipFor(const std::string& path, std::optional<DocumentError>& error);
    void Report(Entry& entry);

    Resources& resources_;
    Log& log_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
