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
    // The snack's own node is hidden at once, which would stop a task of its own: the room
    // runs the return instead. A snack outside any room just hides.
    if (auto* room = GetISystem())
        room->StartTask(Regenerate(origParent.Get(), origPos));
    else
        GetNode()->SetActive(false);
    return true;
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
