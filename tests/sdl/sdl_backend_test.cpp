#include "platform/sdl/sdl_backend.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"

namespace sdl {
namespace {

SDL_Event WindowEvent(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

uint32_t PushFocusGained(uint32_t /*interval*/, void* /*unused*/) {
    SDL_Event e = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&e);
    return 0;
}

// Notes each frame it sees; on frame 3 the window loses its focus, and it gets it back a
// fifth of a second after the game heard of the pause (the loop stands still within a
// frame of that), as when someone clicks another window and then this one.
class FocusWalker : public engine::Component {
public:
    struct Frame {
        float delta;
        bool paused;
    };
    FocusWalker(engine::Node& node, std::vector<Frame>* frames) : Component(node), frames_(frames) {}
    SDL_TimerID timer = 0;

protected:
    void Update() override {
        frames_->push_back({GetEngine().Time().deltaTime, GetEngine().IsPaused()});
        if (frames_->size() != 3) return;
        SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        SDL_PushEvent(&lost);
    }
    void OnApplicationPause(bool paused) override {
        if (paused) timer = SDL_AddTimer(200, PushFocusGained, nullptr);
    }

private:
    std::vector<Frame>* frames_;
};

// SDL's "dummy" video driver gives a window with SDL's software renderer that nobody sees,
// so the loop runs as it does on a desktop. (Its "offscreen" driver would load a GL
// driver, which keeps allocations of its own to the end of the process.)
class SdlBackendTest : public testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<SdlBackend> backend;

    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    }
    void TearDown() override {
        backend.reset();
        SDL_QuitSubSystem(SDL_INIT_TIMER);
    }
    void Open(int maxFrames) {
        WindowConfig config;
        config.windowSize = {320, 180};
        config.maxFrames = maxFrames;
        std::string error;
        backend = SdlBackend::Open(engine, config, error);
        ASSERT_NE(backend, nullptr) << error;
    }
};

TEST_F(SdlBackendTest, WhileTheWindowIsAwayTheGameStandsStillAndGoesOnWithOneNominalStep) {
    std::vector<FocusWalker::Frame> frames;
    auto* walker = engine.CreateNode("walker")->AddComponent<FocusWalker>(&frames);
    Open(6);
    EXPECT_EQ(backend->Run(), 6);
    SDL_RemoveTimer(walker->timer);

    ASSERT_EQ(frames.size(), 6u);
    int pausedFrames = 0;
    for (const FocusWalker::Frame& f : frames) pausedFrames += f.paused ? 1 : 0;
    EXPECT_EQ(pausedFrames, 1) << "only the frame that tells the game of the pause runs while away";
    EXPECT_TRUE(frames[3].paused);
    EXPECT_FLOAT_EQ(frames[0].delta, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(frames[4].delta, 1.0f / 60.0f) << "the time away is not played as game time";
}

// Notes, each frame, whether the window's sound is open and how many channels sound.
class SoundWatcher : public engine::Component {
public:
    struct Frame {
        bool open;
        int sounding;
        float delta;
    };
    SoundWatcher(engine::Node& node, const std::unique_ptr<SdlBackend>* backend, std::vector<Frame>* frames)
        : Component(node), backend_(backend), frames_(frames) {}

protected:
    void Update() override {
        frames_->push_back({(*backend_)->Audio().IsOpen(), (*backend_)->Audio().SoundingCount(),
                            GetEngine().Time().deltaTime});
    }

private:
    const std::unique_ptr<SdlBackend>* backend_;
    std::vector<Frame>* frames_;
};

TEST_F(SdlBackendTest, TheSoundOpensAfterTheFirstFrameAndPlaysWhatWasAskedBefore) {
    engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
    auto* music = engine.CreateNode("music")->AddComponent<engine::AudioSource>();
    music->loop = true;
    music->SetClip("Audio/music home");
    music->Play();
    std::vector<SoundWatcher::Frame> frames;
    engine.CreateNode("watcher")->AddComponent<SoundWatcher>(&backend, &frames);
    Open(3);
    EXPECT_FALSE(backend->Audio().IsOpen()) << "the window does not wait for the sound";
    EXPECT_EQ(backend->Run(), 3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FALSE(frames[0].open);
    EXPECT_TRUE(frames[1].open) << "opened once the first frame was shown";
    EXPECT_FLOAT_EQ(frames[1].delta, 1.0f / 60.0f) << "the time the device took is not game time";
    EXPECT_EQ(frames[2].sounding, 1) << "the music asked for in the first frame plays";
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(SdlBackendTest, ARunOfOneFrameNeverOpensTheSound) {
    Open(1);
    EXPECT_EQ(backend->Run(), 1);
    EXPECT_FALSE(backend->Audio().IsOpen());
}

SDL_Event Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
}

SDL_Event LeftButton(uint32_t type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Notes the frames that see the back key, and the game time of each frame; in frame 2 it
// presses Escape and lets the mouse go (a quarter of the way across, a quarter down), which
// the next frame hears.
class BackWatcher : public engine::Component {
public:
    BackWatcher(engine::Node& node, std::vector<int>* backs, std::vector<double>* times)
        : Component(node), backs_(backs), times_(times) {}

protected:
    void Update() override {
        const engine::FrameTime& time = GetEngine().Time();
        if (GetEngine().BackKeyDown()) backs_->push_back(time.frameCount);
        times_->push_back(time.time);
        if (time.frameCount != 2) return;
        SDL_Event escape = Escape(), up = LeftButton(SDL_MOUSEBUTTONUP, 80, 45);
        SDL_PushEvent(&escape);
        SDL_PushEvent(&up);
    }

private:
    std::vector<int>* backs_;
    std::vector<double>* times_;
};

TEST_F(SdlBackendTest, TheWindowsInputGoesToTheNextFrameAndIsRecordedAtItsStart) {
    std::vector<int> backs;
    std::vector<double> times;
    engine.CreateNode("watcher")->AddComponent<BackWatcher>(&backs, &times);
    WindowConfig config;
    config.windowSize = {320, 180};
    config.maxFrames = 3;
    config.record = true;
    std::string error;
    backend = SdlBackend::Open(engine, config, error);
    ASSERT_NE(backend, nullptr) << error;
    SDL_Event escape = Escape(), down = LeftButton(SDL_MOUSEBUTTONDOWN, 160, 90);
    SDL_PushEvent(&escape);
    SDL_PushEvent(&down);
    ASSERT_EQ(backend->Run(), 3);

    EXPECT_EQ(backs, (std::vector<int>{1, 3}));
    ASSERT_EQ(times.size(), 3u);
    using Kind = engine::RecordedInput::Kind;
    // The window's own focus changes on opening are recorded too; they are not this test's.
    std::vector<engine::RecordedInput> inputs;
    for (const engine::RecordedInput& input : backend->Recording().inputs)
        if (input.kind == Kind::BackKey || input.kind == Kind::Pointer) inputs.push_back(input);
    ASSERT_EQ(inputs.size(), 4u);
    // Given before frame 1: at game time 0. Given during frame 2: at the time frame 2 ended.
    EXPECT_EQ(inputs[0].kind, Kind::BackKey);
    EXPECT_EQ(inputs[0].time, 0.0);
    EXPECT_EQ(inputs[1].kind, Kind::Pointer);
    EXPECT_EQ(inputs[1].pointer.type, engine::PointerEvent::Type::Down);
    EXPECT_EQ(inputs[1].pointer.pointerId, -1);
    // The screen is the window's 320 x 180 pixels, y up.
    EXPECT_EQ(backend->Recording().screenSize, (engine::Vector2{320, 180}));
    EXPECT_EQ(inputs[1].pointer.screenPosition, (engine::Vector2{160, 90}));
    EXPECT_EQ(inputs[1].time, 0.0);
    EXPECT_EQ(inputs[2].kind, Kind::BackKey);
    EXPECT_EQ(inputs[2].time, times[1]);
    EXPECT_EQ(inputs[3].pointer.type, engine::PointerEvent::Type::Up);
    EXPECT_EQ(inputs[3].pointer.screenPosition, (engine::Vector2{80, 135}));
    EXPECT_EQ(inputs[3].time, times[1]);
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsTheLoop) {
    Open(0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(backend->Run(), 0);
}

TEST_F(SdlBackendTest, WithoutADisplayOpeningSaysHowToRunHeadless) {
    // Only SDL's own drivers that show nothing are left, and nobody asked for them.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    EXPECT_EQ(SdlBackend::Open(engine, WindowConfig{}, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("police-station --headless"), std::string::npos) << error;
}

}  // namespace
}  // namespace sdl
