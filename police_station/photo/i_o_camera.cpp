/*
 * Turns a tap on the camera into a photo of whoever sits on the linked chair. OnTap starts the
 * InstantiatePhoto task and gives its feedback at once; the task waits, asks GetCharacterName for
 * the sitter and hands the name to MakePhoto, which builds the nodes. Init looks up the animator
 * and the spawn point, and the later steps test for either being absent.
 */
#include "police_station/photo/i_o_camera.h"

#include "characters/i_o_character.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "police_station/photo/i_o_photo.h"
#include "world/chairs/i_o_chair.h"

namespace ZirevuVuririz {

namespace {
constexpr const char* PORTRAIT_PREFIX = "Sprites/";
constexpr const char* PORTRAIT_SUFFIX = " Photo";
constexpr engine::Vector2 CENTRE_PIVOT{0.5f, 0.5f};
}  // namespace

IOCamera::IOCamera(engine::Node& node) : IObject(node) {}

void IOCamera::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("chair", chair);
    visitor.Field("polaroidBorder", polaroidBorder);
    visitor.Field("tapSound", tapSound);
}

void IOCamera::Init() {
    engine::Node* node = GetNode();
    animator = node->GetComponent<engine::Animator>();
    isStatic = true;
    spawnPoint = node->FindChild(SPAWN_POINT);
    if (!spawnPoint)
        GetEngine().GetLog().Error("Camera has no child 'SpawnPoint'; photos appear at the camera", node->Name(),
                                   node->GetInstanceID());
}

bool IOCamera::OnTap(engine::Vector2, int32_t) {
    // Nothing here holds back a second tap during the delay, so each tap asks for a photo task of
    // its own.
    StartTask(InstantiatePhoto());
    if (engine::Animator* player = animator.Get()) player->SetTrigger(CLICK_TRIGGER);
    PlaySound(tapSound, true);
    return true;
}

std::optional<std::string> IOCamera::GetCharacterName() const {
    const Core::Enitites::IOChair* seat = chair.Get();
    if (!seat) return std::nullopt;
    std::optional<std::string> name;
    const engine::Node* node = seat->GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        const engine::Node* child = node->Child(i);
        if (child->GetComponent<Core::Enitites::Character::IOCharacter>()) name = child->Name();
    }
    return name;
}

engine::Task IOCamera::InstantiatePhoto() {
    co_await engine::WaitSeconds{PHOTO_DELAY};
    // Read after the wait, so a character who sits down within the half second is photographed and
    // one who has left by then is not.
    std::optional<std::string> name = GetCharacterName();
    if (!name) co_return;
    MakePhoto(*name);
}

void IOCamera::MakePhoto(const std::string& name) {
    engine::Engine& engine = GetEngine();
    // Made outside the room and joined to it last, so that the photo is initialized once it
    // stands where it belongs.
    engine::Node* photo = engine.CreateNode("Photo");
    auto* frame = photo->AddComponent<engine::SpriteRenderer>();
    frame->sprite = polaroidBorder;
    frame->pivot = CENTRE_PIVOT;

    engine::Node* pic = engine.CreateNode("pic");
    auto* portrait = pic->AddComponent<engine::SpriteRenderer>();
    // The character's node name picks the portrait: a node named "Anna" gives "Sprites/Anna
    // Photo". Renaming the node changes which sprite is looked up.
    portrait->sprite = PORTRAIT_PREFIX + name + PORTRAIT_SUFFIX;
    portrait->pivot = CENTRE_PIVOT;

    auto* box = photo->AddComponent<engine::BoxCollider>();
    engine::Rect bounds = frame->LocalBounds();
    // The touch box follows the frame's drawn bounds, offset included. If either side measures
    // zero, the box takes PHOTO_SIZE instead of a size without area.
    if (bounds.Size().x > 0.0f && bounds.Size().y > 0.0f) {
        box->SetSize(bounds.Size());
        box->SetOffset(bounds.Center());
    } else {
        box->SetSize(PHOTO_SIZE);
    }

    auto* prop = photo->AddComponent<IOPhoto>();
    prop->SetParent(this);
    // Set after SetParent, because the spawn point's position is local to the camera and can be
    // copied as it stands only under the same parent.
    photo->SetLocalPosition(spawnPoint ? spawnPoint->LocalPosition() : engine::Vector3{});
    pic->SetParent(photo, false);
    pic->SetLocalPosition(PORTRAIT_POSITION);
    prop->SetISystem();
}

}  // namespace ZirevuVuririz
