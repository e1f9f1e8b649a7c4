#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/core/random.h"
#include "platform/engine/input/pointer_event.h"

namespace engine {
class Engine;
class Node;
}
namespace Core {
class SceneManager;
}

namespace soak {

/// A child's hands on the play screen, at random: up to ten fingers and the mouse at once,
/// each playing one gesture after another (taps, drags, flicks, long holds, carries to the
/// screen's edge until the room has scrolled to its doorway, drops anywhere and off the
/// screen, the palette's button, pulls out of the palette, the room arrows). Gestures aim
/// at what the current room holds as it stands when they start, so they follow the rooms
/// whatever props they are given.
class Fingers {
public:
    /// Pointers: the mouse and fingers 0 to 9.
    static constexpr int POINTERS = 11;

    Fingers(engine::Engine& engine, Core::SceneManager& manager, uint64_t seed);

    /// The pointer events for the frame about to run, in the order they are to be handled.
    const std::vector<engine::PointerEvent>& Next();

    /// True while the pointer is down on the glass (its up not yet sent).
    bool IsDown(int32_t pointerId) const;

private:
    enum class Kind { Tap, Drag, Flick, Rest, Carry, OffScreen, Toggle, Arrow, Pull };
    struct Gesture {
        bool active = false;
        /// One screen point per frame; the first is the down, the last the up.
        std::vector<engine::Vector2> path;
        size_t at = 0;
    };

    static int32_t PointerId(int slot) { return slot == 0 ? -1 : slot - 1; }
    void Start(Gesture& gesture);
    /// A point on something of the current room a finger can pick up, or anywhere.
    engine::Vector2 PickUpPoint();
    /// A point on something of the current room that takes things, or anywhere.
    engine::Vector2 DropPoint();
    engine::Vector2 AnyPoint();
    bool OnScreen(engine::Vector2 p) const;
    bool ButtonCentre(engine::Node* node, engine::Vector2& out);
    engine::Vector2 ToScreen(engine::Vector2 world) const;
    void Line(Gesture& gesture, engine::Vector2 from, engine::Vector2 to, int frames);
    void Still(Gesture& gesture, int frames);

    engine::Engine& engine;
    Core::SceneManager& manager;
    engine::Random random;
    std::array<Gesture, POINTERS> gestures;
    std::vector<engine::PointerEvent> events;
};

}  // namespace soak
