/*
 * Fills a carrier by changing the tint of its liquid drawing after a timed stay over a filler.
 * FillLiquid records the source and starts a task that tests the overlap each frame, then applies
 * the colour or gives up. The `filling` flag spans that whole time and turns away further
 * requests.
 */
#include "police_station/liquids/i_o_liquid_carrier.h"

#include "framework/library/transform_extension.h"
#include "platform/engine/core/node.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "police_station/liquids/i_liquid_filler.h"

namespace ZirevuVuririz {

IOLiquidCarrier::IOLiquidCarrier(engine::Node& node) : IOSimple(node) {}

void IOLiquidCarrier::Init() {
    IOSimple::Init();
    engine::Node* node =
        Library::Extensions::TransformExtension::FindChildIncludingInactive(GetNode(), FILLER_NODE);
    filler = node ? node->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (engine::SpriteRenderer* drawing = filler.Get()) drawing->color = EMPTY_COLOR;
}

engine::SpriteRenderer* IOLiquidCarrier::Filler() const { return filler.Get(); }

void IOLiquidCarrier::FillLiquid(ILiquidFiller* source, float waitTime) {
    if (!source || filling) return;
    auto* entity = dynamic_cast<Core::Enitites::IEntity*>(source);
    if (!entity) return;
    liquidFiller = entity;
    filling = true;
    StartTask(FillLiquidCoroutine(waitTime));
}

engine::Task IOLiquidCarrier::MoveDownwards() {
    engine::Vector3 position = Position();
    MoveTo({position.x, position.y - MOVE_DOWN_DISTANCE, position.z});
    co_await engine::WaitSeconds{MOVE_DOWN_SECONDS};
    OnReleased();
}

void IOLiquidCarrier::OnDisable() {
    IOSimple::OnDisable();
    // The stopped task cannot clean up after itself; with `filling` left true, FillLiquid would
    // ignore every later request.
    liquidFiller.Reset();
    filling = false;
}

engine::Task IOLiquidCarrier::FillLiquidCoroutine(float waitTime) {
    bool overlapping = true;
    while (waitTime > 0.0f) {
        // Looked up again on each pass, because the filler may be gone after a wait.
        auto* source = dynamic_cast<ILiquidFiller*>(liquidFiller.Get());
        Core::Enitites::IEntity* box = source ? source->GetEntity() : nullptr;
        if (!box || !box->IsOverlapAABB(*this)) {
            overlapping = false;
            break;
        }
        // The box is tested before time is taken off: 1.0 s in frames of 0.25 s gives four tests,
        // and none after the last wait. A waitTime of zero or less skips the loop and fills
        // without a test.
        waitTime -= GetEngine().Time().deltaTime;
        co_await engine::NextFrame{};
    }
    if (overlapping) {
        auto* source = dynamic_cast<ILiquidFiller*>(liquidFiller.Get());
        engine::SpriteRenderer* drawing = filler.Get();
        if (source && drawing) drawing->color = source->GetLiquidColor();
    }
    liquidFiller.Reset();
    filling = false;
}

}  // namespace ZirevuVuririz
