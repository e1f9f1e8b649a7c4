#pragma once

#include <filesystem>

namespace sdl {

/// Which of SDL's renderers the window asks for.
enum class RendererKind {
    /// SDL's pick among the accelerated ones (OpenGL on a desktop), with vsync.
    Accelerated,
    /// SDL's own software renderer, straight into the window's X11 surface.
    Software,
};

/// True when the machine has a graphics device the window's OpenGL could use: a DRM node
/// in `deviceFolder` (/dev/dri on Linux). Without one, Mesa's OpenGL is llvmpipe, a
/// software rasterizer of its own that starts LLVM first.
bool HasGraphicsDevice(const std::filesystem::path& deviceFolder);

/// The renderer for a window: accelerated where there is a graphics device to accelerate
/// with, or when SDL_RENDER_DRIVER names a driver (SDL then takes that one); else SDL's
/// software renderer. Without a device the software renderer is the faster of the two:
/// opening llvmpipe costs about 100 ms and 80 MiB before the first frame (LLVM is loaded and
/// its shaders compiled), and it spends more processor time per frame than SDL's own
/// software renderer drawing the same list (bench figures in docs/desktop-backend.md).
RendererKind ChooseRenderer(bool graphicsDevice, bool driverNamed);

}  // namespace sdl
