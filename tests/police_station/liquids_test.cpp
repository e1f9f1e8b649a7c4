/*
 * Exercises how purifier, glass, bottle and mouth pass a liquid between them, inside a simulated
 * room. The fixtures build their props as members, and each room test then calls Start() before it
 * drops, taps or hovers anything. Fills and drinks run on simulated time, so the tests advance the
 * backend by hand and look just before and just after a deadline. Results are read from the
 * filler's colour, from parent links and from the play counts of the audio sources.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/stub.h"
#include "police_station/ids.h"
#include "police_station/liquids/i_o_bottle.h"
#include "police_station/liquids/i_o_glass.h"
#include "police_station/liquids/i_o_water_purifier.h"
#include "tests/case_name.h"
#include "tests/police_station/station_room_fixture.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using engine::Color;
using engine::Rect;
using engine::Vector3;
using ZirevuVuririz::IDS;
using ZirevuVuririz::IOBottle;
using ZirevuVuririz::IOGlass;
using ZirevuVuririz::IOLiquidCarrier;
using ZirevuVuririz::IOWaterPurifier;

// Derives so that the tests can reach audioSource and count plays. Source() dereferences the
// reference unchecked, so the prop needs an audio source before it is called. Glass and Bottle
// below follow the same pattern.
class Purifier : public IOWaterPurifier {
public:
    using IOWaterPurifier::IOWaterPurifier;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

class Glass : public IOGlass {
public:
    using IOGlass::IOGlass;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

class Bottle : public IOBottle {
public:
    using IOBottle::IOBottle;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// Takes one thing, as a hand does, and counts what it is offered; typed as a hand so that
/// every carrier may be handed to it.
class Tray : public IEntity {
public:
    using IEntity::IEntity;
    // Counts refused offers as well, so a carrier released twice shows up as offers 2 with taken
    // still 1.
    int offers = 0;
    int taken = 0;
    void Init() override { id = IDS::CHARACTER_HAND; }
    bool OnHandleInteractee(IObject* interactee) override {
        ++offers;
        // The offer is already counted here; a full tray refuses without touching what it holds.
        if (holding.Get()) return false;
        holding = interactee;
        ++taken;
        interactee->SetParent(this);
        return true;
    }
    // Frees the tray when the held thing leaves it. Another child leaving must not clear the slot,
    // hence the comparison.
    void OnChildRemoved(IEntity* child) override {
        if (child == holding.Get()) holding.Reset();
    }
    engine::Ref<IObject> holding;
};

/// A purifier 1.5 wide and 3 tall standing on the floor at x 0, its tap 0.62 above its
/// pivot; a glass on the floor to its left and another further left.
class PurifierTest : public station_testing::StationRoom {
protected:
    static constexpr Vector3 BASE_LINE{0, 0.62f, -0.2f};
    // Standing on the floor at the depth the floor gives its bottom, in front of the floor.
    Purifier* purifier = AddProp<Purifier>("Water Purifier", {0, -4, -6.6f}, {1.5f, 3.0f});
    Glass* glass = AddCarrier<Glass>("Glass", {-4, -4.5f, 0});
    Glass* spare = AddCarrier<Glass>("Spare Glass", {-6, -4.5f, 0});

    // Set here because the purifier already exists once the member initialisers have run, and
    // before a test calls Start().
    PurifierTest() { purifier->baseLine = BASE_LINE; }

    // Judges by colour, with any colour other than EMPTY_COLOR counting as full. It dereferences
    // Filler(), so it must not be used on a carrier that has none; the bare glass test asks
    // IsFull() instead.
    bool Full(IOLiquidCarrier* carrier) { return !(carrier->Filler()->color == IOLiquidCarrier::EMPTY_COLOR); }
    /// Lets the glass go over the purifier's tray.
    void DropOnPurifier(IObject* carrier) { ReleaseAt(carrier, {0.1f, -3.2f, -45}); }
    // The play count belongs to the source, not to a clip, so it is reported only while the
    // machine clip is the one loaded; otherwise the result is 0.
    uint32_t MachinePlays() { return purifier->AudioSourceClip() == MACHINE ? purifier->Source().PlayCount() : 0; }
};

TEST_F(PurifierTest, AGlassStartsEmptyAndIsPutUnderTheTap) {
    Start();
    ASSERT_NE(glass->Filler(), nullptr);
    EXPECT_FALSE(Full(glass));
    EXPECT_EQ(glass->id, IDS::MIDBREADTH);
    for (int32_t kind : {IDS::WATER_PURIFIER, IDS::CHARACTER_MOUTH, IDS::MIDSURFACE, IDS::GROUND, IDS::CHARACTER_HAND})
        EXPECT_TRUE(glass->onReleaseFilter.IsMatch(kind)) << kind;

    DropOnPurifier(glass);
    EXPECT_EQ(purifier->LiquidCarrier(), glass);
    EXPECT_EQ(glass->Parent(), purifier);
    // Compared in local space, so the check holds wherever the purifier stands in the room.
    EXPECT_NEAR(glass->LocalPosition().x, BASE_LINE.x, 1e-4f);
    EXPECT_NEAR(glass->LocalPosition().y, BASE_LINE.y, 1e-4f);
    EXPECT_NEAR(glass->LocalPosition().z, BASE_LINE.z, 1e-4f);
}

// The refused glass ends with no entity parent, yet its node hangs under the room node. The two
// parent links are separate and both are checked.
TEST_F(PurifierTest, ASecondCarrierIsRefusedAndTheFirstStays) {
    Start();
    DropOnPurifier(glass);
    DropOnPurifier(spare);
    EXPECT_EQ(purifier->LiquidCarrier(), glass);
    EXPECT_EQ(glass->Parent(), purifier);
    EXPECT_EQ(spare->Parent(), nullptr) << "it went on to the floor";
    EXPECT_EQ(spare->GetNode()->Parent(), roomNode);
}

// The mug is built with the purifier's id but is no liquid carrier, so it must end up back under
// the room node with the tap still free.
TEST_F(PurifierTest, OnlyCarriersGoUnderTheTap) {
    auto* mug = AddProp<world_testing::KindProp>("Mug", {-8, -4.5f, 0}, {0.6f, 0.6f},
                                                 std::vector<int32_t>{IDS::WATER_PURIFIER});
    Start();
    DropOnPurifier(mug);
    EXPECT_EQ(purifier->LiquidCarrier(), nullptr);
    EXPECT_EQ(mug->GetNode()->Parent(), roomNode);
}

// The tap reports true although nothing is poured. Waiting 1.5 seconds, longer than the one-second
// fill, would reveal a fill that started anyway.
TEST_F(PurifierTest, ATapWithNothingUnderTheTapCountsButPoursNothing) {
    Start();
    EXPECT_TRUE(purifier->OnTap({0, -3}, 0));
    backend.RunSeconds(1.5f);
    EXPECT_EQ(MachinePlays(), 0u);
    EXPECT_FALSE(Full(glass));
}

TEST_F(PurifierTest, TheGlassIsFullOneSecondAfterTheTap) {
    Start();
    DropOnPurifier(glass);
    EXPECT_TRUE(purifier->OnTap({0, -3}, 0));
    EXPECT_EQ(MachinePlays(), 1u);
    EXPECT_TRUE(glass->IsFilling());
    // The two waits bracket the deadline: at 0.9 seconds the glass must still be empty, at 1.1 it
    // must be full.
    backend.RunSeconds(0.9f);
    EXPECT_FALSE(Full(glass)) << "no gradual rise: empty until the second is over";
    backend.RunSeconds(0.2f);
    EXPECT_TRUE(Full(glass));
    EXPECT_EQ(glass->Filler()->color, Color::White());
    EXPECT_FALSE(glass->IsFilling());
}

// The taps fall at 0 and 0.6 seconds and the check at 1.1. A fill restarted by the second tap
// would run until 1.6 and leave the glass empty here, while a second fill running alongside would
// keep IsFilling() true.
TEST_F(PurifierTest, ATapDuringAFillPoursAgainButKeepsTheFillsTime) {
    Start();
    DropOnPurifier(glass);
    purifier->OnTap({0, -3}, 0);
    backend.RunSeconds(0.6f);
    purifier->OnTap({0, -3}, 0);
    EXPECT_EQ(MachinePlays(), 2u) << "the machine sound starts again";
    backend.RunSeconds(0.5f);
    EXPECT_TRUE(Full(glass)) << "the first fill ends on its own time";
    EXPECT_FALSE(glass->IsFilling()) << "and no second one was started";
}

// Unparenting frees the purifier at once but does not by itself cancel the fill; what counts is
// whether the boxes still overlap. In the first half the glass is moved off at 0.3 seconds and is
// still empty at 1.3. In the second half it is only unparented and is full at 1.1.
TEST_F(PurifierTest, PickingTheGlassUpFreesTheTapAndMovingItAwayAbandonsTheFill) {
    Start();
    DropOnPurifier(glass);
    purifier->OnTap({0, -3}, 0);
    glass->SetParent(nullptr);
    EXPECT_EQ(purifier->LiquidCarrier(), nullptr) << "free at once";
    backend.RunSeconds(0.3f);
    Put(glass, {-4, -4.5f, 0});
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(Full(glass));
    EXPECT_FALSE(glass->IsFilling());

    DropOnPurifier(glass);
    purifier->OnTap({0, -3}, 0);
    glass->SetParent(nullptr);  // held where it was: the boxes keep overlapping
    backend.RunSeconds(1.1f);
    EXPECT_TRUE(Full(glass)) << "a glass held over the purifier still fills";
}

// The second fill runs to its end as well, so a fill that toggled the colour would be caught.
TEST_F(PurifierTest, AFullGlassFilledAgainStaysFull) {
    Start();
    DropOnPurifier(glass);
    purifier->OnTap({0, -3}, 0);
    backend.RunSeconds(1.1f);
    purifier->OnTap({0, -3}, 0);
    backend.RunSeconds(1.1f);
    EXPECT_TRUE(Full(glass));
}

TEST_F(PurifierTest, ACarrierWithoutAFillerFillsWithoutColouring) {
    // AddProp is used instead of AddCarrier because it leaves the glass without a filler, as the
    // null check below confirms.
    auto* bare = AddProp<Glass>("Bare Glass", {-8, -4.5f, 0}, {0.5f, 0.65f});
    Start();
    EXPECT_EQ(bare->Filler(), nullptr);
    DropOnPurifier(bare);
    purifier->OnTap({0, -3}, 0);
    backend.RunSeconds(1.1f);
    EXPECT_FALSE(bare->IsFilling());
    EXPECT_FALSE(bare->IsFull());
}

// Both lights are switched off before Start(), so a light that is on afterwards was lit by the
// purifier itself. The deciding difference is the sprite on the second purifier's own node.
TEST_F(PurifierTest, APurifierWithoutAPictureShowsItsGreenLight) {
    engine::Node* led = engine.CreateNode("LED Green", purifier->GetNode());
    led->SetActive(false);
    purifier->greenLED = led->AddComponent<engine::SpriteRenderer>();
    auto* pictured = AddProp<Purifier>("Pictured Purifier", {8, -4, -6.6f}, {1.5f, 3.0f});
    pictured->GetNode()->AddComponent<engine::SpriteRenderer>()->sprite = "Sprites/Props/Water Purifier";
    engine::Node* otherLed = engine.CreateNode("LED Green", pictured->GetNode());
    otherLed->SetActive(false);
    pictured->greenLED = otherLed->AddComponent<engine::SpriteRenderer>();
    Start();
    EXPECT_TRUE(led->ActiveSelf());
    EXPECT_FALSE(otherLed->ActiveSelf()) << "a purifier with its picture keeps the light as the scene set it";
}

// Returning null for both down and drag means the purifier never captures the pointer; the pouring
// tests reach it through OnTap instead.
TEST_F(PurifierTest, ThePurifierNeverTakesAFinger) {
    Start();
    EXPECT_EQ(purifier->OnPointerDown({0, -3}, 0), nullptr);
    EXPECT_EQ(purifier->OnPointerDrag({0, -3}, 0), nullptr);
    EXPECT_TRUE(purifier->IsStatic());
    EXPECT_EQ(purifier->id, IDS::WATER_PURIFIER);
}

struct OverlapCase {
    const char* name;
    // Given as its lowest and highest corner, not as corner and size.
    Rect b2;
    bool overlaps;
};

class GlassOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Sharing an edge is not overlapping. TouchingRight starts at x 1, exactly where the unit box
// ends, and gives false, while Crossing starts at 0.9 and gives true.
TEST_P(GlassOverlapTest, StrictInXAndY) {
    const Rect b1{{0, 0}, {1, 1}};
    EXPECT_EQ(IOGlass::Overlapping(b1, GetParam().b2), GetParam().overlaps);
    EXPECT_EQ(IOGlass::Overlapping(GetParam().b2, b1), GetParam().overlaps) << "either way round";
}

// Each of the two Apart cases still overlaps on the other axis, so a check that forgot one axis
// would fail here.
INSTANTIATE_TEST_SUITE_P(Boxes, GlassOverlapTest,
                         ::testing::Values(OverlapCase{"Inside", {{0.2f, 0.2f}, {0.8f, 0.8f}}, true},
                                           OverlapCase{"Crossing", {{0.9f, 0.9f}, {2, 2}}, true},
                                           OverlapCase{"TouchingRight", {{1, 0}, {2, 1}}, false},
                                           OverlapCase{"TouchingTop", {{0, 1}, {1, 2}}, false},
                                           OverlapCase{"ApartInXOnly", {{1.1f, 0.2f}, {2, 0.8f}}, false},
                                           OverlapCase{"ApartInYOnly", {{0.2f, -2}, {0.8f, -0.1f}}, false}),
                         tests::CaseName());

/// A full glass and the bottle on the floor, a mouth in the air to the right.
class DrinkTest : public station_testing::StationRoom {
protected:
    Glass* glass = AddCarrier<Glass>("Glass", {-4, -4.5f, 0});
    Bottle* bottle = AddCarrier<Bottle>("Bottle", {-6, -4.5f, 0}, {0.42f, 0.9f});
    station_testing::Mouth* mouth = AddMouth({5, 1, 0});

    // Colours the filler directly, which is enough for IsFull() to hold and spares the drink tests
    // a purifier. The tests call it after Start().
    void Fill(IOGlass* carrier) { carrier->fillerRenderer->color = Color::White(); }
    /// Puts the carrier with its box over the mouth and lets it hover there once.
    void OverMouth(IObject* carrier) {
        Put(carrier, {5, 0.8f, -45});
        // 7 is a marker: a mouth that is asked to open resets its counter to 0, so a 7 left
        // afterwards means it was never asked.
        mouth->counter = 7;
        carrier->OnHover(mouth);
    }
    uint32_t DrinkPlays(engine::AudioSource& source, IEntity* who) {
        return who->AudioSourceClip() == DRINKING ? source.PlayCount() : 0;
    }
};

TEST_F(DrinkTest, AnEmptyGlassOverAMouthOpensNothingAndIsNotDrunk) {
    Start();
    OverMouth(glass);
    EXPECT_EQ(mouth->counter, 7) << "the mouth was not asked to open";
    EXPECT_FALSE(glass->drinking);
    EXPECT_FALSE(glass->OnHover(mouth)) << "a mouth is never the glass's hover target";
}

struct DrinkCase {
    const char* name;
    float heldSeconds;
    bool emptied;
};

class GlassDrinkTest : public DrinkTest, public ::testing::WithParamInterface<DrinkCase> {};

// Drinking takes one and a half seconds, so 1.4 leaves the glass full and 1.6 empties it. The two
// frames after moving it away let the running drink notice that the mouth is gone. The glass
// sounds only on finishing, so a drink broken off counts 0 plays.
TEST_P(GlassDrinkTest, AFullGlassIsDrunkOnlyWhenHeldOverTheMouthLongEnough) {
    Start();
    Fill(glass);
    OverMouth(glass);
    EXPECT_EQ(mouth->counter, 0) << "the mouth opens";
    EXPECT_TRUE(glass->drinking);
    backend.RunSeconds(GetParam().heldSeconds);
    Put(glass, {-4, -4.5f, 0});
    backend.RunFrames(2);
    EXPECT_FALSE(glass->drinking);
    EXPECT_EQ(!glass->IsFull(), GetParam().emptied);
    EXPECT_EQ(DrinkPlays(glass->Source(), glass), GetParam().emptied ? 1u : 0u) << "the sound marks the end";
}

INSTANTIATE_TEST_SUITE_P(Times, GlassDrinkTest,
                         ::testing::Values(DrinkCase{"TakenAwayAt1_4", 1.4f, false},
                                           DrinkCase{"HeldFor1_6", 1.6f, true}),
                         tests::CaseName());

// The two drinks add up to 2.0 seconds, more than one whole drink needs, yet the glass is still
// full: time from the broken drink is not carried over. Another 0.6 seconds takes the second drink
// to 1.6 and empties it.
TEST_F(DrinkTest, ADrinkBrokenOffStartsAgainFromTheFullTime) {
    Start();
    Fill(glass);
    OverMouth(glass);
    backend.RunSeconds(1.0f);
    Put(glass, {-4, -4.5f, 0});
    backend.RunFrames(2);
    ASSERT_FALSE(glass->drinking);
    OverMouth(glass);
    backend.RunSeconds(1.0f);
    EXPECT_TRUE(glass->IsFull()) << "one second of the new drink is not enough";
    backend.RunSeconds(0.6f);
    EXPECT_FALSE(glass->IsFull());
}

// Unlike the glass, the bottle needs a single hover and no holding: it sounds at once and drains
// even after being moved away. The checks at 1.4 and 1.6 seconds bracket its deadline.
TEST_F(DrinkTest, TheBottleStartsFullAndIsEmptyOneAndAHalfSecondsAfterOneHover) {
    Start();
    EXPECT_TRUE(bottle->IsFull());
    EXPECT_EQ(bottle->id, IDS::GLASS);
    EXPECT_FALSE(bottle->onReleaseFilter.IsMatch(IDS::WATER_PURIFIER)) << "never refilled";
    OverMouth(bottle);
    EXPECT_EQ(mouth->counter, 0);
    EXPECT_EQ(DrinkPlays(bottle->Source(), bottle), 1u) << "the sound plays at once";
    Put(bottle, {-6, -4.5f, 0});
    backend.RunSeconds(1.4f);
    EXPECT_TRUE(bottle->IsFull());
    backend.RunSeconds(0.2f);
    EXPECT_FALSE(bottle->IsFull()) << "empty even though it left the mouth";

    mouth->counter = 7;
    bottle->OnHover(mouth);
    EXPECT_EQ(mouth->counter, 7) << "an empty bottle opens no mouth";
    EXPECT_EQ(DrinkPlays(bottle->Source(), bottle), 1u);
}

// Where the glass returns false over a mouth, the bottle returns true for whatever is tried here,
// a hand-typed tray and the floor alike.
TEST_F(DrinkTest, TheBottleClaimsEveryInteractorWithoutRaisingAHand) {
    auto* tray = Add<Tray>("Tray", {8, -4, 0}, {1, 1});
    Start();
    EXPECT_TRUE(bottle->OnHover(tray));
    EXPECT_TRUE(bottle->OnHover(mainGround));
}

TEST_F(DrinkTest, LettingGoOfTheBottlePlacesItOnceAndPassesThePointerOn) {
    auto* tray = Add<Tray>("Tray", {1, -4, -8}, {1.2f, 1.2f});  // in front of the floor
    Start();
    // Dropped after Start() so that the count below covers only what holding and releasing the
    // bottle reports.
    analytics.clear();
    Hold(bottle, {1, -4}, 20);
    ASSERT_TRUE(bottle->IsSelected());
    EXPECT_EQ(bottle->OnPointerUp({1, -4}, 0), nullptr) << "the pointer-up goes on to what lies beneath";
    Settle(bottle);
    // The extra second gives a second release time to show itself as another offer or another
    // interaction event.
    backend.RunSeconds(1.0f);
    EXPECT_EQ(tray->taken, 1);
    EXPECT_EQ(tray->offers, 1) << "offered once: no second release";
    EXPECT_EQ(bottle->Parent(), tray) << "it stays where it was taken";
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), Stub::EVENT_INTERACTION), 1);
    EXPECT_FALSE(bottle->drinking);
}

// The drinking flag and the emptying are separate: release clears the flag at once, while the
// drain already started runs on and is over within the 1.6 seconds waited.
TEST_F(DrinkTest, LettingGoOfTheBottleEndsItsDrink) {
    Start();
    OverMouth(bottle);
    ASSERT_TRUE(bottle->drinking);
    Hold(bottle, {-2, -4}, 10);
    bottle->OnPointerUp({-2, -4}, 0);
    EXPECT_FALSE(bottle->drinking);
    backend.RunSeconds(1.6f);
    EXPECT_FALSE(bottle->IsFull()) << "the drink under way still empties it";
}

// The first check catches the glass in mid-fall, 2 units below its start after 0.3 seconds. The
// second compares depth, since a carrier at rest takes the z that the floor assigns to its bottom
// edge.
TEST_F(DrinkTest, MovingDownwardsDropsTheCarrierOntoWhatLiesBelow) {
    Start();
    Put(glass, {0, 1, -45});
    glass->StartTask(glass->MoveDownwards());
    backend.RunSeconds(0.3f);
    EXPECT_NEAR(glass->Position().y, -1.0f, 1e-3f);
    backend.RunSeconds(1.5f);
    EXPECT_NEAR(glass->Position().z, mainGround->GetZOrder(glass->Bottom()), 1e-3f) << "it came to rest on the floor";
}

}  // namespace
