#pragma once

#include "platform/engine/core/math.h"

namespace sdl {

/// Where the game's screen (the engine's screen size) lies inside a window: the largest
/// rectangle of the screen's aspect that fits, centred, with bars on the other two sides.
/// A screen of the window's own size fills it at scale 1; a recording's kept screen in a
/// window that changed shape shows bars. Window coordinates have their origin at the top
/// left and y down; the game's screen has its origin at the bottom left and y up, in
/// screen pixels.
struct Letterbox {
    /// The picture's rectangle in window coordinates.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    /// Window units per screen pixel.
    float scale = 0.0f;
    engine::Vector2 screen;

    /// The box for a window of `window` units showing a screen of `screen` pixels. An
    /// empty window or screen gives an empty box that maps nothing.
    static Letterbox Fit(engine::Vector2 window, engine::Vector2 screen);

    bool Empty() const { return scale <= 0.0f; }
    /// True when the window point lies on the picture (not on a bar).
    bool Contains(engine::Vector2 windowPoint) const;
    /// The screen position of a window point (outside the picture too).
    engine::Vector2 ToScreen(engine::Vector2 windowPoint) const;
    /// The window rectangle of a screen rectangle given by its bottom-left corner.
    void ToWindow(engine::Vector2 screenMin, engine::Vector2 screenSize, float& outX, float& outY, float& outWidth,
                  float& outHeight) const;
};

}  // namespace sdl
