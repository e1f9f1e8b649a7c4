#include "services/cross_promotion/picture_header.h"

namespace ToviPlugin {

namespace {

uint32_t Big32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}

uint16_t Big16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>((b[at] << 8) | b[at + 1]); }

std::optional<PictureHeader> ReadPng(std::span<const uint8_t> b) {
    static constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the first chunk: its length (13), "IHDR", width and height.
    if (b.size() < 24) return std::nullopt;
    for (size_t i = 0; i < 8; ++i)
        if (b[i] != SIGNATURE[i]) return std::nullopt;
    if (Big32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    const uint32_t width = Big32(b, 16);
    const uint32_t height = Big32(b, 20);
    // PNG allows up to 2^31 - 1 a side.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    return PictureHeader{PictureHeader::Format::Png, static_cast<int>(width), static_cast<int>(height)};
}

bool IsStartOfFrame(uint8_t marker) {
    // SOF0 to SOF15, without DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureHeader> ReadJpeg(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) return std::nullopt;
        const uint8_t marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        // Markers without a length: TEM, RST0 to RST7; the image data or the end before a
        // frame header means there is none.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;
        const uint16_t length = Big16(b, at + 2);
        if (length < 2) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            // Length, precision, height, width.
            if (length < 7 || at + 9 > b.size()) return std::nullopt;
            const int height = Big16(b, at + 5);
            const int width = Big16(b, at + 7);
            if (width == 0 || height == 0) return std::nullopt;
            return PictureHeader{PictureHeader::Format::Jpeg, width, height};
        }
        at += 2 + size_t{length};
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const uint8_t> bytes) {
    if (auto png = ReadPng(bytes)) return png;
    return ReadJpeg(bytes);
}

}  // namespace ToviPlugin
