#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"

namespace engine {

class Canvas;
class RectTransform;

/// Base of the drawn user-interface elements (Image, RawImage, Text): a colour and whether
/// it takes pointers. It fills its node's rectangle (RectTransform) under a Canvas and is
/// drawn while enabled and active; a graphic outside every canvas draws nothing.
class Graphic : public Component {
public:
    // --- authored fields ------------------------------------------------------------
    /// Tint, multiplied into the picture or the text colour ("color").
    Color color = Color::White();
    /// Takes pointer events ("raycastTarget"): the topmost such graphic under a pointer
    /// covers the user interface and the scene behind it.
    bool raycastTarget = true;

    /// The node's RectTransform, or null.
    RectTransform* GetRectTransform() const;
    /// The canvas it draws in (Canvas::RootOf its node); null when there is none.
    Canvas* GetCanvas() const;

    void Fields(FieldVisitor& visitor) override;

protected:
    explicit Graphic(Node& node);
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace engine
