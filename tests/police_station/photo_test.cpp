/*
 * Taps a camera and a scanner in a room built in code and checks what comes out, where and when,
 * then lets photos and papers go over dustbins. The fixtures create the props and fill in the
 * fields a scene would give; Start() then sets the room going, so anything the props look up at
 * the start has to be in place before it. After that a test moves time on by running frames
 * through `backend`, which lets it look just before and just after a delay ends. New photos and
 * papers are children of the machine that made them, and the fixtures' helpers find them there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/i_o_character.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "police_station/ids.h"
#include "police_station/photo/i_o_camera.h"
#include "police_station/photo/i_o_paper.h"
#include "police_station/photo/i_o_photo.h"
#include "police_station/photo/i_o_scanning_machine.h"
#include "tests/case_name.h"
#include "tests/police_station/station_room_fixture.h"
#include "world/chairs/i_o_chair.h"
#include "world/props/i_o_dustbin.h"

namespace {

using Core::Enitites::IObject;
using Core::Enitites::IOChair;
using Core::Enitites::IODustbin;
using engine::Node;
using engine::Vector2;
using engine::Vector3;
using ZirevuVuririz::IDS;
using ZirevuVuririz::IOCamera;
using ZirevuVuririz::IOPaper;
using ZirevuVuririz::IOPhoto;
using ZirevuVuririz::IOScanningMachine;

// StationRoom registers this clip under the same path, so the two spellings must stay alike.
constexpr const char* SHUTTER = "Audio/camera shutter";
constexpr const char* FRAME = "Sprites/Props/Photo Frame";

// Reaches the inherited sound player, because the clip's name shows which sound was chosen but not
// how many times it was played.
class TestCamera : public IOCamera {
public:
    using IOCamera::IOCamera;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// A chair on the floor at x -3 and, at x 2, a camera 1.4 wide and 2.5 high with the
/// picture player of the content's camera and its "SpawnPoint" 1.4 to its right.
class CameraTest : public station_testing::StationRoom {
protected:
    // Measured from the camera's node. The tests compare it with a photo's local position, which
    // works because a new photo is a child of the camera.
    static constexpr Vector3 SPAWN{1.4f, 0.72f, -0.5f};

    // Member initialisers run in the order of declaration and before the constructor's body, so
    // the chair and the camera both exist by the time the constructor links them.
    IOChair* chair = AddProp<IOChair>("Chair", {-3, -3.5f, 0}, {1.2f, 2.0f});
    TestCamera* camera = AddProp<TestCamera>("Camera", {2, -3.5f, 0}, {1.4f, 2.5f});

    CameraTest() {
        chair->restPoint = {0, 1.05f, -0.1f};
        Node* node = camera->GetNode();
        node->AddComponent<engine::Animator>()->controller = "Animations/Camera";
        engine.CreateNode("Flash", node)->AddComponent<engine::SpriteRenderer>();
        engine.CreateNode(IOCamera::SPAWN_POINT, node)->SetLocalPosition(SPAWN);
        camera->chair = chair;
        camera->polaroidBorder = FRAME;
        camera->tapSound = SHUTTER;
    }

    /// A monster of the content, sat on the chair, named `name`.
    Node* Seat(const std::string& name = "Blue Monster") {
        // Place() records a failure and gives null when the template can't be made, so callers
        // assert on the result before going on. The node's name is set because the portrait's path
        // is built from it: "Blue Monster" leads to "Sprites/Blue Monster Photo".
        Node* monster = Place("Characters/Blue Monster", {0, 1.05f, -0.1f}, chair->GetNode());
        if (monster) monster->SetName(name);
        return monster;
    }
    // Looks through the camera's direct children only, in child order, so a photo that has been
    // given another parent is no longer counted.
    std::vector<Node*> Photos() const {
        std::vector<Node*> photos;
        Node* node = camera->GetNode();
        for (size_t i = 0; i < node->ChildCount(); ++i)
            if (node->Child(i)->GetComponent<IOPhoto>()) photos.push_back(node->Child(i));
        return photos;
    }
    // Calls OnTap directly at the camera's own position, without going through touch input.
    // AFingerTapOnTheCameraTakesThePhoto covers the way from the finger to the camera.
    void Click() { EXPECT_TRUE(camera->OnTap(camera->GetNode()->Position().XY(), 0)); }
};

TEST_F(CameraTest, InitTakesThePlayerAndTheSpawnPointAndKeepsTheCameraStill) {
    // Set before Start() so that an identifier written while the camera initialises would replace
    // it and show up in the last check.
    camera->id = 77;
    Start();
    EXPECT_EQ(camera->Animator(), camera->GetNode()->GetComponent<engine::Animator>());
    EXPECT_EQ(camera->SpawnPoint(), camera->GetNode()->FindChild("SpawnPoint"));
    EXPECT_TRUE(camera->IsStatic());
    EXPECT_EQ(camera->id, 77) << "the camera keeps the scene's identifier";
}

TEST_F(CameraTest, HalfASecondAfterATapThePhotoOfTheSitterLiesAtTheSpawnPoint) {
    Start();
    ASSERT_NE(Seat(), nullptr);
    Click();
    EXPECT_EQ(camera->AudioSourceClip(), SHUTTER);
    EXPECT_EQ(camera->Source().PlayCount(), 1u);

    // This frame lets the animator enter its state, and its time counts towards the delay. With
    // the 0.43 that follows, the clock is still short of 0.5; the further 0.1 takes it to at least
    // 0.53, past the moment of the photo.
    backend.RunFrame();
    EXPECT_EQ(camera->Animator()->CurrentState(), "Flash");
    backend.RunSeconds(0.43f);
    EXPECT_TRUE(Photos().empty()) << "not before half a second";
    backend.RunSeconds(0.1f);
    ASSERT_EQ(Photos().size(), 1u);

    Node* photo = Photos()[0];
    EXPECT_EQ(photo->Name(), "Photo");
    EXPECT_NEAR((photo->LocalPosition() - SPAWN).Length(), 0.0f, 1e-5f);
    EXPECT_EQ(photo->GetComponent<engine::SpriteRenderer>()->sprite, FRAME);
    Node* pic = photo->FindChild("pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->GetComponent<engine::SpriteRenderer>()->sprite, "Sprites/Blue Monster Photo");
    EXPECT_NEAR((pic->LocalPosition() - IOCamera::PORTRAIT_POSITION).Length(), 0.0f, 1e-6f);

    auto* prop = photo->GetComponent<IOPhoto>();
    EXPECT_EQ(prop->GetISystem(), room) << "the photo joined the camera's room";
    EXPECT_EQ(prop->Parent(), camera);
    EXPECT_EQ(prop->id, IDS::PAPER);
    // Asks for these kinds one by one, so it shows that they are admitted but not that others are
    // kept out.
    for (int32_t kind : {IDS::GROUND, IDS::CHAIR, IDS::WALL, IDS::GROUNDSURFACE, IDS::CHARACTER_HAND, IDS::DUSTBIN})
        EXPECT_TRUE(prop->onReleaseFilter.IsMatch(kind)) << kind;
    EXPECT_NEAR(prop->Height(), 1.43f, 0.02f) << "the box is the frame's";

    // Gives a fall a whole second to show itself; a check straight after the photo appears could
    // pass while it was only starting to move.
    backend.RunSeconds(1.0f);
    EXPECT_NEAR((photo->LocalPosition() - SPAWN).Length(), 0.0f, 1e-5f) << "a new photo does not fall";
}

// The sitter and the portrait are separate columns because the first is what GetCharacterName()
// returns and the second is what the photo ends up showing. A null portrait also selects the
// branch that expects no photo.
struct SitterCase {
    const char* name;
    std::vector<std::string> sitters;  // names of the monsters on the chair, in child order
    const char* sitter;                // GetCharacterName; null for none
    const char* portrait;              // the photo's portrait; null for no photo
};

class CameraSitters : public CameraTest, public ::testing::WithParamInterface<SitterCase> {};

TEST_P(CameraSitters, ThePortraitIsNamedAfterTheLastSitter) {
    const SitterCase& c = GetParam();
    Start();
    // A prop on the chair is no sitter.
    AddAt<world_testing::Prop>(chair->GetNode(), "Cushion", {0, 1.05f, -0.2f}, {0.5f, 0.3f}, {0, 0.15f});
    // Seating them one after another makes the last name in the list the last child of the chair.
    // With "Pink Monster" and then "Green Monster", the camera must answer "Green Monster".
    for (const std::string& name : c.sitters) ASSERT_NE(Seat(name), nullptr);
    // An empty optional and a null expectation both become "none", so one comparison serves both
    // cases as long as no sitter in the table has that name.
    EXPECT_EQ(camera->GetCharacterName().value_or("none"), c.sitter ? c.sitter : "none");
    Click();
    backend.RunSeconds(0.6f);
    if (!c.portrait) {
        EXPECT_TRUE(Photos().empty());
        // The sound belongs to the tap and not to the photo, so the count is one although nothing
        // came out.
        EXPECT_EQ(camera->Source().PlayCount(), 1u) << "the click sounds with nobody to photograph";
        return;
    }
    ASSERT_EQ(Photos().size(), 1u);
    EXPECT_EQ(Photos()[0]->FindChild("pic")->GetComponent<engine::SpriteRenderer>()->sprite, c.portrait);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraSitters,
    ::testing::Values(SitterCase{"EmptyChair", {}, nullptr, nullptr},
                      SitterCase{"BlueMonster", {"Blue Monster"}, "Blue Monster", "Sprites/Blue Monster Photo"},
                      SitterCase{"ANameWithANumber", {"Red Monster 2"}, "Red Monster 2", "Sprites/Red Monster 2 Photo"},
                      SitterCase{"TheLastOfTwoWins", {"Pink Monster", "Green Monster"}, "Green Monster",
                                 "Sprites/Green Monster Photo"}),
    tests::CaseName());

TEST_F(CameraTest, TheSitterIsReadWhenTheHalfSecondIsOverNotAtTheTap) {
    Start();
    Node* monster = Seat();
    ASSERT_NE(monster, nullptr);
    Click();
    // The monster leaves 0.2 after the tap, while the photo is still pending. The next 0.5 carries
    // the clock to 0.7, well past the moment when the chair is read and found empty.
    backend.RunSeconds(0.2f);
    monster->SetParent(roomNode, true);
    backend.RunSeconds(0.5f);
    EXPECT_TRUE(Photos().empty());

    // The reverse order: the chair is empty at this tap and taken 0.2 later, so a sitter
    // remembered from the tap would give no photo.
    Click();
    backend.RunSeconds(0.2f);
    monster->SetParent(chair->GetNode(), true);
    backend.RunSeconds(0.5f);
    EXPECT_EQ(Photos().size(), 1u) << "sat down before the photo was taken";
}

TEST_F(CameraTest, ThreeQuickTapsMakeThreePhotosStackedAtTheSameSpot) {
    Start();
    ASSERT_NE(Seat(), nullptr);
    // The taps are a frame apart, all within the first one's half second. A tap must neither
    // cancel nor restart a wait already running, and the 0.6 below is long enough for the last of
    // the three.
    for (int i = 0; i < 3; ++i) {
        Click();
        backend.RunFrame();
    }
    backend.RunSeconds(0.6f);
    ASSERT_EQ(Photos().size(), 3u);
    for (Node* photo : Photos()) EXPECT_NEAR((photo->LocalPosition() - SPAWN).Length(), 0.0f, 1e-5f);
    EXPECT_EQ(camera->Source().PlayCount(), 3u);
}

TEST_F(CameraTest, AFingerTapOnTheCameraTakesThePhoto) {
    Start();
    ASSERT_NE(Seat(), nullptr);
    // Goes through touch input and so depends on the camera's collider. The finger goes down and
    // up on the same point, and the position check below shows that the touch did not drag the
    // camera.
    TapAt(camera->TouchCollider()->Bounds().Center());
    backend.RunSeconds(0.6f);
    EXPECT_EQ(Photos().size(), 1u);
    EXPECT_NEAR(camera->GetNode()->Position().x, 2.0f, 1e-6f) << "the camera stays where it stands";
}

TEST_F(CameraTest, WithoutASpawnPointPhotosAppearAtTheCameraAndTheLogSaysWhy) {
    // Has to happen before Start(), since the camera looks for the child then and logs its
    // absence.
    engine.DestroyImmediate(camera->GetNode()->FindChild(IOCamera::SPAWN_POINT));
    Start();
    EXPECT_TRUE(log.Contains("SpawnPoint"));
    ASSERT_NE(Seat(), nullptr);
    Click();
    backend.RunSeconds(0.6f);
    ASSERT_EQ(Photos().size(), 1u);
    // Zero in local coordinates is the camera's own node, the fallback when there is no spawn
    // point.
    EXPECT_NEAR(Photos()[0]->LocalPosition().Length(), 0.0f, 1e-6f);
}

TEST_F(CameraTest, AMissingPortraitGivesAPhotoWithAnEmptyWindow) {
    Start();
    ASSERT_NE(Seat("Nobody We Know"), nullptr);
    Click();
    backend.RunSeconds(0.6f);
    ASSERT_EQ(Photos().size(), 1u);
    auto* portrait = Photos()[0]->FindChild("pic")->GetComponent<engine::SpriteRenderer>();
    // The photo and its "pic" child are still made when no picture matches the name; only the
    // drawn width is zero. Code that reads a portrait's size must therefore cope with 0.
    EXPECT_EQ(portrait->PictureSize().x, 0.0f);
}

// --- photos and papers in the bin ------------------------------------------------------------

/// An open dustbin on the floor at x 5, a closed one at x -6, and a photo or a paper.
class TrashTest : public station_testing::StationRoom {
protected:
    // Both bins stand at y -3.5 and are 1.4 high, so they reach up to -2.1. The test lets its
    // sheets go at -2.2, within that height, and at x 5.1 and -5.9, 0.1 from the middle of each
    // bin.
    IODustbin* bin = AddProp<IODustbin>("Dustbin", {5, -3.5f, 0}, {0.9f, 1.4f});
    IODustbin* closedBin = AddProp<IODustbin>("Closed Dustbin", {-6, -3.5f, 0}, {0.9f, 1.4f});

    TrashTest() {
        bin->baseLine = {0, 1.1f, 0};
        closedBin->baseLine = {0, 1.1f, 0};
        closedBin->isClosed = true;
    }
};

// Runs the same test body once for photos and once for papers. Inside a typed test the fixture is
// a dependent base, so inherited members need `this->`, and calls with template arguments need
// `this->template`.
template <class Sheet>
class SheetTrash : public TrashTest {};

using Sheets = ::testing::Types<IOPhoto, IOPaper>;
TYPED_TEST_SUITE(SheetTrash, Sheets);

TYPED_TEST(SheetTrash, AnOpenBinDestroysTheSheetForGoodAndAClosedOneRefusesIt) {
    auto* kept = this->template AddProp<TypeParam>("Kept", {0, -3.5f, 0}, {0.65f, 0.85f});
    auto* binned = this->template AddProp<TypeParam>("Binned", {1, -3.5f, 0}, {0.65f, 0.85f});
    this->Start();
    EXPECT_EQ(binned->id, IDS::PAPER);

    // Taken before the release, because `binned` dangles once the bin has destroyed the node. The
    // reference turns false instead and can still be asked.
    engine::Ref<Node> binnedNode(binned->GetNode());
    this->ReleaseAt(binned, {5.1f, -2.2f, -45});
    this->backend.RunFrame();
    EXPECT_FALSE(binnedNode) << "destroyed with its node";
    EXPECT_EQ(this->bin->AudioSourceClip(), TrashTest::TRASH);
    // Three seconds leave room for a replacement to be made, which the search by name would then
    // find.
    this->backend.RunSeconds(3.0f);
    EXPECT_EQ(this->roomNode->FindChild("Binned"), nullptr) << "and not made again";

    this->ReleaseAt(kept, {-5.9f, -2.2f, -45});
    this->backend.RunFrame();
    ASSERT_NE(kept->GetNode(), nullptr);
    EXPECT_NE(kept->Parent(), this->closedBin);
    EXPECT_NEAR(kept->Bottom(), -3.5f, 1.6f) << "it went down to the floor";
}

// --- the scanner -------------------------------------------------------------------------------

class TestScanner : public IOScanningMachine {
public:
    using IOScanningMachine::IOScanningMachine;
    // Needed for counting plays: a tap during a scan plays the same clip again, so the clip's name
    // would not change.
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// A scanner of the content's size on the floor at x 0, with the content's scanning
/// animation and paper, and its outlet 1.15 to its right.
class ScannerTest : public station_testing::StationRoom {
protected:
    TestScanner* scanner = AddProp<TestScanner>("Scanner", {0, -3.5f, 0}, {1.6f, 0.9f});
    // Must stay declared after `scanner`, whose node it uses as its parent while the members are
    // being initialised.
    Node* outlet = engine.CreateNode("Outlet", scanner->GetNode());

    ScannerTest() {
        scanner->GetNode()->AddComponent<engine::SpriteRenderer>();
        scanner->GetNode()->AddComponent<engine::Animator>()->controller = "Animations/Scanner";
        outlet->SetLocalPosition({1.15f, 0, -0.1f});
        scanner->pos = outlet;
        scanner->paper = "Props/Paper";
        scanner->scanning = "Audio/scanning";
    }
    // Counts only papers still lying in the scanner. One that a finger has taken leaves the
    // scanner's node and drops out of this list.
    std::vector<IOPaper*> Papers() const {
        std::vector<IOPaper*> papers;
        Node* node = scanner->GetNode();
        for (size_t i = 0; i < node->ChildCount(); ++i)
            if (auto* paper = node->Child(i)->GetComponent<IOPaper>()) papers.push_back(paper);
        return papers;
    }
    void TapScanner() { EXPECT_TRUE(scanner->OnTap(scanner->GetNode()->Position().XY(), 0)); }
};

TEST_F(ScannerTest, ATapScansAndTheAnimationPutsOnePaperOutAtTheOutlet) {
    Start();  // a second: the idle state has played through
    EXPECT_EQ(scanner->id, IDS::SIMPLE);
    TapScanner();
    EXPECT_EQ(scanner->AudioSourceClip(), "Audio/scanning");
    backend.RunFrame();
    EXPECT_EQ(scanner->Animator()->CurrentState(), "Scan");
    // The tap itself prints nothing. The paper comes from an event inside the "Scan" state, so it
    // can only follow once the animation has run on.
    EXPECT_TRUE(Papers().empty());

    backend.RunSeconds(0.8f);
    ASSERT_EQ(Papers().size(), 1u) << "the scan's event brings it out";
    IOPaper* paper = Papers()[0];
    EXPECT_NEAR((paper->GetNode()->Position() - outlet->Position()).Length(), 0.0f, 1e-4f);
    EXPECT_EQ(paper->GetNode()->Rotation(), 0.0f);
    EXPECT_EQ(paper->GetISystem(), room);
    EXPECT_EQ(paper->id, IDS::PAPER);
    EXPECT_TRUE(paper->onReleaseFilter.IsMatch(IDS::DUSTBIN));
    EXPECT_EQ(paper->Parent(), scanner) << "it waits in the scanner's tray, wherever the scanner stands";

    backend.RunSeconds(1.0f);
    EXPECT_EQ(scanner->Animator()->CurrentState(), "Idle");
    EXPECT_EQ(Papers().size(), 1u) << "one sheet a scan";
}

TEST_F(ScannerTest, ATapDuringARunningScanOnlyReplaysTheSound) {
    Start();
    TapScanner();
    backend.RunSeconds(0.3f);
    // A restarted state would fall back to a time near zero, so a value that is higher after the
    // second tap shows that the first scan went on undisturbed.
    const double before = scanner->Animator()->NormalizedTime();
    TapScanner();
    backend.RunFrame();
    EXPECT_EQ(scanner->Source().PlayCount(), 2u);
    EXPECT_EQ(scanner->Animator()->CurrentState(), "Scan");
    EXPECT_GT(scanner->Animator()->NormalizedTime(), before) << "not restarted";
    backend.RunSeconds(2.0f);
    EXPECT_EQ(Papers().size(), 1u);
    EXPECT_EQ(scanner->Animator()->CurrentState(), "Idle") << "no second scan was queued";
}

TEST_F(ScannerTest, ATapBeforeTheIdleStateHasPlayedThroughOnlySounds) {
    // Replaces Start(), which would run a full second and let the idle state finish. After 0.5 the
    // state is still in its first pass, so the tap is accepted and heard but starts no scan.
    engine.Adopt(std::move(detached));
    backend.RunSeconds(0.5f);
    TapScanner();
    backend.RunSeconds(1.5f);
    EXPECT_TRUE(Papers().empty());
    EXPECT_EQ(scanner->Source().PlayCount(), 1u);
}

TEST_F(ScannerTest, WithoutAPaperTemplateNothingComesOutAndTheLogSaysSo) {
    scanner->paper.clear();
    Start();
    // Called directly, so the result depends on the template alone and not on the animation. An
    // empty path and a path that leads to no template both have to end without a paper.
    scanner->SwanPaper();
    EXPECT_TRUE(Papers().empty());
    EXPECT_TRUE(log.Contains("no paper template"));
    scanner->paper = "Props/No Such Paper";
    scanner->SwanPaper();
    EXPECT_TRUE(Papers().empty());
}

TEST_F(ScannerTest, AScannerThatHasLeftItsRoomPrintsNothing) {
    Start();
    TapScanner();
    backend.RunFrame();
    // In a monster's hand put back into the palette's strip, as the palette takes it.
    scanner->SetISystem(nullptr);
    // Long enough for the event of the scan already under way to come due. The scanner has no room
    // by then, so the event must not make a paper.
    backend.RunSeconds(1.0f);
    EXPECT_TRUE(Papers().empty());
}

TEST_F(ScannerTest, APaperWaitsInTheTrayOfAScannerHeldUpUntilAFingerTakesIt) {
    Start();
    // Carried up into the air by a finger and printing there, as a child may do.
    ASSERT_NE(scanner->OnPointerDown(scanner->GetNode()->Position().XY(), 3), nullptr);
    scanner->GetNode()->SetPosition({0, 1.5f, scanner->GetNode()->Position().z});
    TapScanner();
    backend.RunSeconds(0.8f);
    ASSERT_EQ(Papers().size(), 1u);
    IOPaper* paper = Papers()[0];
    EXPECT_EQ(paper->Parent(), scanner);
    // Moves the scanner with the paper already out. The outlet moves with its parent, so the paper
    // matches it only if it is carried along too.
    scanner->GetNode()->SetPosition({1, 2.0f, scanner->GetNode()->Position().z});
    EXPECT_NEAR((paper->GetNode()->Position() - outlet->Position()).Length(), 0.0f, 1e-4f) << "it goes along";

    // A second finger, number 4, takes the paper while finger 3 still holds the scanner. Both
    // links have to be cut: the prop's logical parent and the node's place in the scanner's tree.
    ASSERT_NE(paper->OnPointerDown(paper->GetNode()->Position().XY(), 4), nullptr);
    EXPECT_EQ(paper->Parent(), nullptr) << "taken out of the tray";
    EXPECT_FALSE(paper->GetNode()->IsChildOf(scanner->GetNode()));
}

}  // namespace
