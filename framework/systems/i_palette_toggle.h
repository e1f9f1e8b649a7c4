#pragma once

namespace Core::Systems {

/// What the scrolling view needs of the character palette: a tap on empty space closes the
/// palette when it is open. The palette implements it; a room without one skips the call.
class IPaletteToggle {
public:
    virtual ~IPaletteToggle() = default;
    /// True while the palette's strip is shown.
    virtual bool IsShowing() const = 0;
    /// Shows a hidden palette or hides a shown one, sliding when `lerp` is set.
    virtual void TogglePalette(bool lerp) = 0;
};

}  // namespace Core::Systems
