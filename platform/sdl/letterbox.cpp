/*
 * Fits a screen into a window, then converts points from window to screen and rectangles from
 * screen to window, flipping y each way.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>

namespace sdl {

Letterbox Letterbox::Fit(engine::Vector2 window, engine::Vector2 screen) {
    Letterbox box;
    box.screen = screen;
    // Leaving scale at 0 makes the box Empty, which keeps ToScreen from dividing by zero.
    if (window.x <= 0.0f || window.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return box;
    // The smaller ratio fits both ways: a 500 by 500 screen in a 1000 by 600 window gets scale 1.2
    // and x = 200.
    box.scale = std::min(window.x / screen.x, window.y / screen.y);
    box.width = screen.x * box.scale;
    box.height = screen.y * box.scale;
    box.x = (window.x - box.width) * 0.5f;
    box.y = (window.y - box.height) * 0.5f;
    return box;
}

bool Letterbox::Contains(engine::Vector2 p) const {
    return !Empty() && p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
}

engine::Vector2 Letterbox::ToScreen(engine::Vector2 p) const {
    if (Empty()) return {};
    return {(p.x - x) / scale, screen.y - (p.y - y) / scale};
}

void Letterbox::ToWindow(engine::Vector2 screenMin, engine::Vector2 screenSize, float& outX, float& outY,
                         float& outWidth, float& outHeight) const {
    outX = x + screenMin.x * scale;
    outY = y + (screen.y - screenMin.y - screenSize.y) * scale;
    outWidth = screenSize.x * scale;
    outHeight = screenSize.y * scale;
}

}  // namespace sdl
