#pragma once

namespace engine {

/// Registers the engine's own component types under the names scene documents use
/// ("BoxCollider", "Camera", "SpriteRenderer", "AudioSource"). Call once at start-up, before
/// loading documents; calling it again changes nothing.
void RegisterEngineComponents();

}  // namespace engine
