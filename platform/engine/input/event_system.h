#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/input/pointer_event.h"
#include "platform/engine/core/ref.h"

namespace engine {

class BoxCollider;
class Camera;
class EngineCore;
class Node;

/// A layer above the scene that can take pointer events before it, such as the user
/// interface. Registered with EventSystem::AddRaycaster.
class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    /// The node under the screen position (pixels, origin bottom left) that this layer
    /// puts there, or null when it has nothing there. A node ends the search: the layer
    /// covers what lies behind it, even when neither the node nor its ancestors handle
    /// pointers.
    virtual Node* RaycastPointer(Vector2 screenPosition) = 0;
};

/// Routes the raw pointer events of the engine's input stage to pointer handlers, and keeps
/// the list of active cameras. Owned by the Engine (Engine::Events).
///
/// Down: the pointer's target is found in this order:
/// 1. the registered raycasters, highest priority first (equal priorities in the order they
///    were added); the first that reports a node decides;
/// 2. the scene: for each active camera from the highest depth down whose pixel rect holds
///    the pointer, the colliders (all layers) containing the world point under it that the
///    camera sees (between its clip planes), nearest first; the first collider whose node or
///    an ancestor has an enabled PointerHandler component decides.
/// The deciding node's (or nearest ancestor's) handlers get OnPointerDown, and that node
/// becomes the pointer's press target; every enabled PointerHandler component on it is told,
/// in component order.
///
/// Move: while the pointer is down, OnDrag goes to the press target at every move, wherever
/// the pointer is. Up: OnPointerUp goes to the press target, then the pointer is forgotten.
/// A press target destroyed, deactivated or with its handlers disabled meanwhile is skipped
/// silently. Moves and ups of a pointer that is not down are ignored; a down of a pointer
/// already down first ends the earlier press with an up at the new position.
///
/// Positions in PointerEventData are screen pixels; delta is the movement since the
/// pointer's previous event (zero on the down). A press the scene took also carries, in
/// each of its events, the deciding camera and the world point under the pointer through
/// it; its down carries the colliders of the deciding camera's query (see PointerEventData),
/// so the one query of a down serves both the search and the handler.
class EventSystem {
public:
    explicit EventSystem(EngineCore& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem();

    /// Routes one pointer event; called by the engine's input stage.
    void Dispatch(const PointerEvent& event);

    /// Adds a raycaster that is asked before the scene; higher priorities are asked first.
    /// The raycaster must be removed before it is destroyed. Adding one twice changes its
    /// priority.
    void AddRaycaster(PointerRaycaster* raycaster, int priority);
    void RemoveRaycaster(PointerRaycaster* raycaster);
    size_t RaycasterCount() const { return raycasters_.size(); }

    /// True while the pointer is down (between its down and its up).
    bool IsPressed(int pointerId) const;
    /// Number of pointers that are down.
    int PressCount() const { return static_cast<int>(presses_.size()); }
    /// The node that took the pointer's down, or null when the pointer is not down, nothing
    /// took it, or the node no longer exists.
    Node* PressTarget(int pointerId) const;

    /// The enabled cameras on active nodes by increasing depth, ties by instance id, into
    /// `out` (cleared first), as Camera::AllActive gives them.
    void GetCameras(std::vector<Camera*>& out) const;

private:
    struct Raycaster {
        PointerRaycaster* raycaster = nullptr;
        int priority = 0;
        uint64_t order = 0;
    };
    struct Press {
        int pointerId = 0;
        Ref<Node> target;
        Vector2 pressPosition;
        Vector2 lastPosition;
        /// The camera whose view the target was found in; none for a raycaster's target.
        Ref<Camera> camera;
    };
    /// Where a down's search ended: the handler node, and the camera and world point of the
    /// scene query that found it (no camera for a raycaster's node).
    struct Target {
        Node* node = nullptr;
        Camera* camera = nullptr;
        Vector2 worldPosition;
    };
    enum class Kind : uint8_t { Down, Drag, Up };

    Press* FindPress(int pointerId);
    void Down(const PointerEvent& event);
    void Up(Press& press, Vector2 position);
    /// Searches the raycasters, then the scene; the scene's colliders go into `hits`.
    Target FindTarget(Vector2 screenPosition, std::vector<BoxCollider*>& hits);
    /// Fills in the press's camera and the world point under `position` through it.
    static void SetWorld(PointerEventData& data, const Press& press, Vector2 position);
    /// The node itself or its nearest ancestor with an enabled PointerHandler, or null.
    static Node* HandlerNode(Node* node);
    /// Tells every enabled PointerHandler on the node, in component order.
    static void Deliver(Node* node, Kind kind, const PointerEventData& data);

    EngineCore& engine_;
    std::vector<Raycaster> raycasters_;
    uint64_t nextRaycasterOrder_ = 0;
    std::vector<Press> presses_;
    // Scratch of the down search, kept to avoid allocating per event.
    std::vector<Camera*> cameraScratch_;
    // The hits a down hands its handlers, one buffer per nested down: a handler may press
    // another pointer while it still reads its own hits. A deque keeps the buffers in place
    // as it grows.
    std::deque<std::vector<BoxCollider*>> hitBuffers_;
    size_t downDepth_ = 0;
};

}  // namespace engine
