#pragma once

namespace Core {

/// Registers the framework helpers' component types ("RestPoint", "StateManager") with the
/// engine's type registry so that scene documents can name them. Safe to call more than once.
void RegisterLibraryComponents();

}  // namespace Core
