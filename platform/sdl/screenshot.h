#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/drawing/draw_list.h"

namespace engine {
class Log;
class Resources;
}

namespace sdl {

/// Draws a frame's draw list with SDL's software renderer into an image of `size` pixels
/// (the list's screen letterboxed into it: the whole image when they are the same size) and writes it as a PNG file. Needs no display.
/// False with `error` set when the image cannot be made or written.
bool SaveScreenshot(const engine::DrawList& list, const engine::Resources& resources, engine::Log& log,
                    engine::Vector2 size, const std::filesystem::path& file, std::string& error);

}  // namespace sdl
