/*
 * Drops props onto the things that can hold them, a wall shelf, a dustbin and a chair, and checks
 * where they end and which sound is set. The shelf cases let a stapler go high in front of the
 * back wall. The bin tests depend on the lid: while it lies on the bin the bin is closed and
 * refuses paper, and once it is carried off the bin takes the paper and destroys it. The last test
 * moves a chair and expects the cup on it to follow.
 */
#include <string>

#include "platform/engine/audio/audio_source.h"
#include "tests/case_name.h"
#include "tests/scenarios/front_office_fixture.h"
#include "world/chairs/i_o_chair.h"
#include "world/props/i_o_dustbin.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using scenario_testing::FrontOffice;

/// A prop that may be thrown away, as the scene's papers may: it goes into a bin and
/// is gone.
class PaperProp : public Core::Enitites::IOSimple {
public:
    using IOSimple::IOSimple;
    // Adds the dustbin to what this prop may be released onto, on top of the base class's own
    // setup.
    void Init() override {
        IOSimple::Init();
        onReleaseFilter.AddInteractors({Core::ID::DUSTBIN});
    }
    // Destroys the node this component sits on, so a raw pointer to the paper must not be used
    // afterwards.
    bool OnTrashed() override {
        GetEngine().Destroy(GetNode());
        return true;
    }
};

struct WallDrop {
    const char* name;
    engine::Vector2 to;  // where the finger lets the stapler go, high in front of the wall
    const char* holder;  // empty: the wall's foot, under the room
};

class FrontOfficeWallDrops : public FrontOffice, public ::testing::WithParamInterface<WallDrop> {};

TEST_P(FrontOfficeWallDrops, APropLetGoHighFallsOntoTheShelfBelowOrToTheWallsFoot) {
    const WallDrop& c = GetParam();
    IObject* stapler = Prop("Stapler");
    ScrollBy(-3);  // the shelf well inside the view, away from the edge that scrolls it
    IEntity* wall = Entity("Walls/Back Wall");
    IEntity* shelf = Entity("Wall Shelf");
    ASSERT_NE(wall, nullptr);
    Carry(stapler, c.to);
    IEntity* holder = stapler->Parent();
    // No holder is turned into an empty name, so one comparison covers both the shelf and the
    // wall's foot.
    EXPECT_EQ(holder ? holder->GetNode()->Name() : std::string(), c.holder);
    EXPECT_NEAR(Centre(stapler).x, c.to.x, 0.05f) << "straight down";
    if (*c.holder) {
        EXPECT_NEAR(stapler->Bottom(), shelf->Top(), 1e-3f) << "standing on the shelf";
    } else {
        // With no holding entity, the node itself must hang directly under the room.
        EXPECT_EQ(stapler->GetNode()->Parent(), room->GetNode());
        EXPECT_NEAR(stapler->Bottom(), wall->Bottom(), 1e-3f);
        EXPECT_NEAR(stapler->Position().z, wall->GetNode()->Position().z - 40.0f, 1e-4f)
            << "in front of the wall by its depth";
    }
    EXPECT_EQ(stapler->AudioSourceClip(), "Audio/ground_hit") << "it landed with a thud";
}

// Both drops start at y 4.5 and only x differs: at -8 the shelf is underneath and catches the
// stapler, at -5 it falls past to the wall's foot.
INSTANTIATE_TEST_SUITE_P(Drops, FrontOfficeWallDrops,
                         ::testing::Values(WallDrop{"above_the_wall_shelf", {-8, 4.5f}, "Wall Shelf"},
                                           WallDrop{"beside_the_wall_shelf", {-5, 4.5f}, ""}),
                         tests::CaseName());

class FrontOfficeBin : public FrontOffice {
protected:
    Core::Enitites::IODustbin* bin = nullptr;
    IObject* lid = nullptr;

    void SetUp() override {
        FrontOffice::SetUp();
        bin = Entity<Core::Enitites::IODustbin>("Props/Dustbin");
        lid = Prop("Dustbin Lid");
        ScrollBy(8);  // the bin stands at the room's right end
    }
    // A fixed world point shared by the lid and the papers, so whether the bin is open decides
    // what happens there.
    engine::Vector2 OverTheBin() const { return {14.5f, -1.6f}; }
};

TEST_F(FrontOfficeBin, TheLidStartsOnTheBinComesOffAndGoesBackOn) {
    ASSERT_NE(bin, nullptr);
    EXPECT_TRUE(bin->isClosed) << "the authored lid settled on the bin";
    EXPECT_EQ(lid->Parent(), bin);

    Carry(lid, {12, -3.5f});
    EXPECT_FALSE(bin->isClosed) << "taking the lid off opens it";
    EXPECT_EQ(lid->GetNode()->Parent(), room->GetNode()) << "on the floor";

    Carry(lid, OverTheBin());
    EXPECT_TRUE(bin->isClosed);
    EXPECT_EQ(lid->Parent(), bin);
    // The base line is in the bin's local space and has to be transformed before it can be
    // compared with the lid's world height.
    float rim = bin->GetNode()->TransformPoint(bin->baseLine).y;
    EXPECT_NEAR(lid->Bottom(), rim, 1e-3f) << "resting on the rim";
}

TEST_F(FrontOfficeBin, APaperGoesIntoTheOpenBinWithTheTrashSoundAndAClosedBinRefusesIt) {
    // Builds a paper on the floor 2 units left of the drop point, with its collider in place
    // before the prop is added, and runs a frame so the prop is set up before a finger reaches for
    // it.
    auto makePaper = [this](const char* name) {
        engine::Node* node = engine.CreateNode(name, room->GetNode());
        node->SetLocalPosition({12.5f, -4.2f, -8});
        node->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f});
        auto* paper = node->AddComponent<PaperProp>();
        backend.RunFrame();
        return paper;
    };
    PaperProp* kept = makePaper("Kept Paper");
    Carry(kept, OverTheBin());
    EXPECT_TRUE(engine::Ref<PaperProp>(kept)) << "the closed bin refused it";
    EXPECT_NE(bin->AudioSourceClip(), "Audio/trash");

    // The lid has to come off first, or this paper would be refused like the one before.
    Carry(lid, {12, -3.5f});
    ASSERT_FALSE(bin->isClosed);
    PaperProp* paper = makePaper("Paper");
    // Taken before the throw: the reference turns false when the paper is destroyed, which a raw
    // pointer could not show.
    engine::Ref<PaperProp> alive(paper);
    // Counted beforehand, so that the check for plays + 1 proves the trash sound started exactly
    // once.
    uint32_t plays = bin->GetNode()->GetComponent<engine::AudioSource>()->PlayCount();
    Carry(paper, OverTheBin());
    EXPECT_FALSE(alive) << "thrown away";
    EXPECT_EQ(bin->AudioSourceClip(), "Audio/trash");
    EXPECT_EQ(bin->GetNode()->GetComponent<engine::AudioSource>()->PlayCount(), plays + 1);
}

TEST_F(FrontOffice, APropPutOnTheChairIsCarriedWithIt) {
    auto* chair = Entity<Core::Enitites::IOChair>("Props/Chair");
    ASSERT_NE(chair, nullptr);
    IObject* penCup = Prop("Pen Cup");
    ScrollBy(-5);
    // Let go 0.3 below the chair's top; the cup must still settle with its bottom on the rest
    // point.
    Carry(penCup, {chair->GetNode()->Position().x, chair->Top() - 0.3f});
    ASSERT_EQ(penCup->Parent(), chair);
    EXPECT_NEAR(penCup->Bottom(), chair->GetNode()->TransformPoint(chair->restPoint).y, 1e-3f);

    const engine::Vector3 cupBefore = penCup->Position(), chairBefore = chair->Position();
    engine::Vector2 to = Centre(chair) + engine::Vector2{2, 0};
    // Drag leaves the finger down, so the chair is let go only by the Up that follows.
    Drag(0, chair, to);
    Up(0, to);
    backend.RunSeconds(1.0f);
    ASSERT_NEAR(chair->Position().x - chairBefore.x, 2.0f, 0.05f);
    EXPECT_EQ(penCup->Parent(), chair) << "still on the seat";
    EXPECT_NEAR(penCup->Position().x - cupBefore.x, chair->Position().x - chairBefore.x, 1e-4f) << "moved with it";
    // Height is compared as well, so the cup must follow any rise or fall of the chair and not
    // just its way sideways.
    EXPECT_NEAR(penCup->Position().y - cupBefore.y, chair->Position().y - chairBefore.y, 1e-4f);
}

}  // namespace
