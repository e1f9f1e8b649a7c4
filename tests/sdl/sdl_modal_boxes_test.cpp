/*
 * Checks when the SDL loop opens boxes that other code asked for, and what the game hears around
 * them. A component raises a counter in the shared Boxes record during its own update, and three
 * callbacks given to the backend let the loop see that something waits, show it or drop it. The
 * show callback copies what the game has heard so far, so a test can compare that moment with the
 * full history after Run.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {
namespace {

// What the game heard from its first frame on (opening the window may bring a pause and a
// resume before it).
std::vector<std::string> FromFirstFrame(const std::vector<std::string>& heard) {
    // The whole word has to match, so "paused frame" is not taken for the first frame. If nothing
    // matches, the result is empty.
    auto first = std::find(heard.begin(), heard.end(), "frame");
    return {first, heard.end()};
}

/// Boxes another part of the program asked for, as the loop sees them.
struct Boxes {
    // Raised by the component and set back to 0 by both the show and the drop callback, so a box
    // handled once is not counted again.
    int waiting = 0;
    int dropped = 0;
    struct Shown {
        SDL_Window* parent;
        std::thread::id thread;
        bool gamePaused;
        std::vector<std::string> heardBefore;
    };
    std::vector<Shown> shown;
};

// Notes what the game hears, frame by frame; on frame 3 it asks for a box.
class Asker : public engine::Component {
public:
    Asker(engine::Node& node, Boxes* boxes, int askOnFrame) : Component(node), boxes_(boxes), askOnFrame_(askOnFrame) {}
    std::vector<std::string> heard;
    std::vector<float> deltas;

protected:
    void Update() override {
        deltas.push_back(GetEngine().Time().deltaTime);
        heard.push_back(GetEngine().IsPaused() ? "paused frame" : "frame");
        // This update's delta is already in the list, so with askOnFrame 3 the counter goes up
        // during the third update.
        if (static_cast<int>(deltas.size()) == askOnFrame_) ++boxes_->waiting;
    }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }

private:
    Boxes* boxes_;
    int askOnFrame_;
};

class SdlModalBoxesTest : public testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<SdlBackend> backend;
    Boxes boxes;
    Uint32 windowId = 0;

    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void Open(int maxFrames, Asker* asker) {
        WindowConfig config;
        config.windowSize = {320, 180};
        config.maxFrames = maxFrames;
        std::string error;
        backend = SdlBackend::Open(engine, config, error);
        ASSERT_NE(backend, nullptr) << error;
        windowId = SDL_GetWindowID(backend->Window());
        backend->SetModalBoxes({[this] { return boxes.waiting > 0; },
                                [this, asker](SDL_Window* parent) {
                                    boxes.shown.push_back(
                                        {parent, std::this_thread::get_id(), engine.IsPaused(), asker->heard});
                                    boxes.waiting = 0;
                                    // A person reads the box for a while; none of it is game time.
                                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                                },
                                [this] {
                                    // The window is looked up by its id, which gives null once it
                                    // is destroyed. A drop that came too late would therefore
                                    // leave the count at 0 and fail the second test.
                                    if (SDL_GetWindowFromID(windowId)) boxes.dropped += boxes.waiting;
                                    boxes.waiting = 0;
                                }});
    }
};

TEST_F(SdlModalBoxesTest, ABoxIsShownOnTheLoopsThreadOverTheWindowWhileTheGameHearsAPause) {
    auto* asker = engine.CreateNode("asker")->AddComponent<Asker>(&boxes, 3);
    Open(6, asker);
    EXPECT_EQ(backend->Run(), 6);

    ASSERT_EQ(boxes.shown.size(), 1u);
    const Boxes::Shown& box = boxes.shown[0];
    EXPECT_EQ(box.parent, backend->Window());
    EXPECT_EQ(box.thread, std::this_thread::get_id());
    EXPECT_TRUE(box.gamePaused);
    EXPECT_EQ(FromFirstFrame(box.heardBefore), (std::vector<std::string>{"frame", "frame", "frame", "pause", "paused frame"}))
        << "the game has its pause frame before the box opens";
    EXPECT_EQ(FromFirstFrame(asker->heard), (std::vector<std::string>{"frame", "frame", "frame", "pause", "paused frame", "resume",
                                                      "frame", "frame"}));
    ASSERT_EQ(asker->deltas.size(), 6u);
    // Index 4 is the first update after the box: three normal ones and the paused one come before
    // it. The box slept for 150 ms, about nine frames, yet the delta is a single frame.
    EXPECT_FLOAT_EQ(asker->deltas[4], 1.0f / 60.0f) << "the time the box was open is not played as game time";
    EXPECT_EQ(boxes.dropped, 0);
}

TEST_F(SdlModalBoxesTest, BoxesStillWaitingWhenTheLoopEndsAreDroppedWhileTheWindowIsThere) {
    // The box is asked for in the last frame Run is allowed, so the loop ends before it can be
    // shown.
    auto* asker = engine.CreateNode("asker")->AddComponent<Asker>(&boxes, 2);
    Open(2, asker);
    EXPECT_EQ(backend->Run(), 2);
    backend.reset();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(boxes.dropped, 1) << "dropped once, before the window was destroyed";
}

}  // namespace
}  // namespace sdl
