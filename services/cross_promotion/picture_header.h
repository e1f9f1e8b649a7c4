#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace ToviPlugin {

/// Largest side of a picture taken from the network, in pixels.
inline constexpr int MAX_PICTURE_SIDE = 2048;

/// What a picture's header says, read before anything decodes it.
struct PictureHeader {
    enum class Format : uint8_t { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;
};

/// The format and size of a PNG (signature, then the IHDR chunk) or a baseline or
/// progressive JPEG (markers walked up to the first start-of-frame), or none when the bytes
/// are neither, are cut short, or say a side is 0. The size is as the header states it; the
/// caller holds it to MAX_PICTURE_SIDE.
std::optional<PictureHeader> ReadPictureHeader(std::span<const uint8_t> bytes);

}  // namespace ToviPlugin
