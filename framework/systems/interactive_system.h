#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/input/pointer_event.h"
#include "platform/engine/core/ref.h"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

namespace Core::Enitites {
class IEntity;
class IObject;
}  // namespace Core::Enitites

namespace Core::Systems {

class IInputSystem;
class IOScrollingObject;

/// The controller of one room. Keeps the tables of the entities beneath it, initializes
/// each entity once, sorts tagged decorations by depth when it is created, lets every
/// draggable object settle once before its first frame, runs the objects' and the
/// scrolling view's per-frame update, places its camera, and hands the pointer events the
/// engine delivers to its node (through the room's own box collider) to its input system.
class InteractiveSystem : public engine::Component, public engine::PointerHandler {
public:
    /// The z of an object while it is dragged: in front of everything, behind the camera.
    static constexpr float DRAG_Z_ORDER = -45.0f;
    /// The camera's local z, set at every update.
    static constexpr float CAMERA_Z = -50.0f;
    /// Tag of the decorations that get their depth from the main floor at creation.
    static constexpr const char* SORT_ON_INITIALIZE_TAG = "SortOnInitialize";

    using EntityTable = std::map<int32_t, engine::Ref<Enitites::IEntity>>;
    using ObjectTable = std::map<int32_t, engine::Ref<Enitites::IObject>>;

    explicit InteractiveSystem(engine::Node& node);
    ~InteractiveSystem() override;

    // --- data -----------------------------------------------------------------------
    /// The registered draggable objects, by touchable instance id; changed only through
    /// RegisterIObject and UnRegisterIObject.
    ObjectTable iObjects;
    /// The registered entities, objects included, by their main collider's instance id.
    EntityTable iEntities;
    /// The pointer listeners, by the instance id of their touch collider.
    ObjectTable touchColliders;
    /// The full extent of the camera view in world units, fixed when the room is created.
    engine::Vector2 cameraSize;
    /// The room's main floor ("mainGround"); every dropped object nothing else takes ends on it.
    engine::Ref<Enitites::IEntity> mainGround;
    /// The character palette while it serves this room.
    engine::Ref<Enitites::IEntity> palette;

    // --- operations -----------------------------------------------------------------
    engine::Camera* Camera() const { return camera.Get(); }
    engine::Vector2 CameraPosition() const { return cameraPosition.XY(); }
    void CameraPositionX(float x) { cameraPosition.x = x; }
    void CameraPositionY(float y) { cameraPosition.y = y; }
    IOScrollingObject* ScrollingListner() const { return scrollingListner.Get(); }
    IInputSystem* InputSystem() const { return iInputSystem.get(); }

    void RegisterIEntity(Enitites::IEntity* entity);
    void UnRegisterIEntity(Enitites::IEntity* entity);
    void RegisterIObject(Enitites::IObject* object);
    void UnRegisterIObject(Enitites::IObject* object);
    void RegisterTouchCollider(engine::BoxCollider* touchCollider, Enitites::IObject* object);
    void UnRegisterTouchCollider(engine::BoxCollider* touchCollider, Enitites::IObject* object);
    Enitites::IEntity* GetIEntityByInstanceId(int32_t instanceId) const;
    /// Takes the palette into this room: initializes it once and moves it under the camera.
    void SetPalette(Enitites::IEntity* newPalette);
    /// Runs `action` once this room has been awake `seconds` longer. A task of the room's
    /// stops for good when the room sleeps; this wait only pauses, and runs out once the
    /// room is awake again (an eaten snack's return). Waits that end on the same frame run
    /// in the order they were asked for.
    void AfterAwakeSeconds(float seconds, std::function<void()> action);
    /// True when this room has called the entity's Init.
    bool IsInitialized(int32_t instanceId) const { return initializedEntities.count(instanceId) > 0; }

    // Pointer events the engine delivers to the room's node.
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    /// The room's creation: camera, tables, input system, camera extent, decorations.
    void Awake() override;
    /// Before the first frame: make sure of a scrolling view, settle every object.
    void Start() override;
    void Update() override;
    /// The room goes inactive (another room was made current, or anything else switched it
    /// off): while its entities are still live, every held object is let go and released
    /// as if its finger had lifted, every pointer record is freed, and every running motion
    /// ends at its end, so that nothing sleeps held or in mid-air.
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

    /// Gives every node tagged "SortOnInitialize" its z from the main floor's depth rule.
    void SortOnInitialize();
    /// Releases every registered object once, farthest first, but for one a pointer holds.
    void StartIObjects();

    /// The scrolling view ("scrollingListner"); made at start when the scene gives none.
    engine::Ref<IOScrollingObject> scrollingListner;

private:
    bool InitIEntity(Enitites::IEntity* entity, int32_t instanceID);

    EntityTable initializedEntities;
    std::unique_ptr<IInputSystem> iInputSystem;
    engine::Ref<engine::Camera> camera;
    engine::Vector3 cameraPosition;
    // The per-frame pass works on a snapshot of iObjects, reused so that an idle frame
    // allocates nothing; the change count tells it when an entry may have left meanwhile.
    std::vector<std::pair<int32_t, engine::Ref<Enitites::IObject>>> updatePass;
    uint32_t objectTableChanges = 0;
    struct AwakeWait {
        float remaining;
        std::function<void()> action;
    };
    std::vector<AwakeWait> awakeWaits;
    std::vector<std::function<void()>> dueActions;
    void RunDueWaits();
};

}  // namespace Core::Systems
