#pragma once

namespace ToviPlugin {

/// Values used across the services plugin.
struct Constants {
    /// Pixels per world unit of the sprites the plugin makes from textures at run time.
    static constexpr float PPU = 100.0f;
};

}  // namespace ToviPlugin
