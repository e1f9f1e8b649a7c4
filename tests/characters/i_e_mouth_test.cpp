/*
 * Checks when a mouth opens, what it remembers and what it eats. A hover opens the mouth and
 * stores the food, and updates without a new hover close it again; a release then eats the food
 * only if this mouth had stored it. Some tests drag through whole frames, while others call the
 * hover, update or release methods directly to control exactly what the mouth has seen. Mouth and
 * animation states are read from which child nodes are active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/characters/character_fixture.h"

namespace {

using namespace characters_testing;

class MouthTest : public ::testing::Test, public CharacterRoom {
protected:
    Monster blue;
    IOEatable* cookie = nullptr;
    void SetUp() override {
        blue = AddCharacter("Blue", {0, 0, 0});
        cookie = AddProp<IOEatable>("Cookie", {-8, 5, 0}, {0.3f, 0.3f});
    }
    // Reads the node's own active flag, so the answer changes as soon as the mouth switches its
    // states, without a frame having to run.
    bool MouthOpen() const { return blue.Shown("Body/Head/Face/Mouth/Open State"); }
    bool Eating() const { return blue.Shown("Body/Head/Face/Mouth/Eating Animation"); }
    static constexpr Vector2 OVER_MOUTH{0, 1.9f};
};

TEST_F(MouthTest, InitHidesTheEatingAnimationAndLoadsTheSounds) {
    Start();
    EXPECT_EQ(blue.mouth->id, Core::ID::CHARACTER_MOUTH);
    EXPECT_FALSE(Eating());
    EXPECT_EQ(blue.mouth->eatingClip, "Audio/eating");
    EXPECT_EQ(blue.mouth->drinkingClip, "Audio/drinking");
    EXPECT_EQ(blue.mouth->puppet.Get(), blue.puppet);
    EXPECT_NE(blue.mouth->eatingAnimation.Get(), nullptr);
}

// Calls IEUpdate() by hand instead of running frames, so the limit is counted in updates and
// nothing else can renew the hover. Updates 1 to 10 leave the mouth open and the eleventh swaps
// the states.
TEST_F(MouthTest, AHoverOpensTheMouthForTenUpdatesAndTheEleventhClosesIt) {
    Start();
    blue.mouth->OnEatableHover(cookie);
    EXPECT_TRUE(MouthOpen());
    EXPECT_FALSE(blue.Shown("Body/Head/Face/Mouth/Closed State"));
    for (int i = 1; i <= 10; ++i) {
        blue.mouth->IEUpdate();
        EXPECT_TRUE(MouthOpen()) << "update " << i;
    }
    blue.mouth->IEUpdate();
    EXPECT_FALSE(MouthOpen());
    EXPECT_TRUE(blue.Shown("Body/Head/Face/Mouth/Closed State"));
}

TEST_F(MouthTest, FoodDraggedOverTheMouthKeepsItOpenButIsNotItsHoverTarget) {
    Start();
    DragTo(cookie, OVER_MOUTH);
    // Thirty frames go well past the ten updates a single hover lasts, so the mouth is still open
    // only because the food held over it keeps renewing the hover.
    backend.RunFrames(30);
    EXPECT_TRUE(MouthOpen()) << "held over it for half a second";
    EXPECT_EQ(blue.mouth->eatable.Get(), cookie);
    EXPECT_EQ(cookie->HoverInteractor(), nullptr);
    cookie->OnPointerDrag({6, 5}, 1);
    backend.RunFrames(30);
    EXPECT_FALSE(MouthOpen()) << "closed once the food went away";
}

// Uses OnPointerUp rather than DropAt, whose extra half second would hide what happens at the
// moment of release. The animation is checked at 0.9 s, still showing, and at 0.9 + 0.2 = 1.1 s,
// gone, which brackets the one second. The last eleven frames let the hover count run out so that
// the mouth closes.
TEST_F(MouthTest, ReleasedOverTheMouthTheRememberedFoodIsEatenForOneSecond) {
    Start();
    DragTo(cookie, OVER_MOUTH);
    cookie->OnPointerUp(OVER_MOUTH, 1);
    EXPECT_FALSE(cookie->GetNode()->ActiveSelf()) << "consumed: hidden";
    EXPECT_TRUE(Eating());
    EXPECT_TRUE(blue.mouth->eatingAnimation->IsInState("EatingAnimation"));
    EXPECT_EQ(blue.mouth->AudioSourceClip(), CharacterRoom::EATING);
    EXPECT_EQ(events.lines.back(), "Interaction: Interactee=Cookie, Interactor=Mouth");
    backend.RunSeconds(0.9f);
    EXPECT_TRUE(Eating());
    backend.RunSeconds(0.2f);
    EXPECT_FALSE(Eating());
    backend.RunFrames(11);
    EXPECT_FALSE(MouthOpen());
}

/// Whether a mouth eats food that hovered over some mouth, or none, before it was let go there.
struct EatCase {
    const char* name;
    const char* hoveredMouth;  // "Blue", "Pink" or "" for none
    bool eaten;
};

class MouthEatTest : public MouthTest, public ::testing::WithParamInterface<EatCase> {};

TEST_P(MouthEatTest, OnlyTheFoodThatLastHoveredOverThisMouthIsEaten) {
    Monster pink = AddCharacter("Pink", {6, 0, 0});
    Start();
    const EatCase& c = GetParam();
    if (std::string(c.hoveredMouth) == "Blue") blue.mouth->OnEatableHover(cookie);
    if (std::string(c.hoveredMouth) == "Pink") pink.mouth->OnEatableHover(cookie);
    // The journal must be empty here, because an empty journal after the release is how the test
    // tells that the floor was not asked.
    journal.clear();
    // Put the food straight over Blue's mouth without a drag, as the room's start-up
    // release pass would find it.
    cookie->GetNode()->SetPosition({0, 1.9f - 0.15f, 0});
    // Position alone is not enough to be eaten. The food is over Blue's mouth in all three cases,
    // and only the mouth that was told of the hover differs.
    cookie->OnReleased();
    EXPECT_EQ(!cookie->GetNode()->ActiveSelf(), c.eaten);
    EXPECT_EQ(Eating(), c.eaten);
    EXPECT_EQ(journal.empty(), c.eaten) << "a refused food falls to the floor";
}

INSTANTIATE_TEST_SUITE_P(Foods, MouthEatTest,
                         ::testing::Values(EatCase{"hovered_here", "Blue", true},
                                           EatCase{"hovered_another_mouth", "Pink", false},
                                           EatCase{"never_hovered", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouthTest, AMouthRefusesEverythingButFood) {
    auto* cup = AddProp<IOSimple>("Cup", {8, 5, 0});
    Start();
    // Gives the mouth a remembered food first, so the refusals below are about what is handed over
    // and not about an empty memory. A null interactee is refused like any other.
    blue.mouth->OnEatableHover(cookie);
    EXPECT_FALSE(blue.mouth->OnHandleInteractee(cup));
    EXPECT_FALSE(blue.mouth->OnHandleInteractee(nullptr));
    EXPECT_FALSE(Eating());
}

// With both parts overlapped, the hand wins the release although the mouth has already stored the
// bun. Being remembered by a mouth does not by itself get food eaten.
TEST_F(MouthTest, FoodOverAHandAndTheMouthOpensTheMouthButGoesIntoTheHand) {
    auto* bun = AddProp<IOEatable>("Bun", {8, 5, 0}, {1, 1});
    Start();
    // Its box spans x -1.1 .. -0.1, y 1.1 .. 2.1: over the left hand and the mouth.
    DropAt(bun, {-0.6f, 1.6f});
    EXPECT_EQ(blue.left->holdingObject.Get(), bun);
    EXPECT_EQ(blue.mouth->eatable.Get(), bun) << "the mouth saw it go by";
    EXPECT_FALSE(Eating());
}

/// Drinks open the mouth only when they are glasses.
struct DrinkCase {
    const char* name;
    int32_t kind;
    bool opens;
};

class MouthDrinkTest : public MouthTest, public ::testing::WithParamInterface<DrinkCase> {};

// Both cases use the same class and differ only in the id, so the id is what the mouth goes by.
// When the mouth does open, its counter is back at 0, the start of a full open period.
TEST_P(MouthDrinkTest, OnlyAGlassOpensTheMouth) {
    auto* drink = AddProp<framework_testing::DragObject>("Drink", {8, 5, 0});
    Start();
    drink->id = GetParam().kind;
    blue.mouth->OnDrinkableHover(drink);
    EXPECT_EQ(MouthOpen(), GetParam().opens);
    EXPECT_EQ(blue.mouth->counter, GetParam().opens ? 0 : blue.mouth->counter);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MouthDrinkTest,
                         ::testing::Values(DrinkCase{"glass", Core::ID::GLASS, true},
                                           DrinkCase{"simple", Core::ID::SIMPLE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
