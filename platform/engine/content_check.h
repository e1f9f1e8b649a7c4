#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/data/document.h"

namespace engine {

class Engine;

/// Validates every scene, template and animation document of a content folder, the way
/// loading would, and returns every refusal (one per faulty file): screens first, then
/// templates, then animations, each in file-name order.
///
/// Documents live in three folders of the content folder: Scenes/ holds the screens
/// (checked as screens), Templates/ the templates and Animations/ the clips and state
/// machines; any depth below them, files ending in ".json". JSON files elsewhere in the
/// content folder are of other kinds and are not looked at. Template paths resolve as at
/// run time, through the roots `folder` and `folder`/Templates (see AddDocumentRoots). A
/// screen or template whose Animator names a missing or broken state machine, or a clip,
/// is refused too, naming the node.
std::vector<DocumentError> ValidateContentFolder(Engine& engine, const std::filesystem::path& folder);

/// Adds the resource roots under which documents are found: the content folder itself
/// (for "Scenes/MainScene") and its Templates/ folder (for "Props/Cup", "RateUs").
void AddDocumentRoots(Resources& resources, const std::filesystem::path& contentFolder);

}  // namespace engine
