#pragma once

#include <string>

#include "platform/engine/core/component.h"

namespace Core {

/// The play screen's share of the game's start-up: it starts the services plugin, lets the
/// adverts pause and resume the game's audio through the scene manager, routes the
/// analytics hook (Stub::LogEvent) to the plugin's analytics service, and, when the play
/// screen is opened without the home screen's game manager before it, initializes the
/// adverts with the unit identifiers authored here (once a run: after the game manager's
/// start-up they are initialized already).
class ServicesStartUp : public engine::Component {
public:
    explicit ServicesStartUp(engine::Node& node) : engine::Component(node) {}

    /// Unit identifiers of the rewarded advert ("rewardAdAndroid", "rewardAdIos").
    std::string rewardAdAndroid;
    std::string rewardAdIos;
    /// Unit identifiers of the interstitial ("interstitialAdAndroid", "interstitialAdIos").
    std::string interstitialAdAndroid;
    std::string interstitialAdIos;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace Core
