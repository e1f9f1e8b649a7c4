#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A picture whose pixels the game writes while it runs, such as a video's frames: RGBA,
/// 8 bits a channel, rows from the top, `width * 4` bytes a row. Whoever writes it owns it
/// and shares it through Resources::ShowLivePicture under a texture key; backends draw the
/// pixels of the key and upload them again when `version` has moved.
struct LivePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    /// Raised by the writer each time the pixels change.
    uint64_t version = 0;
};

}  // namespace engine
