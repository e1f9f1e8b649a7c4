/*
 * Keeps a tappable prop in one of two states, each a node of its own; a tap plays the sound and
 * hands the other node to SetCurrentState.
 */
#include "police_station/jail/i_o_intermediate.h"

#include "platform/engine/core/fields.h"
#include "platform/engine/core/node.h"
#include "police_station/ids.h"
#include "police_station/jail/i_o_simple_tap.h"

namespace ZirevuVuririz {

namespace {
constexpr const char* TAP_SOUND = "Audio/light tap";
}

IOIntermediate::IOIntermediate(engine::Node& node) : IOSimple(node) {}

void IOIntermediate::StateFields(engine::FieldVisitor& visitor) {
    bool isOpen = IsOpen();
    visitor.Field("open", isOpen);
}

void IOIntermediate::Init() {
    id = IDS::MIDBREADTH;
    onReleaseFilter.AddInteractors(
        {IDS::GROUND, IDS::CHAIR, IDS::WALL, IDS::GROUNDSURFACE, IDS::MIDSURFACE, IDS::CHARACTER_HAND});
    tapSound = TAP_SOUND;
    if (!FindStatePair(*GetNode(), open, close)) return;
    // Naming the open node as current makes the next call hide it, so the prop starts closed with
    // one state showing.
    currentState = open;
    SetCurrentState(close.Get());
}

bool IOIntermediate::OnTap(engine::Vector2, int32_t) {
    PlaySound(tapSound, true);
    SetCurrentState(IsOpen() ? close.Get() : open.Get());
    return true;
}

void IOIntermediate::SetCurrentState(engine::Node* state) {
    // Hiding before showing keeps the node visible when `state` is already the current one; a null
    // `state` leaves neither shown.
    if (engine::Node* shown = currentState.Get()) shown->SetActive(false);
    currentState = state;
    if (state) state->SetActive(true);
}

}  // namespace ZirevuVuririz
