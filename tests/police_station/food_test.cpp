/*
 * Drops and touches props in a station room and checks where they end up: dishes that keep a
 * centre spot and a pile, snacks that come home after being eaten or binned, and a holder with two
 * slots. A fixture builds its props as members, a test may add more, and Start comes after that,
 * so the objects begin with their full set-up. Then the test lets things go with ReleaseAt or
 * sends pointer events, and runs the backend's clock for whatever takes time. The results are read
 * from two parents, the entity parent and the node parent, which can differ.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "police_station/food/i_o_any_thing_catcher.h"
#include "police_station/food/i_o_any_thing_holder.h"
#include "police_station/food/i_o_cookies.h"
#include "police_station/food/i_o_plate.h"
#include "police_station/ids.h"
#include "police_station/liquids/i_o_glass.h"
#include "tests/case_name.h"
#include "tests/police_station/station_room_fixture.h"
#include "world/props/i_o_dustbin.h"

namespace {

using Core::Enitites::IObject;
using engine::Vector3;
using ZirevuVuririz::IDS;
using ZirevuVuririz::IOAnyThingCatcher;
using ZirevuVuririz::IOAnyThingHolder;
using ZirevuVuririz::IOBowl;
using ZirevuVuririz::IOCookies;
using ZirevuVuririz::IOFood;
using ZirevuVuririz::IOFruits;
using ZirevuVuririz::IOGlass;
using ZirevuVuririz::IOMedical_Eatable;
using ZirevuVuririz::IOPlate;

/// A plate and a bowl lying in front of the floor, three cookies, two fruits and a glass
/// further left. Depths put the dishes in front of the floor, as the floor itself would.
class DishTest : public station_testing::StationRoom {
protected:
    // The resting spot in a dish's own space. The constructor writes it into both dishes and
    // ExpectInCentre measures against it, so one change here moves both sides.
    static constexpr Vector3 CENTRE{0, 0.05f, -0.05f};
    IOPlate* plate = AddProp<IOPlate>("Plate", {0, -4, -6.6f}, {1.0f, 0.25f});
    IOBowl* bowl = AddProp<IOBowl>("Bowl", {4, -4, -6.6f}, {0.95f, 0.5f});
    // The loose props start at least 3 units left of the plate's pivot, so only a drop brings them
    // to a dish.
    std::vector<IOCookies*> cookies{AddProp<IOCookies>("Cookie 1", {-3, -4.5f, 0}),
                                    AddProp<IOCookies>("Cookie 2", {-4, -4.5f, 0}),
                                    AddProp<IOCookies>("Cookie 3", {-5, -4.5f, 0})};
    std::vector<IOFruits*> fruits{AddProp<IOFruits>("Apple", {-6, -4.5f, 0}),
                                  AddProp<IOFruits>("Orange", {-7, -4.5f, 0})};
    IOGlass* glass = AddProp<IOGlass>("Glass", {-8, -4.5f, 0}, {0.5f, 0.65f});

    // The members above already exist when this body runs, and Start has not been called yet, so
    // the dishes start with their spot in place.
    DishTest() {
        plate->baseLine = CENTRE;
        bowl->baseLine = CENTRE;
    }
    /// Lets the object go just over the dish, a little to the right of its centre.
    void DropOn(IObject* object, IObject* dish) {
        // The 0.2 to the right tells the two ways of landing apart: an object drawn to the centre
        // ends at local x 0, one on the pile keeps the offset. Depth -45 is well in front of the
        // dishes at -6.6.
        ReleaseAt(object, {dish->Position().x + 0.2f, dish->Top() - 0.05f, -45});
    }
    // Sideways and in depth the pivot must sit on the spot, but upright it is the object's bottom
    // that must. That way props of different heights pass the same check. On an unscaled, unturned
    // plate at y -4 the bottom belongs at -3.95.
    void ExpectInCentre(IObject* object, IObject* dish) {
        EXPECT_EQ(object->Parent(), dish);
        EXPECT_NEAR(object->LocalPosition().x, CENTRE.x, 1e-4f);
        EXPECT_NEAR(object->LocalPosition().z, CENTRE.z, 1e-4f);
        EXPECT_NEAR(object->Bottom(), dish->GetNode()->TransformPoint(CENTRE).y, 1e-4f) << "resting on the spot";
    }
    // A pile is not a tower: a cookie's bottom is 0.1 above the dish's bottom whether or not
    // others are there, and only the depth varies, from 0.1 to 0.3 in front of the dish. For a
    // dish at z -6.6 that is -6.9 to -6.7, with a hair of slack for rounding.
    void ExpectOnPile(IObject* cookie, IObject* dish) {
        EXPECT_EQ(cookie->Parent(), dish);
        EXPECT_NEAR(cookie->Bottom(), dish->Bottom() + 0.1f, 1e-4f);
        float dz = cookie->Position().z - dish->Position().z;
        EXPECT_GE(dz, -0.3f - 1e-5f);
        EXPECT_LE(dz, -0.1f + 1e-5f);
    }
};

TEST_F(DishTest, CookiesPileUpOnAPlateEachAtItsOwnDepthAndShutOutEverythingElse) {
    Start();
    // A set drops equal values, so three entries at the end prove that no two cookies share a
    // depth.
    std::set<float> depths;
    for (IOCookies* cookie : cookies) {
        DropOn(cookie, plate);
        ExpectOnPile(cookie, plate);
        // The slack of 0.05 is a quarter of the 0.2 offset, so a cookie pulled to the centre would
        // still fail here.
        EXPECT_NEAR(cookie->Position().x, plate->Position().x + 0.2f, 0.05f) << "kept where it was let go";
        depths.insert(cookie->Position().z);
    }
    EXPECT_EQ(depths.size(), 3u);
    EXPECT_TRUE(plate->IsOccupied());
    DropOn(glass, plate);
    EXPECT_NE(glass->Parent(), plate) << "an occupied plate refuses a glass";
}

TEST_F(DishTest, AGlassNeverGoesOnAPlateSinceItDoesNotListPlates) {
    Start();
    // The plate is empty in this test, so the refusal rests on the glass's own filter and not on
    // the plate being occupied.
    EXPECT_FALSE(glass->onReleaseFilter.IsMatch(IDS::PLATE));
    DropOn(glass, plate);
    EXPECT_NE(glass->Parent(), plate);
    EXPECT_FALSE(plate->IsOccupied());
}

TEST_F(DishTest, AnyOtherPropTakesAnEmptyPlatesCentreAndCookiesStillPileUpAfterIt) {
    // Spoon and fork are given PLATE as a kind, which the glass above lacks, so the plate gets to
    // decide about them.
    auto* spoon = AddProp<world_testing::KindProp>("Spoon", {-9, -4.5f, 0}, {0.7f, 0.2f},
                                                   std::vector<int32_t>{IDS::PLATE});
    auto* fork = AddProp<world_testing::KindProp>("Fork", {-10, -4.5f, 0}, {0.7f, 0.2f},
                                                  std::vector<int32_t>{IDS::PLATE});
    Start();
    DropOn(spoon, plate);
    ExpectInCentre(spoon, plate);
    // The order matters here: the cookie arrives with the spoon already in the centre and is still
    // taken, while the fork that follows is not.
    DropOn(cookies[0], plate);
    ExpectOnPile(cookies[0], plate);
    DropOn(fork, plate);
    EXPECT_NE(fork->Parent(), plate) << "the centre is taken";
}

TEST_F(DishTest, FruitsShareTheBowlsCentreAndACookieIsRefusedOnceAFruitIsIn) {
    Start();
    // On the second pass the first fruit is already in the bowl, and the second must land on the
    // very same spot, where a plate turned the fork away.
    for (IOFruits* fruit : fruits) {
        DropOn(fruit, bowl);
        ExpectInCentre(fruit, bowl);
    }
    // The next test shows an empty bowl taking this same cookie, so it is the fruit that makes the
    // difference.
    DropOn(cookies[0], bowl);
    EXPECT_NE(cookies[0]->Parent(), bowl);
}

TEST_F(DishTest, ACookieOnAnEmptyBowlPilesAndThenKeepsOutAGlass) {
    Start();
    DropOn(cookies[0], bowl);
    ExpectOnPile(cookies[0], bowl);
    DropOn(glass, bowl);
    EXPECT_NE(glass->Parent(), bowl);
}

// The bowl carries the plate's id, so a prop that lists plates can go on either. The loop covers
// the kinds both dishes accept; the last four checks cover the pair they swap, MIDSURFACE for the
// plate and FRUIT for the bowl.
TEST_F(DishTest, ThePlateGoesOnMidSurfacesAndTheBowlTakesFruitInstead) {
    Start();
    // The cast gives both list entries one type; a braced list of two different pointer types
    // would not compile in a range loop.
    for (IOPlate* dish : {plate, static_cast<IOPlate*>(bowl)}) {
        EXPECT_EQ(dish->id, IDS::PLATE);
        for (int32_t kind : {IDS::GROUND, IDS::WALL, IDS::SIMPLE, IDS::GROUNDSURFACE, IDS::CHARACTER_HAND, IDS::BURGER,
                             IDS::COOKIES, IDS::CHAIR})
            EXPECT_TRUE(dish->onReleaseFilter.IsMatch(kind)) << dish->GetNode()->Name() << " " << kind;
    }
    EXPECT_TRUE(plate->onReleaseFilter.IsMatch(IDS::MIDSURFACE));
    EXPECT_FALSE(plate->onReleaseFilter.IsMatch(IDS::FRUIT));
    EXPECT_TRUE(bowl->onReleaseFilter.IsMatch(IDS::FRUIT));
    EXPECT_FALSE(bowl->onReleaseFilter.IsMatch(IDS::MIDSURFACE));
}

/// A snack lying on a shelf node at local (0.5, 0.2) and an open dustbin on the floor.
class SnackTest : public station_testing::StationRoom {
protected:
    engine::Node* shelf = engine.CreateNode("Shelf", roomNode);
    Core::Enitites::IODustbin* bin = AddProp<Core::Enitites::IODustbin>("Dustbin", {5, -3.5f, -5}, {0.9f, 1.4f});

    // With the shelf away from the room's origin, local and room positions differ: a snack at
    // local x 0.5 is at -2.5 in the room's space. Putting it back with the wrong one of the two
    // would show.
    SnackTest() { shelf->SetLocalPosition({-3, 1, 2}); }

    template <class T>
    T* AddSnack(const std::string& name) {
        // Call this before Start, so that the snack is already on the shelf when the room begins.
        T* snack = AddAt<T>(shelf, name, {0.5f, 0.2f, 0}, {0.6f, 0.6f}, {0, 0.3f});
        return snack;
    }
    // Home means shown, under the shelf node and at the first local position, all together. A
    // snack at the right place but left under the room's node still fails.
    void ExpectBackOnTheShelf(IOCookies* snack) {
        EXPECT_TRUE(snack->GetNode()->ActiveSelf());
        EXPECT_EQ(snack->GetNode()->Parent(), shelf);
        EXPECT_NEAR(snack->LocalPosition().x, 0.5f, 1e-4f);
        EXPECT_NEAR(snack->LocalPosition().y, 0.2f, 1e-4f);
    }
    /// Picks the snack up and lets it go over the bin.
    void Bin(IOCookies* snack) {
        snack->SetParent(nullptr);
        // The bin is 0.9 wide around x 5, so 5.1 falls inside its span of 4.55 to 5.45.
        ReleaseAt(snack, {5.1f, -2.2f, -45});
    }
};

TEST_F(SnackTest, TheVariantsAreCookiesOfOtherKinds) {
    auto* cookie = AddSnack<IOCookies>("Cookie");
    auto* food = AddSnack<IOFood>("Sandwich");
    auto* fruit = AddSnack<IOFruits>("Banana");
    auto* pill = AddSnack<IOMedical_Eatable>("Pill");
    Start();
    EXPECT_EQ(cookie->id, IDS::COOKIES);
    // Food and medicine share one id, so code that compares kinds by number cannot tell a sandwich
    // from a pill.
    EXPECT_EQ(food->id, IDS::MEDICAL_EATABLE);
    EXPECT_EQ(fruit->id, IDS::FRUIT);
    EXPECT_EQ(pill->id, IDS::MEDICAL_EATABLE);
    for (IOCookies* snack : {cookie, static_cast<IOCookies*>(food), static_cast<IOCookies*>(fruit),
                             static_cast<IOCookies*>(pill)})
        for (int32_t kind : {IDS::GROUND, IDS::CHAIR, IDS::WALL, IDS::GROUNDSURFACE, IDS::CHARACTER_HAND,
                             IDS::CHARACTER_MOUTH, IDS::PLATE, IDS::DUSTBIN, IDS::SHORTSURFACE, IDS::MIDSURFACE})
            EXPECT_TRUE(snack->onReleaseFilter.IsMatch(kind)) << snack->GetNode()->Name() << " " << kind;
}

TEST_F(SnackTest, AnEatenSnackIsBackWhereItLayTwoSecondsLater) {
    auto* cookie = AddSnack<IOCookies>("Cookie");
    Start();
    Vector3 start = cookie->Position();
    cookie->SetParent(nullptr);
    // Moving the cookie away first makes the return a real move; otherwise it could pass by never
    // having left.
    Put(cookie, {0, 0, -45});
    cookie->OnConsume();
    EXPECT_FALSE(cookie->GetNode()->ActiveSelf()) << "gone at once";
    // The two runs bracket the two seconds: still hidden at 1.9, back at 2.1.
    backend.RunSeconds(1.9f);
    EXPECT_FALSE(cookie->GetNode()->ActiveSelf());
    backend.RunSeconds(0.2f);
    ExpectBackOnTheShelf(cookie);
    EXPECT_NEAR(cookie->Position().x, start.x, 1e-4f);
}

TEST_F(SnackTest, ABinnedSnackComesBackTooWithTheTrashSound) {
    auto* sandwich = AddSnack<IOFood>("Sandwich");
    Start();
    Bin(sandwich);
    EXPECT_FALSE(sandwich->GetNode()->ActiveSelf());
    EXPECT_EQ(bin->AudioSourceClip(), TRASH);
    backend.RunSeconds(2.1f);
    ExpectBackOnTheShelf(sandwich);
}

TEST_F(SnackTest, ASnackMadeAtRunTimeIsDestroyedInstead) {
    auto* cookie = AddSnack<IOCookies>("Cookie");
    // This flag alone separates the test from the one above: with it set, the bin ends the snack
    // for good instead of sending it home.
    cookie->isCreated = true;
    Start();
    // The raw pointer must not be used once the snack is destroyed. The Ref can still be asked,
    // and answers null.
    engine::Ref<IOCookies> ref(cookie);
    Bin(cookie);
    backend.RunFrame();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(log.Contains("OnTrash Foodd "));
    // An ordinary snack is back after two seconds, so by 2.5 a wrongly started return would have
    // put a child on the shelf.
    backend.RunSeconds(2.5f);
    EXPECT_EQ(shelf->ChildCount(), 0u) << "nothing comes back";
}

TEST_F(SnackTest, SetStaticSwitchesTheSnackAndSaysSo) {
    auto* cookie = AddSnack<IOCookies>("Cookie");
    Start();
    cookie->SetStatic(true);
    EXPECT_TRUE(cookie->IsStatic());
    EXPECT_TRUE(log.Contains("static called True"));
    cookie->SetStatic(false);
    EXPECT_FALSE(cookie->IsStatic());
}

TEST_F(SnackTest, ResettingParksTheSnackAndDropsItFromWhereItStarted) {
    auto* cookie = AddSnack<IOCookies>("Cookie");
    Start();
    Vector3 start = cookie->initPos;
    // The parked height is checked with no frame run in between, so the task has to do its first
    // step as soon as it is started.
    cookie->StartTask(cookie->ResetPosition());
    EXPECT_NEAR(cookie->Position().y, IOCookies::PARKED_Y, 1e-4f) << "out of sight";
    backend.RunSeconds(5.1f);
    EXPECT_EQ(cookie->GetNode()->Parent(), roomNode) << "let go of the shelf";
    EXPECT_TRUE(cookie->GetNode()->ActiveSelf());
    // World positions are compared here, because the snack has changed from the shelf to the room
    // and its local position no longer means the same.
    EXPECT_NEAR(cookie->Position().x, start.x, 1e-4f);
    EXPECT_NEAR(cookie->Position().y, start.y, 1e-4f);
}

/// A holder in front of the floor with its box reaching 1.2 above and below its pivot, and
/// three catchers on the floor.
class HolderTest : public station_testing::StationRoom {
protected:
    IOAnyThingHolder* holder = Add<IOAnyThingHolder>("Badge Holder", {0, -1, -8}, {1.2f, 2.4f});
    std::vector<IOAnyThingCatcher*> catchers{AddProp<IOAnyThingCatcher>("Badge 1", {-3, -4.5f, 0}),
                                             AddProp<IOAnyThingCatcher>("Badge 2", {-4, -4.5f, 0}),
                                             AddProp<IOAnyThingCatcher>("Badge 3", {-5, -4.5f, 0})};

    // The release point is the same for every catcher, so the slot it gets is the holder's choice
    // and not a matter of where it was let go.
    void Catch(IOAnyThingCatcher* catcher) { ReleaseAt(catcher, {0.1f, -1.3f, -45}); }
    // Slots are told apart by height in the holder's space: -0.5 for the first, 0.5 for the
    // second.
    float SlotY(IOAnyThingCatcher* catcher) { return catcher->LocalPosition().y; }
};

TEST_F(HolderTest, CatchersStackInTheSlotsAndLeaveTheRoomsTables) {
    Start();
    EXPECT_TRUE(catchers[0]->onReleaseFilter.IsMatch(IDS::HOLDER));
    Catch(catchers[0]);
    EXPECT_EQ(catchers[0]->Parent(), holder);
    EXPECT_NEAR(SlotY(catchers[0]), -0.5f, 1e-4f);
    EXPECT_NEAR(catchers[0]->LocalPosition().z, -0.1f, 1e-5f);
    // A held catcher belongs to no input system, so touches reach it through the holder's
    // OnPointerDown.
    EXPECT_EQ(catchers[0]->GetISystem(), nullptr) << "no input of its own";
    Catch(catchers[1]);
    // The first catcher is measured again to show that the second one did not shift it.
    EXPECT_NEAR(SlotY(catchers[0]), -0.5f, 1e-4f);
    EXPECT_NEAR(SlotY(catchers[1]), 0.5f, 1e-4f);
}

TEST_F(HolderTest, AThirdCatcherAndAnythingElseAreRefused) {
    // The mug lists HOLDER, so its refusal comes from the holder and not from the mug's own
    // filter.
    auto* mug = AddProp<world_testing::KindProp>("Mug", {-7, -4.5f, 0}, {0.6f, 0.6f},
                                                 std::vector<int32_t>{IDS::HOLDER});
    Start();
    Catch(catchers[0]);
    Catch(catchers[1]);
    Catch(catchers[2]);
    EXPECT_NE(catchers[2]->Parent(), holder);
    EXPECT_EQ(catchers[2]->GetISystem(), room) << "the refused one stays usable";
    ReleaseAt(mug, {0.1f, -1.3f, -45});
    EXPECT_NE(mug->Parent(), holder);
}

TEST_F(HolderTest, AFingerTakesTheCatcherItTouchesAndTheOtherKeepsItsPlace) {
    Start();
    Catch(catchers[0]);
    Catch(catchers[1]);
    // Aims at the middle of the first catcher. The other sits one unit higher in the holder, so
    // the answer shows that the touched one is taken and not the last one added.
    engine::Vector2 onFirst{catchers[0]->Position().x, (catchers[0]->Bottom() + catchers[0]->Top()) * 0.5f};
    IObject* taken = holder->OnPointerDown(onFirst, 0);
    EXPECT_EQ(taken, catchers[0]);
    EXPECT_TRUE(catchers[0]->IsSelected());
    EXPECT_EQ(catchers[0]->GetISystem(), room) << "back in the room";
    EXPECT_NE(catchers[0]->Parent(), holder);
    EXPECT_NEAR(SlotY(catchers[1]), 0.5f, 1e-4f) << "positions are kept on removal";
    // The second slot is still filled, so the third catcher has to find the gap below it instead
    // of going after the last one.
    Catch(catchers[2]);
    EXPECT_NEAR(SlotY(catchers[2]), -0.5f, 1e-4f) << "the freed first slot is used again";
}

TEST_F(HolderTest, TouchingTheHolderAwayFromItsCatchersDoesNothing) {
    Start();
    Catch(catchers[0]);
    // The holder is called directly, so a null answer is its own decision and does not depend on
    // what the room would find at that point.
    EXPECT_EQ(holder->OnPointerDown({0.0f, 0.9f}, 0), nullptr);
    EXPECT_FALSE(holder->IsSelected());
    EXPECT_EQ(catchers[0]->Parent(), holder);
}

TEST_F(HolderTest, AFingerCarriesACatcherOutOfTheHolder) {
    Start();
    Catch(catchers[0]);
    engine::Vector2 onIt{catchers[0]->Position().x, (catchers[0]->Bottom() + catchers[0]->Top()) * 0.5f};
    Down(0, onIt);
    backend.RunFrame();
    for (int i = 1; i <= 6; ++i) {
        // Six steps of 0.5 to the left and about 0.42 down add up to (-3, -2.5), the point where
        // the finger is lifted.
        Move(0, onIt + engine::Vector2{-3.0f * i / 6, -2.5f * i / 6});
        backend.RunFrame();
    }
    backend.RunFrames(20);
    Up(0, onIt + engine::Vector2{-3, -2.5f});
    backend.RunSeconds(1.0f);
    // Both parents are checked: no entity holds the catcher any more, yet its node must hang under
    // the room.
    EXPECT_EQ(catchers[0]->Parent(), nullptr);
    EXPECT_EQ(catchers[0]->GetNode()->Parent(), roomNode);
    EXPECT_LT(catchers[0]->Position().x, -2.0f);
    // The slot itself must be emptied too, or the holder would count a catcher that has left.
    EXPECT_EQ(holder->list[0].Get(), nullptr);
}

}  // namespace
