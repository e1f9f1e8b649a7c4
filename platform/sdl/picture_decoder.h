#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace sdl {

/// One picture file to decode, and what came of it.
struct PictureJob {
    std::string file;
    /// The decoded pixels (the caller frees them), or null with `error` saying why.
    SDL_Surface* surface = nullptr;
    std::string error;
};

/// Decodes picture files (PNG through SDL2_image) on worker threads: decoding a frame's
/// new pictures one after another is most of a first frame's time, and it needs no
/// renderer. Textures are still made on the calling thread, the renderer's.
///
/// Holds no threads between calls: up to `MAX_WORKERS` (or the machine's processors) work
/// for one call and are joined before it returns. One job is decoded on the calling
/// thread, without a worker.
class PictureDecoder {
public:
    static constexpr unsigned MAX_WORKERS = 8;

    /// Decodes every job's file, in any order; every job ends with a surface or an error.
    static void DecodeAll(std::vector<PictureJob>& jobs);
    /// Decodes one file; null with `error` set when it cannot be read.
    static SDL_Surface* Decode(const std::string& file, std::string& error);
};

}  // namespace sdl
