#include <SDL.h>
#include <gtest/gtest.h>

#include "front_office_fixture.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/frame_runner.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_audio.h"
#include "support/allocation_counter.h"

namespace scenario_testing {
namespace {

// Whole frames of the front office with nobody touching it, as a backend runs them: the
// input stage, the engine's step, the voices handed to a mixer and the draw list handed to
// a renderer. Once the room has come to rest and every buffer has grown to its size, a
// frame allocates nothing.
class FrontOfficeIdle : public FrontOffice {
protected:
    static constexpr int WARM_UP_FRAMES = 120;
    static constexpr int COUNTED_FRAMES = 60;

    // Music on a loop, so that the voice list is not empty.
    void PlayMusic() {
        auto* music = engine.CreateNode("Music")->AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        music->loop = true;
        music->SetClip("Audio/music play");
        music->Play();
    }
};

TEST_F(FrontOfficeIdle, AHeadlessFrameAllocatesNothing) {
    PlayMusic();
    backend.RunFrames(WARM_UP_FRAMES);
    ASSERT_FALSE(backend.LastDrawList().items.empty());
    ASSERT_EQ(backend.Voices().size(), 1u);

    test_support::AllocationCounter allocations;
    backend.RunFrames(COUNTED_FRAMES);
    EXPECT_EQ(allocations.Count(), 0u);
}

// Draws each frame into a small software image, as a window's renderer would.
class SoftwareWindow final : public engine::DrawSink {
public:
    explicit SoftwareWindow(engine::Engine& engine)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 320, 180, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr),
          drawer_(renderer_, engine.GetResources(), engine.GetLog()) {}
    ~SoftwareWindow() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Ready() const { return renderer_ != nullptr; }
    size_t Drawn() const { return drawer_.DrawnCount(); }
    void Draw(const engine::DrawList& list) override {
        drawer_.Draw(list, sdl::Letterbox::Fit({320, 180}, list.screenSize));
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    sdl::DrawListRenderer drawer_;
};

class NoInput final : public engine::FrameInput {
public:
    void Feed(engine::Engine&) override {}
};

TEST_F(FrontOfficeIdle, AFrameThroughTheWindowsRendererAndMixerAllocatesNothing) {
    // SDL's "dummy" audio driver mixes for real and plays to nowhere.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlAudio mixer(engine.GetResources(), engine.GetLog());
    ASSERT_TRUE(mixer.Open());
    SoftwareWindow window(engine);
    ASSERT_TRUE(window.Ready()) << SDL_GetError();
    NoInput input;
    engine::FrameRunner frame(engine, input, mixer, window);
    PlayMusic();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) frame.Run(1.0f / 60.0f, 0.0);
    ASSERT_GT(window.Drawn(), 0u);
    ASSERT_EQ(mixer.SoundingCount(), 1);

    test_support::AllocationCounter allocations;
    for (int i = 0; i < COUNTED_FRAMES; ++i) frame.Run(1.0f / 60.0f, 0.0);
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace scenario_testing
