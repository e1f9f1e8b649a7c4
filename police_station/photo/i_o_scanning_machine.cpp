#include "police_station/photo/i_o_scanning_machine.h"

#include "framework/entities/i_object.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"

namespace ZirevuVuririz {

IOScanningMachine::IOScanningMachine(engine::Node& node) : IOSimple(node) {}

void IOScanningMachine::Fields(engine::FieldVisitor& visitor) {
    IOSimple::Fields(visitor);
    visitor.Field("paper", paper);
    visitor.Field("pos", pos);
    visitor.Field("scanning", scanning);
}

void IOScanningMachine::Init() {
    IOSimple::Init();
    anim = GetNode()->GetComponent<engine::Animator>();
}

bool IOScanningMachine::OnTap(engine::Vector2, int32_t) {
    PlaySound(scanning, true);
    OnTapPlayAnimationIfThere();
    return true;
}

void IOScanningMachine::OnTapPlayAnimationIfThere() {
    engine::Animator* player = anim.Get();
    if (!player) return;
    if (player->NormalizedTime(0) > 1.0 && !player->IsInTransition(0)) player->SetTrigger(SCAN_TRIGGER);
}

void IOScanningMachine::SwanPaper() {
    engine::Engine& engine = GetEngine();
    engine::Node* node = GetNode();
    // Carried into the palette's strip in a monster's hand, it belongs to no room: a sheet
    // made there would join the room the strip is shown in.
    if (!GetISystem()) return;
    if (paper.empty()) {
        engine.GetLog().Error("Scanner has no paper template", node->Name(), node->GetInstanceID());
        return;
    }
    engine::LoadResult sheet = engine::Documents(engine).Instantiate(paper, node);
    if (!sheet) return;  // the documents logged why
    const engine::Node* outlet = pos.Get();
    sheet.node->SetPosition(outlet ? outlet->Position() : node->Position());
    sheet.node->SetRotation(0.0f);
    // The sheet waits in the tray, wherever the machine stands (a table, a shelf, a
    // monster's hand), until a finger takes it, as a camera's photo waits on the camera.
    if (auto* sheetProp = sheet.node->GetComponent<Core::Enitites::IObject>()) sheetProp->SetParent(this);
    engine.GetLog().Debug("SwanPaper " + sheet.node->Name(), node->Name(), node->GetInstanceID());
}

}  // namespace ZirevuVuririz
