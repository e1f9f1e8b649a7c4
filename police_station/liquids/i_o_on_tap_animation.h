#pragma once

#include <string>

#include "framework/entities/i_object.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Animator;
}

namespace ZirevuVuririz {

/// A fixed thing that plays an animation when tapped: the purifier's pouring water. Its
/// type identifier is whatever the scene gives it.
class IOOnTapAnimation : public Core::Enitites::IObject {
public:
    static constexpr const char* TAP_TRIGGER = "isClicked";

    explicit IOOnTapAnimation(engine::Node& node);

    /// The animation player on the same node, found by Init.
    engine::Ref<engine::Animator> Animator;
    /// Played on every tap; none when empty ("tapSound").
    std::string tapSound;

    /// Finds the animation player; static.
    void Init() override;
    /// Fires the trigger TAP_TRIGGER and plays the tap sound; always uses the tap.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace ZirevuVuririz
