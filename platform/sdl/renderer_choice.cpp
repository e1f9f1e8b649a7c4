/*
 * Picks the renderer kind from device nodes found in a folder or a named driver.
 */
#include "platform/sdl/renderer_choice.h"

#include <string>
#include <system_error>

namespace sdl {

bool HasGraphicsDevice(const std::filesystem::path& deviceFolder) {
    std::error_code error;
    // With an error code nothing is thrown here: a missing folder ends the loop and counts as no
    // device.
    for (std::filesystem::directory_iterator it(deviceFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

RendererKind ChooseRenderer(bool graphicsDevice, bool driverNamed) {
    return graphicsDevice || driverNamed ? RendererKind::Accelerated : RendererKind::Software;
}

}  // namespace sdl
