#pragma once

// One frame's drawing by SDL's software renderer at 1280 x 720, timed: the engine builds
// the draw list of what it shows, DrawListRenderer draws it into a surface. The pictures
// are decoded once before timing, as a window does. Counter: the items drawn.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/draw_list_builder.h"
#include "platform/engine/engine.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/letterbox.h"

namespace bench {

inline void TimeSoftwareFrames(benchmark::State& state, engine::Engine& engine) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        engine::DrawListBuilder builder(engine);
        sdl::DrawListRenderer drawer(renderer, engine.GetResources(), engine.GetLog());
        sdl::Letterbox box = sdl::Letterbox::Fit({1280, 720}, engine.ScreenSize());
        drawer.Draw(builder.Build(), box);
        for (auto _ : state) {
            drawer.Draw(builder.Build(), box);
            SDL_RenderPresent(renderer);
            benchmark::DoNotOptimize(surface->pixels);
        }
        state.counters["items"] = static_cast<double>(drawer.DrawnCount());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace bench
