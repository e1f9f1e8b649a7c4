/*
 * Leaves taps to the objects lying on this one: OnTap returns false when a child contains the
 * point, skipping references that resolve to null.
 */
#include "police_station/props/i_o_simple_tap1.h"

namespace ZirevuVuririz {

IOSimpleTap1::IOSimpleTap1(engine::Node& node) : IOSimpleTap(node) {}

bool IOSimpleTap1::OnTap(engine::Vector2 worldPoint, int32_t pointerId) {
    for (const auto& child : children)
        if (Core::Enitites::IObject* object = child.Get(); object && object->IsOverlapPoint(worldPoint)) return false;
    return IOSimpleTap::OnTap(worldPoint, pointerId);
}

}  // namespace ZirevuVuririz
