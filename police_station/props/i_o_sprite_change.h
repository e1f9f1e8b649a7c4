#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/entities/i_object.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SpriteRenderer;
}

namespace ZirevuVuririz {

/// A fixed thing that shows its next picture on each tap, round and round, with a tap
/// sound; never picked up.
class IOSpriteChange : public Core::Enitites::IObject {
public:
    static constexpr const char* TAP_SOUND = "Audio/light tap";
    static constexpr const char* TOUCH_COLLIDER = "TouchCollider";

    explicit IOSpriteChange(engine::Node& node);

    // --- scene data -----------------------------------------------------------------------
    /// The pictures in turn, at least one ("sprites").
    std::vector<std::string> sprites;
    /// Index of the picture shown ("current"); Init shows the first.
    int32_t current = 0;
    /// Played on every tap; set in Init from DifferenSound.
    std::string tapSound;

    /// The sprite drawing on the node, found in Init; null for none.
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer.Get(); }

    // --- operations, in the order they happen ----------------------------------------------
    void Init() override;
    /// Never picked up: the touch passes to whatever is under it.
    IObject* OnPointerDown(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// The next picture, then the tap sound. Always uses the tap.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// The sound a tap plays; a light tap here.
    virtual std::string DifferenSound();
    /// Shows the picture after the current one, the first after the last.
    void changeSprite();

    void Fields(engine::FieldVisitor& visitor) override;

private:
    void Show();

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
};

/// The computer: its screens in turn, with the computer's own sound.
class IOPC : public IOSpriteChange {
public:
    static constexpr const char* PC_SOUND = "Audio/pc on and off";

    explicit IOPC(engine::Node& node);

    std::string lightTap;

    std::string DifferenSound() override;
};

}  // namespace ZirevuVuririz
