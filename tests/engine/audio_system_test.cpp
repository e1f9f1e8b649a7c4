/*
 * Checks the AudioSystem as the place where the sources of an engine meet: it lists what sounds as
 * voices and applies volume, muting, pausing and stopping to the Effects and Music groups. Tests
 * start sounds on the sources, change a group or step the clock, then compare the sources' own
 * answers with the voice list. A player is a source that is enabled, whether or not it sounds,
 * while a voice exists only for a clip or one-shot in progress, so the two counts are checked
 * separately.
 */
#include "platform/engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"

namespace engine {
namespace {

// Frames of 1/32 s, a step that adds up exactly, so the end of a clip falls on a frame.
class AudioSystemTest : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 32.0f;

    void SetUp() override {
        engine.GetResources().RegisterAudioClip("Audio/drop", 0.5);
        engine.GetResources().RegisterAudioClip("Audio/tap", 0.25);
        engine.GetResources().RegisterAudioClip("Audio/music play", 2.0);
        effect = Player("cup", "Audio/drop", false);
        music = Player("manager", "Audio/music play", true);
        music->loop = true;
    }
    // The music flag decides which group the source belongs to; the clip's name plays no part in
    // it. playOnAwake is off so that a sound starts only where a test asks for it.
    AudioSource* Player(const char* name, const char* clip, bool isMusic) {
        AudioSource* source = engine.CreateNode(name)->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->music = isMusic;
        source->SetClip(clip);
        return source;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(STEP);
    }
    // Returns the nth voice of a source in list order, or null if it has fewer. The count goes
    // down only on that source's voices, because the id is compared first. With a clip playing, 0
    // is the clip and the one-shots follow in the order they were started.
    const AudioVoice* VoiceOf(const AudioSource* source, size_t nth = 0) {
        for (const AudioVoice& v : engine.Audio().Voices())
            if (v.source == source->GetInstanceID() && nth-- == 0) return &v;
        return nullptr;
    }

    Engine engine;
    AudioSource* effect = nullptr;
    AudioSource* music = nullptr;
    // Bound to the engine above, so it must stay declared after it.
    AudioSystem& audio = engine.Audio();
};

TEST_F(AudioSystemTest, OneShotsOverlapEachOtherAndTheClipAndEndOnTheirOwn) {
    // The clip runs from 0 to 0.5 s, the first tap from 0.125 to 0.375 s and the second from 0.25
    // to 0.5 s, so all three overlap at 0.25 s.
    effect->Play();
    Frames(4);  // 0.125 s
    effect->PlayOneShot("Audio/tap");
    Frames(4);
    effect->PlayOneShot("Audio/tap", 0.5f);
    EXPECT_EQ(effect->OneShotsPlaying(), 2u);
    EXPECT_EQ(effect->PlayCount(), 1u);  // one-shots leave the clip alone
    EXPECT_EQ(audio.Voices().size(), 3u);
    EXPECT_EQ(VoiceOf(effect, 2)->volume, 0.5f);
    EXPECT_EQ(VoiceOf(effect, 1)->position, 0.125);

    Frames(4);  // the first tap is over at 0.375 s
    EXPECT_EQ(effect->OneShotsPlaying(), 1u);
    EXPECT_TRUE(effect->IsPlaying());
    Frames(4);  // the clip ends at 0.5 s, the second tap with it
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(effect->OneShotsPlaying(), 0u);
    EXPECT_TRUE(audio.Voices().empty());

    effect->PlayOneShot("Audio/tap");
    effect->Stop();  // stops the one-shots too
    EXPECT_EQ(effect->OneShotsPlaying(), 0u);
}

TEST_F(AudioSystemTest, MutingTheEffectsSilencesThemButLeavesMusicAndTiming) {
    effect->Play();
    music->Play();
    audio.SetMuted(AudioGroup::Effects, true);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FALSE(effect->Audible());
    EXPECT_TRUE(music->Audible());
    // A muted voice stays in the list with volume 0 instead of disappearing.
    EXPECT_EQ(VoiceOf(effect)->volume, 0.0f);
    EXPECT_EQ(VoiceOf(music)->volume, 1.0f);
    Frames(16);
    EXPECT_FALSE(effect->IsPlaying());  // it ran out in silence, on time
    audio.SetMuted(AudioGroup::Effects, false);
    EXPECT_TRUE(music->Audible());
}

TEST_F(AudioSystemTest, PausingAGroupHoldsItsClipsWhereTheyAre) {
    effect->Play();
    music->Play();
    Frames(8);  // 0.25 s into both
    audio.SetPaused(AudioGroup::Effects, true);
    // Started while its group is paused, so it counts as playing but does not advance. Its whole
    // 0.25 s is still ahead when the pause ends.
    effect->PlayOneShot("Audio/tap");
    Frames(32);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->Time(), 0.25);
    EXPECT_FALSE(effect->Audible());
    EXPECT_TRUE(VoiceOf(effect)->paused);
    // 0.25 s before the pause and 32 frames, 1 s, during it.
    EXPECT_EQ(music->Time(), 1.25);  // music went on
    EXPECT_FALSE(VoiceOf(music)->paused);

    audio.SetPaused(AudioGroup::Effects, false);
    // The clip and the tap both have 0.25 s, or 8 frames, left, so both are still there after 7.
    Frames(7);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->OneShotsPlaying(), 1u);
    Frames(1);  // the remaining 0.25 s, exactly
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(effect->OneShotsPlaying(), 0u);
}

TEST_F(AudioSystemTest, StopAllStopsOneGroupOnly) {
    effect->Play();
    music->Play();
    audio.StopAll(AudioGroup::Effects);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    audio.StopAll(AudioGroup::Music);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioSystemTest, VolumeIsThePlayersTimesTheGroupsAndIsKeptInRange) {
    effect->volume = 0.5f;
    audio.SetVolume(AudioGroup::Effects, 0.5f);
    effect->Play();
    // 0.5 from the source times 0.5 from the group.
    EXPECT_EQ(effect->EffectiveVolume(), 0.25f);
    EXPECT_EQ(VoiceOf(effect)->volume, 0.25f);
    effect->mute = true;
    EXPECT_EQ(VoiceOf(effect)->volume, 0.0f);

    MemoryLogSink log(engine.GetLog());
    // Out of range values are brought to the nearest limit, 3 to 1 and -1 to 0, with a warning for
    // each.
    audio.SetVolume(AudioGroup::Music, 3.0f);
    EXPECT_EQ(audio.Volume(AudioGroup::Music), 1.0f);
    audio.SetVolume(AudioGroup::Music, -1.0f);
    EXPECT_EQ(audio.Volume(AudioGroup::Music), 0.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2u);
    // The group volume is still 0 here, which silences the music without stopping it.
    music->Play();
    EXPECT_FALSE(music->Audible());
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioSystemTest, TheVoiceListTellsARestartFromTheSameSoundGoingOn) {
    music->Play();
    Frames(72);  // 2.25 s: looped once
    const AudioVoice* voice = VoiceOf(music);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->clip, "Audio/music play");
    EXPECT_TRUE(voice->loop);
    // 2.25 s into a 2 s loop is 0.25 s into the second pass.
    EXPECT_EQ(voice->position, 0.25);
    EXPECT_EQ(voice->group, AudioGroup::Music);
    // The number is kept instead of the pointer, and the voice is looked up again after each
    // change, so nothing depends on the list entry staying in place.
    const uint32_t serial = voice->serial;
    Frames(1);
    EXPECT_EQ(VoiceOf(music)->serial, serial);
    music->Play();
    // A new serial marks a new start; looping and stepping on leave it as it was.
    EXPECT_NE(VoiceOf(music)->serial, serial);
    EXPECT_EQ(VoiceOf(music)->position, 0.0);

    // The effect was never played but still counts as a player, because it is enabled.
    EXPECT_EQ(audio.PlayerCount(), 2u);
    music->GetNode()->SetActive(false);
    EXPECT_EQ(VoiceOf(music), nullptr);
    EXPECT_EQ(audio.PlayerCount(), 1u);
    engine.DestroyImmediate(effect->GetNode());
    EXPECT_EQ(audio.PlayerCount(), 0u);
    EXPECT_TRUE(audio.Voices().empty());
}

TEST_F(AudioSystemTest, VoicesKeepRegistrationOrderThroughPlayersLeavingAndReturning) {
    // The fixture's two players go first, so the counts and order below concern only the nine made
    // here.
    engine.DestroyImmediate(effect->GetNode());
    engine.DestroyImmediate(music->GetNode());
    std::vector<AudioSource*> players;
    for (int i = 0; i < 9; ++i) {
        // Not flagged as music, in spite of the clip's name, so StopAll on the effects reaches all
        // of them at the end.
        players.push_back(Player("p", "Audio/music play", false));
        players.back()->loop = true;
        players.back()->Play();
    }
    // Each player has at most one voice here, so the ids in the voice list show the order of the
    // players.
    auto order = [&] {
        std::vector<InstanceId> ids;
        for (const AudioVoice& v : audio.Voices()) ids.push_back(v.source);
        return ids;
    };
    auto ids = [&](std::initializer_list<int> indices) {
        std::vector<InstanceId> out;
        for (int i : indices) out.push_back(players[static_cast<size_t>(i)]->GetInstanceID());
        return out;
    };
    // Enough leave that the list is squeezed, from both ends and the middle.
    for (int i : {0, 4, 8, 1, 5, 2}) players[static_cast<size_t>(i)]->SetEnabled(false);
    EXPECT_EQ(audio.PlayerCount(), 3u);
    // Six of the nine left, and the remaining three keep their order.
    EXPECT_EQ(order(), ids({3, 6, 7}));

    // A player that comes back goes to the end; one destroyed leaves no voice behind.
    players[4]->SetEnabled(true);
    // Enabling alone starts nothing, since Player turned playOnAwake off, so each returning player
    // has to be played to show up as a voice.
    players[4]->Play();
    engine.DestroyImmediate(players[6]->GetNode());
    players[0]->SetEnabled(true);
    players[0]->Play();
    // 3 and 7 keep their places, 6 is gone, and 4 and 0 follow in the order they came back, not in
    // the order they were created.
    EXPECT_EQ(order(), ids({3, 7, 4, 0}));
    audio.StopAll(AudioGroup::Effects);
    EXPECT_TRUE(audio.Voices().empty());
    // Stopping ends the voices but leaves the four enabled players registered.
    EXPECT_EQ(audio.PlayerCount(), 4u);
}

}  // namespace
}  // namespace engine
