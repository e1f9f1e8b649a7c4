#pragma once

#include <string>

#include "platform/engine/ui/graphic.h"

namespace engine {

/// A picture stretched over its node's rectangle, tinted by `color`; with no picture, a
/// rectangle of plain `color`.
class Image final : public Graphic {
public:
    explicit Image(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Resource path of the picture ("sprite"); empty for a plain rectangle.
    std::string sprite;
    /// Keep the picture's aspect ratio, centred in the rectangle ("preserveAspect").
    bool preserveAspect = false;

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
