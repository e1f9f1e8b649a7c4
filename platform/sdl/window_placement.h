#pragma once

#include <optional>
#include <vector>

namespace engine {
class Preferences;
}

namespace sdl {

/// A rectangle in the desktop's coordinates (window units, origin top left, y down), as
/// SDL gives display bounds.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const DesktopRect&) const = default;
};

/// Where the window stands and how big it is, as it was left or as it opens.
struct WindowPlacement {
    /// Position and size of the window's inside (without the frame), in window units.
    DesktopRect rect;
    /// False: the window opens centred on its display.
    bool hasPosition = false;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

/// The window's size when nothing is stored and the display has room: 16:9.
constexpr int DEFAULT_WINDOW_WIDTH = 1280;
constexpr int DEFAULT_WINDOW_HEIGHT = 720;
/// The smallest window the rooms are drawn in; a stored size below it is not used.
constexpr int MIN_WINDOW_WIDTH = 320;
constexpr int MIN_WINDOW_HEIGHT = 180;

/// Where the window opens, given the usable bounds of every display (without task bars
/// and docks; the first is the primary display) and what was stored last time.
///
/// A stored placement is used when its size lies between the smallest window and the
/// usable area of the display under its centre (of the primary display when it has no
/// position or its centre is on no display); its position is kept only when its centre
/// lies on a display, else the window is centred there. Anything else (no placement, a
/// size larger than the display, zero, negative) gives the default: 1280 x 720, or the
/// largest 16:9 size that fits the display's usable area, centred. Never larger than the
/// usable area; full screen is kept as stored.
WindowPlacement FitWindow(const std::vector<DesktopRect>& usableAreas, const std::optional<WindowPlacement>& stored);

/// The default size for a usable area: 1280 x 720 when it fits, else the largest 16:9
/// size inside the area (at least 1 x 1 on an area that is not empty).
DesktopRect DefaultWindowSize(const DesktopRect& usable);

/// Preference keys the window's placement is kept under.
constexpr const char* PREF_WINDOW_X = "Window.X";
constexpr const char* PREF_WINDOW_Y = "Window.Y";
constexpr const char* PREF_WINDOW_WIDTH = "Window.Width";
constexpr const char* PREF_WINDOW_HEIGHT = "Window.Height";
constexpr const char* PREF_WINDOW_FULLSCREEN = "Window.FullScreen";

/// The placement stored in the preference store; none when a key is missing or holds
/// something other than an int, or the full-screen flag is neither 0 nor 1. The values
/// themselves are checked against the displays by FitWindow.
std::optional<WindowPlacement> ReadWindowPlacement(const engine::Preferences& prefs);
/// Stores a placement under the keys above; other keys are left as they are.
void WriteWindowPlacement(engine::Preferences& prefs, const WindowPlacement& placement);

}  // namespace sdl
