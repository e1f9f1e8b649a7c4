/*
 * Closes a dustbin with lids and drops props into it, checking its open or closed state, its sound
 * and where things end up. The state follows the lid: one let go on the open bin becomes its child
 * and closes it, and lifting that lid or handing it to another bin opens it again. A prop that
 * reaches an open bin is asked to dispose of itself, and its answer decides between the trash
 * sound with destruction and staying where it was let go. Props are added before Start, and Start
 * comes before the first drop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/id.h"
#include "framework/systems/i_input_system.h"
#include "tests/case_name.h"
#include "tests/world/world_room_fixture.h"
#include "world/props/i_o_dustbin.h"
#include "world/props/i_o_dustbin_top.h"

namespace {

using Core::Enitites::IODustbin;
using Core::Enitites::IODustbinTop;
using Core::Enitites::IObject;
using engine::Vector2;
using engine::Vector3;
using world_testing::KindProp;
using world_testing::WorldRoom;

class TestBin : public IODustbin {
public:
    using IODustbin::IODustbin;
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// A dustbin 0.9 wide standing on the floor at x 5 (its box from y -3.5 to -2.1), its rim
/// 1.1 above its pivot, and two lids on the floor to the left.
class DustbinTest : public WorldRoom {
protected:
    static constexpr float RIM = 1.1f;

    TestBin* bin = AddProp<TestBin>("Dustbin", {5, -3.5f, 0}, {0.9f, 1.4f});
    IODustbinTop* lid = AddProp<IODustbinTop>("Lid", {-5, -4.5f, 0}, {1.0f, 0.3f});
    IODustbinTop* spareLid = AddProp<IODustbinTop>("Spare Lid", {-7, -4.5f, 0}, {1.0f, 0.3f});

    // The resting point of a lid, relative to the bin's pivot: the rim lies at world y -3.5 + 1.1
    // = -2.4, below the top of the bin's box at -2.1.
    DustbinTest() { bin->baseLine = {0.05f, RIM, -0.2f}; }

    /// Lets the object go just over the bin's top, overlapping it.
    void DropOnBin(IObject* object) { ReleaseAt(object, {5.1f, -2.2f, -45}); }
    float RimHeight() const { return bin->GetNode()->Position().y + RIM; }
    // Gives 0 unless the trash clip is the one on the source, so plays under another clip do not
    // pass for trashing.
    uint32_t TrashPlays() { return bin->AudioSourceClip() == TRASH ? bin->Source().PlayCount() : 0; }
};

TEST_F(DustbinTest, ALidDroppedOnTheOpenBinSettlesOnTheRimAndClosesIt) {
    Start();
    ASSERT_FALSE(bin->isClosed);
    DropOnBin(lid);
    EXPECT_TRUE(bin->isClosed);
    EXPECT_EQ(lid->Parent(), bin);
    EXPECT_EQ(lid->GetNode()->Parent(), bin->GetNode());
    EXPECT_NEAR(lid->Bottom(), RimHeight(), 1e-4f);
    EXPECT_NEAR(lid->LocalPosition().x, 0.05f, 1e-5f);
    EXPECT_NEAR(lid->LocalPosition().z, -0.2f - 0.01f, 1e-6f) << "drawn just in front of the rim";
    EXPECT_EQ(bin->Source().PlayCount(), 0u) << "no trash sound for a lid";
}

TEST_F(DustbinTest, AClosedBinRefusesASecondLidWhichGoesToTheFloor) {
    Start();
    DropOnBin(lid);
    ASSERT_TRUE(bin->isClosed);
    DropOnBin(spareLid);
    EXPECT_EQ(spareLid->Parent(), nullptr);
    EXPECT_EQ(spareLid->GetNode()->Parent(), roomNode);
    EXPECT_NEAR(spareLid->Position().z, mainGround->GetZOrder(spareLid->Bottom()), 1e-4f);
    EXPECT_TRUE(bin->isClosed);
    EXPECT_EQ(lid->Parent(), bin) << "the first lid stays on";
}

TEST_F(DustbinTest, TakingTheLidOffOpensTheBinAndItStaysOpenWhenTheLidIsPutDown) {
    auto* paper = AddProp<KindProp>("Paper", {-10, -4.5f, 0}, {0.5f, 0.5f}, std::vector<int32_t>{Core::ID::DUSTBIN},
                                    true);
    Start();
    DropOnBin(lid);
    ASSERT_TRUE(bin->isClosed);

    Vector2 onLid{lid->Position().x, (lid->Bottom() + lid->Top()) * 0.5f};
    Down(0, onLid);
    backend.RunFrame();
    ASSERT_TRUE(lid->IsSelected());
    EXPECT_FALSE(bin->isClosed) << "open as soon as the lid is lifted";
    for (int i = 1; i <= 10; ++i) {
        // Ten steps of (-0.5, -0.15) carry the lid 5 to the left and 1.5 down, clear of the bin,
        // so letting it go cannot close the bin again.
        Move(0, onLid + Vector2{-0.5f * i, -0.15f * i});
        backend.RunFrame();
    }
    Up(0, onLid + Vector2{-5, -1.5f});
    backend.RunSeconds(1.0f);
    EXPECT_EQ(lid->GetNode()->Parent(), roomNode) << "on the floor";
    EXPECT_FALSE(bin->isClosed);

    DropOnBin(paper);
    EXPECT_EQ(paper->trashed, 1) << "the open bin takes things again";
}

TEST_F(DustbinTest, MovingTheLidStraightToAnotherHolderOpensTheBin) {
    auto* otherBin = AddProp<TestBin>("Other Bin", {12, -3.5f, 0}, {0.9f, 1.4f});
    Start();
    DropOnBin(lid);
    ASSERT_TRUE(bin->isClosed);
    // Handed over by a direct call, with no finger involved, so the first bin has to open because
    // the lid left it and not because it was picked up.
    ASSERT_TRUE(otherBin->OnHandleInteractee(lid));
    EXPECT_FALSE(bin->isClosed);
    EXPECT_TRUE(otherBin->isClosed);
    EXPECT_EQ(lid->Parent(), otherBin);
}

enum class Bin { Open, Closed };

// The stays field is read for a prop that outlives the frame after the drop; a destroyed row
// leaves it unread.
struct TrashCase {
    const char* name;
    bool listsTheBin;    // the prop's filter holds 20
    bool agreesToTrash;  // its OnTrashed disposes of it
    Bin bin;
    int trashedCalls;
    bool trashSound;
    bool destroyed;
    bool stays;  // taken by the bin where it was let go; else the floor took it
};

class DustbinTrashTest : public DustbinTest, public ::testing::WithParamInterface<TrashCase> {};

TEST_P(DustbinTrashTest, AnOpenBinTakesWhatReachesItAndAsksItToDisposeOfItself) {
    const TrashCase& c = GetParam();
    std::vector<int32_t> extra;
    if (c.listsTheBin) extra.push_back(Core::ID::DUSTBIN);
    auto* prop = AddProp<KindProp>("Paper", {-10, -4.5f, 0}, {0.5f, 0.5f}, extra, c.agreesToTrash);
    Start();
    // Done before the sound count is taken, so closing the bin is not mixed up with what the prop
    // causes.
    if (c.bin == Bin::Closed) DropOnBin(lid);
    uint32_t before = TrashPlays();
    // Tells whether the prop still exists, which the raw pointer cannot. The trashed count is read
    // before the next frame, because a disposed prop is gone after it, and the test then returns
    // without touching the prop again.
    engine::Ref<KindProp> alive(prop);
    analytics.clear();

    DropOnBin(prop);
    EXPECT_EQ(prop->trashed, c.trashedCalls);
    EXPECT_EQ(TrashPlays(), before + (c.trashSound ? 1u : 0u));
    backend.RunFrame();
    EXPECT_EQ(!alive, c.destroyed);
    if (!alive) return;
    if (c.stays) {
        EXPECT_NEAR(prop->Position().x, 5.1f, 1e-5f) << "where it was let go";
        EXPECT_NEAR(prop->Position().y, -2.2f, 1e-5f);
        EXPECT_EQ(prop->GetNode()->Parent(), roomNode);
        // Let go at z -45, the prop must be brought to a depth less than 0.1 in front of the bin's
        // own.
        EXPECT_LT(prop->Position().z, bin->Position().z) << "just in front of the bin, no longer at the drag depth";
        EXPECT_GT(prop->Position().z, bin->Position().z - 0.1f);
    } else {
        EXPECT_NEAR(prop->Position().z, mainGround->GetZOrder(prop->Bottom()), 1e-4f) << "the floor took it";
    }
    EXPECT_EQ(prop->Parent(), nullptr);
}

// Two decisions are at work: the prop's filter settles whether the bin is tried at all, and an
// open bin then asks the prop. In the refusing row it is asked once, yet no sound plays and it
// stays at (5.1, -2.2).
INSTANTIATE_TEST_SUITE_P(
    Trash, DustbinTrashTest,
    ::testing::Values(TrashCase{"plain_prop_never_reaches_the_bin", false, true, Bin::Open, 0, false, false, false},
                      TrashCase{"binned_prop_is_disposed_of_with_the_sound", true, true, Bin::Open, 1, true, true, false},
                      TrashCase{"refusing_prop_is_taken_and_stays", true, false, Bin::Open, 1, false, false, true},
                      TrashCase{"closed_bin_refuses_and_asks_nothing", true, true, Bin::Closed, 0, false, false, false}),
    tests::CaseName());

TEST_F(DustbinTest, AFingerOnTheBinPassesToWhatIsBehindAndNeverMovesIt) {
    Start();
    const Vector3 at = bin->Position();
    // Well inside the bin's box, which runs from x 4.55 to 5.45 and from y -3.5 to -2.1, so a
    // touch that misses the bin was passed on by it and not badly aimed.
    Vector2 onBin{5, -3};
    Down(0, onBin);
    backend.RunFrame();
    EXPECT_NE(room->InputSystem()->GetPointerEventListener(0), bin);
    EXPECT_FALSE(bin->IsSelected());
    for (int i = 1; i <= 10; ++i) {
        Move(0, onBin + Vector2{-0.3f * i, 0});
        backend.RunFrame();
    }
    Up(0, onBin + Vector2{-3, 0});
    backend.RunSeconds(0.5f);
    EXPECT_EQ(bin->Position(), at);
}

}  // namespace
