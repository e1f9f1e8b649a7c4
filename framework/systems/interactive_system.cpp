#include "framework/systems/interactive_system.h"

#include <algorithm>

#include "framework/entities/i_entity.h"
#include "framework/entities/i_floor.h"
#include "framework/entities/i_object.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"

namespace Core::Systems {

namespace {
/// How many motions, each started by the last one's finish, a sleeping room ends at once.
constexpr int MAX_CHAINED_MOTIONS = 8;
}  // namespace

using Enitites::IEntity;
using Enitites::IObject;

InteractiveSystem::InteractiveSystem(engine::Node& node) : engine::Component(node) {}

InteractiveSystem::~InteractiveSystem() = default;

void InteractiveSystem::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("mainGround", mainGround);
    visitor.Field("scrollingListner", scrollingListner);
}

// --- creation and start -----------------------------------------------------------------

void InteractiveSystem::Awake() {
    engine::Engine& engine = GetEngine();
    camera = GetNode()->GetComponentInChildren<engine::Camera>(true);
    iInputSystem = std::make_unique<IInputSystem>(*this);
    if (auto* cam = camera.Get()) {
        engine::Vector2 screen = engine.ScreenSize();
        float size = cam->orthographicSize;
        cameraSize = engine::Vector2(size * screen.x / screen.y, size) * 2.0f;
        cameraPosition = cam->GetNode()->LocalPosition();
    } else {
        engine.GetLog().Error("Room has no camera beneath it", GetNode()->Name(), GetNode()->GetInstanceID());
    }
    SortOnInitialize();
}

void InteractiveSystem::SortOnInitialize() {
    IEntity* ground = mainGround.Get();
    if (!ground) {
        GetEngine().GetLog().Error("Room has no mainGround", GetNode()->Name(), GetNode()->GetInstanceID());
        return;
    }
    ground->SetISystem();
    auto* floor = dynamic_cast<Enitites::IFloor*>(ground);
    if (!floor) {
        GetEngine().GetLog().Error("Room's mainGround has no depth rule", GetNode()->Name(),
                                   GetNode()->GetInstanceID());
        return;
    }
    std::vector<engine::Node*> stack{GetNode()};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (node->CompareTag(SORT_ON_INITIALIZE_TAG)) {
            engine::Vector3 position = node->Position();
            float bottom = position.y;
            if (auto* box = node->GetComponent<engine::BoxCollider>())
                bottom = box->Bounds().min.y;
            else if (auto* sprite = node->GetComponent<engine::SpriteRenderer>())
                bottom = sprite->Bounds().min.y;
            node->SetPosition({position.x, position.y, floor->GetZOrder(bottom)});
        }
        // Children pushed in reverse so that they are visited in sibling order.
        for (size_t i = node->ChildCount(); i-- > 0;) stack.push_back(node->Child(i));
    }
}

void InteractiveSystem::Start() {
    if (!scrollingListner) {
        engine::Engine& engine = GetEngine();
        engine::Node* node = engine.CreateNode("ScrollingObject", nullptr);
        // An entity needs its main collider before it joins; the view's covers the room.
        auto* box = node->AddComponent<engine::BoxCollider>();
        if (auto* roomBox = GetNode()->GetComponent<engine::BoxCollider>()) {
            box->SetSize(roomBox->Size());
            box->SetOffset(roomBox->Offset());
        }
        auto* view = node->AddComponent<IOScrollingObject>();
        node->SetParent(GetNode(), true);
        node->SetLocalPosition({0, 0, 100});
        node->SetLocalRotation(0);
        node->SetLocalScale({1, 1, 1});
        scrollingListner = view;
        view->SetISystem(this);
    }
    StartIObjects();
}

void InteractiveSystem::StartIObjects() {
    std::vector<IObject*> objects;
    objects.reserve(iObjects.size());
    for (auto& [key, ref] : iObjects)
        if (IObject* object = ref.Get()) objects.push_back(object);
    std::stable_sort(objects.begin(), objects.end(), [](IObject* a, IObject* b) { return a->CompareTo(*b) < 0; });
    std::vector<engine::Ref<IObject>> order(objects.begin(), objects.end());
    // A finger may have taken one in the input stage of this first frame: releasing it now
    // would put it on a holder while the finger still has it. It settles when let go.
    for (auto& ref : order)
        if (IObject* object = ref.Get(); object && !object->IsSelected()) object->OnReleased();
}

// --- tables -----------------------------------------------------------------------------

bool InteractiveSystem::InitIEntity(IEntity* entity, int32_t instanceID) {
    if (instanceID == IEntity::EMPTY) instanceID = entity->GetInstanceID();
    if (initializedEntities.count(instanceID)) return false;
    entity->Init();
    initializedEntities.emplace(instanceID, entity);
    return true;
}

void InteractiveSystem::RegisterIEntity(IEntity* entity) {
    if (!entity) return;
    int32_t key = entity->GetInstanceID();
    if (key == IEntity::EMPTY) {
        GetEngine().GetLog().Error("Entity without a box collider cannot register", entity->GetNode()->Name(),
                                   entity->GetNode()->GetInstanceID());
        return;
    }
    if (iEntities.count(key)) return;
    iEntities.emplace(key, entity);
    entity->OnRegistered();
    bool initialized = InitIEntity(entity, key);
    GetEngine().GetLog().Debug(std::string("Registered") + (initialized ? " and Initialized" : "") + " " +
                                   entity->GetNode()->Name(),
                               entity->GetNode()->Name(), entity->GetNode()->GetInstanceID());
}

void InteractiveSystem::UnRegisterIEntity(IEntity* entity) {
    if (!entity) return;
    auto it = iEntities.find(entity->GetInstanceID());
    if (it == iEntities.end()) return;
    iEntities.erase(it);
    entity->OnUnRegistered();
    GetEngine().GetLog().Debug("UnRegistered " + entity->GetNode()->Name(), entity->GetNode()->Name(),
                               entity->GetNode()->GetInstanceID());
}

void InteractiveSystem::RegisterIObject(IObject* object) {
    if (!object) return;
    if (iObjects.emplace(object->GetTouchableInstanceID(), object).second) ++objectTableChanges;
}

void InteractiveSystem::UnRegisterIObject(IObject* object) {
    if (!object) return;
    if (iObjects.erase(object->GetTouchableInstanceID()) > 0) ++objectTableChanges;
}

void InteractiveSystem::RegisterTouchCollider(engine::BoxCollider* touchCollider, IObject* object) {
    if (!touchCollider) return;
    touchColliders.emplace(touchCollider->GetInstanceID(), object);
}

void InteractiveSystem::UnRegisterTouchCollider(engine::BoxCollider* touchCollider, IObject*) {
    if (!touchCollider) return;
    touchColliders.erase(touchCollider->GetInstanceID());
}

IEntity* InteractiveSystem::GetIEntityByInstanceId(int32_t instanceId) const {
    auto it = iEntities.find(instanceId);
    return it == iEntities.end() ? nullptr : it->second.Get();
}

void InteractiveSystem::SetPalette(IEntity* newPalette) {
    if (!newPalette) return;
    InitIEntity(newPalette, newPalette->GetInstanceID());
    if (auto* cam = camera.Get()) newPalette->GetNode()->SetParent(cam->GetNode(), true);
    palette = newPalette;
}

// --- frame ------------------------------------------------------------------------------

void InteractiveSystem::AfterAwakeSeconds(float seconds, std::function<void()> action) {
    if (action) awakeWaits.push_back({seconds, std::move(action)});
}

void InteractiveSystem::RunDueWaits() {
    const float dt = GetEngine().Time().deltaTime;
    dueActions.clear();
    for (auto it = awakeWaits.begin(); it != awakeWaits.end();) {
        it->remaining -= dt;
        if (it->remaining <= 0.0f) {
            dueActions.push_back(std::move(it->action));
            it = awakeWaits.erase(it);
        } else {
            ++it;
        }
    }
    // Taken out first: an action may ask for a wait of its own, which counts from the next frame.
    for (auto& action : dueActions) action();
    dueActions.clear();
}

void InteractiveSystem::Update() {
    if (!awakeWaits.empty()) RunDueWaits();
    // Objects that register during the pass wait for the next frame; ones that leave are skipped.
    updatePass.clear();
    for (auto& [key, ref] : iObjects) updatePass.emplace_back(key, ref);
    const uint32_t changesAtStart = objectTableChanges;
    for (auto& [key, ref] : updatePass) {
        IObject* object = nullptr;
        // While the table is as it was, every entry of the snapshot is still registered;
        // only after a change is each one looked up again.
        if (objectTableChanges == changesAtStart)
            object = ref.Get();
        else if (auto it = iObjects.find(key); it != iObjects.end())
            object = it->second.Get();
        if (object) object->IUpdate();
    }
    if (auto* view = scrollingListner.Get()) view->IUpdate();
    cameraPosition.z = CAMERA_Z;
    if (auto* cam = camera.Get()) {
        engine::Node* camNode = cam->GetNode();
        if (!(camNode->LocalPosition() == cameraPosition)) camNode->SetLocalPosition(cameraPosition);
    }
}

void InteractiveSystem::OnDisable() {
    // The room's own components go inactive before anything beneath it, so its entities
    // are still registered and their colliders still answer the release's queries here.
    if (iInputSystem) iInputSystem->LetGoOfEveryPointer();
    std::vector<engine::Ref<IObject>> objects;
    objects.reserve(iObjects.size());
    for (auto& [key, ref] : iObjects) objects.push_back(ref);
    // A hold no record knows of (an object handed to a pointer without the input system).
    for (auto& ref : objects)
        if (IObject* object = ref.Get(); object && object->IsSelected())
            object->OnPointerUp(object->Position().XY(), object->DraggingPointerId());
    // The nodes' tasks stop next; a motion left to them would stop half way. A finish
    // callback may start the next motion, which ends the same way (a few at most).
    for (auto& ref : objects)
        for (int chained = 0; chained < MAX_CHAINED_MOTIONS; ++chained) {
            IObject* object = ref.Get();
            if (!object || !object->MoveCoroutine().IsRunning()) break;
            object->FinishMotion();
        }
}

// Events of an inactive room are dropped: nothing of it runs while it sleeps.
void InteractiveSystem::OnPointerDown(const engine::PointerEventData& data) {
    if (iInputSystem && IsActiveAndEnabled()) iInputSystem->OnPointerDown(data);
}
void InteractiveSystem::OnDrag(const engine::PointerEventData& data) {
    if (iInputSystem && IsActiveAndEnabled()) iInputSystem->OnDrag(data);
}
void InteractiveSystem::OnPointerUp(const engine::PointerEventData& data) {
    if (iInputSystem && IsActiveAndEnabled()) iInputSystem->OnPointerUp(data);
}

void InteractiveSystem::OnApplicationPause(bool paused) {
    if (paused && iInputSystem) iInputSystem->OnApplicationPause();
}

}  // namespace Core::Systems
