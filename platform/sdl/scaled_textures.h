#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include <SDL.h>

namespace sdl {

/// Copies of pictures made once at the size and mirroring they are drawn with, so that a
/// frame copies pixels one to one instead of scaling every picture on every draw (SDL's
/// software renderer scales and blends a pixel at a time; a GL renderer samples a smaller
/// texture). A copy is sampled like the renderer's own nearest-pixel scaling, so what is
/// drawn looks the same.
///
/// Copies are kept by picture, part of the picture, size and flips. A picture that scrolls
/// may be drawn a pixel wider or narrower as its edges round, so a copy is kept until it
/// has gone `KEEP_FRAMES` frames unused rather than one, and a window resized through many
/// sizes keeps only the copies of the last ones.
class ScaledTextures {
public:
    /// Frames a copy is kept without being drawn.
    static constexpr uint64_t KEEP_FRAMES = 120;
    /// Copies larger than this on either side are not made (the picture is drawn scaled).
    static constexpr int MAX_SIDE = 4096;

    explicit ScaledTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledTextures();
    ScaledTextures(const ScaledTextures&) = delete;
    ScaledTextures& operator=(const ScaledTextures&) = delete;

    /// The texture of the part `source` of the picture `picture` (decoded in `pixels`)
    /// scaled to `width` x `height` and mirrored by `flip`, made now if it is not kept;
    /// null when the size is out of range or SDL cannot make it.
    SDL_Texture* Get(int32_t picture, SDL_Surface* pixels, const SDL_Rect& source, int width, int height,
                     SDL_RendererFlip flip, uint64_t frame);
    /// Frees the copies of one picture (its file was replaced).
    void Forget(int32_t picture);
    /// Frees the copies not drawn for KEEP_FRAMES frames up to `frame`.
    void ForgetUnused(uint64_t frame);
    /// Copies kept, and copies made so far, for tests.
    size_t Count() const { return entries_.size(); }
    uint64_t Made() const { return made_; }

private:
    // Picture, source x, y, w, h, drawn width, height, flips.
    using Key = std::tuple<int32_t, int, int, int, int, int, int, int>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastFrame = 0;
    };
    SDL_Texture* Make(SDL_Surface* pixels, const SDL_Rect& source, int width, int height, SDL_RendererFlip flip);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    uint64_t made_ = 0;
};

}  // namespace sdl
