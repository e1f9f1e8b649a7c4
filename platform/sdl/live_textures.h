#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <SDL.h>

#include "platform/engine/device/live_picture.h"

namespace sdl {

/// The streaming textures of the live pictures a renderer draws (video frames): one per
/// texture key, its pixels uploaded again only when the picture's version has moved, made
/// anew when its size changes, and freed once a frame goes by without it.
class LiveTextures {
public:
    explicit LiveTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~LiveTextures();
    LiveTextures(const LiveTextures&) = delete;
    LiveTextures& operator=(const LiveTextures&) = delete;

    /// The texture showing `picture` under `key` this frame, or null when SDL cannot make it.
    SDL_Texture* Texture(std::string_view key, const engine::LivePicture& picture, uint64_t frame);
    /// Frees the textures that the frame `frame` did not draw.
    void ForgetUnused(uint64_t frame);
    /// Uploads made so far, for tests.
    uint64_t Uploads() const { return uploads_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t version = 0;
        bool uploaded = false;
        uint64_t lastFrame = 0;
    };
    SDL_Renderer* renderer_;
    std::map<std::string, Entry, std::less<>> entries_;
    uint64_t uploads_ = 0;
};

}  // namespace sdl
