/*
 * Turns elapsed game time into the panel's state: each update advances the clock, reports the end
 * once, then refreshes the countdown and the button. Reaching the end does not close the panel;
 * only Close does.
 */
#include "platform/ads_sdk/development_advert_view.h"

#include <cmath>

#include "platform/engine/core/engine_core.h"
#include "platform/engine/core/node.h"
#include "platform/engine/ui/text.h"

namespace ads_sdk {

void DevelopmentAdvertView::Start() { Show(); }

void DevelopmentAdvertView::Update() {
    elapsed += GetCore().Time().deltaTime;
    if (!hasFinished && elapsed >= lengthSeconds) {
        hasFinished = true;
        if (finished) finished();
    }
    Show();
}

void DevelopmentAdvertView::Close() {
    if (hasClosed) return;
    hasClosed = true;
    if (closed) closed();
    GetCore().Destroy(GetNode());
}

std::string DevelopmentAdvertView::CountdownText() const {
    if (hasFinished) return rewarded ? "Reward earned" : "Advert over";
    // Rounds up: 0.3 seconds into a 5-second advert ceil(4.7) shows 5, and at 4.2 it shows 1. The
    // floor of 1 matters before the end is registered, as with a zero length at Start.
    const int left = static_cast<int>(std::ceil(lengthSeconds - elapsed));
    return (rewarded ? "Reward in " : "Ends in ") + std::to_string(left < 1 ? 1 : left);
}

void DevelopmentAdvertView::Show() {
    if (engine::Text* text = countdown.Get()) text->text = CountdownText();
    if (engine::Node* button = closeButton.Get()) {
        const bool closable = hasFinished || elapsed >= closableAfterSeconds;
        if (button->ActiveSelf() != closable) button->SetActive(closable);
    }
}

}  // namespace ads_sdk
