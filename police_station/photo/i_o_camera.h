#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/entities/i_object.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace Core::Enitites {
class IOChair;
}

namespace ZirevuVuririz {

/// The photo corner's camera. It stands still and answers taps: each tap plays its click
/// animation (trigger "isClicked") and sound, and half a second later, if a character sits
/// on `chair`, an instant photo of that character lies at the camera's "SpawnPoint".
///
/// The tap animation is the one of the station's tap-animated props (animation player on
/// the node, "isClicked", `tapSound`), done here in the camera itself.
class IOCamera : public Core::Enitites::IObject {
public:
    static constexpr float PHOTO_DELAY = 0.5f;
    static constexpr const char* CLICK_TRIGGER = "isClicked";
    static constexpr const char* SPAWN_POINT = "SpawnPoint";
    /// Where the portrait lies in the frame: a little left of centre, up to the window,
    /// and behind the frame so that the frame's border covers its edges.
    static constexpr engine::Vector3 PORTRAIT_POSITION{-0.006f, 0.19f, 0.2f};
    /// The frame's own box when its picture cannot be measured.
    static constexpr engine::Vector2 PHOTO_SIZE{1.0f, 1.38f};

    explicit IOCamera(engine::Node& node);

    // --- scene data -----------------------------------------------------------------------
    /// The chair whose sitter is photographed ("chair").
    engine::Ref<Core::Enitites::IOChair> chair;
    /// The instant-photo frame's picture ("polaroidBorder").
    std::string polaroidBorder;
    /// Played on every tap ("tapSound").
    std::string tapSound;

    /// The animation player on the camera's node, found in Init; null for none.
    engine::Animator* Animator() const { return animator.Get(); }
    /// The camera's child "SpawnPoint", found in Init; null when it has none.
    engine::Node* SpawnPoint() const { return spawnPoint.Get(); }

    // --- operations, in the order they happen ----------------------------------------------
    void Init() override;
    /// Starts a photo, then clicks: animation and sound on every tap, sitter or not.
    bool OnTap(engine::Vector2 worldPoint, int32_t pointerId) override;
    /// The node name of the last direct child of the chair's node that is a character;
    /// none when nobody sits there.
    std::optional<std::string> GetCharacterName() const;

    void Fields(engine::FieldVisitor& visitor) override;

private:
    /// Waits, then reads the sitter (not at the tap) and lays one photo of it.
    engine::Task InstantiatePhoto();
    /// The photo of the character `name`: frame, portrait and its prop, under the camera.
    void MakePhoto(const std::string& name);

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> spawnPoint;
};

}  // namespace ZirevuVuririz
