#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "characters/register_characters.h"
#include "platform/engine/core/random.h"
#include "platform/engine/data/document.h"
#include "tests/characters/character_fixture.h"

namespace {

using namespace characters_testing;

/// One fixed step of 0.02 s per frame, so that every frame is one puppet step.
class PuppetTest : public ::testing::Test, public CharacterRoom {
protected:
    static constexpr float STEP = 0.02f;
    Monster blue;
    void SetUp() override {
        backend.SetStep(STEP);
        blue = AddCharacter("Blue", {0, 0, 0});
    }
    float LeftArm() const { return Angle(blue.puppet->leftHand->Rotation()); }
    float RightArm() const { return Angle(blue.puppet->rightHand->Rotation()); }
    /// Degrees in (-180, 180].
    static float Angle(float degrees) {
        float a = Angle360(degrees);
        return a > 180.0f ? a - 360.0f : a;
    }
    bool EyesOpen() const { return blue.Shown("Body/Head/Face/Eyes/Open State"); }
    bool EyesClosed() const { return blue.Shown("Body/Head/Face/Eyes/Closed State"); }
    /// Moves the character's node by `perStep` on every frame for `frames` frames.
    void Walk(Vector2 perStep, int frames) {
        for (int i = 0; i < frames; ++i) {
            Vector3 p = blue.node->LocalPosition();
            blue.node->SetLocalPosition({p.x + perStep.x, p.y + perStep.y, p.z});
            backend.RunFrame();
        }
    }
};

TEST_F(PuppetTest, CreationPutsTheArmsAtRestAndFindsItsParts) {
    Start();
    Puppet& p = *blue.puppet;
    EXPECT_EQ(p.leftHand.Get(), blue.Find("Body/Hands/Left/Empty State"));
    EXPECT_EQ(p.rightHandHolding.Get(), blue.Find("Body/Hands/Right/Holding State"));
    EXPECT_EQ(p.mouthOpen.Get(), blue.Find("Body/Head/Face/Mouth/Open State"));
    EXPECT_EQ(p.eyesClosedGO.Get(), blue.Find("Body/Head/Face/Eyes/Closed State"));
    EXPECT_TRUE(p.canBlink);
    // The first step saw a move from the origin; from standing still the arms settle.
    backend.RunSeconds(4.0f);
    EXPECT_NEAR(LeftArm(), 10.0f, 0.1f);
    EXPECT_NEAR(RightArm(), -10.0f, 0.1f);
    EXPECT_TRUE(p.isCharacterIdle);
}

TEST_F(PuppetTest, DraggedRightBothArmsTrailClockwiseToTheirBoundsAndSettleWhenItStops) {
    Start();
    backend.RunSeconds(4.0f);
    Walk({0.1f, 0}, 60);
    EXPECT_FALSE(blue.puppet->isCharacterIdle);
    EXPECT_NEAR(LeftArm(), 5.0f, 0.5f) << "the left arm's lower bound, maxRotation";
    EXPECT_NEAR(RightArm(), -45.0f, 0.5f) << "the right arm's bound, 360 - minRotation";

    // Stopped: the arms turn back at the slow idle rate, 3 per second of the way.
    float before = RightArm();
    backend.RunFrame();
    float expected = NlerpAngle(before, -10.0f, STEP * 3.0f);
    EXPECT_NEAR(RightArm(), expected, 1e-3f);
    EXPECT_GT(RightArm(), before);
    backend.RunSeconds(4.0f);
    EXPECT_NEAR(LeftArm(), 10.0f, 0.1f);
    EXPECT_NEAR(RightArm(), -10.0f, 0.1f);
}

TEST_F(PuppetTest, DraggedLeftTheArmsSwingTheOtherWay) {
    Start();
    backend.RunSeconds(4.0f);
    Walk({-0.1f, 0}, 60);
    EXPECT_NEAR(LeftArm(), 45.0f, 0.5f) << "the left arm's upper bound, minRotation";
    EXPECT_NEAR(RightArm(), -5.0f, 0.5f) << "the right arm's bound, 360 - maxRotation";
}

TEST_F(PuppetTest, MovementJustInsideTheThresholdCountsAsIdle) {
    Start();
    backend.RunSeconds(1.0f);
    Walk({0.0099f, -0.0099f}, 5);
    EXPECT_TRUE(blue.puppet->isCharacterIdle);
    Walk({0.0101f, 0}, 1);
    EXPECT_FALSE(blue.puppet->isCharacterIdle);
}

TEST_F(PuppetTest, AHandsOffsetAddsToTheRestingAndTheMovingTargets) {
    // Without the character nothing updates the hands, which would take the offsets back.
    blue = AddCharacter("Puppet Only", {10, 0, 0}, {.character = false});
    Start();
    blue.puppet->leftHandOffset = -20;
    blue.puppet->rightHandOffset = 20;
    backend.RunSeconds(4.0f);
    EXPECT_NEAR(LeftArm(), -10.0f, 0.1f);
    EXPECT_NEAR(RightArm(), 10.0f, 0.1f);
    // One step to the left: the swing targets come from the bent arms' angles, each outside
    // its range and so clamped to the bound on the far side, and the offsets go on top.
    float left = LeftArm(), right = RightArm();
    Walk({-0.1f, 0}, 1);
    EXPECT_EQ(blue.puppet->leftTargetRotation, 45.0f);
    EXPECT_EQ(blue.puppet->rightTargetRotation, 315.0f);
    EXPECT_NEAR(LeftArm(), NlerpAngle(left, 45.0f - 20.0f, 0.02f * 40.0f), 1e-3f);
    EXPECT_NEAR(RightArm(), NlerpAngle(right, 315.0f + 20.0f, 0.02f * 40.0f), 1e-3f);
}

/// The frames (1-based) on which the eyes switch, over `frames` frames.
std::vector<int> Switches(CharacterRoom& room, const Monster& m, int frames) {
    std::vector<int> at;
    bool open = m.Shown("Body/Head/Face/Eyes/Open State");
    for (int i = 1; i <= frames; ++i) {
        room.backend.RunFrame();
        bool now = m.Shown("Body/Head/Face/Eyes/Open State");
        if (now != open) at.push_back(i);
        open = now;
    }
    return at;
}

/// The first frame of 0.02 s whose clock passes `t` strictly.
int FirstStepPast(double t) { return static_cast<int>(std::floor(t / 0.02)) + 1; }

TEST_F(PuppetTest, BlinkTimesComeFromTheSeededStreamOnePairPerCharacterInCreationOrder) {
    Monster pink = AddCharacter("Pink", {10, 0, 0});
    engine.GetRandom().Seed(1234);
    Start();  // runs the first frame
    engine::Random stream(1234);
    for (const Monster* m : {&blue, &pink}) {
        float open = stream.Range(1.5f, 2.5f);
        float closed = stream.Range(0.15f, 0.25f);
        EXPECT_EQ(m->puppet->eyesOpenTime, open) << m->node->Name();
        EXPECT_EQ(m->puppet->eyesClosedTime, closed) << m->node->Name();
    }
    EXPECT_NE(blue.puppet->eyesOpenTime, pink.puppet->eyesOpenTime) << "each keeps its own rhythm";

    EXPECT_TRUE(EyesOpen()) << "no step yet";
    const Puppet& p = *blue.puppet;
    double closedAt = p.eyesClosedTime;
    double reclosedAt = closedAt + p.eyesOpenTime;
    double reopenedAt = reclosedAt + p.eyesClosedTime;
    // The first frame of the room ran no fixed step; the n-th step comes with the n-th
    // frame after it. The eyes close on the very first step.
    std::vector<int> expected{1, FirstStepPast(closedAt), FirstStepPast(reclosedAt), FirstStepPast(reopenedAt)};
    std::vector<int> seen = Switches(*this, blue, FirstStepPast(reopenedAt) + 1);
    EXPECT_EQ(seen, expected);
}

TEST_F(PuppetTest, SleepKeepsTheEyesClosedAndWakingFinishesTheInterruptedInterval) {
    engine.GetRandom().Seed(99);
    Start();
    Puppet& p = *blue.puppet;
    backend.RunSeconds(0.5f);  // open by now: the first blink lasts at most 0.25 s
    ASSERT_TRUE(EyesOpen());
    double remaining = p.nextBlink - p.GameTimeElapsed;
    double clock = p.GameTimeElapsed;
    p.Sleep();
    EXPECT_TRUE(EyesClosed());
    EXPECT_FALSE(EyesOpen());
    EXPECT_EQ(p.eyesState, EyesState::EyesClosed);
    EXPECT_EQ(Switches(*this, blue, 500), std::vector<int>{}) << "ten seconds asleep";
    EXPECT_EQ(p.GameTimeElapsed, clock) << "the clock stood still";

    p.StartEyesBlinking();
    std::vector<int> seen = Switches(*this, blue, FirstStepPast(remaining) + 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0] * 0.02, remaining, 0.02 + 1e-9) << "opens after what was left";
    EXPECT_TRUE(EyesOpen());
}

TEST_F(PuppetTest, OpenMouthSwapsTheMouthDrawings) {
    Start();
    blue.puppet->OpenMouth(true);
    EXPECT_TRUE(blue.Shown("Body/Head/Face/Mouth/Open State"));
    EXPECT_FALSE(blue.Shown("Body/Head/Face/Mouth/Closed State"));
    blue.puppet->OpenMouth(false);
    EXPECT_FALSE(blue.Shown("Body/Head/Face/Mouth/Open State"));
    EXPECT_TRUE(blue.Shown("Body/Head/Face/Mouth/Closed State"));
}

TEST_F(PuppetTest, AnAngleOutsideTheCircleIsRefusedInADocument) {
    Characters::RegisterCharacterComponents();
    engine::Documents documents(engine);
    auto result = documents.InstantiateText(
        R"({"name": "P", "components": [{"type": "Puppet", "fields": {"IdleRotation": 360}}]})", "puppet.json",
        nullptr);
    ASSERT_FALSE(result.node);
    EXPECT_NE(result.error->message.find("IdleRotation"), std::string::npos) << result.error->message;
}

TEST(PuppetAngles, NlerpTurnsTheShortWayRound) {
    EXPECT_NEAR(NlerpAngle(350.0f, 10.0f, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(NlerpAngle(10.0f, 350.0f, 0.25f), 5.0f, 0.01f);
    EXPECT_NEAR(NlerpAngle(-170.0f, 170.0f, 0.5f), 180.0f, 1e-3f);
    EXPECT_NEAR(NlerpAngle(0.0f, 90.0f, 1.0f), 90.0f, 1e-4f);
    EXPECT_NEAR(NlerpAngle(0.0f, 90.0f, 5.0f), 90.0f, 1e-4f) << "a fraction past 1 is clamped";
    EXPECT_NEAR(NlerpAngle(20.0f, 90.0f, 0.0f), 20.0f, 1e-4f);
}

}  // namespace
