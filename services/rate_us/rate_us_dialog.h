#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/task.h"

namespace ToviPlugin {

/// The rate-us panel: a rate button ("Ok") and a later button ("Later"). It pops in with an
/// elastic scale and reports the choice once to its handler, then destroys itself.
///
/// Before its first frame, a panel whose template names no background picture loads the
/// three default pictures in turn and, only when all three loaded, puts them on the images
/// of the nodes named "Background", "Ok" and "Later".
class RateUsDialog : public engine::Component {
public:
    static constexpr const char* BACKGROUND_PICTURE = "RateUsAssets/background";
    static constexpr const char* RATE_PICTURE = "RateUsAssets/rate";
    static constexpr const char* LATER_PICTURE = "RateUsAssets/later";
    static constexpr float START_SCALE = 0.5f;
    static constexpr float END_SCALE = 1.0f;
    static constexpr float PROGRESS_STEP = 0.02f;

    explicit RateUsDialog(engine::Node& node);

    /// True for rate now, false for later; set by the facade right after creation.
    std::function<void(bool)> handler;
    /// The part of the panel that the entry animation scales ("rateUsDialog").
    engine::Ref<engine::Node> rateUsDialog;
    /// Pictures by resource path ("bg", "okBtn", "laterBtn"); empty: the defaults.
    std::string bg;
    std::string okBtn;
    std::string laterBtn;

    /// Destroys the panel, then answers true (the rate button).
    void RateNow();
    /// Destroys the panel, then answers false (the later button).
    void Later();

    /// Robert Penner's elastic ease-out with period 0.3 and amplitude end - start.
    static float EaseOutElastic(float start, float end, float value);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }

private:
    bool LoadDefaultPictures();
    void Dress(engine::Node& node);
    engine::Task EntryAnimation();
    void Finish(bool rate);

    bool finished = false;
};

/// Registers RateUsDialog and the operations its template binds ("RateUsDialog.RateNow",
/// "RateUsDialog.Later").
void RegisterRateUsComponents();

}  // namespace ToviPlugin
