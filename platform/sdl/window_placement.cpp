/*
 * Decides where the window opens and keeps that placement in the preferences. ReadWindowPlacement
 * checks only that the keys are present and the full-screen flag is valid; FitWindow then tests
 * the numbers against the displays, so what was read should pass through it before use.
 * WriteWindowPlacement stores the result under the same keys.
 */
#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/device/preferences.h"

namespace sdl {

namespace {

// The display whose usable area holds the point; -1 when none does. Stored values may be
// anything, so the sums are made in 64 bits.
int DisplayAt(const std::vector<DesktopRect>& areas, int64_t x, int64_t y) {
    for (size_t i = 0; i < areas.size(); ++i) {
        const DesktopRect& a = areas[i];
        // The right and bottom edges are outside, so a point on the border of two adjoining
        // displays belongs to just one of them.
        if (!a.Empty() && x >= a.x && y >= a.y && x < int64_t{a.x} + a.width && y < int64_t{a.y} + a.height)
            return static_cast<int>(i);
    }
    return -1;
}

DesktopRect Centred(const DesktopRect& area, int width, int height) {
    // A 1280 x 720 window in a 1920 x 1040 area at 0, 0 lands at 320, 160.
    return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

}  // namespace

DesktopRect DefaultWindowSize(const DesktopRect& usable) {
    if (usable.Empty()) return {0, 0, DEFAULT_WINDOW_WIDTH, DEFAULT_WINDOW_HEIGHT};
    int width = std::min(DEFAULT_WINDOW_WIDTH, usable.width);
    // Width leads and height follows; if that is too tall, height leads instead. An area of 1000 x
    // 500 first gives 1000 x 562, then 888 x 500.
    int height = static_cast<int>(int64_t{width} * DEFAULT_WINDOW_HEIGHT / DEFAULT_WINDOW_WIDTH);
    if (height > usable.height) {
        height = usable.height;
        width = static_cast<int>(int64_t{height} * DEFAULT_WINDOW_WIDTH / DEFAULT_WINDOW_HEIGHT);
    }
    // Integer division can reach zero: a width of 1 gives a height of 0.
    return {0, 0, std::max(width, 1), std::max(height, 1)};
}

WindowPlacement FitWindow(const std::vector<DesktopRect>& usableAreas, const std::optional<WindowPlacement>& stored) {
    static const DesktopRect NO_DISPLAY{0, 0, 0, 0};
    WindowPlacement placement;
    placement.fullscreen = stored && stored->fullscreen;

    int display = 0;
    bool positioned = false;
    if (stored && stored->hasPosition) {
        const DesktopRect& r = stored->rect;
        // The centre decides the display, so a window hanging partly over an edge still belongs to
        // the display holding its middle.
        int at = DisplayAt(usableAreas, int64_t{r.x} + r.width / 2, int64_t{r.y} + r.height / 2);
        if (at >= 0) {
            display = at;
            positioned = true;
        }
    }
    // The index is out of range only when the list is empty; the empty area then leads to a result
    // without a position.
    const DesktopRect& area = display < static_cast<int>(usableAreas.size()) ? usableAreas[display] : NO_DISPLAY;

    // The upper limit also protects the clamps at the end: std::clamp needs its low bound not
    // above its high one, which holds only while the window is no larger than the area. With an
    // area 1920 wide from 0 and a window of 1280, a stored x of 1000 becomes 640.
    const bool sizeFits = stored && stored->rect.width >= MIN_WINDOW_WIDTH && stored->rect.height >= MIN_WINDOW_HEIGHT &&
                          (area.Empty() || (stored->rect.width <= area.width && stored->rect.height <= area.height));
    if (!sizeFits) {
        DesktopRect size = DefaultWindowSize(area);
        placement.rect = area.Empty() ? size : Centred(area, size.width, size.height);
        placement.hasPosition = !area.Empty();
        return placement;
    }
    const int width = stored->rect.width, height = stored->rect.height;
    if (!positioned || area.Empty()) {
        placement.rect = area.Empty() ? DesktopRect{0, 0, width, height} : Centred(area, width, height);
        placement.hasPosition = !area.Empty();
        return placement;
    }
    // On its display, and wholly inside its usable area: a window left half off the screen
    // comes back whole.
    placement.rect = {std::clamp(stored->rect.x, area.x, area.x + area.width - width),
                      std::clamp(stored->rect.y, area.y, area.y + area.height - height), width, height};
    placement.hasPosition = true;
    return placement;
}

std::optional<WindowPlacement> ReadWindowPlacement(const engine::Preferences& prefs) {
    constexpr int32_t MISSING = INT32_MIN;
    const int32_t width = prefs.GetInt(PREF_WINDOW_WIDTH, MISSING);
    const int32_t height = prefs.GetInt(PREF_WINDOW_HEIGHT, MISSING);
    const int32_t full = prefs.GetInt(PREF_WINDOW_FULLSCREEN, MISSING);
    // A missing full-screen flag is caught by the 0 or 1 test.
    if (width == MISSING || height == MISSING || (full != 0 && full != 1)) return std::nullopt;
    WindowPlacement placement;
    placement.rect.width = width;
    placement.rect.height = height;
    placement.fullscreen = full == 1;
    const int32_t x = prefs.GetInt(PREF_WINDOW_X, MISSING);
    const int32_t y = prefs.GetInt(PREF_WINDOW_Y, MISSING);
    // One coordinate alone is no position; the size is still returned and FitWindow centres it.
    if (x != MISSING && y != MISSING) {
        placement.rect.x = x;
        placement.rect.y = y;
        placement.hasPosition = true;
    }
    return placement;
}

void WriteWindowPlacement(engine::Preferences& prefs, const WindowPlacement& placement) {
    prefs.SetInt(PREF_WINDOW_WIDTH, placement.rect.width);
    prefs.SetInt(PREF_WINDOW_HEIGHT, placement.rect.height);
    prefs.SetInt(PREF_WINDOW_FULLSCREEN, placement.fullscreen ? 1 : 0);
    if (placement.hasPosition) {
        prefs.SetInt(PREF_WINDOW_X, placement.rect.x);
        prefs.SetInt(PREF_WINDOW_Y, placement.rect.y);
    } else {
        // Old coordinates left here would be read back next time together with the new size.
        prefs.DeleteKey(PREF_WINDOW_X);
        prefs.DeleteKey(PREF_WINDOW_Y);
    }
}

}  // namespace sdl
