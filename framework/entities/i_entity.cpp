/*
 * Gives scene entities their shared base: membership of a room, a place under a holder, world
 * bounds, and one sound at a time. Awake prepares the layer and audio source and finds the room
 * above the node; enabling and disabling then add and remove the entity there. SetParent moves the
 * node and tells both holders through hooks that subclasses extend. Bounds and identity both come
 * from the node's box collider.
 */
#include "framework/entities/i_entity.h"

#include "framework/core/sound_switch.h"
#include "framework/entities/layer.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites {

using engine::Vector2;
using engine::Vector3;

IEntity::IEntity(engine::Node& node) : engine::Component(node) {}

IEntity::~IEntity() = default;

void IEntity::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("id", id);
    visitor.Field("iSystem", iSystem);
}

// --- lifecycle --------------------------------------------------------------------------

void IEntity::Awake() {
    engine::Node* node = GetNode();
    node->SetLayer(GetEngine().NameToLayer(Layer::INTERACTABLE_8));
    if (!audioSource) {
        auto* existing = node->GetComponent<engine::AudioSource>();
        audioSource = existing ? existing : node->AddComponent<engine::AudioSource>();
        // Only a source added here is silenced at start; one already on the node keeps its own
        // setting.
        if (!existing) audioSource->playOnAwake = false;
    }
    SetISystem();
}

void IEntity::OnEnable() {
    // iSystem is also a document field. When it already names the room, SetISystem sees no change
    // and doesn't register, so this call does.
    if (auto* room = iSystem.Get()) room->RegisterIEntity(this);
}

void IEntity::OnDisable() {
    if (auto* room = iSystem.Get()) room->UnRegisterIEntity(this);
}

// --- geometry ---------------------------------------------------------------------------

engine::BoxCollider* IEntity::MainCollider() {
    // Cached once found; while there is none, the search is repeated on each call.
    if (!mainCollider) mainCollider = GetNode()->GetComponent<engine::BoxCollider>();
    return mainCollider.Get();
}

namespace {
engine::Rect BoundsOf(IEntity& entity) {
    auto* box = entity.MainCollider();
    if (!box) {
        Vector3 p = entity.GetNode()->Position();
        // Without a collider the bounds shrink to the node's world position, so width and height
        // are 0.
        return {p.XY(), p.XY()};
    }
    return box->Bounds();
}
}  // namespace

float IEntity::Left() { return BoundsOf(*this).min.x; }
float IEntity::Right() { return BoundsOf(*this).max.x; }
float IEntity::Bottom() { return BoundsOf(*this).min.y; }
float IEntity::Top() { return BoundsOf(*this).max.y; }
float IEntity::Width() { return BoundsOf(*this).Size().x; }
float IEntity::Height() { return BoundsOf(*this).Size().y; }

bool IEntity::IsOverlapAABB(IEntity& other) {
    // Strict comparisons: boxes spanning 0 to 2 and 2 to 4 only touch and don't overlap. An entity
    // without a collider counts as a point and overlaps a box that it lies strictly inside.
    return other.Left() < Right() && other.Right() > Left() && other.Top() > Bottom() && other.Bottom() < Top();
}

bool IEntity::IsOverlapPoint(Vector2 worldPoint) {
    auto* box = MainCollider();
    return box && box->OverlapPoint(worldPoint);
}

Vector3 IEntity::PositionAfterSettingBottom(float bottomInWorld) {
    // From the world box as it stands: the collider's offset is in the node's own axes,
    // which a turned (a carried key) or scaled node no longer shares with the world.
    Vector3 position = GetNode()->Position();
    // Shifts by the gap between the wanted and present bottom: at y = 5 with the bottom at 4,
    // asking for 1 gives y = 2. The node itself isn't moved.
    return {position.x, position.y + (bottomInWorld - Bottom()), position.z};
}

// --- room and holder --------------------------------------------------------------------

void IEntity::SetISystem() { SetISystem(GetNode()->GetComponentInParent<Systems::InteractiveSystem>(true)); }

void IEntity::SetISystem(Systems::InteractiveSystem* iSys) {
    // Stops an unchanged room from dropping and re-adding the entity. Otherwise the old room lets
    // go before the new one registers it; null leaves it in no room.
    if (iSys == iSystem.Get()) return;
    if (auto* current = iSystem.Get()) current->UnRegisterIEntity(this);
    iSystem = iSys;
    if (iSys) iSys->RegisterIEntity(this);
}

int32_t IEntity::GetInstanceID() {
    auto* box = MainCollider();
    // The id is the collider's, so entities without one all share EMPTY and can't be told apart by
    // it.
    return box ? box->GetInstanceID() : EMPTY;
}

void IEntity::SetParent(IEntity* newParent, engine::Node* parentNode) {
    engine::Node* target = nullptr;
    if (newParent) {
        target = parentNode ? parentNode : newParent->GetNode();
    } else {
        // The room is looked up before the node moves, because the search climbs from its present
        // place. With no holder, the entity hangs directly under the room's node, or under nothing
        // if no room is found; parentNode is ignored.
        if (!iSystem) SetISystem();
        target = iSystem ? iSystem->GetNode() : nullptr;
    }
    GetNode()->SetParent(target, true);
    // The hooks run after the node has moved. During OnChildRemoved, parent still names the old
    // holder; during OnChildAttached it names the new one. Setting the same holder again runs both
    // hooks.
    if (auto* old = parent.Get()) old->OnChildRemoved(this);
    parent = newParent;
    if (newParent) newParent->OnChildAttached(this);
}

// --- answers ----------------------------------------------------------------------------

bool IEntity::OnHandleInteractee(IObject*) { return false; }
// The base entity declines; subclasses that take or block objects override these answers.
bool IEntity::OnObstructInteractee(IObject*) { return false; }

IEntity* IEntity::GetIEByInstanceId(int32_t instanceId) {
    if (instanceId == GetInstanceID()) return this;
    // childrenIE may be absent. Only this map is searched, without asking the children in turn.
    if (childrenIE) {
        auto it = childrenIE->find(instanceId);
        if (it != childrenIE->end()) return it->second.Get();
    }
    return nullptr;
}

void IEntity::OnChildAttached(IEntity* child) {
    GetEngine().GetLog().Debug("OnChildAttached(" + child->GetNode()->Name() + ")", GetNode()->Name(),
                               GetNode()->GetInstanceID());
}

void IEntity::OnChildRemoved(IEntity* child) {
    GetEngine().GetLog().Debug("OnChildRemoved(" + child->GetNode()->Name() + ")", GetNode()->Name(),
                               GetNode()->GetInstanceID());
}

// The base version moves nothing and finishes after one frame, so callers can await it like an
// override that does.
engine::Task IEntity::ResetPosition() { co_await engine::NextFrame{}; }

// --- sound ------------------------------------------------------------------------------

void IEntity::PlaySound(const std::string& clip, bool force) {
    if (clip.empty() || !SoundSwitch::Enabled()) return;
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // A clip that ended by itself is forgotten here; otherwise the test below would refuse to play
    // it a second time.
    if (!source->IsPlaying()) audioSourceClip.clear();
    // A repeated request lets the running clip continue; force restarts it.
    if (!force && audioSourceClip == clip) return;
    if (source->IsPlaying()) StopSound();
    // Must follow StopSound, which clears this name.
    audioSourceClip = clip;
    source->SetClip(clip);
    source->Play();
}

void IEntity::StopSound() {
    if (auto* source = audioSource.Get()) source->Stop();
    audioSourceClip.clear();
}

}  // namespace Core::Enitites
