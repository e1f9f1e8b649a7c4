/*
 * Checks the running scene against the rules of the game's rooms and returns the first breach as a
 * Violation that says where and what. The constructor collects the rooms and listens to the log;
 * each Run then looks at the log, the rooms and last the collider tree. In an awake room the order
 * matters: CheckTables establishes that the table entries are alive, which CheckObjects and
 * CheckAtRest rely on when they use them untested, and CheckObjects fills held, which CheckHolders
 * reads. Motion counts and pointer holds pass from one Run to the next through pairs of maps that
 * are swapped at the end.
 */
#include "tools/soak/soak_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "characters/i_e_hand.h"
#include "framework/core/id.h"
#include "framework/entities/i_entity.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/engine/physics/physics_2d.h"
#include "police_station/jail/i_o_keys.h"
#include "world/chairs/i_o_chair.h"
#include "world/palette/i_e_palette.h"
#include "world/props/i_o_dustbin.h"

namespace soak {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Core::Systems::InteractiveSystem;

namespace {


// Key of an object in motionFrames and holders. The parameter type makes the call look up
// engine::Object's GetInstanceID; the room tables are keyed by the one called on the entity
// itself.
int32_t ObjectId(const engine::Object& object) { return object.GetInstanceID(); }

// Always passes three floats; printf ignores those the format does not use. Text beyond 159
// characters is cut off.
std::string Describe(const char* format, float a, float b = 0.0f, float c = 0.0f) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Strict comparisons: boxes that only share an edge, one ending at x = 2 where the other begins,
// do not overlap.
bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

/// A hand and a chair each hold one thing at most. A head and eyes take every hat or pair
/// of glasses let go on them, at the same point, by design.
bool HoldsOne(const IEntity& holder) {
    return dynamic_cast<const Core::Enitites::Character::IEHand*>(&holder) ||
           dynamic_cast<const Core::Enitites::IOChair*>(&holder);
}

}  // namespace

// Climbs to the topmost node and puts its name before the path from there, so that things with the
// same name in different rooms can be told apart. A root gives just its name.
std::string NodePath(const engine::Node* node) {
    if (!node) return "(none)";
    const engine::Node* root = node;
    while (root->Parent()) root = root->Parent();
    return root == node ? node->Name() : root->Name() + "/" + node->PathFrom(root);
}

// The ring gets its full size before the sink is added, because the sink indexes into it and takes
// the remainder by its size. The sink captures this, so the object must stay at its address while
// it listens.
Checks::Checks(engine::Engine& engine_) : engine(engine_) {
    recent.resize(RECENT_LOG_LINES);
    sink = engine.GetLog().AddSink([this](const engine::LogEntry& entry) {
        // Only the first Error line is kept, as later ones may merely follow from it.
        if (entry.level == engine::LogLevel::Error && !firstError) firstError = engine::FormatLogEntry(entry);
        // Assigned into the ring's strings, whose buffers are reused once it has gone round.
        RecentLine& line = recent[recentNext];
        // Run raises frames after its log check, so a line logged between the fifth and sixth Run
        // is marked 6. Starting at 1 also leaves 0 to mark a slot never written.
        line.frame = frames + 1;
        line.contextName.assign(entry.contextName);
        line.text.assign(entry.message);
        recentNext = (recentNext + 1) % recent.size();
    });
    std::vector<InteractiveSystem*> found;
    engine::Scene& scene = engine.ActiveScene();
    // The search adds to found root by root, and true takes in rooms that are asleep now. The list
    // is made once, so a room created later is not checked.
    for (size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i)->GetComponentsInChildren(found, true);
    for (InteractiveSystem* room : found) rooms.emplace_back(room);
    // Starting from false keeps a room that is asleep at the start from counting as one that has
    // just fallen asleep.
    wasActive.assign(rooms.size(), false);
    std::vector<Core::Enitites::IEPalette*> palettes;
    for (size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i)->GetComponentsInChildren(palettes, true);
    // Only the first palette's contents are remembered; CheckTables and CheckSleeping leave out
    // what lies below that node.
    if (!palettes.empty()) paletteContents = palettes.front()->contents;
}

// The sink holds a pointer to this object, so it has to go before the object does.
Checks::~Checks() { engine.GetLog().RemoveSink(sink); }

std::vector<std::string> Checks::RecentLogAbout(const std::string& name) const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < recent.size(); ++i) {
        // Begins at the slot to be overwritten next, which is the oldest once the ring is full, so
        // lines come out oldest first: with 4 slots and recentNext at 1 the order is 1, 2, 3, 0.
        const RecentLine& line = recent[(recentNext + i) % recent.size()];
        if (line.frame == 0) continue;
        // About it, or naming it (a holder's "OnChildRemoved(Book Red)").
        if (line.contextName != name && line.text.find("(" + name + ")") == std::string::npos) continue;
        lines.push_back("frame " + std::to_string(line.frame) + ": " + line.text);
    }
    return lines;
}

// Call it once a frame: frames, the motion limit and the interval for sleeping rooms all count
// calls. pointerDown tells whether the pointer with a given id is down. The first violation ends
// the call before the maps are swapped, so the remaining rooms and the collider tree go unchecked
// that time.
std::optional<Violation> Checks::Run(const std::function<bool(int32_t)>& pointerDown) {
    if (auto v = CheckLog()) return v;
    // These maps are filled afresh, so an object that has stopped moving or been let go drops out,
    // and its next motion counts from the start.
    motionFramesNext.clear();
    holdersNext.clear();
    ++frames;
    for (size_t i = 0; i < rooms.size(); ++i) {
        InteractiveSystem* room = rooms[i].Get();
        // A room destroyed since the constructor ran is passed over.
        if (!room) continue;
        const bool active = room->IsActiveAndEnabled();
        const bool fellAsleep = wasActive[i] && !active;
        wasActive[i] = active;
        if (!active) {
            // A room is checked in the Run that first sees it asleep, when leftovers would show,
            // and after that only when frames is a multiple of SLEEPING_CHECK_FRAMES, which saves
            // walking every sleeping room each time.
            if (fellAsleep || frames % SLEEPING_CHECK_FRAMES == 0) {
                if (auto v = CheckSleeping(*room)) return v;
            }
            continue;
        }
        if (auto v = CheckTables(*room)) return v;
        if (auto v = CheckObjects(*room, pointerDown)) return v;
        if (auto v = CheckHolders(*room)) return v;
    }
    // Swapped once after all the rooms, since the maps are shared: an object that passes from one
    // room to another keeps its count.
    motionFrames.swap(motionFramesNext);
    holders.swap(holdersNext);
    return CheckColliderTree();
}

std::optional<Violation> Checks::CheckLog() {
    if (!firstError) return std::nullopt;
    return Violation{"log", "a line at Error level: " + *firstError};
}

// Checks both directions: first that each entry of the three tables is alive, active and
// consistent, then that each live entity below the room has its entry. The null tests come first
// because the later checks use these entries without testing them again.
std::optional<Violation> Checks::CheckTables(InteractiveSystem& room) {
    const std::string roomName = room.GetNode()->Name();
    for (const auto& [key, ref] : room.iEntities) {
        IEntity* entity = ref.Get();
        if (!entity) {
            return Violation{roomName, "its entity table holds a destroyed entity under key " + std::to_string(key)};
        }
        if (!entity->IsActiveAndEnabled()) return Violation{NodePath(entity->GetNode()), "registered while inactive"};
        if (entity->GetISystem() != &room) {
            return Violation{NodePath(entity->GetNode()), "registered in " + roomName + " but belongs to another room"};
        }
        if (entity->GetInstanceID() != key) {
            return Violation{NodePath(entity->GetNode()), "registered under a key that is not its collider's"};
        }
    }
    for (const auto& [key, ref] : room.iObjects) {
        IObject* object = ref.Get();
        if (!object) {
            return Violation{roomName, "its object table holds a destroyed object under key " + std::to_string(key)};
        }
        if (!object->IsActiveAndEnabled()) return Violation{NodePath(object->GetNode()), "registered while inactive"};
        // The object table must be a subset of the entity table, looked up by the object's own id.
        if (!room.iEntities.count(object->GetInstanceID())) {
            return Violation{NodePath(object->GetNode()), "in the object table but not in the entity table"};
        }
    }
    for (const auto& [key, ref] : room.touchColliders) {
        IObject* object = ref.Get();
        if (!object) {
            return Violation{roomName, "its touch table holds a destroyed object under key " + std::to_string(key)};
        }
        if (!object->IsActiveAndEnabled()) {
            return Violation{NodePath(object->GetNode()), "takes touches while inactive"};
        }
    }
    // Every live entity below the room is in its table; the palette's copies belong to none.
    entities.clear();
    // The search adds to the vector it is given, as the constructor relies on, so the list has to
    // be emptied first.
    room.GetNode()->GetComponentsInChildren(entities, false);
    const engine::Node* contents = paletteContents.Get();
    for (IEntity* entity : entities) {
        if (!entity->IsActiveAndEnabled()) continue;
        if (contents && entity->GetNode()->IsChildOf(contents)) continue;
        // A thing another takes out of the room's update on purpose (a badge caught in its
        // holder) is attached to no room.
        if (entity->GetISystem() == nullptr) continue;
        auto found = room.iEntities.find(entity->GetInstanceID());
        // Comparing the pointer as well catches two entities with the same id, where the key
        // exists but leads to the other one.
        if (found == room.iEntities.end() || found->second.Get() != entity) {
            return Violation{NodePath(entity->GetNode()), "active in " + roomName + " but not registered there"};
        }
    }
    return std::nullopt;
}

// Puts each object that is not static into the first state that fits: held by a pointer, on a
// holder, moving, or at rest. Each state has its own rules, and the continue statements keep an
// object from being judged by those of a later one; a dragged object, for instance, may hang in
// mid-air.
std::optional<Violation> Checks::CheckObjects(InteractiveSystem& room,
                                              const std::function<bool(int32_t)>& pointerDown) {
    // Both maps describe one room only; held stays filled for the CheckHolders call that follows.
    heldBy.clear();
    held.clear();
    for (const auto& [key, ref] : room.iObjects) {
        IObject* object = ref.Get();
        if (object->IsStatic()) continue;
        const std::string path = NodePath(object->GetNode());
        const int32_t pointer = object->DraggingPointerId();
        IEntity* holder = object->Parent();
        if (holder) held[holder].push_back(object);
        if (pointer != IEntity::EMPTY) {
            if (!pointerDown(pointer)) {
                return Violation{path, "held by pointer " + std::to_string(pointer) + ", which is not down"};
            }
            // When the pointer already has an object, emplace inserts nothing and returns the
            // existing entry, so the message can name both objects.
            auto [at, fresh] = heldBy.emplace(pointer, object);
            if (!fresh) {
                return Violation{path, "held by pointer " + std::to_string(pointer) + " together with " +
                                           NodePath(at->second->GetNode())};
            }
            if (holder) return Violation{path, "held by a pointer while on " + NodePath(holder->GetNode())};
            auto before = holders.find(ObjectId(*object));
            // Counts grabs rather than frames: an object held by pointer 1 through 50 Runs adds
            // one, and passing it to pointer 2 adds another.
            if (before == holders.end() || before->second != pointer) ++holds;
            holdersNext[ObjectId(*object)] = pointer;
            continue;
        }
        if (holder) {
            // The palette is accepted as a holder whichever room it is registered with.
            const bool inRoom = holder->GetISystem() == &room || holder == room.palette.Get();
            if (!holder->IsActiveAndEnabled() || !inRoom) {
                return Violation{path, "on a holder that is not live in " + room.GetNode()->Name() + ": " +
                                           NodePath(holder->GetNode())};
            }
            if (!object->GetNode()->IsChildOf(holder->GetNode())) {
                return Violation{path, "its holder " + NodePath(holder->GetNode()) + " is not above it"};
            }
            if (auto v = CheckSeated(*object, *holder)) return v;
            continue;
        }
        if (object->MoveCoroutine().IsRunning()) {
            // An object not yet in the map starts from 0, so its first Run in motion counts 1 and
            // the violation comes at MAX_MOTION_FRAMES + 1. The local frames hides the member of
            // that name. Motions that follow each other with no Run at rest between them are
            // counted as one.
            const int frames = motionFrames[ObjectId(*object)] + 1;
            motionFramesNext[ObjectId(*object)] = frames;
            if (frames > MAX_MOTION_FRAMES) {
                return Violation{path, "a motion that has run for " + std::to_string(frames) + " frames"};
            }
            continue;
        }
        if (auto v = CheckAtRest(room, *object)) return v;
    }
    return std::nullopt;
}

// An object at rest must lie inside the room's box and have something to rest on. If the room or
// the object has no box there is nothing to measure, and it passes.
std::optional<Violation> Checks::CheckAtRest(InteractiveSystem& room, IObject& object) {
    const std::string path = NodePath(object.GetNode());
    engine::BoxCollider* roomBox = room.GetNode()->GetComponent<engine::BoxCollider>();
    engine::BoxCollider* box = object.MainCollider();
    if (!roomBox || !box) return std::nullopt;
    const engine::Rect bounds = box->Bounds();
    const engine::Rect limits = roomBox->Bounds();
    // Each side may stick out by TOLERANCE, which absorbs rounding in the positions.
    if (bounds.min.x < limits.min.x - TOLERANCE || bounds.max.x > limits.max.x + TOLERANCE ||
        bounds.min.y < limits.min.y - TOLERANCE || bounds.max.y > limits.max.y + TOLERANCE) {
        return Violation{path, Describe("at rest outside its room's box: x %.2f, bottom %.2f, top %.2f",
                                        (bounds.min.x + bounds.max.x) * 0.5f, bounds.min.y, bounds.max.y)};
    }
    // Its bottom lies on a floor band beneath it, or it stands by the dustbin, which leaves
    // a prop it refuses where it was let go. What no wall takes (a fruit) stays wherever it
    // was let go, on purpose.
    if (!object.onReleaseFilter.IsMatch(Core::ID::WALL)) return std::nullopt;
    // The jail key hangs at its start place on its hook, which does not hold it as a child.
    if (const auto* jailKey = dynamic_cast<const ZirevuVuririz::IOKeys*>(&object);
        jailKey && object.GetNode()->Parent() == jailKey->origParent.Get() &&
        (object.GetNode()->LocalPosition() - jailKey->origPos).Length() < TOLERANCE) {
        // Both conditions are needed: the key has its starting parent again and lies within
        // TOLERANCE of its starting position there.
        return std::nullopt;
    }
    for (const auto& [key, ref] : room.iEntities) {
        IEntity* entity = ref.Get();
        if (entity == &object) continue;
        engine::BoxCollider* other = entity->MainCollider();
        if (!other) continue;
        const engine::Rect r = other->Bounds();
        if (entity->id == Core::ID::GROUND) {
            // A floor is a band with depth, so the bottom may lie anywhere between its lower and
            // upper edge: on a band from -3 to -2 a bottom at -2.4 is fine. Sideways any overlap
            // will do, so a prop may jut out over the end.
            if (bounds.max.x > r.min.x && bounds.min.x < r.max.x && bounds.min.y >= r.min.y - TOLERANCE &&
                bounds.min.y <= r.max.y + TOLERANCE) {
                return std::nullopt;
            }
        } else if (dynamic_cast<Core::Enitites::IODustbin*>(entity) && Overlaps(bounds, r)) {
            return std::nullopt;
        }
    }
    return Violation{path, Describe("at rest in mid-air: bottom %.2f at x %.2f, over no floor", bounds.min.y,
                                    (bounds.min.x + bounds.max.x) * 0.5f)};
}

// Applies only to a character on a chair; for other pairs, or while the slide still runs, it
// reports nothing. Only the height is compared, not the place along the seat.
std::optional<Violation> Checks::CheckSeated(IObject& object, IEntity& holder) {
    // A monster on a chair or on the jail's bench sits with its bottom on the seat, once
    // the slide there has ended.
    auto* chair = dynamic_cast<Core::Enitites::IOChair*>(&holder);
    if (!chair || object.id != Core::ID::CHARACTER || object.MoveCoroutine().IsRunning()) return std::nullopt;
    engine::BoxCollider* box = object.MainCollider();
    if (!box) return std::nullopt;
    // restPoint is local to the chair and has to be brought into world space, where the collider's
    // bounds are.
    const float seat = chair->GetNode()->TransformPoint(chair->restPoint).y;
    const engine::Rect bounds = box->Bounds();
    if (std::fabs(bounds.min.y - seat) > TOLERANCE) {
        return Violation{NodePath(object.GetNode()),
                         "seated on " + NodePath(chair->GetNode()) +
                             Describe(" off its seat: bottom %.2f, seat %.2f", bounds.min.y, seat)};
    }
    return std::nullopt;
}

// Works on held as CheckObjects left it for this same room, so it must run right after it. First
// come holders with too many objects, then each hand's memory is compared with what is really on
// it.
std::optional<Violation> Checks::CheckHolders(InteractiveSystem& room) {
    for (const auto& [holder, objects] : held) {
        if (objects.size() > 1 && HoldsOne(*holder)) {
            return Violation{NodePath(holder->GetNode()), "holds " + std::to_string(objects.size()) + " objects: " +
                                                              NodePath(objects[0]->GetNode()) + " and " +
                                                              NodePath(objects[1]->GetNode())};
        }
    }
    for (const auto& [key, ref] : room.iEntities) {
        auto* hand = dynamic_cast<Core::Enitites::Character::IEHand*>(ref.Get());
        if (!hand) continue;
        IObject* remembered = hand->holdingObject.Get();
        auto in = held.find(hand);
        // The first object is enough, because a hand with two has been reported above.
        const IObject* actual = in != held.end() && !in->second.empty() ? in->second.front() : nullptr;
        // The two tests cover both directions: a hand that still remembers an object which has
        // gone elsewhere, and a hand with an object on it while it remembers none or another.
        if (remembered && remembered->Parent() != hand) {
            return Violation{NodePath(hand->GetNode()), "remembers holding " + NodePath(remembered->GetNode()) +
                                                            ", which is elsewhere"};
        }
        if (actual && remembered != actual) {
            return Violation{NodePath(hand->GetNode()),
                             "holds " + NodePath(actual->GetNode()) + " without remembering it"};
        }
    }
    return std::nullopt;
}

// A sleeping room must have empty tables, and its props must be free of pointers and inside its
// box. Floors are not checked here, since the table that CheckAtRest searches for them is empty.
std::optional<Violation> Checks::CheckSleeping(InteractiveSystem& room) {
    const std::string roomName = room.GetNode()->Name();
    if (!room.iEntities.empty() || !room.iObjects.empty() || !room.touchColliders.empty()) {
        // Takes the first entry of the first table that is not empty, as an example for the
        // message. It may be a destroyed one, hence the null test below.
        const IEntity* left = !room.iEntities.empty()  ? room.iEntities.begin()->second.Get()
                              : !room.iObjects.empty() ? room.iObjects.begin()->second.Get()
                                                       : room.touchColliders.begin()->second.Get();
        return Violation{roomName, "asleep with entities still in its tables, such as " +
                                       (left ? NodePath(left->GetNode()) : std::string("a destroyed one"))};
    }
    engine::BoxCollider* roomBox = room.GetNode()->GetComponent<engine::BoxCollider>();
    sleepers.clear();
    room.GetNode()->GetComponentsInChildren(sleepers, true);
    const engine::Node* contents = paletteContents.Get();
    for (IObject* object : sleepers) {
        // A room that never woke holds its props as authored; its Init has not run on them.
        if (!room.IsInitialized(object->GetInstanceID())) continue;
        // Hidden on purpose (eaten food waiting to come back): not in play when the room wakes.
        bool shown = true;
        // Looks at each node's own switch and stops short of the room: the sleeping room is itself
        // inactive, so asking whether the object is active in the whole scene would rule out
        // everything.
        for (const engine::Node* n = object->GetNode(); n && n != room.GetNode(); n = n->Parent()) {
            shown = shown && n->ActiveSelf();
        }
        if (!shown) continue;
        if (object->IsStatic() || (contents && object->GetNode()->IsChildOf(contents))) continue;
        const std::string path = NodePath(object->GetNode());
        if (object->DraggingPointerId() != IEntity::EMPTY) return Violation{path, "held while its room sleeps"};
        // A thing on a holder takes its place from that holder, so only loose props are measured
        // against the box.
        if (object->Parent() || !roomBox || !object->MainCollider()) continue;
        const engine::Rect bounds = object->MainCollider()->Bounds();
        const engine::Rect limits = roomBox->Bounds();
        if (bounds.min.x < limits.min.x - TOLERANCE || bounds.max.x > limits.max.x + TOLERANCE ||
            bounds.min.y < limits.min.y - TOLERANCE || bounds.max.y > limits.max.y + TOLERANCE) {
            return Violation{path, Describe("asleep outside its room's box: x %.2f, bottom %.2f, top %.2f",
                                            (bounds.min.x + bounds.max.x) * 0.5f, bounds.min.y, bounds.max.y)};
        }
    }
    return std::nullopt;
}

// Compares the physics queries with the nodes: a query at the centre of a running collider's box
// must return that collider, and whatever else it returns must be running too. This shows up
// entries left behind when a node moved or was switched off.
std::optional<Violation> Checks::CheckColliderTree() {
    engine::Physics2D& physics = engine.Physics();
    for (engine::Component* member : engine.Running<engine::BoxCollider>().Members()) {
        auto* collider = static_cast<engine::BoxCollider*>(member);
        if (!collider || !collider->Enabled()) continue;
        const engine::Rect r = collider->Bounds();
        const engine::Vector2 centre{(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
        // Tested before the query, because a NaN centre compares false with everything and would
        // come out as a collider not found.
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) {
            return Violation{NodePath(collider->GetNode()), "its collider's box is not a finite place"};
        }
        physics.OverlapPointAll(centre, engine::Physics2D::ALL_LAYERS, hits);
        // The loop does not stop at the match, so that each reported collider is also tested for
        // being active.
        bool found = false;
        for (engine::BoxCollider* hit : hits) {
            if (hit == collider) found = true;
            if (!hit->IsActiveAndEnabled()) {
                return Violation{"collider tree", "reports " + NodePath(hit->GetNode()) + ", which is not running"};
            }
        }
        if (!found) {
            return Violation{"collider tree", "does not find the collider of " + NodePath(collider->GetNode()) +
                                                  Describe(" at (%.2f, %.2f), where its node puts it", centre.x,
                                                           centre.y)};
        }
    }
    return std::nullopt;
}

}  // namespace soak
