#pragma once

namespace World {

/// Registers the world's component types under the names scene documents use.
void RegisterWorldComponents();

}  // namespace World
