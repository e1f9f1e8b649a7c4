/*
 * Runs the engine's audio sources against real mixer channels and checks that the two sides agree.
 * In each frame the engine first updates its list of voices, then Follow() hands that list to the
 * SDL side, which starts, pauses or ends channels to match. A voice is known by its source and
 * serial together, so playing the same source again makes a different voice. The last two tests
 * build their own objects, because they need the audio before its device opens or with no device
 * at all.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/headless/headless_backend.h"

namespace sdl {
namespace {

// SDL's "dummy" audio driver takes the mix like a sound card and plays it to nowhere, so
// the channels run for real without speakers.
class SdlAudioTest : public testing::Test {
protected:
    engine::Engine engine;
    // Attached before the audio is built, so a warning from a failed Open() can be counted in the
    // assertion message.
    engine::MemoryLogSink logged{engine.GetLog()};
    headless::HeadlessBackend backend{engine};
    std::unique_ptr<SdlAudio> audio;
    engine::AudioSource* player = nullptr;

    void SetUp() override {
        // Has to come before Open(). The 1 overwrites a driver already set in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        audio = std::make_unique<SdlAudio>(engine.GetResources(), engine.GetLog());
        // A fatal failure here ends SetUp() and gtest skips the test body, so no test goes on with
        // a closed device.
        ASSERT_TRUE(audio->Open()) << logged.Count("no sound");
        player = engine.CreateNode("player")->AddComponent<engine::AudioSource>();
        // Nothing may sound until a test calls Play(), and looping keeps the voice from running
        // out between checks.
        player->playOnAwake = false;
        player->loop = true;
        player->SetClip("Audio/music play");
    }
    // The audio was built from the engine's resources and log, so it goes while both still exist.
    void TearDown() override { audio.reset(); }

    // The order matters: RunFrame() brings the voice list up to date, then Follow() passes it on.
    // Without the second call the mixer would not hear of a play, pause or stop.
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
    // A copy, because the list changes later: after the restart the old serial is still needed to
    // ask whether its channel ended.
    const engine::AudioVoice voice = engine.Audio().Voices()[0];
    EXPECT_TRUE(audio->IsSounding(voice.source, voice.serial));
    EXPECT_EQ(audio->SoundingCount(), 1);
    Frame();
    EXPECT_EQ(audio->SoundingCount(), 1) << "the same voice goes on, not a second start";

    engine.Audio().SetPaused(engine::AudioGroup::Effects, true);
    Frame();
    // Given -1, Mix_Paused() returns the number of paused channels, not a yes or no.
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

TEST_F(SdlAudioTest, AOneShotThatEndedOnItsChannelLeavesTheChannelToTheNextSound) {
    auto* tap = engine.CreateNode("tap")->AddComponent<engine::AudioSource>();
    tap->playOnAwake = false;
    tap->SetClip("Audio/tap");  // under a tenth of a second
    tap->Play();
    Frame();
    ASSERT_EQ(engine.Audio().Voices().size(), 1u);
    const engine::AudioVoice tapVoice = engine.Audio().Voices()[0];
    ASSERT_TRUE(audio->IsSounding(tapVoice.source, tapVoice.serial));

    // The mixer plays the clip out while the game holds still: the list keeps the voice.
    for (int i = 0; i < 1000 && audio->IsSounding(tapVoice.source, tapVoice.serial); ++i) SDL_Delay(5);
    // The wait gives up after 1000 rounds of 5 ms, about five seconds, so a clip that never ends
    // fails here instead of hanging the run.
    ASSERT_FALSE(audio->IsSounding(tapVoice.source, tapVoice.serial)) << "the clip did not end on the mixer";

    player->Play();  // the music takes the freed channel
    Frame();
    ASSERT_EQ(engine.Audio().Voices().size(), 2u) << "the game still counts the tap as playing";
    // The order of the two voices is not relied on; the music is picked by its source.
    const engine::AudioVoice music = engine.Audio().Voices()[0].source == player->GetInstanceID()
                                         ? engine.Audio().Voices()[0]
                                         : engine.Audio().Voices()[1];
    EXPECT_TRUE(audio->IsSounding(music.source, music.serial));

    // The tap ends in game time too and leaves the list; the music goes on, paused and
    // resumed with its group.
    backend.RunSeconds(0.5f);
    // RunSeconds() moves only the engine on; this frame gives the audio the shortened list.
    // Dropping the tap must not end the channel it once had, which may now be the music's.
    Frame();
    ASSERT_EQ(engine.Audio().Voices().size(), 1u);
    EXPECT_TRUE(audio->IsSounding(music.source, music.serial));
    EXPECT_EQ(audio->SoundingCount(), 1);
    engine.Audio().SetPaused(engine::AudioGroup::Effects, true);
    Frame();
    engine.Audio().SetPaused(engine::AudioGroup::Effects, false);
    Frame();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(audio->SoundingCount(), 1);
}

TEST_F(SdlAudioTest, HoldingSilencesEveryChannelAndLettingGoKeepsTheListsOwnPause) {
    auto* tap = engine.CreateNode("tap")->AddComponent<engine::AudioSource>();
    tap->playOnAwake = false;
    tap->loop = true;
    tap->music = true;  // in the music group, which the game pauses below
    tap->SetClip("Audio/tap");
    player->Play();
    tap->Play();
    engine.Audio().SetPaused(engine::AudioGroup::Music, true);
    Frame();
    // A paused channel still counts as sounding: two voices, one of them paused.
    ASSERT_EQ(audio->SoundingCount(), 2);
    ASSERT_EQ(Mix_Paused(-1), 1);

    audio->Hold(true);
    // The hold adds the player's channel to the tap's, which was paused already: 1 + 1 = 2.
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->Hold(false);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the paused group stays paused";
    engine.Audio().SetPaused(engine::AudioGroup::Music, false);
    Frame();
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST(SdlAudioDeviceTest, VoicesFollowedBeforeTheDeviceOpensStartOnceItIs) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine;
    engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
    headless::HeadlessBackend backend{engine};
    auto* music = engine.CreateNode("music")->AddComponent<engine::AudioSource>();
    music->loop = true;
    music->SetClip("Audio/music home");
    music->Play();
    SdlAudio audio(engine.GetResources(), engine.GetLog());
    backend.RunFrame();
    audio.Follow(engine.Audio().Voices());
    EXPECT_EQ(audio.SoundingCount(), 0) << "nothing plays without a device";

    ASSERT_TRUE(audio.Open());
    backend.RunFrame();
    // The same voice is offered again. The first Follow() must not have marked it as started, or
    // the music would stay silent.
    audio.Follow(engine.Audio().Voices());
    ASSERT_EQ(engine.Audio().Voices().size(), 1u);
    const engine::AudioVoice voice = engine.Audio().Voices()[0];
    EXPECT_TRUE(audio.IsSounding(voice.source, voice.serial)) << "the music asked for before starts";
    EXPECT_EQ(audio.SoundingCount(), 1);
}

TEST(SdlAudioDeviceTest, WithoutADeviceTheGameStaysSilentWithOneWarning) {
    engine::Engine engine;
    engine::MemoryLogSink logged{engine.GetLog()};
    // The variable outlasts a test within the process, so each test that opens a device sets the
    // driver first.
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
