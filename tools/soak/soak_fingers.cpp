/*
 * Turns random gestures into pointer events, one batch per frame. A gesture is laid out in full
 * when it begins, as a path with one screen point per frame, aimed at what the current room or the
 * palette shows at that moment; later changes in the scene do not bend it. Next then walks the
 * path of each busy slot by one point per call, so it has to be called once for each frame, before
 * that frame runs, and IsDown answers for the state after that call. All choices draw from one
 * seeded generator, so adding, dropping or reordering a draw changes what the same seed plays from
 * there on.
 */
#include "tools/soak/soak_fingers.h"

#include <algorithm>
#include <cmath>

#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/ui/rect_transform.h"
#include "world/palette/i_e_palette.h"

namespace soak {

using engine::Vector2;

namespace {

/// Chance per frame that an idle pointer starts a gesture: about four fingers busy at a time.
constexpr float START_CHANCE = 0.012f;
/// Chance per frame that every idle pointer goes down at once.
constexpr float CROWD_CHANCE = 0.002f;
/// Pixels past the screen's sides a drag may end at, as a finger sliding off the glass.
constexpr float OFF_SCREEN = 80.0f;

}  // namespace

// The engine and the manager are kept by reference and must outlive this object.
Fingers::Fingers(engine::Engine& engine_, Core::SceneManager& manager_, uint64_t seed)
    : engine(engine_), manager(manager_), random(seed) {}

// Undoes PointerId: a negative id is the mouse in slot 0, finger 0 is slot 1, finger 9 is slot 10,
// and finger 10 would be slot 11, past the end, so it counts as up.
bool Fingers::IsDown(int32_t pointerId) const {
    const int slot = pointerId < 0 ? 0 : pointerId + 1;
    if (slot >= POINTERS) return false;
    const Gesture& g = gestures[static_cast<size_t>(slot)];
    return g.active && g.at > 0;
}

const std::vector<engine::PointerEvent>& Fingers::Next() {
    events.clear();
    const bool crowd = random.Chance(CROWD_CHANCE);
    for (int slot = 0; slot < POINTERS; ++slot) {
        Gesture& g = gestures[static_cast<size_t>(slot)];
        const int32_t id = PointerId(slot);
        if (!g.active) {
            // In a crowd frame the test stops at the first operand, so idle slots start without
            // drawing a start chance.
            if (!crowd && !random.Chance(START_CHANCE)) continue;
            Start(g);
            // Start leaves at least two points in the path, so its first can be read unchecked.
            // Setting the index to 1 is also what makes IsDown true.
            events.push_back({engine::PointerEvent::Type::Down, id, g.path[0]});
            g.at = 1;
            continue;
        }
        // The last point is sent as the up itself, with no move to it first. A path of three
        // points takes three frames: down at point 0, move to point 1, up at point 2.
        if (g.at + 1 >= g.path.size()) {
            events.push_back({engine::PointerEvent::Type::Up, id, g.path.back()});
            g.active = false;
            g.path.clear();
            g.at = 0;
            continue;
        }
        // A finger that stays still sends nothing, as a touch screen does.
        if (g.path[g.at].x != g.path[g.at - 1].x || g.path[g.at].y != g.path[g.at - 1].y) {
            events.push_back({engine::PointerEvent::Type::Move, id, g.path[g.at]});
        }
        // The index advances even when no move was sent, which is how a resting finger lets frames
        // pass.
        ++g.at;
    }
    return events;
}

void Fingers::Start(Gesture& g) {
    g.active = true;
    g.path.clear();
    g.at = 0;
    const Vector2 screen = engine.ScreenSize();
    const int roll = random.Range(0, 100);
    // Each bound is a running sum of weights out of 100: taps take rolls below 15, drags the 27
    // from 15 to 41, and pulls whatever is left from 86 on. A roll of 78 is a toggle.
    Kind kind = roll < 15   ? Kind::Tap
                : roll < 42 ? Kind::Drag
                : roll < 52 ? Kind::Flick
                : roll < 60 ? Kind::Rest
                : roll < 70 ? Kind::Carry
                : roll < 75 ? Kind::OffScreen
                : roll < 81 ? Kind::Toggle
                : roll < 86 ? Kind::Arrow
                            : Kind::Pull;
    // Drawn for every kind, since the kinds that aim at a button or the palette fall back to it
    // when their target cannot be used.
    Vector2 from = PickUpPoint();
    switch (kind) {
    case Kind::Tap:
        g.path.assign(static_cast<size_t>(random.Range(2, 15)), from);
        break;
    case Kind::Drag:
        Line(g, from, DropPoint(), random.Range(8, 90));
        Still(g, random.Range(0, 30));
        break;
    case Kind::Flick:
        Line(g, from, AnyPoint(), random.Range(2, 6));
        break;
    case Kind::Rest:
        // Rests long enough for a held prop to rise above the finger, then carries it.
        g.path.push_back(from);
        // Still repeats the path's last point, so the push above has to come first; with an empty
        // path it would rest at a random place instead.
        Still(g, random.Range(30, 90));
        Line(g, from, DropPoint(), random.Range(10, 60));
        break;
    case Kind::Carry: {
        // Held at a side of the screen until the room has scrolled to its end, where the
        // doorway is; the finger lifts there or after a last wander.
        const bool right = random.Chance(0.5f);
        // Between 2 and 60 pixels in from the side: on a screen 1920 wide, the right edge gives x
        // from 1860 to 1918.
        const Vector2 edge{right ? screen.x - random.Range(2.0f, 60.0f) : random.Range(2.0f, 60.0f),
                           random.Range(0.15f, 0.85f) * screen.y};
        Line(g, from, edge, random.Range(15, 40));
        Still(g, random.Range(30, 600));
        if (random.Chance(0.3f)) Line(g, edge, DropPoint(), random.Range(10, 40));
        break;
    }
    case Kind::OffScreen: {
        const Vector2 to{random.Chance(0.5f) ? -random.Range(0.0f, OFF_SCREEN) : screen.x + random.Range(0.0f, OFF_SCREEN),
                         random.Range(-OFF_SCREEN, screen.y + OFF_SCREEN)};
        Line(g, from, to, random.Range(5, 40));
        break;
    }
    case Kind::Toggle: {
        Core::Enitites::IEPalette* palette = manager.palette.Get();
        engine::Node* button = palette && palette->toggleButton ? palette->toggleButton.Get()->FindChild("Button") : nullptr;
        Vector2 at;
        // ButtonCentre leaves the point unset when it fails, so the gesture becomes a plain tap at
        // the pick-up point.
        if (!ButtonCentre(button, at)) at = from;
        g.path.assign(static_cast<size_t>(random.Range(2, 10)), at);
        break;
    }
    case Kind::Arrow: {
        Core::Systems::InteractiveSystem* room = manager.currentISystem.Get();
        const char* side = random.Chance(0.5f) ? "Room Arrows/Arrow Left" : "Room Arrows/Arrow Right";
        Vector2 at;
        if (!room || !ButtonCentre(room->GetNode()->FindPath(side), at)) at = from;
        g.path.assign(static_cast<size_t>(random.Range(2, 10)), at);
        break;
    }
    case Kind::Pull: {
        // On a character of the shown strip, up out of it, and on to somewhere.
        Core::Enitites::IEPalette* palette = manager.palette.Get();
        Vector2 at = from;
        if (palette && palette->IsShowing() && !palette->List().empty()) {
            const auto& list = palette->List();
            Core::Enitites::IObject* entry = list[static_cast<size_t>(random.Range(0, static_cast<int>(list.size())))].Get();
            if (entry && entry->MainCollider()) {
                const engine::Rect r = entry->MainCollider()->Bounds();
                const Vector2 on = ToScreen({random.Range(r.min.x, r.max.x), r.min.y + random.Range(0.3f, 1.5f)});
                if (OnScreen(on)) at = on;
            }
        }
        // The finger first leaves the strip upwards by 60 to 400 pixels and then heads for its
        // drop, so the path is two joined lines.
        const Vector2 up{at.x + random.Range(-40.0f, 40.0f), at.y + random.Range(60.0f, 400.0f)};
        Line(g, at, up, random.Range(4, 20));
        Line(g, up, DropPoint(), random.Range(5, 60));
        break;
    }
    }
    // Next reads the first point without looking at the size, so no path may leave here empty.
    if (g.path.size() < 2) g.path.push_back(g.path.empty() ? from : g.path.back());
}

// Makes up to six tries, each allowed by a draw of 0.85, so some presses go to a random point even
// in a full room. A try fails when the object has no touch box or the chosen point is out of view.
Vector2 Fingers::PickUpPoint() {
    Core::Systems::InteractiveSystem* room = manager.currentISystem.Get();
    // A finger goes down on the glass only: a few tries at a prop that is in view.
    for (int attempt = 0; room && !room->iObjects.empty() && attempt < 6 && random.Chance(0.85f); ++attempt) {
        auto it = room->iObjects.begin();
        // The table is keyed, so a random entry is reached by stepping from its start; the loop's
        // test for an empty table keeps this valid.
        std::advance(it, random.Range(0, static_cast<int>(room->iObjects.size())));
        Core::Enitites::IObject* object = it->second.Get();
        // Registered objects already have their touch box; nothing is made here.
        engine::BoxCollider* box = object ? object->TouchCollider() : nullptr;
        if (!box) continue;
        const engine::Rect r = box->Bounds();
        // Now and then just beside it, where the reach for small props comes in.
        const float reach = random.Chance(0.2f) ? 0.35f : 0.0f;
        const Vector2 p =
            ToScreen({random.Range(r.min.x - reach, r.max.x + reach), random.Range(r.min.y - reach, r.max.y + reach)});
        if (OnScreen(p)) return p;
    }
    return AnyPoint();
}

// Works like PickUpPoint, but picks from the room's entities and their main collider. With a box
// from y 1 to 3, it aims between 2 and 3.
Vector2 Fingers::DropPoint() {
    Core::Systems::InteractiveSystem* room = manager.currentISystem.Get();
    for (int attempt = 0; room && !room->iEntities.empty() && attempt < 6 && random.Chance(0.8f); ++attempt) {
        auto it = room->iEntities.begin();
        std::advance(it, random.Range(0, static_cast<int>(room->iEntities.size())));
        Core::Enitites::IEntity* entity = it->second.Get();
        engine::BoxCollider* box = entity ? entity->MainCollider() : nullptr;
        if (!box) continue;
        const engine::Rect r = box->Bounds();
        // A held prop hangs about where the finger is; aim a little above the middle.
        const Vector2 p = ToScreen({random.Range(r.min.x, r.max.x), random.Range((r.min.y + r.max.y) * 0.5f, r.max.y)});
        if (OnScreen(p)) return p;
    }
    return AnyPoint();
}

bool Fingers::OnScreen(Vector2 p) const {
    const Vector2 screen = engine.ScreenSize();
    // The far sides are excluded: at a width of 1920, x 1919 is on the screen and 1920 is not.
    return p.x >= 0.0f && p.y >= 0.0f && p.x < screen.x && p.y < screen.y;
}

Vector2 Fingers::AnyPoint() {
    const Vector2 screen = engine.ScreenSize();
    return {std::round(random.Range(0.0f, screen.x - 1.0f)), std::round(random.Range(0.0f, screen.y - 1.0f))};
}

// Picks a random point inside the button, keeping about two pixels from its sides, not its exact
// centre. It returns false and leaves the output alone when the node is null, inactive or without
// a rectangle, or when there is no current room to give a camera.
bool Fingers::ButtonCentre(engine::Node* node, Vector2& out) {
    Core::Systems::InteractiveSystem* room = manager.currentISystem.Get();
    engine::RectTransform* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !room || !node->ActiveInHierarchy()) return false;
    const engine::Rect r = rect->ScreenRect(room->Camera());
    out = {std::round(random.Range(r.min.x + 2.0f, r.max.x - 2.0f)), std::round(random.Range(r.min.y + 2.0f, r.max.y - 2.0f))};
    return true;
}

Vector2 Fingers::ToScreen(Vector2 world) const {
    Core::Systems::InteractiveSystem* room = manager.currentISystem.Get();
    const engine::Camera* camera = room ? room->Camera() : nullptr;
    if (!camera) return {0.0f, 0.0f};
    const Vector2 screen = engine.ScreenSize();
    const Vector2 p = camera->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    // The clamp reaches 80 pixels past the screen so that things out of view stay out of view: x
    // -500 becomes -80, which OnScreen refuses, where a clamp to 0 would pass as a press on the
    // edge.
    return {std::round(std::clamp(p.x, -OFF_SCREEN, screen.x + OFF_SCREEN)),
            std::round(std::clamp(p.y, -OFF_SCREEN, screen.y + OFF_SCREEN))};
}

// Adds the starting point only to an empty path, so a second line carries on from where the first
// ended without a doubled point.
void Fingers::Line(Gesture& g, Vector2 from, Vector2 to, int frames) {
    if (g.path.empty()) g.path.push_back(from);
    const float jitter = 3.0f;
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Vector2 p = from + (to - from) * t;
        // The last step gets no jitter, so the line ends on its target, rounded to a pixel. With 4
        // frames, the steps at 0.25, 0.5 and 0.75 stray by up to 3 pixels on each axis and the one
        // at 1 does not.
        if (i < frames) p = p + Vector2{random.Range(-jitter, jitter), random.Range(-jitter, jitter)};
        g.path.push_back({std::round(p.x), std::round(p.y)});
    }
}

void Fingers::Still(Gesture& g, int frames) {
    // Taken as a copy, since the pushes below may move the path's storage and leave a reference to
    // its last point dangling.
    const Vector2 at = g.path.empty() ? AnyPoint() : g.path.back();
    for (int i = 0; i < frames; ++i) g.path.push_back(at);
}

}  // namespace soak
