/*
 * Keeps one streaming texture per key and refreshes it on request. Texture stamps the entry with
 * the caller's frame number; ForgetUnused, given that same number, drops entries stamped
 * otherwise, so it belongs after the frame's Texture calls.
 */
#include "platform/sdl/live_textures.h"

namespace sdl {

LiveTextures::~LiveTextures() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* LiveTextures::Texture(std::string_view key, const engine::LivePicture& picture, uint64_t frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    entry.lastFrame = frame;
    if (!entry.texture || entry.width != picture.width || entry.height != picture.height) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        // RGBA32 is the byte order R, G, B, A in memory on every machine, as the picture is.
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          picture.width, picture.height);
        entry.width = picture.width;
        entry.height = picture.height;
        // A new texture has no defined pixels, so the upload must run even if the version has not
        // moved.
        entry.uploaded = false;
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    if (!entry.uploaded || entry.version != picture.version) {
        // Rows are tightly packed, 4 bytes a pixel. On failure the version stays unrecorded, so
        // the next call tries again.
        if (SDL_UpdateTexture(entry.texture, nullptr, picture.rgba.data(), picture.width * 4) != 0) return nullptr;
        entry.version = picture.version;
        entry.uploaded = true;
        ++uploads_;
    }
    return entry.texture;
}

void LiveTextures::ForgetUnused(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame == frame) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        // Erasing invalidates this iterator; the returned one is the next entry.
        it = entries_.erase(it);
    }
}

}  // namespace sdl
