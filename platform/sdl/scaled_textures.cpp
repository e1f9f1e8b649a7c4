/*
 * Builds scaled and mirrored copies of picture parts in memory, uploads them as textures and keeps
 * them in a map. Get looks a copy up, has Make build it on a miss, and stamps it with the current
 * frame; ForgetUnused later judges its age by that stamp. The map owns the textures, so a returned
 * pointer holds only until its entry is forgotten or the object dies. The renderer must outlive
 * this object, since destroying a renderer also frees its textures.
 */
#include "platform/sdl/scaled_textures.h"

#include <algorithm>
#include <cstring>

namespace sdl {

namespace {

/// Mirrors a 32-bit surface in place.
void Mirror(SDL_Surface* surface, SDL_RendererFlip flip) {
    const int w = surface->w, h = surface->h;
    auto* bytes = static_cast<uint8_t*>(surface->pixels);
    if (flip & SDL_FLIP_HORIZONTAL) {
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, which may exceed w * 4; reversing whole pixels keeps each
            // one's channel order.
            auto* row = reinterpret_cast<uint32_t*>(bytes + static_cast<size_t>(y) * surface->pitch);
            std::reverse(row, row + w);
        }
    }
    if (flip & SDL_FLIP_VERTICAL) {
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        // With h = 5, rows 0 and 4 swap, then 1 and 3; row 2 stays.
        for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = bytes + static_cast<size_t>(top) * surface->pitch;
            uint8_t* b = bytes + static_cast<size_t>(bottom) * surface->pitch;
            std::swap_ranges(a, a + rowBytes, b);
        }
    }
}

}  // namespace

ScaledTextures::~ScaledTextures() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ScaledTextures::Get(int32_t picture, SDL_Surface* pixels, const SDL_Rect& source, int width, int height,
                                 SDL_RendererFlip flip, uint64_t frame) {
    if (!pixels || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return nullptr;
    const Key key{picture, source.x, source.y, source.w, source.h, width, height, static_cast<int>(flip)};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A copy SDL cannot make is noted too, so that it is not tried again every frame.
        it = entries_.emplace(key, Entry{Make(pixels, source, width, height, flip), frame}).first;
        ++made_;
    }
    it->second.lastFrame = frame;
    return it->second.texture;
}

SDL_Texture* ScaledTextures::Make(SDL_Surface* pixels, const SDL_Rect& source, int width, int height,
                                  SDL_RendererFlip flip) {
    // The copy takes the format of `pixels`, which must use four bytes a pixel because Mirror
    // moves 32-bit units.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixels->format->format);
    if (!scaled) return nullptr;
    // Copied as they are, alpha and all; the draw blends the copy.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(pixels, &mode);
    // With blending on, the blit would mix the pixels into the blank surface instead of copying
    // them. The caller's mode is put back whether or not the blit succeeds.
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    SDL_Rect from = source;
    const bool copied = SDL_BlitScaled(pixels, &from, scaled, nullptr) == 0;
    SDL_SetSurfaceBlendMode(pixels, mode);
    SDL_Texture* texture = nullptr;
    if (copied) {
        Mirror(scaled, flip);
        texture = SDL_CreateTextureFromSurface(renderer_, scaled);
        if (texture) SDL_SetTextureBlendMode(texture, mode);
    }
    SDL_FreeSurface(scaled);
    return texture;
}

void ScaledTextures::Forget(int32_t picture) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (std::get<0>(it->first) != picture) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = entries_.erase(it);
    }
}

void ScaledTextures::ForgetUnused(uint64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A copy last used at frame 10 survives frame 129 (119 < 120) and goes at 130. The
        // subtraction is unsigned, so `frame` must not be behind the stamp.
        if (frame - it->second.lastFrame < KEEP_FRAMES) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = entries_.erase(it);
    }
}

}  // namespace sdl
