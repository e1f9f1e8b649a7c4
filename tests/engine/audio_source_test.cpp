/*
 * Takes an AudioSource through playing, looping, restarting, muting and disabling, and checks it
 * against the engine's clock. Clips are registered with only a name and a length, so playback here
 * is purely a matter of time: Play marks the start, engine.Step moves the clock, and the source
 * works out its position and its end from the two. Being audible is tested apart from playing,
 * because a silent source still runs.
 */
#include "platform/engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"

namespace engine {
namespace {

// Frames of 1/32 s, a step that adds up exactly, so the end of a clip falls on a frame.
class AudioSourceTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 32.0f;

    void SetUp() override {
        // Lengths are in seconds: 0.5 s is 16 frames and 2 s is 64.
        engine.GetResources().RegisterAudioClip("Audio/drop", 0.5);
        engine.GetResources().RegisterAudioClip("Audio/music", 2.0);
        // The source was already attached to an active node when the fixture was built, so this
        // matters for later enabling, such as reactivating the node.
        source->playOnAwake = false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(STEP);
    }
    // The order of these members matters: the node is created from the engine and the source from
    // the node as the fixture is constructed.
    Engine engine;
    Node* node = engine.CreateNode("speaker");
    AudioSource* source = node->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, AOneShotClipPlaysForExactlyItsLength) {
    // Moves the clock off 0, so a source that confused its own time with the engine's would be
    // caught.
    Frames(3);
    source->SetClip("Audio/drop");
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    const double start = engine.Time().time;
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);

    int playingFrames = 0;
    // The limit of 100 keeps a clip that never ends from hanging the test.
    while (source->IsPlaying() && playingFrames < 100) {
        Frames(1);
        if (source->IsPlaying()) {
            ++playingFrames;
            EXPECT_LT(engine.Time().time, start + 0.5);
            EXPECT_EQ(source->Time(), engine.Time().time - start);
        }
    }
    EXPECT_EQ(engine.Time().time, start + 0.5);
    EXPECT_EQ(playingFrames, 15);  // at frame 16 the time is exactly start + 0.5: over
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0);
}

TEST_F(AudioSourceTest, ALoopedClipPlaysUntilStoppedAndWrapsItsTime) {
    source->SetClip("Audio/music");
    source->loop = true;
    source->Play();
    const double start = engine.Time().time;
    Frames(168);  // 5.25 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(engine.Time().time - start, 5.25);
    // 5.25 s is two full passes of 2 s and 1.25 s of the third.
    EXPECT_EQ(source->Time(), 1.25);
    EXPECT_LT(source->Time(), 2.0);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndSetClipOrDisablingStops) {
    source->SetClip("Audio/drop");
    source->Play();
    Frames(12);  // 0.375 s in
    source->Play();
    EXPECT_EQ(source->PlayCount(), 2u);
    Frames(12);  // 0.375 s into the restarted clip
    // Without the restart the clip would have ended at 0.5 s, and 0.75 s have passed since the
    // first Play.
    EXPECT_TRUE(source->IsPlaying());

    source->SetClip("Audio/music");
    EXPECT_FALSE(source->IsPlaying());

    source->Play();
    node->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    node->SetActive(true);
    EXPECT_FALSE(source->IsPlaying());  // playOnAwake is off here
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWheneverTheSourceIsEnabled) {
    // playOnAwake is not touched on this source, so the test also relies on it being on by
    // default.
    Node* other = engine.CreateNode("jukebox");
    other->SetActive(false);
    AudioSource* jukebox = other->AddComponent<AudioSource>();
    jukebox->SetClip("Audio/music");
    EXPECT_FALSE(jukebox->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(jukebox->IsPlaying());
    jukebox->SetEnabled(false);
    jukebox->SetEnabled(true);
    // One start from activating the node and one from enabling the component again.
    EXPECT_EQ(jukebox->PlayCount(), 2u);
}

TEST_F(AudioSourceTest, MutedSourcesPlayInSilence) {
    source->SetClip("Audio/drop");
    source->mute = true;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->Audible());
    source->mute = false;
    // Muting acts on the sound already playing, with no new Play needed.
    EXPECT_TRUE(source->Audible());
    source->volume = 0.0f;
    EXPECT_FALSE(source->Audible());
}

TEST_F(AudioSourceTest, AMissingClipNeverPlaysAndIsLoggedOnce) {
    MemoryLogSink log(engine.GetLog());
    source->SetClip("Audio/none such");
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->ClipLength(), 0.0);
    EXPECT_EQ(source->PlayCount(), 0u);
    // One message for SetClip and two Play calls together.
    EXPECT_EQ(log.Count("Audio/none such"), 1u);
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    MemoryLogSink log(engine.GetLog());
    source->SetClip("Audio/drop");
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine
