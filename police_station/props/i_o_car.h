#pragma once

#include <cstdint>
#include <string>

#include "framework/entities/i_object.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Animator;
}

namespace ZirevuVuririz {

/// The police car. It stays where it is parked; a tap starts its drive (the animation flag
/// "tap") with its sound, unless a drive is still running. The drive's animation ends it
/// through ToGoBack.
class IOCar : public Core::Enitites::IObject {
public:
    static constexpr const char* DRIVE_FLAG = "tap";

    explicit IOCar(engine::Node& node);

    /// Played when a drive starts ("tapSound").
    std::string tapSound;

    /// The animation player on the car's node ("Animator"), found in Init; null for none.
    engine::Animator* Animator() const { return animator.Get(); }

    void Init() override;
    /// Starts a drive once the current animation state has played through and no
    /// transition runs; a tap meanwhile does nothing more. Always uses the tap.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// Ends the drive: the flag goes down and the car falls silent.
    void ToGoBack();

    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Animator> animator;
};

}  // namespace ZirevuVuririz
