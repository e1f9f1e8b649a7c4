/*
 * Cycles a fixed object through a list of sprites. OnTap advances the index through changeSprite,
 * and Show copies the chosen name to the renderer. The tap sound comes from a virtual method,
 * which is how IOPC gets a different one.
 */
#include "police_station/props/i_o_sprite_change.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"

namespace ZirevuVuririz {

IOSpriteChange::IOSpriteChange(engine::Node& node) : IObject(node) {}

void IOSpriteChange::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("sprites", sprites);
    visitor.Field("current", current);
}

void IOSpriteChange::Init() {
    engine::Node* node = GetNode();
    isStatic = true;
    // The call is virtual: an IOPC returns PC_SOUND here. Its override writes only lightTap, so
    // this assignment is what carries the sound to OnTap.
    tapSound = DifferenSound();
    spriteRenderer = node->GetComponent<engine::SpriteRenderer>();
    if (sprites.empty())
        GetEngine().GetLog().Warning("Sprite changer has no sprites; taps only sound", node->Name(),
                                     node->GetInstanceID());
    // The first picture is the one shown, so the index starts there too.
    current = 0;
    Show();
    // A mirrored node mirrors its touch box too; the box is turned back so that it covers
    // the picture as drawn.
    if (node->LocalScale().x < 0.0f)
        if (engine::Node* touch = node->FindChild(TOUCH_COLLIDER)) {
            engine::Vector3 scale = touch->LocalScale();
            // With a node scale of -1 and a touch scale of 1, this gives -1, and the two multiply
            // to 1. A second Init would flip it back.
            scale.x = -scale.x;
            touch->SetLocalScale(scale);
        }
}

Core::Enitites::IObject* IOSpriteChange::OnPointerDown(engine::Vector2, int32_t) { return nullptr; }

bool IOSpriteChange::OnTap(engine::Vector2, int32_t) {
    changeSprite();
    PlaySound(tapSound, true);
    return true;
}

std::string IOSpriteChange::DifferenSound() {
    tapSound = TAP_SOUND;
    return tapSound;
}

void IOSpriteChange::changeSprite() {
    // Also keeps the modulo below from dividing by zero. With three sprites the index runs 0, 1,
    // 2, then (2 + 1) % 3 = 0.
    if (sprites.empty()) return;
    current = (current + 1) % static_cast<int32_t>(sprites.size());
    Show();
}

void IOSpriteChange::Show() {
    if (sprites.empty()) return;
    // Needs current to be a valid index. Init and changeSprite keep it so; other code that writes
    // this public field must too.
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->sprite = sprites[static_cast<size_t>(current)];
}

IOPC::IOPC(engine::Node& node) : IOSpriteChange(node) {}

std::string IOPC::DifferenSound() {
    lightTap = PC_SOUND;
    return lightTap;
}

}  // namespace ZirevuVuririz
