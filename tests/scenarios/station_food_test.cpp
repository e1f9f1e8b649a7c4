/*
 * Plays the break room's food, drink and badge rules with simulated fingers and checks where
 * things end up, which sounds play and which events are reported. Carry moves a thing and lets it
 * go, while Drag leaves finger 0 down until Up, so a test can look at the room in the middle of a
 * gesture. Many checks are about time: food that is eaten or binned returns to its place after a
 * wait, and a drink takes a while to fill or empty. SetUp adds a monster that serves as mouth and
 * hands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "characters/i_e_hand.h"
#include "characters/i_e_mouth.h"
#include "characters/i_o_character.h"
#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/document.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "police_station/food/i_o_any_thing_catcher.h"
#include "police_station/food/i_o_any_thing_holder.h"
#include "police_station/food/i_o_cookies.h"
#include "police_station/food/i_o_plate.h"
#include "police_station/liquids/i_o_bottle.h"
#include "police_station/liquids/i_o_glass.h"
#include "police_station/liquids/i_o_water_purifier.h"
#include "station_room_screen.h"
#include "world/props/i_o_dustbin.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Core::Enitites::Character::IEHand;
using Core::Enitites::Character::IEMouth;
using Core::Enitites::Character::IOCharacter;
using engine::Vector2;
using namespace ZirevuVuririz;

/// The break room from content/, on a 1920 x 1080 screen at 60 frames per second, with a
/// Green Monster made from its template standing on the floor between the water purifier
/// and the snack table. Fingers are given in world units.
class BreakRoom : public scenarios::StationRoomScreen {
protected:
    // Half the width of the view in world units: the aspect ratio 1920 / 1080 times a half height
    // of 5, about 8.89.
    static constexpr float HALF_VIEW = 1920.0f / 1080.0f * 5.0f;
    // The room runs from -24 to 24. The camera stops when the edge of its view meets the wall, so
    // its centre gets no further than 24 - 8.89 = 15.11 to either side.
    static constexpr float ROOM_RIGHT = 24.0f;

    IOCharacter* green = nullptr;
    IEMouth* mouth = nullptr;
    // Names of the reported events in order of arrival; their arguments are dropped.
    std::vector<std::string> analytics;

    void SetUp() override {
        Load("Scenes/BreakRoom", "Break Room", 0.5f);
        engine::Node* roomNode = room->GetNode();
        engine::LoadResult made = engine::Documents(engine).Instantiate("Characters/Green Monster", roomNode);
        ASSERT_TRUE(made) << (made.error ? made.error->ToString() : std::string());
        made.node->SetLocalPosition({-5.0f, -4.6f, 0});
        backend.RunFrame();
        green = Named<IOCharacter>("Green Monster");
        ASSERT_NE(green, nullptr);
        ScrollBy(-6);
        // The carry comes after the scroll, because a finger can only reach what is in view.
        Carry(green, {-5.0f, -3.2f});  // let go once, so that it stands on the floor
        ASSERT_EQ(green->GetNode()->Parent(), roomNode);
        mouth = Entity<IEMouth>("Green Monster/Body/Head/Face/Mouth");
        ASSERT_NE(mouth, nullptr);
        // Installed last, so the events of the monster's own carry above are not counted. The
        // listener holds a pointer to this fixture, which is why TearDown has to remove it.
        Stub::SetListener([this](const std::string& name, const std::vector<std::string>&) { analytics.push_back(name); });
    }
    void TearDown() override { Stub::SetListener({}); }

    bool MouthOpen() { return green->GetNode()->FindPath("Body/Head/Face/Mouth/Open State")->ActiveSelf(); }
    // Counts since the start of the test, or since analytics was last cleared, so later checks in
    // a test expect running totals.
    int Count(const char* event) const { return static_cast<int>(std::count(analytics.begin(), analytics.end(), event)); }
    /// A second finger's short touch, held two frames.
    void Tap(Vector2 world) {
        // Finger 1, so that a tap does not disturb finger 0, which the drags use.
        Down(1, world);
        backend.RunFrames(2);
        Up(1, world);
        backend.RunFrame();
    }
};

TEST_F(BreakRoom, AGlassFilledAtThePurifierIsDrunkByAMonster) {
    auto* purifier = Named<IOWaterPurifier>("Water Purifier");
    auto* glass = Named<IOGlass>("Glass 1");
    ASSERT_NE(purifier, nullptr);
    ASSERT_NE(glass, nullptr);
    ASSERT_FALSE(glass->IsFull());
    engine::Node* stream = purifier->GetNode()->FindPath("Pour/Stream");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->ActiveSelf()) << "no water runs before a tap";
    // A point on the purifier well above the place where the glass will stand: 2.6 units over its
    // bottom edge, against 1.0 for the glass.
    const Vector2 jug{purifier->GetNode()->Position().x, purifier->Bottom() + 2.6f};
    Tap(jug);
    backend.RunFrames(3);
    EXPECT_EQ(Count(Stub::EVENT_TAPPED), 1) << "a tap on an empty purifier still counts";
    EXPECT_NE(purifier->AudioSourceClip(), "Audio/coffee machine");
    EXPECT_FALSE(stream->ActiveSelf()) << "but pours nothing";

    Carry(glass, {purifier->GetNode()->Position().x, purifier->Bottom() + 1.0f});
    // Asserted, because the tap below pours only when the purifier has something to fill.
    ASSERT_EQ(purifier->LiquidCarrier(), glass) << "it stands under the tap";
    Tap(jug);
    EXPECT_EQ(Count(Stub::EVENT_TAPPED), 2);
    EXPECT_EQ(purifier->AudioSourceClip(), "Audio/coffee machine");
    backend.RunFrames(3);
    EXPECT_TRUE(stream->ActiveSelf()) << "the water pours";
    EXPECT_TRUE(purifier->GetNode()->FindPath("Pour/LED Green")->ActiveSelf());
    EXPECT_FALSE(glass->IsFull());
    backend.RunSeconds(0.5f);
    auto* pour = purifier->GetNode()->FindPath("Pour")->GetComponent<engine::Animator>();
    ASSERT_TRUE(pour->IsInState("Pour"));
    // The position within the pour animation, read half a second into the pour. It can only become
    // smaller if the second tap starts the animation over.
    const double before = pour->NormalizedTime();
    Tap(jug);
    backend.RunFrames(2);
    EXPECT_LT(pour->NormalizedTime(), before) << "a second tap pours again from the start";
    EXPECT_TRUE(glass->IsFilling()) << "while the first fill keeps its own time";
    backend.RunSeconds(0.5f);
    // About 1.2 seconds after the first tap but only about 0.6 after the second. Together with the
    // check just before, this shows that tapping again restarts the picture of the pour and leaves
    // the running fill alone.
    EXPECT_TRUE(glass->IsFull());
    backend.RunSeconds(1.2f);
    EXPECT_FALSE(stream->ActiveSelf()) << "and stops";

    Vector2 at = Centre(mouth);
    // The finger stays down while the monster drinks, so the glass is emptied by being held at the
    // mouth and not by being let go there.
    Drag(Centre(glass), at);
    EXPECT_TRUE(MouthOpen()) << "the mouth opens for a full glass";
    backend.RunSeconds(1.6f);
    EXPECT_FALSE(glass->IsFull()) << "drunk";
    EXPECT_EQ(glass->AudioSourceClip(), "Audio/drinking");
    Up(0, at);
    backend.RunSeconds(1.5f);
    EXPECT_NE(glass->Parent(), mouth) << "a mouth never keeps a glass";
    EXPECT_TRUE(glass->GetNode()->ActiveSelf());

    // The same gesture with the glass now empty, to show that it is the contents that open the
    // mouth.
    Drag(Centre(glass), Centre(mouth));
    backend.RunSeconds(0.5f);
    EXPECT_FALSE(MouthOpen()) << "an empty glass opens no mouth";
    Up(0, Centre(mouth));
    backend.RunSeconds(1.0f);
}

TEST_F(BreakRoom, TheBottleGoesIntoAHandOnceAndIsDrunkThere) {
    auto* bottle = Named<IOBottle>("Bottle");
    auto* hand = Entity<IEHand>("Green Monster/Body/Hands/Left");
    ASSERT_NE(bottle, nullptr);
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(bottle->IsFull());
    // From here the counts cover this one carry, so an event reported twice would give 2.
    analytics.clear();
    Carry(bottle, Centre(hand));
    EXPECT_EQ(bottle->Parent(), hand);
    EXPECT_EQ(Count(Stub::EVENT_INTERACTION), 1) << "handed over once";
    EXPECT_EQ(Count(Stub::EVENT_PLACED_ON_CHARACTER), 1);
    backend.RunSeconds(1.0f);
    EXPECT_EQ(bottle->Parent(), hand) << "and it stays there";

    Drag(Centre(bottle), Centre(mouth), 12, 2);
    EXPECT_TRUE(MouthOpen());
    Vector2 away{-2.0f, -3.0f};
    // The bottle leaves the mouth right after it opened, and the wait that follows is spent
    // elsewhere. It still ends up empty, so drinking runs on once it has begun.
    Move(0, away);
    backend.RunSeconds(1.6f);
    EXPECT_FALSE(bottle->IsFull()) << "one hover over the mouth is enough";
    Up(0, away);
    backend.RunSeconds(1.0f);
}

TEST_F(BreakRoom, AnEatenSnackIsBackOnItsCounterTwoSecondsLater) {
    auto* cookie = Named<IOFood>("Donut");
    ASSERT_NE(cookie, nullptr);
    // The place is remembered in three ways, as position, parent node and parent entity, because a
    // snack could return to the right spot and still hang under the wrong node or be unknown to
    // its counter.
    engine::Vector3 home = cookie->Position();
    engine::Node* counter = cookie->GetNode()->Parent();
    Core::Enitites::IEntity* holder = cookie->Parent();
    Vector2 at = Centre(mouth);
    Drag(Centre(cookie), at);
    EXPECT_TRUE(MouthOpen());
    Up(0, at);
    backend.RunFrame();
    EXPECT_FALSE(cookie->GetNode()->ActiveSelf()) << "eaten";
    EXPECT_EQ(mouth->AudioSourceClip(), "Audio/eating");
    // Brackets the two-second wait: one frame and 1.8 seconds after the release the snack is still
    // away, and 0.3 seconds later, at about 2.1, it has to be back.
    backend.RunSeconds(1.8f);
    EXPECT_FALSE(cookie->GetNode()->ActiveSelf());
    backend.RunSeconds(0.3f);
    EXPECT_TRUE(cookie->GetNode()->ActiveSelf()) << "back";
    EXPECT_EQ(cookie->GetNode()->Parent(), counter) << "on its counter again, as before it was eaten";
    EXPECT_EQ(cookie->Parent(), holder);
    EXPECT_NEAR(cookie->Position().x, home.x, 1e-4f) << "where it lay";
    EXPECT_NEAR(cookie->Position().y, home.y, 1e-4f);
}

TEST_F(BreakRoom, ABinnedSnackComesBackToItsTable) {
    ScrollBy(30);
    // Asking for 30 units runs into the wall, so the camera stands at 24 - 8.89 = 15.11 and the
    // positions below are in view.
    ASSERT_NEAR(CameraX(), ROOM_RIGHT - HALF_VIEW, 1e-2f);
    auto* bin = Named<Core::Enitites::IODustbin>("Dustbin");
    auto* sandwich = Named<IOFood>("Sandwich");
    ASSERT_NE(sandwich, nullptr);
    // The lid has to come off first, and the next line makes sure that it did, since this test is
    // about an open bin.
    Carry(Named<IObject>("Dustbin Lid"), {16.5f, -4.0f});
    ASSERT_FALSE(bin->isClosed);
    // Parent and position are read before the carry, because binning the sandwich takes it off its
    // table.
    engine::Node* table = sandwich->GetNode()->Parent();
    Vector2 start = sandwich->Position().XY();
    Carry(sandwich, {bin->GetNode()->Position().x, bin->Top() + 0.2f});
    EXPECT_EQ(bin->AudioSourceClip(), "Audio/trash");
    EXPECT_FALSE(sandwich->GetNode()->ActiveSelf());
    backend.RunSeconds(1.0f);
    EXPECT_TRUE(sandwich->GetNode()->ActiveSelf()) << "back two seconds after it went in";
    EXPECT_EQ(sandwich->GetNode()->Parent(), table);
    EXPECT_NEAR(sandwich->Position().x, start.x, 1e-3f);
    EXPECT_NEAR(sandwich->Position().y, start.y, 1e-3f);
}

TEST_F(BreakRoom, AnEatenSnackWhoseRoomSleepsBeforeItsReturnComesBackWhenTheRoomWakes) {
    auto* donut = Named<IOFood>("Donut");
    ASSERT_NE(donut, nullptr);
    const engine::Vector3 home = donut->Position();
    Vector2 at = Centre(mouth);
    Drag(Centre(donut), at);
    Up(0, at);
    backend.RunSeconds(0.5f);
    ASSERT_FALSE(donut->GetNode()->ActiveSelf()) << "eaten";

    // About half a second of the two-second wait has passed by now. The five seconds asleep must
    // not count: one second after waking the total is about 1.5 and the donut is still away, and
    // 0.7 later it is about 2.2 and the donut is back.
    room->GetNode()->SetActive(false);  // another room is shown
    backend.RunSeconds(5.0f);
    EXPECT_FALSE(donut->GetNode()->ActiveSelf()) << "nothing of a sleeping room moves";
    room->GetNode()->SetActive(true);
    backend.RunSeconds(1.0f);
    EXPECT_FALSE(donut->GetNode()->ActiveSelf()) << "the rest of its wait runs while the room is awake";
    backend.RunSeconds(0.7f);
    ASSERT_TRUE(donut->GetNode()->ActiveSelf()) << "back";
    EXPECT_NEAR(donut->Position().x, home.x, 1e-4f);
    EXPECT_NEAR(donut->Position().y, home.y, 1e-4f);
    // Being visible is not enough: the room must also find the donut in its table by id, or it
    // would not take part in play.
    EXPECT_EQ(room->GetIEntityByInstanceId(donut->GetInstanceID()), donut) << "in play again";
}

TEST_F(BreakRoom, MedicineBackFromTheBinIsOnItsWallShelfAgain) {
    auto* medicine = Named<IOMedical_Eatable>("Medicine Bottle");
    ASSERT_NE(medicine, nullptr);
    Core::Enitites::IEntity* shelf = medicine->Parent();
    ASSERT_NE(shelf, nullptr) << "the room's first frame put it on the shelf";
    medicine->SetParent(nullptr);  // taken off the shelf, as a finger does, and binned
    // Calls the trashing step directly, so the test needs neither the dustbin nor a scroll across
    // the room. A true result means that the medicine accepted it.
    ASSERT_TRUE(medicine->OnTrashed());
    backend.RunSeconds(2.6f);
    ASSERT_TRUE(medicine->GetNode()->ActiveSelf()) << "back";
    EXPECT_EQ(medicine->Parent(), shelf) << "not hanging in the air where the shelf is";
    // It must be at rest on the shelf, not on its way to another place.
    EXPECT_FALSE(medicine->MoveCoroutine().IsRunning());
}

TEST_F(BreakRoom, ASnackWhoseHomeIsAHolderComesBackUnderTheRoomWhereItLay) {
    // A snack the room first saw in a monster's hand has that hand as its home. The hand
    // may since have left the room with its monster (into the palette, or through a
    // doorway), or it is still here but holds nothing it did not take itself.
    for (bool monsterLeaves : {false, true}) {
        SCOPED_TRACE(monsterLeaves ? "the monster has left" : "the monster is still here");
        auto* donut = Named<IOFood>("Donut");
        ASSERT_NE(donut, nullptr);
        engine::Node* hand = green->GetNode()->FindPath("Body/Hands/Left");
        ASSERT_NE(hand, nullptr);
        // Sets up by hand what the room would have recorded for a snack first seen in this hand:
        // the hand as parent and a position of zero relative to it.
        donut->origParent = hand;
        donut->origPos = {0, 0, 0};
        ASSERT_TRUE(donut->OnTrashed());
        if (monsterLeaves) green->GetNode()->SetParent(nullptr, true);
        backend.RunSeconds(2.5f);
        ASSERT_TRUE(donut->GetNode()->ActiveSelf()) << "back";
        EXPECT_FALSE(donut->GetNode()->IsChildOf(green->GetNode())) << "not slipped into a hand";
        EXPECT_TRUE(donut->GetNode()->IsChildOf(room->GetNode()));
        EXPECT_EQ(donut->GetISystem(), room);
        EXPECT_EQ(room->GetIEntityByInstanceId(donut->GetInstanceID()), donut);
        // With the hand unfit as a home, the snack falls back on initPos. Using origPos under the
        // room instead would put it at the room's own origin.
        EXPECT_NEAR(donut->Position().x, donut->initPos.x, 1e-3f) << "where it lay";
        EXPECT_NE(donut->Parent(), nullptr) << "on what it lay on, the counter";
    }
}

TEST_F(BreakRoom, CookiesPileOnThePlateWhichKeepsOutOtherFood) {
    ScrollBy(6);
    auto* plate = Named<IOPlate>("Plate");
    std::vector<IOCookies*> cookies{Named<IOCookies>("Cookie 1"), Named<IOCookies>("Chocolate Cookie"),
                                    Named<IOCookies>("Cookie 2")};
    // Equal depths collapse into one entry of the set, so a size of 3 proves that no two cookies
    // share a depth.
    std::set<float> depths;
    for (IOCookies* cookie : cookies) {
        ASSERT_NE(cookie, nullptr);
        EXPECT_EQ(cookie->Parent(), plate) << cookie->GetNode()->Name();
        EXPECT_NEAR(cookie->Bottom(), plate->Bottom() + plate->localBottom, 1e-3f);
        depths.insert(cookie->Position().z);
    }
    EXPECT_EQ(depths.size(), 3u) << "each at its own depth";

    // The finger takes the cookie nearest the camera.
    IOCookies* front = *std::min_element(cookies.begin(), cookies.end(), [](IOCookies* a, IOCookies* b) {
        return a->Position().z < b->Position().z;
    });
    Carry(front, {-1.5f, -4.0f});
    // Makes sure the cookie really left the plate; otherwise the check after putting it back would
    // prove nothing.
    ASSERT_NE(front->Parent(), plate);
    Carry(front, {plate->GetNode()->Position().x + 0.3f, plate->Top() + 0.1f});
    EXPECT_EQ(front->Parent(), plate) << "a cookie piles up on an occupied plate";
    EXPECT_NEAR(front->Bottom(), plate->Bottom() + plate->localBottom, 1e-3f);

    auto* burger = Named<IOFood>("Burger");
    Carry(burger, {plate->GetNode()->Position().x, plate->Top() + 0.1f});
    EXPECT_NE(burger->Parent(), plate);
    // The parent node is checked besides the parent entity, so a burger merely hung under the
    // plate in the tree fails too.
    EXPECT_NE(burger->GetNode()->Parent(), plate->GetNode()) << "other food does not go on a full plate";
}

TEST_F(BreakRoom, TheBadgeHolderTakesBadgesOnlyAndHandsThemBack) {
    ScrollBy(-30);
    // The mirror image of the right wall: the camera stops at -24 + 8.89 = -15.11.
    ASSERT_NEAR(CameraX(), -ROOM_RIGHT + HALF_VIEW, 1e-2f);
    auto* holder = Named<IOAnyThingHolder>("Badge Holder");
    auto* star = Named<IOAnyThingCatcher>("Badge Star");
    auto* shield = Named<IOAnyThingCatcher>("Badge Shield");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->list[0].Get(), star) << "the authored badge hangs in the first slot";
    EXPECT_NEAR(star->LocalPosition().y, -0.5f, 1e-3f);

    // Let go slightly above the centre while slot 0 is taken, so the shield goes into slot 1. Slot
    // 0 hangs at a local y of -0.5 and slot 1 at 0.5, one unit apart.
    Carry(shield, Centre(holder) + Vector2{0, 0.3f});
    EXPECT_EQ(holder->list[1].Get(), shield);
    EXPECT_NEAR(shield->LocalPosition().y, 0.5f, 1e-3f);

    IObject* mug = Named<IObject>("Mug");
    Carry(mug, Centre(holder));
    EXPECT_NE(mug->Parent(), holder) << "only badges hang there";

    // The centre of the board lies between the two badges, so this touch lands on the holder and
    // not on a badge.
    Tap(Centre(holder));
    EXPECT_EQ(holder->list[0].Get(), star) << "touching the board between the badges takes nothing";

    Carry(star, {-17.0f, -4.0f});
    // Taking a badge empties its slot without moving the others up: slot 0 is now null and the
    // shield stays at the height of slot 1.
    EXPECT_EQ(holder->list[0].Get(), nullptr);
    EXPECT_NE(star->Parent(), holder);
    // A badge is outside the room's tables while it hangs in a holder, so taking it out has to
    // register it with the room again.
    EXPECT_EQ(star->GetISystem(), room) << "back among the room's things";
    EXPECT_NEAR(shield->LocalPosition().y, 0.5f, 1e-3f) << "the other badge keeps its place";
}

}  // namespace
