/*
 * Links a live play screen to a KeptWorldData through the node paths its entities had at load
 * time. Both Index overloads feed Note, which fills byPath and pathById; Capture then goes from
 * entity to path, and the restore methods go from path to entity. Indexing has to come before
 * anything moves, because a path is read from the tree as it stands at that moment. On the way
 * back RestorePalette comes first, then RestoreRoom puts the objects of one room in place and sets
 * its switches after them. An object or switch that the room pass cannot match is logged and
 * skipped, and the rest goes on.
 */
#include "game_flow/kept_world/kept_world.h"

#include <algorithm>
#include <set>

#include "framework/entities/i_entity.h"
#include "framework/entities/i_object.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/jail/i_o_intermediate.h"
#include "police_station/jail/i_o_simple_tap.h"
#include "police_station/liquids/i_o_liquid_carrier.h"
#include "world/palette/i_e_palette.h"
#include "world/tap/i_o_simple_tap.h"

namespace GameFlow {

using Core::Enitites::IEntity;
using Core::Enitites::IEPalette;
using Core::Enitites::IObject;
using Core::Systems::InteractiveSystem;

namespace {

// Note writes pathById under this id and PathOf looks it up by the same one, so both must keep
// going through this function.
int32_t IdOf(IEntity& entity) { return static_cast<engine::Object&>(entity).GetInstanceID(); }

// Compares by identity, not by path. A null palette holds nothing, so callers need no check of
// their own.
bool InPalette(const IEPalette* palette, const IObject* object) {
    if (!palette) return false;
    const auto& list = palette->List();
    return std::any_of(list.begin(), list.end(), [object](const engine::Ref<IObject>& ref) { return ref.Get() == object; });
}

/// The room whose node the object's node is under.
InteractiveSystem* RoomAbove(IObject& object) {
    // Asks the node tree rather than the entity's own GetISystem, so the answer follows the node
    // as soon as it is reparented.
    return object.GetNode()->GetComponentInParent<InteractiveSystem>(true);
}

/// Every active entity below `node` joins the room above it, as a parcel does on arrival.
void JoinRoomAbove(engine::Node& node) {
    std::vector<IEntity*> entities;
    node.GetComponentsInChildren(entities, false);
    for (IEntity* entity : entities) entity->SetISystem();
}

}  // namespace

// --- names ------------------------------------------------------------------------------

void KeptWorld::Note(IEntity& entity, std::string path) {
    // Recorded even for a path that turns out to be shared; PathOf filters those out, so the
    // earlier owner of the path need not be looked up and removed here.
    pathById[IdOf(entity)] = path;
    // With three entities at "Room/Cup", the first enters byPath, the second removes it and marks
    // the path shared, and the third stops here. Without this check the third would be entered as
    // if the path were its own. Indexing the same tree twice would likewise make its paths shared.
    if (shared.count(path)) return;
    // Two entities of one path cannot be told apart in a later launch: neither is kept.
    if (!byPath.emplace(path, engine::Ref<IEntity>(&entity)).second) {
        byPath.erase(path);
        shared.insert(std::move(path));
    }
}

void KeptWorld::Index(engine::Node& root) {
    std::vector<IEntity*> found;
    root.GetComponentsInChildren(found, true);
    // The path starts at the scene root, not at `root`, so entities from different calls cannot be
    // confused by equal relative paths.
    for (IEntity* entity : found) Note(*entity, entity->GetNode()->PathFrom(nullptr));
}

void KeptWorld::Index(engine::Node& below, const std::string& prefix) {
    std::vector<IEntity*> found;
    below.GetComponentsInChildren(found, true);
    for (IEntity* entity : found) {
        const std::string relative = entity->GetNode()->PathFrom(&below);
        // An entity on `below` itself has an empty relative path and gets the bare prefix. With
        // prefix "P", one at "A/B" below becomes "P/A/B".
        Note(*entity, relative.empty() ? prefix : prefix + "/" + relative);
    }
}

IEntity* KeptWorld::Find(const std::string& path) const {
    auto it = byPath.find(path);
    return it == byPath.end() ? nullptr : it->second.Get();
}

std::string KeptWorld::PathOf(IEntity& entity) const {
    auto it = pathById.find(IdOf(entity));
    // Capture takes the empty result as "do not keep".
    if (it == pathById.end() || shared.count(it->second)) return {};
    return it->second;
}

// --- capture ----------------------------------------------------------------------------

KeptWorldData KeptWorld::Capture(const Rooms& rooms, IEPalette* palette, InteractiveSystem* current) const {
    KeptWorldData data;
    // Rooms are identified by node name throughout the kept data, so two rooms of one name could
    // not be told apart on restore.
    if (current) data.currentRoom = current->GetNode()->Name();
    const engine::Node* paletteNode = palette ? palette->GetNode() : nullptr;
    std::vector<IEntity*> found;
    // Serves both passes below: movable objects found in rooms, and the palette's list, which
    // passes an empty room name.
    auto keepObject = [&](IObject& object, const std::string& room, bool inPalette) {
        const std::string path = PathOf(object);
        if (path.empty()) return;
        KeptObject kept;
        kept.path = path;
        kept.room = room;
        kept.inPalette = inPalette;
        kept.position = object.GetNode()->Position();
        // For an object in the palette the strip is its place, so neither holder nor drop is
        // recorded.
        if (!inPalette) {
            // Selection is tested before the holder, so an object under a finger is recorded as
            // dropped even if it still has a parent.
            if (object.IsSelected()) {
                // A finger's hold is not kept: the next launch lets go of it here.
                kept.drop = true;
            } else if (IEntity* holder = object.Parent()) {
                const std::string holderPath = PathOf(*holder);
                // A holder without a usable path could not be found again, so the object is
                // released at its position instead.
                if (holderPath.empty())
                    kept.drop = true;
                else
                    kept.holder = KeptHolder{holderPath, holder->TypeName()};
            }
            // Still on its way down onto a floor: it is let go again where it is now, and
            // lands where this fall would have put it.
            if (!kept.holder && object.MoveCoroutine().IsRunning()) kept.drop = true;
        }
        if (auto* carrier = dynamic_cast<ZirevuVuririz::IOLiquidCarrier*>(&object))
            if (engine::SpriteRenderer* filler = carrier->Filler()) kept.liquid = filler->color;
        data.objects.push_back(std::move(kept));
    };
    for (InteractiveSystem* room : rooms) {
        if (!room) continue;
        const std::string& roomName = room->GetNode()->Name();
        // Stored for each room that is not null, even one whose entities are all skipped below as
        // uninitialized.
        data.cameras.emplace_back(roomName, room->CameraPosition().x);
        found.clear();
        room->GetNode()->GetComponentsInChildren(found, true);
        for (IEntity* entity : found) {
            engine::Node* node = entity->GetNode();
            // The palette and its copies are kept apart below, whichever room it serves.
            if (paletteNode && (node == paletteNode || node->IsChildOf(paletteNode))) continue;
            // Never initialized (its room has not been current in this run): as authored.
            if (const InteractiveSystem* in = entity->GetISystem(); !in || !in->IsInitialized(entity->GetInstanceID()))
                continue;
            // Two classes are called IOSimpleTap. The Core one has numbered looks and is stored as
            // a step; the other one and IOIntermediate are open or not and are stored as a flag.
            // Each entry therefore fills just one of the two optionals, and RestoreSwitch relies
            // on that to choose its branch.
            if (auto* tap = dynamic_cast<Core::IOSimpleTap*>(entity)) {
                if (std::string path = PathOf(*tap); !path.empty())
                    data.switches.push_back({std::move(path), roomName, std::nullopt, tap->currentState});
            } else if (auto* twoState = dynamic_cast<ZirevuVuririz::IOSimpleTap*>(entity)) {
                if (std::string path = PathOf(*twoState); !path.empty())
                    data.switches.push_back({std::move(path), roomName, twoState->IsOpen(), std::nullopt});
            } else if (auto* looks = dynamic_cast<ZirevuVuririz::IOIntermediate*>(entity)) {
                if (std::string path = PathOf(*looks); !path.empty())
                    data.switches.push_back({std::move(path), roomName, looks->IsOpen(), std::nullopt});
            }
            // Not part of the chain above: an entity that both switches and moves gets an entry in
            // each list. Static objects are left out, and RestoreObject refuses them as well.
            auto* object = dynamic_cast<IObject*>(entity);
            if (object && !object->IsStatic()) keepObject(*object, roomName, false);
        }
    }
    if (palette)
        for (const engine::Ref<IObject>& ref : palette->List())
            if (IObject* object = ref.Get()) keepObject(*object, "", true);
    return data;
}

// A camera offset alone does not count, and palette entries do not either when `room` is a real
// name, since Capture gives them an empty one.
bool KeptWorld::Keeps(const KeptWorldData& data, const std::string& room) {
    return std::any_of(data.objects.begin(), data.objects.end(), [&](const KeptObject& o) { return o.room == room; }) ||
           std::any_of(data.switches.begin(), data.switches.end(), [&](const KeptSwitch& s) { return s.room == room; });
}

// --- restore ----------------------------------------------------------------------------

void KeptWorld::Warn(const std::string& path, const std::string& what) const {
    engine.GetLog().Warning("Kept world: " + path + " " + what + "; skipped");
}

void KeptWorld::RestorePalette(const KeptWorldData& data, const Rooms& rooms, IEPalette* palette) const {
    std::set<std::string> names;
    for (InteractiveSystem* room : rooms)
        if (room) names.insert(room->GetNode()->Name());
    for (const KeptObject& kept : data.objects) {
        // Reported here because RestoreRoom looks only at entries of the room it is given and
        // would never come across these.
        if (!kept.inPalette && !names.count(kept.room)) {
            Warn(kept.path, "was kept in the room " + kept.room + ", which is not in the play screen");
            continue;
        }
        auto* object = dynamic_cast<IObject*>(Find(kept.path));
        if (!object || !palette) continue;  // the room pass names what is missing
        const bool inStrip = InPalette(palette, object);
        // Only a mismatch needs work: kept in the strip but now outside goes in, kept outside but
        // now in the strip comes out, and the two matching cases leave membership alone.
        if (kept.inPalette && !inStrip) {
            // The strip takes drops only while shown.
            const bool shown = palette->IsShowing();
            if (!shown) palette->TogglePalette(false);
            palette->OnHandleInteractee(object);
            // TogglePalette flips the state, so it is called again only if the strip was opened
            // above; a strip that was already showing stays so.
            if (!shown) palette->TogglePalette(false);
        } else if (!kept.inPalette && inStrip) {
            palette->TakeOut(object);
        }
        if (kept.inPalette) object->FinishMotion();
    }
}

void KeptWorld::RestoreRoom(const KeptWorldData& data, InteractiveSystem& room, IEPalette* palette) const {
    const std::string& name = room.GetNode()->Name();
    // Holders come before what they hold: the file lists each room in tree order.
    for (const KeptObject& kept : data.objects)
        if (!kept.inPalette && kept.room == name) RestoreObject(kept, room, palette);
    // Switches come last because RestoreObject may have opened a cell door to let a prisoner in.
    // If that door was kept closed, this pass finds it open and taps it shut again, now with the
    // prisoner inside.
    for (const KeptSwitch& kept : data.switches)
        if (kept.room == name) RestoreSwitch(kept);
}

void KeptWorld::RestoreCameras(const KeptWorldData& data, const Rooms& rooms) const {
    for (const auto& [name, x] : data.cameras)
        for (InteractiveSystem* room : rooms)
            if (room && room->GetNode()->Name() == name) {
                // The kept value was read from CameraPosition().x, so ScrollTo is given a camera x
                // as well, not an offset or a fraction.
                if (Core::Systems::IOScrollingObject* view = room->ScrollingListner())
                    view->ScrollTo(x);
                else
                    room->CameraPositionX(x);
            }
}

void KeptWorld::RestoreObject(const KeptObject& kept, InteractiveSystem& room, IEPalette* palette) const {
    IEntity* entity = Find(kept.path);
    // Casting a null entity gives null too, so one test covers both cases and `entity` then tells
    // the warning which it was.
    auto* object = dynamic_cast<IObject*>(entity);
    if (!object || object->IsStatic()) {
        Warn(kept.path, entity ? "is not a movable object" : "is not in the play screen");
        return;
    }
    if (InPalette(palette, object)) palette->TakeOut(object);
    // The authored holder lets go before the node is moved, so the object does not stay tied to it
    // while it is placed elsewhere.
    if (object->Parent()) object->SetParent(nullptr);
    engine::Node* node = object->GetNode();
    if (RoomAbove(*object) != &room) {
        node->SetParent(room.GetNode(), true);
        // Must follow the reparenting, since the entities look for the room above their new place.
        // What the object carries below it has to change rooms too.
        JoinRoomAbove(*node);
    }
    // Set before the holder or the release acts, because both start from where the object is.
    node->SetPosition(kept.position);

    // Becomes true for any of three reasons: it was kept so, the holder is gone, or the holder
    // refuses the object.
    bool drop = kept.drop;
    if (kept.holder) {
        IEntity* holder = Find(kept.holder->path);
        if (!holder) {
            Warn(kept.holder->path, "(holder of " + kept.path + ") is not in the play screen");
            drop = true;
        } else {
            // A cell takes its prisoner only while its door is open; the door gets its kept
            // look (and locks the cell) once the room's objects are in place.
            if (auto* cell = dynamic_cast<ZirevuVuririz::IOInsideJail*>(holder))
                if (ZirevuVuririz::IODoor* door = cell->isDoorClose.Get(); door && !door->switching) door->OnTap();
            if (!object->OnHandleInteractor(holder)) {
                Warn(kept.path, "is refused by " + kept.holder->path);
                drop = true;
            }
        }
    }
    if (drop) object->OnReleased();
    object->FinishMotion();
    // Taking a holder or finishing a motion may have shifted the object, so the exact kept
    // position is put back. A dropped object is left where it landed.
    if (!drop) node->SetPosition(kept.position);
    if (kept.liquid)
        if (auto* carrier = dynamic_cast<ZirevuVuririz::IOLiquidCarrier*>(object))
            if (engine::SpriteRenderer* filler = carrier->Filler()) filler->color = *kept.liquid;
}

void KeptWorld::RestoreSwitch(const KeptSwitch& kept) const {
    IEntity* entity = Find(kept.path);
    if (auto* tap = dynamic_cast<Core::IOSimpleTap*>(entity); tap && kept.step) {
        // A tap advances one look; as many as there are looks come round to every one.
        const int looks = std::max<int32_t>(tap->totalStates, static_cast<int32_t>(tap->States.size()));
        // With four looks numbered 0 to 3, standing at 3 and kept at 1, two taps (to 0, then 1)
        // end the loop. The bound matters for a step that no longer exists: a kept 7 stops after
        // four taps and is reported.
        for (int i = 0; i < looks && tap->currentState != *kept.step; ++i) tap->OnTap(tap->Position().XY(), IEntity::EMPTY);
        if (tap->currentState != *kept.step) Warn(kept.path, "has no look " + std::to_string(*kept.step));
        return;
    }
    // Tested ahead of the plainer two-state types, so a door goes through OnTap and not a bare
    // SetCurrentState. The tap toggles, hence the comparison first.
    if (auto* door = dynamic_cast<ZirevuVuririz::IODoor*>(entity); door && kept.open) {
        if (door->IsOpen() != *kept.open) door->OnTap();
        return;
    }
    if (auto* twoState = dynamic_cast<ZirevuVuririz::IOSimpleTap*>(entity); twoState && kept.open) {
        if (twoState->IsOpen() != *kept.open) twoState->SetCurrentState(*kept.open ? twoState->open.Get() : twoState->close.Get());
        return;
    }
    if (auto* looks = dynamic_cast<ZirevuVuririz::IOIntermediate*>(entity); looks && kept.open) {
        if (looks->IsOpen() != *kept.open) looks->SetCurrentState(*kept.open ? looks->open.Get() : looks->close.Get());
        return;
    }
    // Also reached when the entity is a switch but the entry holds the wrong kind of value, such
    // as a step for a two-state one.
    Warn(kept.path, entity ? "does not switch" : "is not in the play screen");
}

}  // namespace GameFlow
