#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/engine/audio_source.h"
#include "platform/engine/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/headless/headless_backend.h"

namespace sdl {
namespace {

// SDL's "dummy" audio driver takes the mix like a sound card and plays it to nowhere, so
// the channels run for real without speakers.
class SdlAudioTest : public testing::Test {
protected:
    engine::Engine engine;
    engine::MemoryLogSink logged{engine.GetLog()};
    headless::HeadlessBackend backend{engine};
    std::unique_ptr<SdlAudio> audio;
    engine::AudioSource* player = nullptr;

    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        audio = std::make_unique<SdlAudio>(engine.GetResources(), engine.GetLog());
        ASSERT_TRUE(audio->Open()) << logged.Count("no sound");
        player = engine.CreateNode("player")->AddComponent<engine::AudioSource>();
        player->playOnAwake = false;
        player->loop = true;
        player->SetClip("Audio/music play");
    }
    void TearDown() override { audio.reset(); }

    void Frame() {
        backend.RunFrame();
        audio->Follow(engine.Audio().Voices());
    }
};

TEST_F(SdlAudioTest, APlayerStartsAChannelThatFollowsItsPauseAndStop) {
    Frame();
    EXPECT_EQ(audio->SoundingCount(), 0);

    player->Play();
    Frame();
    ASSERT_EQ(engine.Audio().Voices().size(), 1u);
    const engine::AudioVoice voice = engine.Audio().Voices()[0];
    EXPECT_TRUE(audio->IsSounding(voice.source, voice.serial));
    EXPECT_EQ(audio->SoundingCount(), 1);
    Frame();
    EXPECT_EQ(audio->SoundingCount(), 1) << "the same voice goes on, not a second start";

    engine.Audio().SetPaused(engine::AudioGroup::Effects, true);
    Frame();
    EXPECT_EQ(Mix_Paused(-1), 1);
    engine.Audio().SetPaused(engine::AudioGroup::Effects, false);
    Frame();
    EXPECT_EQ(Mix_Paused(-1), 0);

    player->Play();  // a restart is a new voice: the old channel ends, a new one starts
    Frame();
    EXPECT_EQ(audio->SoundingCount(), 1);
    EXPECT_FALSE(audio->IsSounding(voice.source, voice.serial));

    player->Stop();
    Frame();
    EXPECT_EQ(audio->SoundingCount(), 0);
}

TEST(SdlAudioDeviceTest, WithoutADeviceTheGameStaysSilentWithOneWarning) {
    engine::Engine engine;
    engine::MemoryLogSink logged{engine.GetLog()};
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudio audio(engine.GetResources(), engine.GetLog());
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(logged.Count("no sound"), 1u);
    audio.Follow({engine::AudioVoice{}});
    EXPECT_EQ(audio.SoundingCount(), 0);
}

}  // namespace
}  // namespace sdl
