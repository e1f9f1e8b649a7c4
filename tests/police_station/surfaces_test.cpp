/*
 * Tests which props the station's surfaces accept and where an accepted prop comes to rest.
 * AddSurface() builds one receiver with known measurements and AddKind() makes a prop that poses
 * as any identifier. Most tests then put the prop at a chosen height and call OnHandleInteractee()
 * themselves, which isolates the surface's own decision; Settle() runs the motion that follows.
 * Two tests use ReleaseAt() with two surfaces, one behind the other, to see which of them gets the
 * prop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "police_station/ids.h"
#include "police_station/surfaces/i_e_mid_surface.h"
#include "police_station/surfaces/i_e_short_surface.h"
#include "police_station/surfaces/i_e_table.h"
#include "police_station/surfaces/i_e_table_top.h"
#include "police_station/surfaces/i_o_books_shelf.h"
#include "police_station/surfaces/i_o_very_short_surface.h"
#include "tests/case_name.h"
#include "tests/world/world_room_fixture.h"
#include "world/ground/i_e_ground_surface.h"

namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using engine::Vector3;
using world_testing::KindProp;
using world_testing::WorldRoom;
using ZirevuVuririz::IDS;

// The edges of a box 0.4 high centred on y 0, as AddSurface() makes for all but the table. They
// must change together with that size.
constexpr float TOP = 0.2f;
constexpr float BOTTOM = -0.2f;
// The table's node is at y -1 and its tableHalf is 0.5, so the line lies at -1 + 0.5 = -0.5.
constexpr float TABLE_LINE = -0.5f;

enum class Surface { Mid, Short, BookShelf, TableTop, Table, VeryShort };

/// A slot whose static flag the test sets, so that it stays where it is put.
class Slot : public ZirevuVuririz::IOVeryShortSurface {
public:
    using IOVeryShortSurface::IOVeryShortSurface;
    using IOVeryShortSurface::isStatic;
    // Lets a test compare play counts before and after a prop is seated.
    engine::AudioSource& Source() { return *audioSource.Get(); }
};

/// One receiver of each kind, alone in the room, 3 wide at x 0 and z 5:
///   a shelf-like surface (mid, short, book shelf): box y -0.2 .. 0.2, localY 0.05, localZ -0.3;
///   a table top: the same band, depth 1;
///   a table: box y -2 .. 0, its catching line at tableHalf 0.5 above its node (y -0.5),
///            depth 0.5;
///   a very short slot: box y -0.2 .. 0.2 with its seat 0.1 above its node (y 0.1).
class SurfaceTest : public WorldRoom {
protected:
    static constexpr float LOCAL_Y = 0.05f;
    static constexpr float LOCAL_Z = -0.3f;
    static constexpr float TABLE_BOTTOM = -2.0f;

    // Gives back the common base type, so a test that needs a surface's own members casts to the
    // class it asked for. The surface is configured here and must be added before Start().
    IEntity* AddSurface(Surface which) {
        switch (which) {
        case Surface::Mid: return Shelf<ZirevuVuririz::IEMidSurface>();
        case Surface::Short: return Shelf<ZirevuVuririz::IEShortSurface>();
        case Surface::BookShelf: return Shelf<ZirevuVuririz::IOBooks_Shelf>();
        case Surface::TableTop: {
            auto* top = Add<ZirevuVuririz::IETableTop>("Table Top", {0, 0, 5}, {3, 0.4f});
            // These fields repeat the size of the box given above; the two have to agree for the
            // heights in the tests to hold.
            top->width = 3;
            top->height = 0.4f;
            top->depth = 1;
            return top;
        }
        case Surface::Table: {
            // Centred on y -1 and 2 high, so it reaches from -2 to 0, and TABLE_BOTTOM is its
            // lower edge.
            auto* table = Add<ZirevuVuririz::IETable>("Table", {0, -1, 5}, {3, 2});
            table->width = 3;
            table->height = 2;
            table->depth = 0.5f;
            table->tableHalf = 0.5f;
            return table;
        }
        case Surface::VeryShort: {
            auto* slot = Add<Slot>("Slot", {0, 0, 5}, {3, 0.4f});
            slot->isStatic = true;
            slot->restPoint = {0, 0.1f, -0.2f};
            return slot;
        }
        }
        return nullptr;
    }
    // Works for any surface class that has localY and localZ. A prop's bottom should come to rest
    // at the top edge plus localY, 0.2 + 0.05 = 0.25.
    template <class T>
    T* Shelf() {
        auto* shelf = Add<T>("Shelf", {0, 0, 5}, {3, 0.4f});
        shelf->localY = LOCAL_Y;
        shelf->localZ = LOCAL_Z;
        return shelf;
    }
    KindProp* AddKind(const std::string& name, int32_t kind, std::vector<int32_t> receivers = {}) {
        // Starts far to the left of the receivers, which reach only from x -1.5 to 1.5, so Start()
        // can't settle the prop on one of them before the test does.
        auto* prop = AddProp<KindProp>(name, {-15, -4.5f, 0}, {0.6f, 0.6f}, std::move(receivers));
        prop->kind = kind;
        return prop;
    }
};

// --- who is taken where ---------------------------------------------------------------------

struct ReceiverCase {
    const char* name;
    Surface surface;
    int32_t kind;
    float releasedBottom;  // the prop's bottom when let go
    bool taken;
};

class ReceiverTest : public SurfaceTest, public ::testing::WithParamInterface<ReceiverCase> {};

TEST_P(ReceiverTest, TakesOnlyItsKindsReleasedHighEnough) {
    const ReceiverCase& c = GetParam();
    IEntity* surface = AddSurface(c.surface);
    KindProp* prop = AddKind("Prop", c.kind);
    Start();
    // Read after Start(), which may itself have given the prop a parent, so the later comparison
    // sees only what the refusal did.
    const IEntity* parentBefore = prop->Parent();
    Put(prop, {0.5f, c.releasedBottom, -45});

    // Asks the surface directly and goes past the prop's own list of receivers, which is why
    // AddKind() needs none here.
    EXPECT_EQ(surface->OnHandleInteractee(prop), c.taken);

    // A refusal must leave no trace: the same parent, no motion started and the same height.
    // Otherwise the prop could not be offered to another surface from where it was let go.
    if (!c.taken) {
        EXPECT_EQ(prop->Parent(), parentBefore) << "a refused prop is not moved";
        EXPECT_FALSE(prop->MoveCoroutine().IsRunning());
        EXPECT_NEAR(prop->Bottom(), c.releasedBottom, 1e-5f);
    }
}

// The rows sit on both sides of each limit. For a mid surface a bottom at -0.2 is still taken and
// one at -0.21 refused. The table works the other way round: -0.51 is caught, while -0.5, exactly
// on the line, is left alone.
INSTANTIATE_TEST_SUITE_P(
    Receivers, ReceiverTest,
    ::testing::Values(
        // A mid surface tests the kind first: books and the mid-breadth props (glasses, bottles).
        ReceiverCase{"mid_takes_a_book", Surface::Mid, IDS::BOOK, 1.0f, true},
        ReceiverCase{"mid_takes_a_glass", Surface::Mid, IDS::MIDBREADTH, 1.0f, true},
        ReceiverCase{"mid_takes_a_glass_let_go_inside_it", Surface::Mid, IDS::MIDBREADTH, 0.0f, true},
        ReceiverCase{"mid_takes_a_glass_level_with_its_bottom", Surface::Mid, IDS::MIDBREADTH, BOTTOM, true},
        ReceiverCase{"mid_refuses_a_glass_below_it", Surface::Mid, IDS::MIDBREADTH, BOTTOM - 0.01f, false},
        ReceiverCase{"mid_refuses_a_plate", Surface::Mid, IDS::PLATE, 1.0f, false},
        ReceiverCase{"mid_refuses_a_simple_prop", Surface::Mid, IDS::SIMPLE, 1.0f, false},
        ReceiverCase{"mid_refuses_a_character", Surface::Mid, IDS::CHARACTER, 1.0f, false},
        // Short surfaces and book shelves place whatever lists them, as any surface.
        ReceiverCase{"short_takes_a_folder", Surface::Short, IDS::FOLDER, 1.0f, true},
        ReceiverCase{"short_takes_a_plate", Surface::Short, IDS::PLATE, 1.0f, true},
        ReceiverCase{"short_refuses_one_below_it", Surface::Short, IDS::FOLDER, BOTTOM - 0.01f, false},
        ReceiverCase{"shelf_takes_a_book", Surface::BookShelf, IDS::BOOK, 1.0f, true},
        ReceiverCase{"shelf_refuses_one_below_it", Surface::BookShelf, IDS::BOOK, BOTTOM - 0.01f, false},
        // A table top keeps props, not chairs or characters.
        ReceiverCase{"top_takes_a_prop", Surface::TableTop, IDS::SIMPLE, 0.0f, true},
        ReceiverCase{"top_refuses_a_chair", Surface::TableTop, IDS::CHAIR, 0.0f, false},
        ReceiverCase{"top_refuses_a_character", Surface::TableTop, IDS::CHARACTER, 0.0f, false},
        ReceiverCase{"top_refuses_one_below_it", Surface::TableTop, IDS::SIMPLE, BOTTOM - 0.01f, false},
        // A table catches below its line only, whatever the kind.
        ReceiverCase{"table_catches_below_its_line", Surface::Table, IDS::SIMPLE, TABLE_LINE - 0.01f, true},
        ReceiverCase{"table_catches_a_character_too", Surface::Table, IDS::CHARACTER, -1.5f, true},
        ReceiverCase{"table_leaves_one_on_its_line", Surface::Table, IDS::SIMPLE, TABLE_LINE, false},
        ReceiverCase{"table_leaves_one_above_its_line", Surface::Table, IDS::SIMPLE, 0.1f, false},
        // A very short slot seats one thing of any kind.
        ReceiverCase{"slot_takes_a_glass", Surface::VeryShort, IDS::MIDBREADTH, 0.3f, true},
        ReceiverCase{"slot_takes_a_character", Surface::VeryShort, IDS::CHARACTER, 0.3f, true}),
    tests::CaseName());

TEST_F(SurfaceTest, EachClassHasItsKind) {
    struct KindCase {
        Surface surface;
        int32_t id;
    };
    const KindCase cases[] = {{Surface::Mid, IDS::MIDSURFACE},         {Surface::Short, IDS::SHORTSURFACE},
                              {Surface::BookShelf, IDS::BOOK_SHELF},   {Surface::TableTop, IDS::GROUND},
                              {Surface::Table, IDS::WALL},             {Surface::VeryShort, IDS::VERYSHORTSURFACE}};
    // Filled in the order of `cases`, since the loop below pairs the two by index.
    std::vector<IEntity*> made;
    for (const KindCase& c : cases) made.push_back(AddSurface(c.surface));
    Start();
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->id, cases[i].id) << i;
    // The cast is right only while VeryShort is the last row above; a row added after it would
    // make this point to another class.
    auto* slot = static_cast<Slot*>(made.back());
    for (int32_t kind : {IDS::MIDBREADTH, IDS::MIDLENGHT, IDS::SHORTBREADTH, IDS::SHORTLENGHT, IDS::SIMPLE})
        EXPECT_TRUE(slot->onReleaseFilter.IsMatch(kind)) << kind;
    EXPECT_FALSE(slot->onReleaseFilter.IsMatch(IDS::GROUND)) << "the chair's receivers are not added";
}

// --- where things end up --------------------------------------------------------------------

TEST_F(SurfaceTest, AMidSurfaceBouncesWhatFallsOntoItAndSlidesUpWhatIsLetGoInsideIt) {
    IEntity* shelf = AddSurface(Surface::Mid);
    KindProp* book = AddKind("Book", IDS::BOOK);
    KindProp* glass = AddKind("Glass", IDS::MIDBREADTH);
    Start();

    // The book is let go well above the box and the glass at y 0, in the middle of it. That
    // difference in height is what selects the fall or the slide.
    Put(book, {-0.5f, 1.5f, -45});
    ASSERT_TRUE(shelf->OnHandleInteractee(book));
    const int fall = Settle(book);
    Put(glass, {0.8f, 0.0f, -45});
    ASSERT_TRUE(shelf->OnHandleInteractee(glass));
    const int slide = Settle(glass);

    for (KindProp* prop : {book, glass}) {
        EXPECT_EQ(prop->Parent(), shelf);
        EXPECT_EQ(prop->GetNode()->Parent(), shelf->GetNode());
        // Both ways of arriving end at the same height, 0.2 + 0.05 = 0.25.
        EXPECT_NEAR(prop->Bottom(), TOP + LOCAL_Y, 1e-4f);
        EXPECT_NEAR(prop->LocalPosition().z, LOCAL_Z, 1e-5f);
    }
    EXPECT_NEAR(book->Position().x, -0.5f, 1e-4f) << "x is kept";
    EXPECT_NEAR(glass->Position().x, 0.8f, 1e-4f);
    // At 0.03 a frame, a motion running from 0 to 1 needs 34 frames, so more than 30 tells it from
    // the quick slide.
    EXPECT_GT(fall, 30) << "the ground-hit motion, step 0.03";
    EXPECT_EQ(book->AudioSourceClip(), GROUND_HIT);
    // With frames of a sixtieth of a second a step is 5/60, which gets from 0 to 1 in 12 frames;
    // the limit leaves one to spare.
    EXPECT_LE(slide, 13) << "the quick slide: 5 frame times a step";
    EXPECT_TRUE(glass->AudioSourceClip().empty()) << "the slide is silent";
}

TEST_F(SurfaceTest, APlateReleasedOverAMidSurfaceGoesOnToTheSurfaceBehindIt) {
    // Stands at z 5, in front of the counter at z 6, with the same box. Only its refusal by kind
    // can send the plate on, since the plate lists it as a receiver just as the glass does.
    IEntity* mid = AddSurface(Surface::Mid);
    auto* behind = Add<Core::Enitites::IEGroundSurface>("Counter", {0, 0, 6}, {3, 0.4f});
    // Both list the mid surface's number, as plates and glasses of the station do.
    KindProp* plate = AddKind("Plate", IDS::PLATE, {IDS::MIDSURFACE});
    KindProp* glass = AddKind("Glass", IDS::MIDBREADTH, {IDS::MIDSURFACE});
    Start();

    // Goes through the full release, where the prop's own list and the order of the surfaces count
    // as well.
    ReleaseAt(plate, {-0.5f, 0.0f, -45});  // across the top edges
    ReleaseAt(glass, {0.5f, 0.0f, -45});

    EXPECT_EQ(plate->Parent(), behind);
    EXPECT_EQ(glass->Parent(), mid);
}

TEST_F(SurfaceTest, ATableDropsWhatIsLetGoLowToItsFootInFrontOfIt) {
    IEntity* table = AddSurface(Surface::Table);
    KindProp* cup = AddKind("Cup", IDS::SIMPLE);
    Start();
    IEntity* parentBefore = cup->Parent();
    // The bottom at -1.2 is below the line at -0.5, so the table catches the cup and takes it down
    // to -2.
    Put(cup, {1.0f, -1.2f, -45});

    ASSERT_TRUE(table->OnHandleInteractee(cup));
    Settle(cup);

    EXPECT_NEAR(cup->Bottom(), TABLE_BOTTOM, 1e-4f);
    EXPECT_NEAR(cup->Position().x, 1.0f, 1e-4f);
    // A smaller z is nearer the viewer: the table's 5 less its depth of 0.5 gives 4.5.
    EXPECT_NEAR(cup->Position().z, 5.0f - 0.5f, 1e-5f) << "in front of the table";
    EXPECT_EQ(cup->Parent(), parentBefore) << "not attached to the table";
    EXPECT_EQ(cup->AudioSourceClip(), GROUND_HIT) << "the wall's ground-hit motion";
}

TEST_F(SurfaceTest, AboveTheTablesLineItsTopKeepsAPropWhereItWasLetGo) {
    AddSurface(Surface::Table);
    auto* top = static_cast<ZirevuVuririz::IETableTop*>(AddSurface(Surface::TableTop));
    // Puts the top at z 6, one behind the table, so the table is in front where their boxes
    // overlap, from y -0.2 to 0. A cup let go at -0.1 lies in both: the table leaves it, being
    // above -0.5, and the top keeps it.
    top->GetNode()->SetLocalPosition({0, 0, 6});  // behind the table's body
    KindProp* cup = AddKind("Cup", IDS::SIMPLE);
    KindProp* low = AddKind("Low Cup", IDS::SIMPLE);
    Start();

    ReleaseAt(cup, {0.5f, -0.1f, -45});
    ReleaseAt(low, {-0.5f, -1.5f, -45});

    // Unlike the shelves, a table top doesn't lift the prop to its edge; the height stays and only
    // the depth is worked out from it.
    EXPECT_NEAR(cup->Bottom(), -0.1f, 1e-4f) << "kept where it was let go";
    EXPECT_NEAR(cup->Position().z, top->GetZOrder(-0.1f), 1e-4f) << "its depth from its height on the top";
    EXPECT_NEAR(low->Bottom(), TABLE_BOTTOM, 1e-4f) << "below the line the table drops it";
}

TEST_F(SurfaceTest, AVeryShortSurfaceSeatsOneThingAndRefusesASecond) {
    auto* slot = static_cast<Slot*>(AddSurface(Surface::VeryShort));
    KindProp* first = AddKind("First", IDS::MIDLENGHT);
    KindProp* second = AddKind("Second", IDS::MIDLENGHT);
    Start();
    // Taken after Start(), so that only a sound made by the seating itself would change the count.
    const uint32_t plays = slot->Source().PlayCount();

    Put(first, {0.5f, 0.3f, -45});
    ASSERT_TRUE(slot->OnHandleInteractee(first));
    // Lets the first prop arrive before the second is offered, so the refusal is that of a slot
    // already filled.
    Settle(first);
    Put(second, {-0.5f, 0.3f, -45});

    EXPECT_FALSE(slot->OnHandleInteractee(second));
    EXPECT_EQ(first->Parent(), slot);
    EXPECT_NEAR(first->Bottom(), 0.1f, 1e-4f) << "on the seat";
    // Let go at x 0.5 but drawn to the middle, because the seat's x is 0. The shelves, in
    // contrast, keep the x of the release.
    EXPECT_NEAR(first->LocalPosition().x, 0.0f, 1e-5f);
    EXPECT_EQ(slot->Source().PlayCount(), plays) << "no drop sound unless the scene gives one";
}

}  // namespace
