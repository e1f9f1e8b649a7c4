#pragma once

#include <string>

#include "platform/engine/ui/graphic.h"

namespace engine {

/// A texture drawn over its node's rectangle, such as a downloaded thumbnail or a video
/// frame: the texture is named by the key it has in Resources (a resource path, or the key
/// a download or video registered). No texture draws nothing.
class RawImage final : public Graphic {
public:
    explicit RawImage(Node& node);

    // --- authored fields ------------------------------------------------------------
    /// Texture key ("texture"); empty for none.
    std::string texture;
    /// The part of the texture shown, in texture fractions from its bottom left ("uvRect",
    /// authored as [x, y, width, height]); the whole texture by default.
    Rect uvRect{{0.0f, 0.0f}, {1.0f, 1.0f}};

    void Fields(FieldVisitor& visitor) override;
};

}  // namespace engine
