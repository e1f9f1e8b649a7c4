#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/animation/animation_state_machine.h"
#include "platform/engine/data/document.h"
#include "platform/engine/data/json_field_reader.h"

namespace engine {

/// Reads the two animation documents, a clip ("kind": "clip") and a state machine
/// ("kind": "stateMachine"); the format is in docs/engine-animation-audio.md. The first
/// fault stops the read and comes back with the file, the JSON pointer and what is wrong.
class AnimationDocument {
public:
    /// Finds a state's clip by resource path; on failure it sets the error (the clip's own
    /// fault, or a missing document) and returns null.
    using ClipLoader = std::function<const AnimationClip*(const std::string& path, std::optional<DocumentError>& error)>;

    /// Which kind the parsed document says it is: "clip", "stateMachine", or empty with the
    /// error set.
    static std::string Kind(const DocumentJson& document, const std::string& file, std::optional<DocumentError>& error);

    static std::unique_ptr<AnimationClip> ReadClip(const DocumentJson& document, const std::string& file,
                                                   const std::string& resourcePath, std::optional<DocumentError>& error);
    static std::unique_ptr<AnimationStateMachine> ReadStateMachine(const DocumentJson& document, const std::string& file,
                                                                   const std::string& resourcePath,
                                                                   const ClipLoader& loadClip,
                                                                   std::optional<DocumentError>& error);
};

}  // namespace engine
