// The photo room and the garage played through the pointer: the camera photographs the
// monster on its chair, the scanner prints, both sheets go in the bin; the rolling chair
// and the trolley roll between their stops, the car drives, the gadgets play, a tool goes
// back to its holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/i_o_character.h"
#include "framework/entities/i_object.h"
#include "framework/stub.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/document.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/headless/headless_backend.h"
#include "police_station/photo/i_o_camera.h"
#include "police_station/photo/i_o_paper.h"
#include "police_station/photo/i_o_photo.h"
#include "police_station/photo/i_o_scanning_machine.h"
#include "police_station/props/i_o_car.h"
#include "police_station/props/i_o_chair_limited.h"
#include "police_station/props/i_o_drag_on_animate.h"
#include "police_station/props/i_o_miscellaneous_thing.h"
#include "police_station/props/i_o_sprite_change.h"
#include "police_station/props/i_o_tool_handler.h"
#include "police_station/props/plain_props.h"
#include "station_room_screen.h"
#include "world/chairs/i_o_chair.h"
#include "world/props/i_o_dustbin.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using engine::Node;
using engine::Vector2;
namespace Station = ZirevuVuririz;

using scenarios::StationRoomScreen;

// --- the photo room ----------------------------------------------------------------------------

class PhotoRoomScenario : public StationRoomScreen {
protected:
    // Looked up afresh by SetUp for each test, since gtest builds a new fixture object per test.
    // The pointers are borrowed from the loaded scene and nothing here deletes them.
    Station::IOCamera* camera = nullptr;
    Core::Enitites::IOChair* chair = nullptr;
    Core::Enitites::IODustbin* bin = nullptr;

    // Load has to come first: it sets room, which both lookups search, and lets the props settle
    // for 1.2 seconds. The camera is found by its authored path, the chair and the bin by name,
    // which works wherever settling has put them in the tree.
    void SetUp() override {
        Load("Scenes/PhotoRoom", "Photo Room");
        camera = Entity<Station::IOCamera>("Props/Camera");
        chair = Named<Core::Enitites::IOChair>("Chair");
        bin = Named<Core::Enitites::IODustbin>("Dustbin");
        ASSERT_TRUE(camera && chair && bin);
    }
    // Photos are found as descendants of the camera's own node, not of the room. The list is built
    // anew on each call, so it shows only what hangs there at that moment.
    std::vector<Station::IOPhoto*> Photos() const {
        std::vector<Station::IOPhoto*> photos;
        camera->GetNode()->GetComponentsInChildren(photos, true);
        return photos;
    }
    /// A monster of the content standing on the floor at x -6, carried by a finger onto the
    /// photo corner's chair.
    Core::Enitites::Character::IOCharacter* SeatAMonster(const std::string& name) {
        engine::LoadResult placed = engine::Documents(engine).Instantiate("Characters/" + name, room->GetNode());
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. The null return on the next line passes the failure on, and the caller stops on it
        // with its own ASSERT_NE.
        EXPECT_TRUE(placed);
        if (!placed) return nullptr;
        placed.node->SetName(name);
        placed.node->SetPosition({-5.5f, -3.6f, 0});
        auto* monster = placed.node->GetComponent<Core::Enitites::Character::IOCharacter>();
        backend.RunFrames(2);
        // The finger ends one unit above the chair's centre. Carry then lifts it and runs 1.5
        // seconds, so the parent is checked after the monster has come to rest, not while it is
        // still held.
        Carry(monster, {Centre(chair).x, Centre(chair).y + 1.0f});
        EXPECT_EQ(monster->GetNode()->Parent(), chair->GetNode()) << name << " sits on the camera's chair";
        return monster;
    }
};

TEST_F(PhotoRoomScenario, TheCameraPhotographsTheSeatedMonsterAndThePhotoGoesInTheBin) {
    EXPECT_EQ(camera->chair.Get(), chair) << "the camera looks at the photo corner's chair";
    ASSERT_NE(SeatAMonster("Red Monster 2"), nullptr);

    // The checks follow the effect in time: the shutter sound right after the tap, the flash one
    // frame later, and the photo after another 0.6 seconds.
    Tap(Centre(camera));
    EXPECT_EQ(Playing(camera), "Audio/camera shutter");
    backend.RunFrame();
    EXPECT_EQ(camera->Animator()->CurrentState(), "Flash");
    EXPECT_TRUE(camera->GetNode()->FindChild("Flash")->ActiveSelf()) << "the flash goes off";
    backend.RunSeconds(0.6f);

    // Fatal on a wrong count, because the next line indexes the first element.
    ASSERT_EQ(Photos().size(), 1u);
    Station::IOPhoto* photo = Photos()[0];
    // A photo is two sprites: the frame on its own node and the portrait on the child named "pic".
    auto* frame = photo->GetNode()->GetComponent<engine::SpriteRenderer>();
    auto* portrait = photo->GetNode()->FindChild("pic")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(frame->sprite, "Sprites/Props/Photo Frame");
    EXPECT_EQ(portrait->sprite, "Sprites/Red Monster 2 Photo");
    EXPECT_GT(portrait->PictureSize().x, 0.0f) << "the portrait exists";
    // The portrait lies in the frame's window, behind the frame.
    EXPECT_TRUE(frame->Bounds().Contains(portrait->Bounds().Center()));
    // A larger z lies further back, so the frame is drawn over the portrait's edges.
    EXPECT_GT(portrait->GetNode()->Position().z, frame->GetNode()->Position().z);
    EXPECT_GT(photo->Bottom(), -5.0f);
    EXPECT_LT(photo->Bottom(), -2.0f) << "it lies on the floor by the camera";

    // Fingers are converted from world to screen points through the camera, so the view must show
    // the bin first. At 108 pixels per unit the screen is about 17.8 units wide; centred on 9.5 it
    // spans roughly 0.6 to 18.4.
    ScrollTo(9.5f);
    // Taken before the carry, because binning destroys the node. The reference then tests false,
    // whereas the raw photo pointer must not be used after that point.
    engine::Ref<Node> photoNode(photo->GetNode());
    Carry(photo, {Centre(bin).x, bin->Top() + 0.3f});
    EXPECT_FALSE(photoNode) << "binned for good";
    EXPECT_EQ(bin->AudioSourceClip(), "Audio/trash");
}

TEST_F(PhotoRoomScenario, TheScannerPrintsAPaperThatGoesInTheBin) {
    auto* scanner = Named<Station::IOScanningMachine>("Scanner");
    ASSERT_NE(scanner, nullptr);
    ScrollTo(10.5f);
    Tap(Centre(scanner));
    EXPECT_EQ(Playing(scanner), "Audio/scanning");
    backend.RunSeconds(1.0f);

    std::vector<Station::IOPaper*> papers;
    // The printed sheet is looked for below the scanner's node, in the way photos are found below
    // the camera's.
    scanner->GetNode()->GetComponentsInChildren(papers, true);
    ASSERT_EQ(papers.size(), 1u);
    Station::IOPaper* paper = papers[0];
    EXPECT_EQ(paper->GetISystem(), room);
    EXPECT_NEAR(paper->Bottom(), scanner->Bottom(), 0.05f) << "out on the table beside the scanner";
    // The sheet may still overlap the scanner by up to 0.2 units; beyond that it has to lie to its
    // right.
    EXPECT_GT(paper->Left(), scanner->Right() - 0.2f);

    engine::Ref<Node> paperNode(paper->GetNode());
    Carry(paper, {Centre(bin).x, bin->Top() + 0.3f});
    EXPECT_FALSE(paperNode);
    EXPECT_EQ(bin->AudioSourceClip(), "Audio/trash");
}

TEST_F(PhotoRoomScenario, TheComputerCyclesItsScreensAndTheRadioPlays) {
    ScrollTo(9.5f);
    auto* pc = Entity<Station::IOPC>("Desk/Computer");
    auto* radio = Named<Station::IORadio>("Radio");
    ASSERT_TRUE(pc && radio);
    EXPECT_EQ(radio->Parent(), Entity("Book Shelf/Lower Shelf")) << "the radio stands on the shelf";

    // The order matters: the first tap must show screen 1 and the fourth the switched-off picture,
    // so the list also fixes which state the computer starts from.
    const std::vector<std::string> screens{"Sprites/Props/Computer Screen 1", "Sprites/Props/Computer Screen 2",
                                           "Sprites/Props/Computer Screen 3", "Sprites/Props/Computer Off"};
    for (const std::string& expected : screens) {
        Tap(Centre(pc));
        EXPECT_EQ(pc->SpriteRenderer()->sprite, expected);
        EXPECT_EQ(Playing(pc), "Audio/pc on and off");
    }

    Tap(Centre(radio));
    EXPECT_EQ(Playing(radio), "Audio/walkie talkie sound");
    // The sound is checked straight after the tap, but the animator is given one more frame before
    // its state and sprite are read.
    backend.RunFrame();
    EXPECT_EQ(radio->Animator()->CurrentState(), "Tapped");
    EXPECT_EQ(radio->GetNode()->GetComponent<engine::SpriteRenderer>()->sprite, "Sprites/Props/Radio Playing");
}

// --- the garage --------------------------------------------------------------------------------

class GarageScenario : public StationRoomScreen {
protected:
    void SetUp() override { Load("Scenes/Garage", "Garage"); }
};

TEST_F(GarageScenario, TheRollingChairRollsBetweenItsStopsWithItsSound) {
    auto* chair = Named<Station::IOChair_Limited>("Rolling Chair");
    ASSERT_NE(chair, nullptr);
    // Height and grip are recorded before the finger goes down, as the checks below compare
    // against the untouched position.
    const float y = chair->Position().y;
    const Vector2 grip = Centre(chair);

    Down(0, grip);
    backend.RunFrame();
    // Gathered over the whole drag, because the chair can reach its stop and fall silent before
    // the finger finishes. A single check after the loop could miss the sound.
    bool rolled = false;
    for (int i = 1; i <= 30; ++i) {
        // The finger advances 0.3 units a frame, so step 10 is 3 units along, and it stays 1.5
        // units above the grip throughout. That upward pull is what gives the later check on the
        // height its meaning.
        Move(0, grip + Vector2{9.0f * static_cast<float>(i) / 30.0f, 1.5f});
        backend.RunFrame();
        rolled = rolled || Playing(chair) == "Audio/chairRolling";
    }
    // One second with the finger still down, so the stop, height and silence are checked while the
    // chair is held. The last check repeats the position after release.
    backend.RunFrames(60);
    EXPECT_TRUE(rolled);
    // The expected position comes from the stop's node in the scene, so moving the stop there does
    // not require a new number here.
    Node* stop = room->GetNode()->FindPath("Rails/Chair Right Stop");
    ASSERT_NE(stop, nullptr);
    EXPECT_FLOAT_EQ(chair->Position().x, stop->Position().x) << "it stays at its stop";
    EXPECT_FLOAT_EQ(chair->Position().y, y) << "sideways only";
    EXPECT_EQ(Playing(chair), "") << "silent once it halts";
    Up(0, grip + Vector2{9, 1.5f});
    backend.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(chair->Position().x, stop->Position().x);
}

TEST_F(GarageScenario, TheCarDrivesOnATapWithItsSirenAndParksAgain) {
    auto* car = Entity<Station::IOCar>("Police Car");
    ASSERT_NE(car, nullptr);
    ScrollTo(6.0f);
    Tap(Centre(car));
    EXPECT_EQ(Playing(car), "Audio/car");
    backend.RunSeconds(0.5f);
    EXPECT_EQ(car->Animator()->CurrentState(), "Drive");
    EXPECT_TRUE(car->GetNode()->FindChild("Siren")->ActiveSelf());
    EXPECT_NE(car->GetNode()->FindChild("Back Wheel")->LocalRotation(), 0.0f) << "the wheels turn";
    // The centre is read again because the car may have moved since the first tap. About three
    // seconds after that first tap it must be parked.
    Tap(Centre(car));  // no second drive meanwhile
    backend.RunSeconds(2.5f);
    EXPECT_EQ(car->Animator()->CurrentState(), "Parked");
    EXPECT_FALSE(car->GetNode()->FindChild("Siren")->ActiveSelf());
}

TEST_F(GarageScenario, TheWalkieTalkieTalksWhileCarriedAndWhenTapped) {
    auto* walkie = Named<Station::IODragOnAnimate>("Walkie Talkie");
    ASSERT_NE(walkie, nullptr);
    EXPECT_EQ(walkie->Parent(), Entity("Workbench/Top"));
    // Drag leaves the finger down, unlike Carry, so the state on the next line is read while the
    // object is still held. Lifting the finger and waiting 1.5 seconds then brings it back to
    // "Quiet".
    Drag(Centre(walkie), Centre(walkie) + Vector2{2, 0.5f});
    EXPECT_EQ(walkie->Animator()->CurrentState(), "Carried");
    Up(0, Centre(walkie));
    backend.RunSeconds(1.5f);
    EXPECT_EQ(walkie->Animator()->CurrentState(), "Quiet");

    Tap(Centre(walkie));
    EXPECT_EQ(Playing(walkie), "Audio/walkie talkie sound");
    backend.RunFrame();
    EXPECT_EQ(walkie->Animator()->CurrentState(), "Tapped");
}

TEST_F(GarageScenario, AToolTakenOffGoesBackToItsHolder) {
    auto* hammer = Named<Station::IOTool>("Hammer");
    auto* holder = Entity<Station::IOToolHandler>("Walls/Tool Holders/Hammer Holder");
    ASSERT_TRUE(hammer && holder);
    EXPECT_EQ(hammer->Parent(), holder) << "the tools start on their holders";

    // Moves the hammer off its holder first, so that finding it there again at the end proves a
    // return and not just the starting state.
    Carry(hammer, {-9, -3.0f});
    EXPECT_NE(hammer->Parent(), holder);
    EXPECT_LT(hammer->Bottom(), -2.0f) << "down on the floor";

    Carry(hammer, Centre(holder));
    EXPECT_EQ(hammer->Parent(), holder);
    // The resting height is the holder's own y plus its restPoint.y, and it is the hammer's lower
    // edge that sits there, not its centre.
    EXPECT_NEAR(hammer->Bottom(), holder->GetNode()->Position().y + holder->restPoint.y, 1e-3f);
}

TEST_F(GarageScenario, TheTrolleyRollsBetweenItsStops) {
    auto* trolley = Named<Station::IOMiscellaneousThing>("Trolley");
    ASSERT_NE(trolley, nullptr);
    ScrollTo(14.0f);
    const Vector2 grip = Centre(trolley);
    // Twenty steps of 0.25 units to the left, then 60 frames of holding still, so the trolley has
    // a full second to catch up before its position is compared.
    Drag(grip, grip + Vector2{-5, 0}, 20, 60);
    EXPECT_FLOAT_EQ(trolley->Position().x, 15.0f);
    Up(0, grip + Vector2{-5, 0});
    backend.RunSeconds(0.5f);
    // The log sink belongs to the fixture and collects from its construction on. This shows that
    // the message was written at some time in the test, not that the release caused it.
    EXPECT_TRUE(log.Contains("moved"));
}

}  // namespace
