/*
 * Taps, carries and times the station's animated and switching props: a car, a walkie-talkie, a
 * radio, picture changers and a multi-state board. The set-up gives a prop its sprites, and where
 * it is animated a controller, before the room starts. A tap then sets an animator parameter or
 * steps an index at once, while the animator's state follows only as frames run, so tests run the
 * backend between a tap and a look at the state. Sounds are checked by the clip on the prop's
 * audio source and by its play count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "police_station/props/i_o_car.h"
#include "police_station/props/i_o_drag_on_animate.h"
#include "police_station/props/i_o_simple_tap1.h"
#include "police_station/props/i_o_sprite_change.h"
#include "tests/case_name.h"
#include "tests/police_station/station_room_fixture.h"

namespace {

using Core::Enitites::IObject;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
namespace Station = ZirevuVuririz;

using station_testing::Exposed;

// --- the car -----------------------------------------------------------------------------------

/// The content's car animation on a car 5.4 wide parked on the floor at x 0, with the
/// parts it animates.
class CarTest : public station_testing::StationRoom {
protected:
    Exposed<Station::IOCar>* car = AddProp<Exposed<Station::IOCar>>("Car", {0, -3.5f, 0}, {5.4f, 2.5f});

    CarTest() {
        // The clip lasts 3 seconds, longer than the roughly 2.2 seconds the drive test waits after
        // its tap. The silence checked there therefore comes from the car stopping its sound, not
        // from the clip running out.
        engine.GetResources().RegisterAudioClip("Audio/car", 3.0);
        Node* node = car->GetNode();
        // These children are the parts the car animation moves; the tests look up Siren by this
        // name.
        for (const char* part : {"Body", "Wheel", "Back Wheel", "Siren"})
            engine.CreateNode(part, node)->AddComponent<engine::SpriteRenderer>();
        node->AddComponent<engine::Animator>()->controller = "Animations/Car";
        car->tapSound = "Audio/car";
    }
    engine::Animator& Player() { return *car->Animator(); }
    // Calls the car directly and expects true even where the tap changes nothing, so an ignored
    // tap still counts as handled.
    void TapCar() { EXPECT_TRUE(car->OnTap(car->GetNode()->Position().XY(), 0)); }
};

TEST_F(CarTest, ATapDrivesTheCarWithItsSoundAndTheDriveBringsItBack) {
    Start();
    backend.RunSeconds(0.1f);  // the parked state has played through
    EXPECT_TRUE(car->IsStatic());
    TapCar();
    // The parameter is set during the tap itself; the Drive state shows only after frames have
    // run.
    EXPECT_TRUE(Player().GetBool("tap"));
    EXPECT_EQ(car->AudioSourceClip(), "Audio/car");
    backend.RunSeconds(0.5f);
    EXPECT_EQ(Player().CurrentState(), "Drive");
    EXPECT_TRUE(car->GetNode()->FindChild("Siren")->ActiveSelf());

    backend.RunSeconds(1.7f);  // past the drive's end, where it calls ToGoBack
    // The end of the drive clears the parameter, while the state gets another half second to
    // return to Parked.
    EXPECT_FALSE(Player().GetBool("tap"));
    EXPECT_FALSE(car->Source().IsPlaying()) << "the car falls silent";
    backend.RunSeconds(0.5f);
    EXPECT_EQ(Player().CurrentState(), "Parked");
    EXPECT_FALSE(car->GetNode()->FindChild("Siren")->ActiveSelf());
    EXPECT_NEAR(car->Position().x, 0.0f, 1e-6f);
}

TEST_F(CarTest, TwoQuickTapsStartOneDrive) {
    Start();
    backend.RunSeconds(0.1f);
    TapCar();
    // The later taps come two frames and about 0.3 seconds after the first, both well inside the
    // drive. One play in total shows that neither restarted the sound.
    backend.RunFrame();
    backend.RunFrame();
    TapCar();
    backend.RunSeconds(0.3f);
    TapCar();
    EXPECT_EQ(car->Source().PlayCount(), 1u);
}

TEST_F(CarTest, ATapBeforeTheParkedStateHasPlayedThroughDoesNothing) {
    // Hands the nodes over directly instead of calling Start, so the parked state is still playing
    // half a second later and the tap must leave both the parameter and the sound alone.
    engine.Adopt(std::move(detached));
    backend.RunSeconds(0.5f);
    TapCar();
    EXPECT_FALSE(Player().GetBool("tap"));
    EXPECT_EQ(car->Source().PlayCount(), 0u);
}

// --- the walkie-talkie and the radio -------------------------------------------------------

struct CarryCase {
    // Becomes part of the test's name, so it has to be unique and use only letters, digits and
    // underscores, as gtest demands.
    const char* name;
    // Copied to the prop before Start. When true, being carried leaves the animation alone.
    bool onTapAnim;
    const char* whileCarried;  // the state while a finger holds it
};

/// The content's walkie-talkie animation on a walkie-talkie on the floor at x 2.
class WalkieTalkie : public station_testing::StationRoom, public ::testing::WithParamInterface<CarryCase> {
protected:
    Exposed<Station::IODragOnAnimate>* walkie =
        AddProp<Exposed<Station::IODragOnAnimate>>("Walkie Talkie", {2, -3.5f, 0}, {0.8f, 1.0f});

    WalkieTalkie() {
        walkie->GetNode()->AddComponent<engine::SpriteRenderer>();
        walkie->GetNode()->AddComponent<engine::Animator>()->controller = "Animations/Walkie Talkie";
    }
    const std::string& State() { return walkie->Animator()->CurrentState(); }
};

TEST_P(WalkieTalkie, ItAnimatesWhileCarriedUnlessOnlyTapsAnimateIt) {
    walkie->OnTapAnim = GetParam().onTapAnim;
    Start();
    // The touch box is read after Start, so the finger goes down where the prop is by then.
    Vector2 at = walkie->TouchCollider()->Bounds().Center();
    Down(0, at);
    backend.RunFrame();
    for (int i = 1; i <= 20; ++i) {
        // The finger goes 0.2 left a frame, -4 in all, and is a unit higher from the first step
        // on. The state is read while it is still down, since lifting it ends the carried
        // animation.
        Move(0, at + Vector2{-4.0f * static_cast<float>(i) / 20.0f, 1});
        backend.RunFrame();
    }
    EXPECT_EQ(State(), GetParam().whileCarried);
    Up(0, at + Vector2{-4, 1});
    backend.RunSeconds(1.0f);
    EXPECT_EQ(State(), "Quiet") << "put down, it is quiet";
    EXPECT_FALSE(walkie->IsSelected());
}

INSTANTIATE_TEST_SUITE_P(Table, WalkieTalkie,
                         ::testing::Values(CarryCase{"AnimatesWhileCarried", false, "Carried"},
                                           CarryCase{"OnlyTapsAnimate", true, "Quiet"}),
                         tests::CaseName());

// Plain tests on the same set-up. They have no parameter, so GetParam must not be called in them.
class WalkieTalkieTaps : public WalkieTalkie {};

TEST_F(WalkieTalkieTaps, ATapPlaysItsSoundAndItsTapAnimation) {
    Start();
    TapAt(walkie->TouchCollider()->Bounds().Center());
    EXPECT_EQ(walkie->AudioSourceClip(), "Audio/walkie talkie sound");
    // One frame lets the animator act on what the tap set.
    backend.RunFrame();
    EXPECT_EQ(State(), "Tapped");
    backend.RunSeconds(1.5f);
    EXPECT_EQ(State(), "Quiet");
}

TEST_F(WalkieTalkieTaps, ThePointerUpIsAlwaysPassedOn) {
    Start();
    Vector2 at = walkie->GetNode()->Position().XY();
    // The down is answered with the prop itself, meaning it took the finger. The up is answered
    // with null although the prop did act on it: it is deselected and its parameter is cleared.
    ASSERT_EQ(walkie->OnPointerDown(at, 3), walkie);
    EXPECT_TRUE(walkie->Animator()->GetBool("tap"));
    EXPECT_EQ(walkie->OnPointerUp(at, 3), nullptr);
    EXPECT_FALSE(walkie->IsSelected()) << "let go all the same";
    EXPECT_FALSE(walkie->Animator()->GetBool("tap"));
    // Finger 4 never went down here, and its up gets the same null.
    EXPECT_EQ(walkie->OnPointerUp(at, 4), nullptr);
}

TEST_F(WalkieTalkieTaps, TheRadioFindsItsPlayerBelowItsNode) {
    auto* radio = AddProp<Station::IORadio>("Radio", {-3, -3.5f, 0}, {1.2f, 1.1f});
    // The animator sits on a child and the radio's own node has none, so the radio must search
    // below itself. The child has to exist before Start.
    Node* speaker = engine.CreateNode("Speaker", radio->GetNode());
    speaker->AddComponent<engine::SpriteRenderer>();
    speaker->AddComponent<engine::Animator>()->controller = "Animations/Radio";
    Start();
    ASSERT_EQ(radio->Animator(), speaker->GetComponent<engine::Animator>());
    radio->OnTap({}, 0);
    backend.RunFrame();
    EXPECT_EQ(radio->Animator()->CurrentState(), "Tapped");
}

// --- pictures in turn ------------------------------------------------------------------------

class SpriteChangeTest : public station_testing::StationRoom {
protected:
    template <class T = Station::IOSpriteChange>
    Exposed<T>* Changer(std::vector<std::string> sprites, Vector3 scale = {1, 1, 1}) {
        auto* changer = Add<Exposed<T>>("Screen", {0, 2, 5}, {1.8f, 1.7f});
        changer->GetNode()->SetLocalScale(scale);
        // The word template is needed because the type of changer depends on T.
        changer->GetNode()->template AddComponent<engine::SpriteRenderer>();
        changer->sprites = std::move(sprites);
        return changer;
    }
    // Reads the picture from the renderer and not the index, so the tests see what is really
    // drawn. Taking the base class lets it serve the computer as well.
    static std::string Shown(Station::IOSpriteChange& changer) { return changer.SpriteRenderer()->sprite; }
};

TEST_F(SpriteChangeTest, ThreePicturesShowOneTwoZeroOneOnFourTaps) {
    auto* changer = Changer({"A", "B", "C"});
    // A leftover index of 2 must not survive: Start shows A, so the first tap gives B. Four taps
    // then walk the indices 1, 2, 0, 1.
    changer->current = 2;
    Start();
    EXPECT_TRUE(changer->IsStatic());
    EXPECT_EQ(Shown(*changer), "A");
    for (const char* expected : {"B", "C", "A", "B"}) {
        EXPECT_TRUE(changer->OnTap({}, 0));
        EXPECT_EQ(Shown(*changer), expected);
    }
    EXPECT_EQ(changer->current, 1);
    EXPECT_EQ(changer->AudioSourceClip(), "Audio/light tap");
    EXPECT_EQ(changer->Source().PlayCount(), 4u);
}

TEST_F(SpriteChangeTest, TheComputerPlaysItsOwnSoundAndIsNeverPickedUp) {
    auto* pc = Changer<Station::IOPC>({"Off", "On"});
    Start();
    EXPECT_EQ(pc->tapSound, "Audio/pc on and off");
    // Both sound fields hold the same clip, so the tap sounds the same whichever of them is
    // played.
    EXPECT_EQ(pc->lightTap, "Audio/pc on and off");
    const Vector3 before = pc->Position();
    TapAt(pc->TouchCollider()->Bounds().Center());
    EXPECT_EQ(Shown(*pc), "On");
    EXPECT_EQ(pc->AudioSourceClip(), "Audio/pc on and off");
    // A null answer means that the finger took nothing, which the unchanged position confirms.
    EXPECT_EQ(pc->OnPointerDown(before.XY(), 0), nullptr);
    EXPECT_FALSE(pc->IsSelected());
    EXPECT_EQ(pc->Position(), before);
}

TEST_F(SpriteChangeTest, WithoutPicturesATapOnlySounds) {
    auto* changer = Changer({});
    Start();
    EXPECT_TRUE(log.Contains("no sprites"));
    EXPECT_TRUE(changer->OnTap({}, 0));
    // With an empty list there is nothing to step through, so the index stays at 0 while the tap
    // is still handled and heard.
    EXPECT_EQ(changer->current, 0);
    EXPECT_EQ(changer->Source().PlayCount(), 1u);
}

TEST_F(SpriteChangeTest, AMirroredChangerTurnsItsTouchBoxBack) {
    // The changer is flipped by a scale of -1, and its touch child must get -1 as well, since -1
    // times -1 leaves the box unflipped. The plain changer is there to show that an upright one is
    // not touched.
    auto* changer = Changer({"A"}, {-1, 1, 1});
    Node* touch = engine.CreateNode("TouchCollider", changer->GetNode());
    touch->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.7f});
    auto* plain = Add<Station::IOSpriteChange>("Plain", {5, 2, 5}, {1, 1});
    Node* plainTouch = engine.CreateNode("TouchCollider", plain->GetNode());
    plainTouch->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
    Start();
    EXPECT_EQ(touch->LocalScale().x, -1.0f);
    EXPECT_EQ(plainTouch->LocalScale().x, 1.0f);
}

// --- the station's multi-state tap object -------------------------------------------------------

class TestTap1 : public Station::IOSimpleTap1 {
public:
    using IOSimpleTap1::IOSimpleTap1;
    using IOSimpleTap1::isStatic;
};

class Tap1Test : public station_testing::StationRoom {};

TEST_F(Tap1Test, ATapOnOneOfItsChildrenIsLeftToTheChild) {
    auto* tap = Add<TestTap1>("Board", {0, 2, 5}, {3, 2});
    tap->isStatic = true;
    for (int i = 0; i < 3; ++i) tap->States.emplace_back(engine.CreateNode("State " + std::to_string(i), tap->GetNode()));
    auto* note = AddProp("Note", {1, 1.5f, 4}, {0.5f, 0.5f});
    // The note is entered in the list by hand, which is what makes the board look for it under a
    // tap.
    tap->children.emplace_back(note);
    Start();
    Put(note, {1, 1.5f, 4});  // back on the board after the room's first settling
    // False hands the tap on, and the board's state must not move.
    EXPECT_FALSE(tap->OnTap({1, 1.7f}, 0)) << "inside the note";
    EXPECT_EQ(tap->currentState, 0);
    // Three states from 0 go 1, 2 and back to 0, and the node of the new state must be showing
    // each time.
    for (int expected : {1, 2, 0}) {
        EXPECT_TRUE(tap->OnTap({-1, 2}, 0));
        EXPECT_EQ(tap->currentState, expected);
        EXPECT_TRUE(tap->States[expected]->ActiveSelf());
    }
}

}  // namespace
