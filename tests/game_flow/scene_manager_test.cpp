/*
 * Checks how the scene manager swaps rooms: one room is active, the palette moves under that
 * room's camera, and entity sounds are muted for half a second. The tests call the static
 * SetScene, StopAudio and ResumeAudio, step the clock by frames and read the static soundEnabled
 * flag. Those that depend on the flag first run a second after Open, so that they begin with
 * sounds on. The last tests cover the looping music and the frame rate text.
 */
#include <gtest/gtest.h>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/ui/text.h"
#include "tests/game_flow/play_screen_fixture.h"

namespace {

using Core::SceneManager;
using engine::Vector3;
using game_flow_testing::PlayScreen;

/// An entity whose sound player the test can drive.
class Speaker : public Core::Enitites::IEntity {
public:
    using IEntity::IEntity;
    void Init() override { id = 42; }
    using IEntity::PlaySound;
    // Dereferences the sound player, so the entity must already have one.
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

class SceneManagerTest : public PlayScreen {};

TEST_F(SceneManagerTest, OpeningKeepsOnlyTheFirstRoomActiveAndMovesThePaletteThere) {
    Open(3);
    EXPECT_EQ(SceneManager::Instance(), manager);
    EXPECT_EQ(manager->currentISystem.Get(), rooms[0]);
    EXPECT_EQ(manager->CurrentRoom(), rooms[0]);
    EXPECT_TRUE(Active(0));
    EXPECT_FALSE(Active(1));
    EXPECT_FALSE(Active(2));
    EXPECT_EQ(manager->palette.Get(), palette);
    EXPECT_EQ(palette->GetISystem(), rooms[0]);
    EXPECT_EQ(palette->GetNode()->Parent(), rooms[0]->Camera()->GetNode());
    // x and y are the fixture's hide position; z = 10 is measured from the camera, which is now
    // the palette's parent.
    EXPECT_EQ(palette->GetNode()->LocalPosition(), Vector3(0, -10, 10));
    EXPECT_TRUE(palette->IsInitialized());
}

TEST_F(SceneManagerTest, ASwitchChangesTheActiveRoomMovesThePaletteAndMutesEntitySoundsForHalfASecond) {
    Open(3);
    backend.RunSeconds(1.0f);
    ASSERT_TRUE(SceneManager::soundEnabled);
    SceneManager::SetScene(rooms[2]);
    EXPECT_FALSE(Active(0));
    EXPECT_TRUE(Active(2));
    EXPECT_EQ(manager->currentISystem.Get(), rooms[2]);
    EXPECT_EQ(palette->GetISystem(), rooms[2]);
    EXPECT_EQ(palette->GetNode()->Parent(), rooms[2]->Camera()->GetNode());
    EXPECT_EQ(rooms[2]->palette.Get(), palette);
    EXPECT_FALSE(SceneManager::soundEnabled);
    EXPECT_FALSE(Core::SoundSwitch::Enabled());  // one flag, read where entities read it
    // 29 frames are 0.483 s, still muted, and two more make 0.517 s. The check steps over frame
    // 30, where rounding in the summed steps could decide the result.
    backend.RunFrames(29);
    EXPECT_FALSE(SceneManager::soundEnabled);
    backend.RunFrames(2);
    EXPECT_TRUE(SceneManager::soundEnabled);
}

TEST_F(SceneManagerTest, SwitchingToTheCurrentRoomChangesNothingNotEvenTheSoundSwitch) {
    Open(2);
    backend.RunSeconds(1.0f);
    // The palette is opened first because a real switch would hide it, which makes an unwanted
    // switch visible.
    palette->TogglePalette(false);
    SceneManager::SetScene(rooms[0]);
    EXPECT_TRUE(SceneManager::soundEnabled);
    EXPECT_TRUE(Active(0));
    EXPECT_FALSE(Active(1));
    EXPECT_TRUE(palette->IsShowing());
    // A null room is ignored and the current one stays.
    SceneManager::SetScene(nullptr);
    EXPECT_EQ(manager->currentISystem.Get(), rooms[0]);
}

TEST_F(SceneManagerTest, TheEarlierOfTwoOverlappingMutesEndsOnTimeAndTheLaterStillEndsOnItsOwn) {
    Open(3);
    backend.RunSeconds(1.0f);
    SceneManager::SetScene(rooms[1]);
    backend.RunFrames(18);  // 0.3 s
    SceneManager::SetScene(rooms[2]);
    backend.RunFrames(13);  // 0.517 s after the first switch
    EXPECT_TRUE(SceneManager::soundEnabled);
    // Turned off by hand, so that only the second mute's end can turn it on again. That end is due
    // 30 frames after the second switch: the flag is still off after 13 + 10 = 23 frames and on
    // after 33.
    SceneManager::soundEnabled = false;
    backend.RunFrames(10);  // 0.35 s after the second switch
    EXPECT_FALSE(SceneManager::soundEnabled);
    backend.RunFrames(10);
    EXPECT_TRUE(SceneManager::soundEnabled);
}

TEST_F(SceneManagerTest, AdvertsStopAndResumeEntitySoundsAndARoomSwitchMeanwhileKeepsThemOff) {
    Open(2);
    backend.RunSeconds(1.0f);
    SceneManager::StopAudio();
    SceneManager::ResumeAudio();
    EXPECT_TRUE(SceneManager::soundEnabled);
    SceneManager::StopAudio();
    SceneManager::SetScene(rooms[1]);
    // The switch's own mute runs out during this second, yet sounds stay off: the end of a mute
    // must not undo StopAudio. Only ResumeAudio does.
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(SceneManager::soundEnabled);
    SceneManager::ResumeAudio();
    EXPECT_TRUE(SceneManager::soundEnabled);
    SceneManager::SetScene(rooms[0]);
    backend.RunSeconds(1.0f);
    EXPECT_TRUE(SceneManager::soundEnabled);
}

TEST_F(SceneManagerTest, SwitchingWhileThePaletteIsShownHidesItAtOnceAndRestsTheOldCamera) {
    Open(2);
    backend.RunSeconds(1.0f);
    palette->TogglePalette(true);
    // Five frames leave the camera on its way down, so the switch has a movement to break off.
    backend.RunFrames(5);
    ASSERT_LT(rooms[0]->CameraPosition().y, 0.0f);
    SceneManager::SetScene(rooms[1]);
    EXPECT_FALSE(palette->IsShowing());
    EXPECT_FLOAT_EQ(rooms[0]->CameraPosition().y, 0.0f);
    EXPECT_EQ(palette->GetNode()->LocalPosition(), Vector3(0, -10, 10));
    // Waits long enough for a leftover slide to show itself: it would move the palette away from
    // its hidden place or pull the new room's camera down.
    backend.RunSeconds(1.0f);
    EXPECT_EQ(palette->GetNode()->LocalPosition(), Vector3(0, -10, 10));
    EXPECT_FLOAT_EQ(rooms[1]->CameraPosition().y, 0.0f);
}

TEST_F(SceneManagerTest, EntitySoundsAreSkippedWhileStoppedAndPlayAgainOnceResumed) {
    Open(1);
    backend.RunSeconds(1.0f);
    engine::Node* node = engine.CreateNode("Radio", rooms[0]->GetNode());
    node->AddComponent<engine::BoxCollider>();
    auto* radio = node->AddComponent<Speaker>();
    SceneManager::StopAudio();
    radio->PlaySound(MUSIC, true);
    EXPECT_FALSE(radio->Source().IsPlaying());
    SceneManager::ResumeAudio();
    EXPECT_TRUE(SceneManager::soundEnabled);
    radio->PlaySound(MUSIC, true);
    EXPECT_TRUE(radio->Source().IsPlaying());
}

TEST_F(SceneManagerTest, TheMusicLoopsWhateverTheSoundSwitchSays) {
    // Set before Open, because the manager's start runs inside it.
    manager->backgroundMusic = MUSIC;
    Open(2);
    ASSERT_NE(manager->Music(), nullptr);
    EXPECT_TRUE(manager->Music()->loop);
    EXPECT_EQ(manager->Music()->clip, MUSIC);
    EXPECT_TRUE(manager->Music()->IsPlaying());
    SceneManager::SetScene(rooms[1]);
    // The clip is registered as 4 seconds long, so after nine seconds it can only be playing if it
    // has looped, here into its third pass.
    backend.RunSeconds(9.0f);
    EXPECT_TRUE(manager->Music()->IsPlaying());
}

TEST_F(SceneManagerTest, WithoutMusicNothingPlays) {
    Open(1);
    EXPECT_EQ(manager->Music(), nullptr);
    std::vector<engine::AudioSource*> sources;
    manager->GetNode()->GetComponentsInChildren(sources, true);
    for (auto* source : sources) EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SceneManagerTest, TheFrameRateTextIsEmptyUntilItsTaskRunsAndThenCountsFramesPerSecond) {
    Open(1);
    ASSERT_NE(manager->OverlayText(), nullptr);
    EXPECT_FLOAT_EQ(manager->OverlayText()->fontSize, 35.0f);
    backend.RunSeconds(2.0f);
    EXPECT_EQ(manager->fps, "");
    EXPECT_EQ(manager->OverlayText()->text, "");
    // The manager does not start this task by itself, as the two empty seconds above show. The 1.1
    // s that follow leave room for one full second of counting, which gives 60 frames.
    manager->StartTask(manager->FPS());
    backend.RunSeconds(1.1f);
    EXPECT_EQ(manager->fps, "FPS: 60");
    EXPECT_EQ(manager->OverlayText()->text, "FPS: 60");
}

}  // namespace
