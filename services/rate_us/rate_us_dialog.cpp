/*
 * Takes a two-button panel from its entry to a single answer. Start settles the pictures and
 * launches EntryAnimation, which rescales the panel once a frame. The two button operations, bound
 * by name through the registry, both end in Finish, which lets only the first press through to the
 * handler.
 */
#include "services/rate_us/rate_us_dialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/core/fields.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/operation_registry.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/type_registry.h"

namespace ToviPlugin {

RateUsDialog::RateUsDialog(engine::Node& node) : engine::Component(node) {}

void RateUsDialog::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("rateUsDialog", rateUsDialog);
    visitor.Field("bg", bg);
    visitor.Field("okBtn", okBtn);
    visitor.Field("laterBtn", laterBtn);
}

// A decaying sine around the end value, so the result overshoots before it settles: from 0.5 to 1,
// a value of 0.15 gives about 1.18. The two ends are returned directly because the formula only
// comes near them; at value 1 it would still be off by about 1/2048 of the change.
float RateUsDialog::EaseOutElastic(float start, float end, float value) {
    const float change = end - start;
    if (value == 0.0f) return start;
    if (value == 1.0f) return end;
    constexpr float PERIOD = 0.3f;
    constexpr float SHIFT = PERIOD / 4.0f;
    return change * std::pow(2.0f, -10.0f * value) *
               std::sin((value - SHIFT) * (2.0f * std::numbers::pi_v<float>) / PERIOD) +
           change + start;
}

void RateUsDialog::Start() {
    // Only bg is tested: when it is set, neither the loading nor Dress runs, whatever the button
    // fields hold.
    if (bg.empty() && LoadDefaultPictures()) Dress(*GetNode());
    StartTask(EntryAnimation());
}

// A failure midway leaves the fields of the pictures already loaded set, but the false result
// makes Start skip Dress, so the images are never partly replaced.
bool RateUsDialog::LoadDefaultPictures() {
    engine::Resources& resources = GetEngine().GetResources();
    // Each picture is tried only when the one before it loaded.
    if (!resources.LoadTexture(BACKGROUND_PICTURE)) return false;
    bg = BACKGROUND_PICTURE;
    if (!resources.LoadTexture(RATE_PICTURE)) return false;
    okBtn = RATE_PICTURE;
    if (!resources.LoadTexture(LATER_PICTURE)) return false;
    laterBtn = LATER_PICTURE;
    return true;
}

void RateUsDialog::Dress(engine::Node& node) {
    // A node's children are dressed before the node itself.
    for (size_t i = 0; i < node.ChildCount(); ++i) Dress(*node.Child(i));
    engine::Image* image = node.GetComponent<engine::Image>();
    // Nodes without an image are passed over, but their children have been visited by then.
    if (!image) return;
    if (node.Name() == "Background")
        image->sprite = bg;
    else if (node.Name() == "Ok")
        image->sprite = okBtn;
    else if (node.Name() == "Later")
        image->sprite = laterBtn;
}

// Paced by frames, not by time: steps of 0.02 take about 50 frames. The scale is applied before
// the end test, so the last pass sets exactly END_SCALE.
engine::Task RateUsDialog::EntryAnimation() {
    float progress = 0.0f;
    for (;;) {
        if (engine::Node* scaled = rateUsDialog.Get()) {
            float s = EaseOutElastic(START_SCALE, END_SCALE, progress);
            scaled->SetLocalScale(engine::Vector3{s, s, s});
        }
        if (progress == 1.0f) co_return;
        // The clamp makes progress land on exactly 1 despite rounding in the sum; the equality
        // test above depends on it to end the task.
        progress = std::clamp(progress + PROGRESS_STEP, 0.0f, 1.0f);
        co_await engine::NextFrame{};
    }
}

void RateUsDialog::RateNow() { Finish(true); }

void RateUsDialog::Later() { Finish(false); }

void RateUsDialog::Finish(bool rate) {
    // Stops a second press, on either button, from answering again.
    if (finished) return;
    finished = true;
    GetEngine().Destroy(GetNode());
    // The handler is read after Destroy, so this relies on the component outliving that call for
    // the moment. Moved into a local, the function and what it captured last through the call,
    // whatever happens to the panel.
    std::function<void(bool)> call = std::move(handler);
    handler = nullptr;
    if (call) call(rate);
}

void RegisterRateUsComponents() {
    engine::TypeRegistry::Instance().RegisterComponent<RateUsDialog>("RateUsDialog");
    auto& operations = engine::OperationRegistry::Instance();
    operations.Register<RateUsDialog>("RateNow", &RateUsDialog::RateNow);
    operations.Register<RateUsDialog>("Later", &RateUsDialog::Later);
}

}  // namespace ToviPlugin
