#include "police_station/food/i_o_cookies.h"

#include "framework/systems/interactive_system.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/engine.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

IOCookies::IOCookies(engine::Node& node) : IOEatable(node) {}

void IOCookies::Fields(engine::FieldVisitor& visitor) {
    IOEatable::Fields(visitor);
    visitor.Field("isSliceable", isSliceable);
    visitor.Field("isCreated", isCreated);
    visitor.Field("slicedPrefabName", slicedPrefabName);
}

void IOCookies::Init() {
    IOEatable::Init();
    id = IDS::COOKIES;
    onReleaseFilter.AddInteractors({IDS::GROUND, IDS::CHAIR, IDS::WALL, IDS::GROUNDSURFACE, IDS::CHARACTER_HAND,
                                    IDS::CHARACTER_MOUTH, IDS::PLATE, IDS::DUSTBIN, IDS::SHORTSURFACE,
                                    IDS::MIDSURFACE});
    engine::Node* node = GetNode();
    origPos = node->LocalPosition();
    initPos = node->Position();
    origParent = node->Parent();
}

void IOCookies::OnConsume() { OnTrashed(); }

bool IOCookies::OnTrashed() {
    if (isCreated) {
        GetEngine().GetLog().Debug(TRASH_LOG, GetNode()->Name());
        GetEngine().Destroy(GetNode());
        return true;
    }
    // The snack's own node is hidden at once, which would stop a task of its own, and a
    // task of the room's would be lost if the room slept first: the room's awake wait
    // brings it back. A snack outside any room just hides.
    GetNode()->SetActive(false);
    if (auto* room = GetISystem()) {
        room->AfterAwakeSeconds(REGENERATE_SECONDS,
                                [snack = engine::Ref<IOCookies>(this), at = engine::Ref<Core::Systems::InteractiveSystem>(room)] {
                                    IOCookies* s = snack.Get();
                                    Core::Systems::InteractiveSystem* r = at.Get();
                                    if (s && r) s->ComeBack(*r);
                                });
    }
    return true;
}

void IOCookies::ComeBack(Core::Systems::InteractiveSystem& room) {
    engine::Node* node = GetNode();
    engine::Node* roomNode = room.GetNode();
    // Home is the node it lay under when the room first saw it, which may be a thing that
    // moves (a plate, a monster's hand) and has left the room or gone into the palette
    // since: then it comes back straight under the room, where it lay.
    engine::Node* home = origParent.Get();
    const engine::Node* palette = room.palette ? room.palette->GetNode() : nullptr;
    // A home that is itself a holder (a chair it lay on) holds nothing it did not take:
    // the snack comes back under the room and the release finds it a taker.
    const bool homeInRoom = home && (home == roomNode || home->IsChildOf(roomNode)) &&
                            !(palette && (home == palette || home->IsChildOf(palette))) &&
                            !home->GetComponent<Core::Enitites::IEntity>();
    // Moved home while hidden, so that it never shows where it was eaten.
    if (homeInRoom) {
        node->SetParent(home, true);
        node->SetLocalPosition(origPos);
    } else {
        node->SetParent(roomNode, true);
        node->SetPosition(initPos);
    }
    node->SetActive(true);
    SetISystem();
    // As on the room's first frame: what it lay on at start (a shelf, a counter) takes it.
    if (node->ActiveInHierarchy()) OnReleased();
}

engine::Task IOCookies::ResetPosition() {
    engine::Node* node = GetNode();
    engine::Vector3 local = node->LocalPosition();
    node->SetPosition({local.x, PARKED_Y, PARKED_Z});
    co_await engine::WaitSeconds{RESET_SECONDS};
    node->SetActive(true);
    node->SetPosition(initPos);
    SetParent(nullptr);
    OnReleased();
}

void IOCookies::SetStatic(bool status) {
    isStatic = status;
    GetEngine().GetLog().Debug(std::string(STATIC_LOG) + (status ? "True" : "False"), GetNode()->Name());
}

void IOFood::Init() {
    IOCookies::Init();
    id = IDS::MEDICAL_EATABLE;
}

void IOFruits::Init() {
    IOCookies::Init();
    id = IDS::FRUIT;
}

void IOMedical_Eatable::Init() {
    IOCookies::Init();
    id = IDS::MEDICAL_EATABLE;
}

}  // namespace ZirevuVuririz
