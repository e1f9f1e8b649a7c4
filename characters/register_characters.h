#pragma once

namespace Characters {

/// Registers the characters' component types under the names scene documents use.
void RegisterCharacterComponents();

}  // namespace Characters
