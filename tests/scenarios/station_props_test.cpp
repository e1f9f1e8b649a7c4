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
#include "screen_fixture.h"
#include "world/chairs/i_o_chair.h"
#include "world/props/i_o_dustbin.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using engine::Node;
using engine::Vector2;
namespace Station = ZirevuVuririz;

/// One room's own screen from content/, on a 1920 x 1080 screen at 60 frames per second,
/// played with fingers given in world units.
class StationRoomScreen : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::MemoryLogSink log{engine.GetLog()};
    headless::HeadlessBackend backend{engine, 1.0f / 60.0f};
    Core::Systems::InteractiveSystem* room = nullptr;

    void Load(const std::string& screen, const std::string& roomName) {
        engine.SetScreenSize({1920, 1080});
        ASSERT_TRUE(scenarios::LoadScreen(engine, screen));
        Node* node = engine.ActiveScene().FindRoot(roomName);
        ASSERT_NE(node, nullptr);
        room = node->GetComponent<Core::Systems::InteractiveSystem>();
        ASSERT_NE(room, nullptr);
        backend.RunSeconds(1.2f);  // the props come to rest, the idle animations play through
    }

    /// The entity at `path` in the room's tree as authored. Props that came to rest on a
    /// shelf or a holder have moved under it: `Named` finds those.
    template <class T = IEntity>
    T* Entity(const std::string& path) {
        Node* node = room->GetNode()->FindPath(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? node->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* Named(const std::string& name) {
        std::vector<T*> all;
        room->GetNode()->GetComponentsInChildren(all, true);
        for (T* t : all)
            if (t->GetNode()->Name() == name) return t;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    float CameraX() const { return room->Camera()->GetNode()->Position().x; }
    static Vector2 Centre(IEntity* entity) {
        return {(entity->Left() + entity->Right()) * 0.5f, (entity->Bottom() + entity->Top()) * 0.5f};
    }
    Vector2 Screen(Vector2 world) const { return room->Camera()->WorldToScreenPoint({world.x, world.y, 0.0f}).XY(); }
    void Down(int finger, Vector2 world) { backend.PointerDown(finger, Screen(world)); }
    void Move(int finger, Vector2 world) { backend.PointerMove(finger, Screen(world)); }
    void Up(int finger, Vector2 world) { backend.PointerUp(finger, Screen(world)); }

    void Tap(Vector2 world) {
        Down(0, world);
        backend.RunFrame();
        Up(0, world);
        backend.RunFrame();
    }
    /// Puts a finger at `from` and moves it in steps, one a frame, to `to`; then holds still
    /// for `settleFrames` frames without lifting.
    void Drag(Vector2 from, Vector2 to, int steps = 12, int settleFrames = 24) {
        Down(0, from);
        backend.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            Move(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            backend.RunFrame();
        }
        backend.RunFrames(settleFrames);
    }
    /// Carries the object by its middle so that the finger ends at `to`, lifts the finger
    /// and lets it come to rest.
    void Carry(IObject* object, Vector2 to) {
        Drag(Centre(object), to);
        Up(0, to);
        backend.RunSeconds(1.5f);
    }
    /// Drags empty wall space until the camera stands at about `x`, with a still finger at
    /// the end so that nothing flicks.
    void ScrollTo(float x) {
        constexpr float PIXELS_PER_UNIT = 1080.0f / 10.0f;
        for (int pass = 0; pass < 4 && std::abs(CameraX() - x) > 0.2f; ++pass) {
            const float units = std::clamp(x - CameraX(), -6.0f, 6.0f);
            const Vector2 start = Screen({CameraX(), 3.8f});
            backend.PointerDown(5, start);
            backend.RunFrame();
            for (int i = 1; i <= 10; ++i) {
                backend.PointerMove(5, {start.x - units * PIXELS_PER_UNIT * static_cast<float>(i) / 10.0f, start.y});
                backend.RunFrame();
            }
            backend.RunFrames(5);
            backend.PointerUp(5, {start.x - units * PIXELS_PER_UNIT, start.y});
            backend.RunSeconds(1.0f);
        }
        ASSERT_NEAR(CameraX(), x, 0.5f);
    }
    /// The clip the entity's player plays now; empty when it is silent.
    static std::string Playing(IEntity* entity) {
        auto* source = entity->GetNode()->GetComponent<engine::AudioSource>();
        return source && source->IsPlaying() ? entity->AudioSourceClip() : std::string();
    }
};

// --- the photo room ----------------------------------------------------------------------------

class PhotoRoomScenario : public StationRoomScreen {
protected:
    Station::IOCamera* camera = nullptr;
    Core::Enitites::IOChair* chair = nullptr;
    Core::Enitites::IODustbin* bin = nullptr;

    void SetUp() override {
        Load("Scenes/PhotoRoom", "Photo Room");
        camera = Entity<Station::IOCamera>("Props/Camera");
        chair = Named<Core::Enitites::IOChair>("Chair");
        bin = Named<Core::Enitites::IODustbin>("Dustbin");
        ASSERT_TRUE(camera && chair && bin);
    }
    std::vector<Station::IOPhoto*> Photos() const {
        std::vector<Station::IOPhoto*> photos;
        camera->GetNode()->GetComponentsInChildren(photos, true);
        return photos;
    }
    /// A monster of the content standing on the floor at x -6, carried by a finger onto the
    /// photo corner's chair.
    Core::Enitites::Character::IOCharacter* SeatAMonster(const std::string& name) {
        engine::LoadResult placed = engine::Documents(engine).Instantiate("Characters/" + name, room->GetNode());
        EXPECT_TRUE(placed);
        if (!placed) return nullptr;
        placed.node->SetName(name);
        placed.node->SetPosition({-5.5f, -3.6f, 0});
        auto* monster = placed.node->GetComponent<Core::Enitites::Character::IOCharacter>();
        backend.RunFrames(2);
        Carry(monster, {Centre(chair).x, Centre(chair).y + 1.0f});
        EXPECT_EQ(monster->GetNode()->Parent(), chair->GetNode()) << name << " sits on the camera's chair";
        return monster;
    }
};

TEST_F(PhotoRoomScenario, TheCameraPhotographsTheSeatedMonsterAndThePhotoGoesInTheBin) {
    EXPECT_EQ(camera->chair.Get(), chair) << "the camera looks at the photo corner's chair";
    ASSERT_NE(SeatAMonster("Red Monster 2"), nullptr);

    Tap(Centre(camera));
    EXPECT_EQ(Playing(camera), "Audio/camera shutter");
    backend.RunFrame();
    EXPECT_EQ(camera->Animator()->CurrentState(), "Flash");
    EXPECT_TRUE(camera->GetNode()->FindChild("Flash")->ActiveSelf()) << "the flash goes off";
    backend.RunSeconds(0.6f);

    ASSERT_EQ(Photos().size(), 1u);
    Station::IOPhoto* photo = Photos()[0];
    auto* frame = photo->GetNode()->GetComponent<engine::SpriteRenderer>();
    auto* portrait = photo->GetNode()->FindChild("pic")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(frame->sprite, "Sprites/Props/Photo Frame");
    EXPECT_EQ(portrait->sprite, "Sprites/Red Monster 2 Photo");
    EXPECT_GT(portrait->PictureSize().x, 0.0f) << "the portrait exists";
    // The portrait lies in the frame's window, behind the frame.
    EXPECT_TRUE(frame->Bounds().Contains(portrait->Bounds().Center()));
    EXPECT_GT(portrait->GetNode()->Position().z, frame->GetNode()->Position().z);
    EXPECT_GT(photo->Bottom(), -5.0f);
    EXPECT_LT(photo->Bottom(), -2.0f) << "it lies on the floor by the camera";

    ScrollTo(9.5f);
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
    scanner->GetNode()->GetComponentsInChildren(papers, true);
    ASSERT_EQ(papers.size(), 1u);
    Station::IOPaper* paper = papers[0];
    EXPECT_EQ(paper->GetISystem(), room);
    EXPECT_NEAR(paper->Bottom(), scanner->Bottom(), 0.05f) << "out on the table beside the scanner";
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

    const std::vector<std::string> screens{"Sprites/Props/Computer Screen 1", "Sprites/Props/Computer Screen 2",
                                           "Sprites/Props/Computer Screen 3", "Sprites/Props/Computer Off"};
    for (const std::string& expected : screens) {
        Tap(Centre(pc));
        EXPECT_EQ(pc->SpriteRenderer()->sprite, expected);
        EXPECT_EQ(Playing(pc), "Audio/pc on and off");
    }

    Tap(Centre(radio));
    EXPECT_EQ(Playing(radio), "Audio/walkie talkie sound");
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
    const float y = chair->Position().y;
    const Vector2 grip = Centre(chair);

    Down(0, grip);
    backend.RunFrame();
    bool rolled = false;
    for (int i = 1; i <= 30; ++i) {
        Move(0, grip + Vector2{9.0f * static_cast<float>(i) / 30.0f, 1.5f});
        backend.RunFrame();
        rolled = rolled || Playing(chair) == "Audio/chairRolling";
    }
    backend.RunFrames(60);
    EXPECT_TRUE(rolled);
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
    Tap(Centre(car));  // no second drive meanwhile
    backend.RunSeconds(2.5f);
    EXPECT_EQ(car->Animator()->CurrentState(), "Parked");
    EXPECT_FALSE(car->GetNode()->FindChild("Siren")->ActiveSelf());
}

TEST_F(GarageScenario, TheWalkieTalkieTalksWhileCarriedAndWhenTapped) {
    auto* walkie = Named<Station::IODragOnAnimate>("Walkie Talkie");
    ASSERT_NE(walkie, nullptr);
    EXPECT_EQ(walkie->Parent(), Entity("Workbench/Top"));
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

    Carry(hammer, {-9, -3.0f});
    EXPECT_NE(hammer->Parent(), holder);
    EXPECT_LT(hammer->Bottom(), -2.0f) << "down on the floor";

    Carry(hammer, Centre(holder));
    EXPECT_EQ(hammer->Parent(), holder);
    EXPECT_NEAR(hammer->Bottom(), holder->GetNode()->Position().y + holder->restPoint.y, 1e-3f);
}

TEST_F(GarageScenario, TheTrolleyRollsBetweenItsStops) {
    auto* trolley = Named<Station::IOMiscellaneousThing>("Trolley");
    ASSERT_NE(trolley, nullptr);
    ScrollTo(14.0f);
    const Vector2 grip = Centre(trolley);
    Drag(grip, grip + Vector2{-5, 0}, 20, 60);
    EXPECT_FLOAT_EQ(trolley->Position().x, 15.0f);
    Up(0, grip + Vector2{-5, 0});
    backend.RunSeconds(0.5f);
    EXPECT_TRUE(log.Contains("moved"));
}

}  // namespace
