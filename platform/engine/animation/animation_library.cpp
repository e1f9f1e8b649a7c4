/*
 * Turns a resource path into a parsed clip or state machine and keeps the outcome, good or bad, in
 * one map. Load does the work: it checks the path, finds and reads the file, parses the JSON and
 * passes it to AnimationDocument, leaving a result or an error in the entry. Reading a state
 * machine comes back into Load through ClipFor, so its clips share the same cache. The public
 * calls then inspect the entry: the loading calls log what is wrong, the validating calls return
 * it.
 */
#include "platform/engine/animation/animation_library.h"

#include "platform/engine/animation/animation_document.h"
#include "platform/engine/data/document_reader.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"

namespace engine {

AnimationLibrary::AnimationLibrary(Resources& resources, Log& log) : resources_(resources), log_(log) {}

AnimationLibrary::~AnimationLibrary() = default;

AnimationLibrary::Entry& AnimationLibrary::Load(const std::string& path) {
    // Failures are found here too, so a missing or broken document is not looked for again, even
    // if its file appears later.
    if (auto it = entries_.find(path); it != entries_.end()) return it->second;
    // Entered before the read, so the entry exists however the read ends.
    Entry& entry = entries_[path];
    if (!DocumentReader::IsResourcePath(path)) {
        entry.error = DocumentError{path, "", "not a resource path (relative, \"/\"-separated, no \".\" or \"..\" parts)"};
        return entry;
    }
    auto file = resources_.Find(path, ResourceKind::Document);
    if (!file) {
        entry.error = DocumentError{path + ".json", "", "animation document not found in the resource folders"};
        // Lets ClipFor word this as a bad reference instead of passing on the error above.
        entry.missing = true;
        return entry;
    }
    const std::string fileName = file->string();
    auto text = resources_.ReadText(path, ResourceKind::Document);
    if (!text) {
        entry.error = DocumentError{fileName, "", "document could not be read"};
        return entry;
    }
    auto json = DocumentReader::Parse(*text, fileName, entry.error);
    if (!json) return entry;
    // When the kind comes back empty the error is set, neither branch below runs, and the entry
    // holds only that error.
    const std::string kind = AnimationDocument::Kind(*json, fileName, entry.error);
    if (kind == "clip") {
        entry.clip = AnimationDocument::ReadClip(*json, fileName, path, entry.error);
    } else if (kind == "stateMachine") {
        // A state machine names clips only, so this recursion is one level deep.
        auto loader = [this](const std::string& clipPath, std::optional<DocumentError>& error) {
            return ClipFor(clipPath, error);
        };
        auto machine = AnimationDocument::ReadStateMachine(*json, fileName, path, loader, entry.error);
        // entries_ may have grown meanwhile; std::map keeps `entry` where it is.
        entry.machine = std::move(machine);
    }
    return entry;
}

const AnimationClip* AnimationLibrary::ClipFor(const std::string& path, std::optional<DocumentError>& error) {
    Entry& entry = Load(path);
    if (entry.clip) return entry.clip.get();
    // An entry with neither a result nor an error is a state machine still being read: one
    // that names itself, or a machine naming it, as a clip.
    if (entry.machine || !entry.error) {
        error = DocumentError{"", "", "'" + path + "' is a state machine, not a clip"};
    } else if (entry.missing) {
        error = DocumentError{"", "", "no clip document '" + path + "' in the resource folders"};
    } else {
        error = entry.error;
    }
    return nullptr;
}

void AnimationLibrary::Report(Entry& entry) {
    // The flag lives in the cached entry, so both loading calls share one log line per path.
    // Validate leaves it alone, so a later load still reports.
    if (entry.reported || !entry.error) return;
    entry.reported = true;
    log_.Error("Animation document refused: " + entry.error->ToString());
}

const AnimationClip* AnimationLibrary::LoadClip(std::string_view path) {
    Entry& entry = Load(std::string(path));
    if (entry.clip) return entry.clip.get();
    if (entry.machine) {
        // The document itself is sound, so no error is stored and the warning repeats on each such
        // call.
        log_.Warning("'" + std::string(path) + "' is a state machine, not a clip");
        return nullptr;
    }
    Report(entry);
    return nullptr;
}

const AnimationStateMachine* AnimationLibrary::LoadStateMachine(std::string_view path) {
    Entry& entry = Load(std::string(path));
    if (entry.machine) return entry.machine.get();
    if (entry.clip) {
        log_.Warning("'" + std::string(path) + "' is a clip, not a state machine");
        return nullptr;
    }
    Report(entry);
    return nullptr;
}

std::optional<DocumentError> AnimationLibrary::Validate(std::string_view path) { return Load(std::string(path)).error; }

std::optional<DocumentError> AnimationLibrary::ValidateStateMachine(std::string_view path) {
    Entry& entry = Load(std::string(path));
    if (entry.error) return entry.error;
    // Built for the caller and not stored, so LoadClip on the same path still succeeds.
    if (!entry.machine) return DocumentError{std::string(path), "", "a clip, not a state machine"};
    return std::nullopt;
}

}  // namespace engine
