/*
 * Draws a list through a software renderer whose target is a plain memory surface, then saves that
 * surface as a PNG. The surface is made first and freed last, because the renderer writes straight
 * into its pixels.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/letterbox.h"

namespace sdl {

bool SaveScreenshot(const engine::DrawList& list, const engine::Resources& resources, engine::Log& log,
                    engine::Vector2 size, const std::filesystem::path& file, std::string& error) {
    int width = static_cast<int>(size.x);
    int height = static_cast<int>(size.y);
    // Checked after truncation, so a width of 0.9 becomes 0 and is refused.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "a screenshot is 1 to 16384 pixels wide and high";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make the image: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot draw into the image: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    {
        // The inner block ends the drawer's life before the renderer it draws with is destroyed.
        DrawListRenderer drawer(renderer, resources, log);
        drawer.Draw(list, Letterbox::Fit(size, list.screenSize));
        // Presenting runs any draw commands SDL still has queued, so the pixels are complete
        // before saving.
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!saved) error = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace sdl
