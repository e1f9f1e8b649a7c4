/*
 * Drives probe entities through a small room to pin what an entity promises its room, its parent
 * and its callers: registration, geometry, reparenting, delayed actions and sound. Tests usually
 * place their entities first and then call GoLive, after which the entities belong to the room and
 * can be looked up by id. Waits and clip lengths are played out by running backend frames. The
 * sound switch is static state shared by the tests, so it is put back after each one.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "framework/core/sound_switch.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/device/resources.h"
#include "tests/framework/room_fixture.h"

namespace Core {
/// The framework's tests set the sound switch without the scene manager that owns it.
struct SoundSwitchForTests {
    static void Set(bool on) { SoundSwitch::enabled = on; }
};
}  // namespace Core

namespace {

using framework_testing::ProbeEntity;
using framework_testing::RoomFixture;

class IEntityTest : public ::testing::Test, public RoomFixture {
protected:
    // Without this, a test that turned sound off would silence the ones run after it in the same
    // process.
    void TearDown() override { Core::SoundSwitchForTests::Set(true); }
};

TEST_F(IEntityTest, CreationPutsTheNodeOnLayer8WithAnAudioSourceAndJoinsTheRoom) {
    auto* shelf = Add<ProbeEntity>("Shelf", {2, 1, 0});
    GoLive();
    EXPECT_EQ(shelf->GetNode()->Layer(), engine.NameToLayer("Layer_8"));
    EXPECT_NE(shelf->GetNode()->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(shelf->GetISystem(), room);
    EXPECT_EQ(room->GetIEntityByInstanceId(shelf->GetInstanceID()), shelf);
    // An entity goes by its main collider's id, so the room can find the entity from a collider's
    // id alone.
    EXPECT_EQ(shelf->GetInstanceID(), shelf->MainCollider()->GetInstanceID());
}

TEST_F(IEntityTest, EntityOutsideAnyRoomStaysUnregisteredUntilGivenOne) {
    GoLive();
    engine::Node* loose = engine.CreateNode("Loose");
    // The entity takes its instance id from its main collider, so this loose node needs one for
    // the lookup below.
    loose->AddComponent<engine::BoxCollider>();
    auto* entity = loose->AddComponent<ProbeEntity>();
    EXPECT_EQ(entity->GetISystem(), nullptr);
    // Initialisation waits for a room: the count stays 0 here and becomes 1 once SetISystem
    // supplies one, so an entity outside a room must not be treated as initialised.
    EXPECT_EQ(entity->inits, 0);
    entity->SetISystem(room);
    EXPECT_EQ(entity->inits, 1);
    EXPECT_EQ(room->GetIEntityByInstanceId(entity->GetInstanceID()), entity);
}

TEST_F(IEntityTest, GeometryComesFromTheMainCollidersWorldBounds) {
    engine::Node* node = AddNode("Box", {1, 2, 0});
    auto* box = node->GetComponent<engine::BoxCollider>();
    box->SetSize({2, 4});
    box->SetOffset({0, 0.5f});
    auto* entity = node->AddComponent<ProbeEntity>();
    GoLive();
    // Node position (1, 2) plus offset (0, 0.5) puts the box's centre at (1, 2.5). Half sizes of 1
    // and 2 then give x from 0 to 2 and y from 0.5 to 4.5.
    EXPECT_FLOAT_EQ(entity->Left(), 0.0f);
    EXPECT_FLOAT_EQ(entity->Right(), 2.0f);
    EXPECT_FLOAT_EQ(entity->Bottom(), 0.5f);
    EXPECT_FLOAT_EQ(entity->Top(), 4.5f);
    EXPECT_FLOAT_EQ(entity->Width(), 2.0f);
    EXPECT_FLOAT_EQ(entity->Height(), 4.0f);
    EXPECT_TRUE(entity->IsOverlapPoint({1, 1}));
    EXPECT_FALSE(entity->IsOverlapPoint({3, 1}));
}

TEST_F(IEntityTest, BoxesSharingAnEdgeDoNotOverlap) {
    auto* a = Add<ProbeEntity>("A", {0, 0, 0});
    auto* b = Add<ProbeEntity>("B", {1, 0, 0});    // unit boxes touching at x = 0.5
    auto* c = Add<ProbeEntity>("C", {0.5f, 0.5f, 0});
    GoLive();
    // A ends at x = 0.5 exactly where B begins, and a shared edge must not count, whichever box is
    // asked. C spans 0 to 1 on both axes and so cuts into both.
    EXPECT_FALSE(a->IsOverlapAABB(*b));
    EXPECT_FALSE(b->IsOverlapAABB(*a));
    EXPECT_TRUE(a->IsOverlapAABB(*c));
    EXPECT_TRUE(c->IsOverlapAABB(*b));
}

TEST_F(IEntityTest, PositionAfterSettingBottomPutsTheBoxsWorldBottomThere) {
    // A carried jail key is tilted a quarter turn: its box's offset then lies across, and
    // a scaled prop's offset grows with it. The node must go where the world box's bottom
    // lands on the line, whatever the turn and the scale.
    struct Case {
        const char* name;
        float degrees;
        engine::Vector3 scale;
        float expectedY;
    };
    // expectedY solves y + turned offset - half the world height = 1. Upright that is y + 0.5 - 1,
    // so 1.5. At 90 degrees the offset's x of 0.25 points up and the half height is 0.5, so y +
    // 0.25 - 0.5 gives 1.25. At twice the size, y + 1 - 2 gives 2.
    const Case cases[] = {
        {"upright", 0.0f, {1, 1, 1}, 1.5f},
        {"a quarter turn", 90.0f, {1, 1, 1}, 1.25f},
        {"a quarter turn back", -90.0f, {1, 1, 1}, 1.75f},
        {"upside down", 180.0f, {1, 1, 1}, 2.5f},
        {"twice the size", 0.0f, {2, 2, 1}, 2.0f},
    };
    std::vector<ProbeEntity*> entities;
    for (const Case& c : cases) {
        engine::Node* node = AddNode(c.name, {3, 7, 2});
        node->SetRotation(c.degrees);
        node->SetLocalScale(c.scale);
        auto* box = node->GetComponent<engine::BoxCollider>();
        box->SetSize({1, 2});
        box->SetOffset({0.25f, 0.5f});
        entities.push_back(node->AddComponent<ProbeEntity>());
    }
    GoLive();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ProbeEntity* entity = entities[i];
        engine::Node* node = entity->GetNode();
        engine::Vector3 p = entity->PositionAfterSettingBottom(1.0f);
        EXPECT_FLOAT_EQ(p.x, 3.0f);
        EXPECT_NEAR(p.y, c.expectedY, 1e-5f);
        EXPECT_FLOAT_EQ(p.z, 2.0f);
        // The call returns a position for the caller to apply; moving the node there shows that
        // the bottom really lands on 1.
        node->SetPosition(p);
        EXPECT_NEAR(entity->Bottom(), 1.0f, 1e-5f);
    }
}

TEST_F(IEntityTest, SetParentWithoutParentEntityGoesUnderTheRoomAndTellsTheOldParent) {
    auto* shelf = Add<ProbeEntity>("Shelf", {5, 0, 0});
    auto* cup = Add<ProbeEntity>("Cup", {5, 1, 0});
    engine::Node* elsewhere = AddNode("Elsewhere", {0, 0, 0});
    GoLive();
    cup->SetParent(shelf);
    EXPECT_EQ(cup->GetNode()->Parent(), shelf->GetNode());
    EXPECT_EQ(cup->Parent(), shelf);
    // Reparenting keeps the world position: the cup does not shift by the shelf's own (5, 0, 0).
    EXPECT_EQ(cup->GetNode()->Position(), (engine::Vector3{5, 1, 0}));

    cup->SetParent(nullptr, elsewhere);
    EXPECT_EQ(cup->GetNode()->Parent(), roomNode) << "the room's node, whatever node was passed";
    EXPECT_EQ(cup->Parent(), nullptr);
    // The outer parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ((std::vector<std::string>{"+Cup", "-Cup"}), shelf->children);
    EXPECT_TRUE(log.Contains("OnChildAttached(Cup)"));
    EXPECT_TRUE(log.Contains("OnChildRemoved(Cup)"));

    cup->SetParent(shelf);
    cup->SetParent(shelf);  // same parent again: still removed and attached
    EXPECT_EQ((std::vector<std::string>{"+Cup", "-Cup", "+Cup", "-Cup", "+Cup"}), shelf->children);
}

TEST_F(IEntityTest, SetISystemWithTheCurrentRoomDoesNothing) {
    auto* shelf = Add<ProbeEntity>("Shelf", {0, 0, 0});
    GoLive();
    // Going live may already have raised these counters, so the test compares with a snapshot
    // instead of fixed numbers.
    int registered = shelf->registered, unregistered = shelf->unregistered;
    shelf->SetISystem(room);
    shelf->SetISystem();
    EXPECT_EQ(shelf->registered, registered);
    EXPECT_EQ(shelf->unregistered, unregistered);
}

TEST_F(IEntityTest, GetIEByInstanceIdFindsItselfAndNothingElse) {
    auto* shelf = Add<ProbeEntity>("Shelf", {0, 0, 0});
    auto* cup = Add<ProbeEntity>("Cup", {1, 0, 0});
    GoLive();
    EXPECT_EQ(shelf->GetIEByInstanceId(shelf->GetInstanceID()), shelf);
    // The cup is in the same room, yet the shelf answers just for its own id; finding other
    // entities is left to the room's lookup.
    EXPECT_EQ(shelf->GetIEByInstanceId(cup->GetInstanceID()), nullptr);
}

TEST_F(IEntityTest, LateExecRunsTheActionOnceAfterTheWait) {
    auto* shelf = Add<ProbeEntity>("Shelf", {0, 0, 0});
    GoLive();
    int runs = 0;
    shelf->LateExec([&runs] { ++runs; }, engine::WaitSeconds{0.1f});
    // Pins the edge of the wait: four frames are too few for 0.1 seconds and the fifth completes
    // it. The ten frames at the end show that the action does not repeat.
    backend.RunFrames(4);
    EXPECT_EQ(runs, 0);
    backend.RunFrames(1);
    EXPECT_EQ(runs, 1);
    backend.RunFrames(10);
    EXPECT_EQ(runs, 1);
}

// Gives each sound test two half-second clips and a live entity. The clips are registered before
// the entity goes live, and one frame is run so that tests start in a running room.
class PlaySoundTest : public IEntityTest {
protected:
    ProbeEntity* entity = nullptr;
    void SetUp() override {
        engine.GetResources().RegisterAudioClip("Audio/a", 0.5);
        engine.GetResources().RegisterAudioClip("Audio/b", 0.5);
        entity = Add<ProbeEntity>("Radio", {0, 0, 0});
        GoLive();
        backend.RunFrame();
    }
    engine::AudioSource& Source() { return *entity->GetNode()->GetComponent<engine::AudioSource>(); }
};

TEST_F(PlaySoundTest, UnforcedRepeatIsDroppedForcedRestarts) {
    entity->PlaySound("Audio/a");
    // Later counts are compared with this one, so plays made during setup would not matter.
    uint32_t plays = Source().PlayCount();
    backend.RunFrames(5);
    entity->PlaySound("Audio/a");
    EXPECT_EQ(Source().PlayCount(), plays) << "same clip still playing: dropped";
    entity->PlaySound("Audio/a", true);
    EXPECT_EQ(Source().PlayCount(), plays + 1);
    EXPECT_NEAR(Source().Time(), 0.0, 1e-9);
}

TEST_F(PlaySoundTest, ANewClipCutsTheCurrentOne) {
    entity->PlaySound("Audio/a");
    backend.RunFrames(5);
    entity->PlaySound("Audio/b");
    EXPECT_EQ(Source().clip, "Audio/b");
    EXPECT_EQ(entity->AudioSourceClip(), "Audio/b");
    EXPECT_TRUE(Source().IsPlaying());
}

TEST_F(PlaySoundTest, AFinishedClipPlaysAgainUnforced) {
    entity->PlaySound("Audio/a");
    uint32_t plays = Source().PlayCount();
    // 0.6 seconds outlasts the 0.5 second clip. A repeat is dropped just while the clip is
    // playing, so no force is needed afterwards.
    backend.RunSeconds(0.6f);
    EXPECT_FALSE(Source().IsPlaying());
    entity->PlaySound("Audio/a");
    EXPECT_EQ(Source().PlayCount(), plays + 1);
    EXPECT_TRUE(Source().IsPlaying());
}

TEST_F(PlaySoundTest, SoundSwitchOffPlaysNothingAndKeepsTheClip) {
    Core::SoundSwitchForTests::Set(false);
    // Force overrides the repeat rule but not the switch: with sound off, even a forced play does
    // not start.
    entity->PlaySound("Audio/a", true);
    EXPECT_FALSE(Source().IsPlaying());
    EXPECT_EQ(entity->AudioSourceClip(), "");
    entity->PlaySound("", true);
    EXPECT_FALSE(Source().IsPlaying());
}

}  // namespace
