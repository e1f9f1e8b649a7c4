/*
 * Decides what becomes of an object dropped on the bin. A lid is fixed to it and closes it, and a
 * closed bin refuses further drops; an object whose OnTrashed agrees sets off the trash sound; the
 * rest stays just in front of the bin.
 */
#include "world/props/i_o_dustbin.h"

#include "framework/core/id.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"

namespace Core::Enitites {

namespace {
constexpr const char* TRASH_CLIP = "Audio/trash";
}

IODustbin::IODustbin(engine::Node& node) : IOSimple(node) {}

void IODustbin::Fields(engine::FieldVisitor& visitor) {
    IOSimple::Fields(visitor);
    visitor.Field("baseLine", baseLine);
    visitor.Field("isClosed", isClosed);
}

void IODustbin::Init() {
    IOSimple::Init();
    id = ID::DUSTBIN;
    onReleaseFilter.AddInteractors({ID::DUSTBIN_TOP});
    trashClip = TRASH_CLIP;
}

bool IODustbin::OnHandleInteractee(IObject* interactee) {
    if (!interactee || isClosed) return false;
    engine::Node* node = GetNode();
    const float baseHeight = node->TransformPoint(baseLine).y;
    if (interactee->id == ID::DUSTBIN_TOP) {
        interactee->SetParent(this);
        // The height is worked out in world space and then converted, because the lid is now the
        // bin's child and baseLine is local to the bin.
        const float y = node->InverseTransformPoint(interactee->PositionAfterSettingBottom(baseHeight)).y;
        interactee->MoveTo({baseLine.x, y, baseLine.z - LID_Z_OFFSET}, std::nullopt, true);
        isClosed = true;
        return true;
    }
    auto* simple = dynamic_cast<IOSimple*>(interactee);
    // An object that is not an IOSimple cannot be asked and is treated like one that declines.
    if (simple && simple->OnTrashed()) {
        PlaySound(trashClip, true);
        return true;
    }
    // It stays where it was let go, but not at the drag depth in front of everything: just
    // in front of the bin it overlaps.
    engine::Vector3 position = interactee->Position();
    interactee->Position({position.x, position.y, node->Position().z - REFUSED_Z_OFFSET});
    // Counts as handled even though nothing was trashed.
    return true;
}

IObject* IODustbin::OnPointerDown(engine::Vector2 /*worldPoint*/, int32_t /*pointerId*/) { return nullptr; }

}  // namespace Core::Enitites
