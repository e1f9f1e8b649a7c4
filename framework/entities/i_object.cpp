#include "framework/entities/i_object.h"

#include "framework/entities/layer.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/fields.h"
#include "platform/engine/node.h"

namespace Core::Enitites {

namespace {
constexpr const char* DEFAULT_GROUND_HIT_CLIP = "Audio/ground_hit";
constexpr const char* TOUCH_COLLIDER_NAME = "TouchCollider";
}  // namespace

IObject::IObject(engine::Node& node) : IEntity(node) {}

void IObject::Fields(engine::FieldVisitor& visitor) {
    IEntity::Fields(visitor);
    visitor.Field("isStatic", isStatic);
    visitor.Field("pickClip", pickClip);
    visitor.Field("groundHitClip", groundHitClip);
    visitor.Field("releasedClip", releasedClip);
}

void IObject::Awake() {
    IEntity::Awake();
    if (groundHitClip.empty()) groundHitClip = DEFAULT_GROUND_HIT_CLIP;
}

engine::BoxCollider* IObject::TouchCollider() {
    if (auto* existing = touchCollider.Get()) return existing;
    engine::Node* node = GetNode();
    if (engine::Node* child = node->FindChild(TOUCH_COLLIDER_NAME)) {
        if (auto* box = child->GetComponent<engine::BoxCollider>()) {
            touchCollider = box;
            return box;
        }
    }
    // Made at the root with unit scale and no rotation, then moved under the object keeping
    // that, so the touch box has the main box's numbers in world units.
    engine::Engine& engine = GetEngine();
    engine::Node* child = engine.CreateNode(TOUCH_COLLIDER_NAME, nullptr);
    child->SetLayer(engine.NameToLayer(Layer::TOUCHABLE_9));
    child->SetPosition(node->Position());
    child->SetParent(node, true);
    child->SetLocalPosition({0, 0, 0});
    auto* box = child->AddComponent<engine::BoxCollider>();
    if (auto* main = MainCollider()) {
        box->SetSize(main->Size());
        box->SetOffset(main->Offset());
    }
    touchCollider = box;
    return box;
}

int32_t IObject::GetTouchableInstanceID() {
    auto* box = TouchCollider();
    return box ? box->GetInstanceID() : EMPTY;
}

int IObject::CompareTo(IObject& other) {
    float mine = GetNode()->Position().z;
    float theirs = other.GetNode()->Position().z;
    if (theirs > mine) return 1;
    if (theirs < mine) return -1;
    return 0;
}

void IObject::OnRegistered() {
    auto* room = GetISystem();
    if (!room) return;
    room->RegisterIObject(this);
    room->RegisterTouchCollider(TouchCollider(), this);
}

void IObject::OnUnRegistered() {
    auto* room = GetISystem();
    if (!room) return;
    room->UnRegisterIObject(this);
    room->UnRegisterTouchCollider(touchCollider.Get(), this);
}

}  // namespace Core::Enitites
