#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/rich_text.h"

namespace engine {

/// What one draw item shows.
enum class DrawKind : uint8_t {
    Sprite,    ///< a SpriteRenderer's picture
    Image,     ///< a user-interface Image: a picture, or a plain rectangle without one
    RawImage,  ///< a user-interface RawImage's texture
    Text,      ///< a user-interface Text: its runs in its rectangle
};

/// One quad or label, already placed on the screen.
///
/// Screen coordinates are pixels with the origin at the bottom left of the screen and y up.
/// The item is a rectangle of `size` centred on `center`, turned `rotation` degrees
/// counter-clockwise about its centre. A picture fills it: `source` is the part of the
/// texture, in texture pixels with the origin at the texture's top left (the order of rows
/// in an image file), mirrored inside the rectangle by `flipX` and `flipY` before it turns.
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    /// Index into DrawList::textures; -1 for none (an Image without a picture: fill the
    /// rectangle with `color`).
    int32_t texture = -1;
    /// Part of the texture shown; empty when there is no texture.
    Rect source;
    Vector2 center;
    Vector2 size;
    float rotation = 0.0f;
    bool flipX = false;
    bool flipY = false;
    /// Tint multiplied into the picture, or the colour of a text or plain rectangle.
    Color color = Color::White();

    // --- text -----------------------------------------------------------------------
    /// Index into DrawList::fonts; -1 for items that are not text.
    int32_t font = -1;
    /// The label's letter size in screen pixels; each run has its own.
    float fontSize = 0.0f;
    float lineSpacing = 1.0f;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// The runs: DrawList::textRuns[firstRun, firstRun + runCount).
    uint32_t firstRun = 0;
    uint32_t runCount = 0;

    // --- where it came from -----------------------------------------------------------
    /// Instance id of the component drawn.
    InstanceId component = 0;
    /// The sorting order it was drawn at: the sprite's (or its outermost sorting group's),
    /// or its canvas's.
    int32_t sortingOrder = 0;
    /// World z of the sprite or world-space canvas; 0 for screen overlay.
    float z = 0.0f;
};

/// One styled piece of a label on the screen.
struct DrawTextRun {
    /// Characters: DrawList::text[offset, offset + length).
    uint32_t offset = 0;
    uint32_t length = 0;
    /// Letter size in screen pixels.
    float pixelSize = 0.0f;
    bool bold = false;
    /// Starts a new line, of this run's size; carries no characters.
    bool lineBreak = false;
};

/// A part of the frame drawn into one screen rectangle: one camera's view, or the screen
/// overlay user interface.
struct DrawPass {
    /// The camera drawn; 0 for the screen overlay pass.
    InstanceId camera = 0;
    /// Screen pixels the pass draws into; nothing of it lands outside.
    Rect pixelRect;
    /// Fill the rectangle with `clearColor` before the items.
    bool clear = false;
    Color clearColor = Color::Clear();
    /// The items: DrawList::items[firstItem, firstItem + itemCount), back to front.
    uint32_t firstItem = 0;
    uint32_t itemCount = 0;
};

/// Everything a frame draws, in order, as plain data: a backend walks the passes and draws
/// each one's items back to front; tests read it.
///
/// `textures` and `fonts` are tables of resource paths that items index. They only grow,
/// and an index keeps its path for the life of the builder that made the list, so a backend
/// can keep what it loaded for an index from frame to frame.
struct DrawList {
    Vector2 screenSize;
    std::vector<DrawPass> passes;
    std::vector<DrawItem> items;
    std::vector<DrawTextRun> textRuns;
    /// The characters of every run.
    std::string text;
    std::vector<std::string> textures;
    std::vector<std::string> fonts;
};

}  // namespace engine
