#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Canvas;
class Node;
}  // namespace engine

namespace ZirevuVuririz {

/// The home screen: it plays the screen's music (the audio player on its own node), shows
/// the cross-promotion button when the device is online, and can start the play screen.
/// The screen's copy of the game manager owns the back key, the consent panel and the rest.
class StartSceneController : public engine::Component {
public:
    static constexpr const char* PLAY_SCREEN = "MainScene";

    explicit StartSceneController(engine::Node& node);

    /// Where the cross-promotion button is shown ("moreAppsCanvas").
    engine::Ref<engine::Canvas> moreAppsCanvas;
    /// The play button ("playButton").
    engine::Ref<engine::Button> playButton;
    /// Shown once play is pressed ("loading").
    engine::Ref<engine::Node> loading;
    /// The debug overlay's settings and text, which nothing fills in a player's build.
    float frequency = 1.0f;
    std::string fps;

    /// Switches the play button off (a second press does nothing), shows `loading` and
    /// loads "MainScene" in the background; the engine swaps the screens once it is built.
    void StartGame();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    uint8_t UpdateMask() const override { return NO_UPDATES; }
};

}  // namespace ZirevuVuririz
