/*
 * Decides what a dish accepts and where the accepted object comes to rest. A drop enters through
 * OnHandleInteractee, which picks between a pile laid out in world coordinates and one fixed spot
 * in the dish's own space. Occupancy is not stored but read from the child nodes, so attaching an
 * object is what fills the dish.
 */
#include "police_station/food/i_o_plate.h"


#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/random.h"
#include "platform/engine/engine.h"
#include "police_station/ids.h"

namespace ZirevuVuririz {

using Core::Enitites::IObject;

IOPlate::IOPlate(engine::Node& node) : IObject(node) {}

void IOPlate::Fields(engine::FieldVisitor& visitor) {
    IObject::Fields(visitor);
    visitor.Field("baseLine", baseLine);
    visitor.Field("localBottom", localBottom);
    visitor.Field("localZ", localZ);
}

void IOPlate::AddDishReceivers() {
    id = IDS::PLATE;
    onReleaseFilter.AddInteractors({IDS::GROUND, IDS::WALL, IDS::SIMPLE, IDS::GROUNDSURFACE, IDS::CHARACTER_HAND,
                                    IDS::BURGER, IDS::COOKIES, IDS::CHAIR});
    groundHitClip = IMPACT_CLIP;
}

void IOPlate::Init() {
    AddDishReceivers();
    onReleaseFilter.AddInteractors({IDS::MIDSURFACE});
}

bool IOPlate::OnHandleInteractee(IObject* interactee) {
    if (!interactee) return false;
    // Cookies skip the occupancy test, so a plate in use still takes them; as they are children
    // too, a single cookie makes the plate refuse a burger.
    if (interactee->id == IDS::COOKIES) {
        PlaceOnPile(*interactee);
        return true;
    }
    if (IsOccupied()) return false;
    PlaceInCentre(*interactee);
    return true;
}

bool IOPlate::IsOccupied() {
    engine::Node* node = GetNode();
    for (size_t i = 0; i < node->ChildCount(); ++i)
        if (node->Child(i)->GetComponent<IObject>()) return true;
    return false;
}

// The height takes a detour through world space: for an unrotated, unscaled dish at y 2 with
// baseLine.y 0.1 and an object whose origin sits 0.3 above its bottom, baseHeight is 2.1, the
// origin goes to 2.4 and the returned y is 0.4.
engine::Vector3 IOPlate::GetPositionAfterInteraction(IObject& interactee) {
    engine::Node* node = GetNode();
    const float baseHeight = node->TransformPoint(baseLine).y;
    const float y = node->InverseTransformPoint(interactee.PositionAfterSettingBottom(baseHeight)).y;
    return {baseLine.x, y, baseLine.z};
}

void IOPlate::PlaceOnPile(IObject& interactee) {
    interactee.SetParent(this);
    engine::Vector3 target = interactee.PositionAfterSettingBottom(Bottom() + localBottom);
    target.x = interactee.Position().x;
    // With the default localZ of -0.1, the offset from the dish's z lies between -0.3 and -0.1.
    target.z = GetNode()->Position().z + GetEngine().GetRandom().Range(localZ - PILE_DEPTH_RANGE, localZ);
    interactee.MoveTo(target);
}

void IOPlate::PlaceInCentre(IObject& interactee) {
    interactee.SetParent(this);
    interactee.MoveTo(GetPositionAfterInteraction(interactee), std::nullopt, true);
}

IOBowl::IOBowl(engine::Node& node) : IOPlate(node) {}

void IOBowl::Init() {
    AddDishReceivers();
    onReleaseFilter.AddInteractors({IDS::FRUIT});
}

bool IOBowl::OnHandleInteractee(IObject* interactee) {
    if (!interactee) return false;
    if (interactee->id == IDS::FRUIT) {
        PlaceInCentre(*interactee);
        return true;
    }
    if (IsOccupied()) return false;
    // Only an empty bowl gets this far, so a second cookie is refused, unlike on a plate.
    if (interactee->id == IDS::COOKIES)
        PlaceOnPile(*interactee);
    else
        PlaceInCentre(*interactee);
    return true;
}

}  // namespace ZirevuVuririz
