#pragma once

#include <functional>
#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Text;
}

namespace ads_sdk {

/// The full-screen development advert's clock, on the panel's root: it counts game time,
/// shows the seconds left, brings the close button out after `closableAfterSeconds`, and
/// reports once when the advert ran to its end and once when the close button is tapped,
/// after which the panel goes.
class DevelopmentAdvertView : public engine::Component {
public:
    explicit DevelopmentAdvertView(engine::Node& node) : engine::Component(node) {}

    float lengthSeconds = 5.0f;
    float closableAfterSeconds = 2.0f;
    /// Tells the countdown line what the end brings ("reward" for a rewarded advert).
    bool rewarded = true;
    std::function<void()> finished;
    std::function<void()> closed;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Node> closeButton;

    float Elapsed() const { return elapsed; }
    bool Finished() const { return hasFinished; }
    /// The close button's click.
    void Close();
    /// The line the countdown shows after `seconds` of the advert.
    std::string CountdownText() const;

protected:
    void Start() override;
    void Update() override;
    uint8_t UpdateMask() const override { return WANTS_UPDATE; }

private:
    void Show();

    float elapsed = 0.0f;
    bool hasFinished = false;
    bool hasClosed = false;
};

}  // namespace ads_sdk
