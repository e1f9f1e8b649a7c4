/*
 * Checks, for one prop class after another, the identifier it has after Start(), the set of
 * receivers it can be released on, and whether it derives from IOSimple. A table holds the
 * expected values, and each row carries a function that adds its component to a node in the test's
 * own engine. Further tests cover the tilt angle read from a document, a chair that lists no
 * receivers, and a wall holder that hangs one tool at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "police_station/ids.h"
#include "police_station/props/i_o_chair_limited.h"
#include "police_station/props/i_o_drag_on_animate.h"
#include "police_station/props/i_o_miscellaneous_thing.h"
#include "police_station/props/i_o_tool_handler.h"
#include "police_station/props/plain_props.h"
#include "tests/case_name.h"
#include "tests/police_station/station_room_fixture.h"
#include "world/ground/i_e_ground_surface.h"

namespace {

using Core::Enitites::IObject;
using Core::Enitites::IOSimple;
using engine::Node;
using engine::Vector3;
using ZirevuVuririz::IDS;
namespace Station = ZirevuVuririz;

/// The kinds a filter admits, read back through IsMatch over every identifier in use.
std::set<int32_t> Kinds(const IObject& object) {
    std::set<int32_t> kinds;
    // The filter can only be asked about one number at a time, so the set is rebuilt by trying 0
    // to 110 inclusive. A kind numbered above 110 would not appear in the result, so the bound has
    // to grow with the identifiers.
    for (int32_t id = 0; id <= 110; ++id)
        if (object.onReleaseFilter.IsMatch(id)) kinds.insert(id);
    return kinds;
}

struct KindCase {
    const char* name;
    // Hides the concrete class behind one signature, so that rows for unrelated prop types fit in
    // the same table.
    std::function<IObject*(Node&)> make;
    int32_t id;
    std::set<int32_t> receivers;
    bool isSimpleProp;  // reaches for a hand and takes part in trashing
};

// Only returns a function; the component is made when the test calls it, since no engine or node
// exists yet when the table is written.
template <class T>
std::function<IObject*(Node&)> Make() {
    return [](Node& node) -> IObject* { return node.AddComponent<T>(); };
}

const std::set<int32_t> SIMPLE_SET{IDS::GROUND, IDS::CHAIR, IDS::WALL, IDS::GROUNDSURFACE, IDS::CHARACTER_HAND};
// Takes its argument by value and adds the common kinds to that copy, so SIMPLE_SET stays as it is
// for the other rows. For a tool, {HANDLER_TOOL} becomes six kinds: the five common ones and its
// own.
std::set<int32_t> SimpleAnd(std::set<int32_t> extra) {
    extra.insert(SIMPLE_SET.begin(), SIMPLE_SET.end());
    return extra;
}

class PlainProps : public station_testing::StationRoom, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PlainProps, InitGivesTheKindAndExactlyItsReceivers) {
    const KindCase& c = GetParam();
    Node* node = engine.CreateNode("Thing", roomNode);
    node->SetLocalPosition({0, -3.5f, 0});
    node->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f});
    IObject* object = c.make(*node);
    object->id = 99;  // what the scene gave; every class but one replaces it
    Start();
    EXPECT_EQ(object->id, c.id);
    // Compares whole sets, so a receiver too many fails just as a missing one does.
    EXPECT_EQ(Kinds(*object), c.receivers);
    EXPECT_EQ(dynamic_cast<IOSimple*>(object) != nullptr, c.isSimpleProp);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlainProps,
    ::testing::Values(
        KindCase{"Books", Make<Station::IOBooks>(), IDS::BOOK, SimpleAnd({IDS::BOOK_SHELF, IDS::MIDSURFACE}), true},
        KindCase{"Folder", Make<Station::IOFolder>(), IDS::FOLDER, SimpleAnd({IDS::MIDSURFACE, IDS::SHORTSURFACE}),
                 true},
        KindCase{"SmallThings", Make<Station::IOSmallThings>(), IDS::SHORTLENGHT,
                 SimpleAnd({IDS::MIDSURFACE, IDS::SHORTSURFACE, IDS::CHARACTER}), true},
        KindCase{"SimpleMidLen", Make<Station::IOSimpleMidLen>(), IDS::MIDLENGHT,
                 SimpleAnd({IDS::PLATE, IDS::MIDSURFACE, IDS::SHORTBREADTH, IDS::SHORTLENGHT, IDS::VERYSHORTSURFACE}),
                 true},
        KindCase{"Tool", Make<Station::IOTool>(), IDS::TOOL, SimpleAnd({IDS::HANDLER_TOOL}), true},
        KindCase{"SimpleMidHasNoFloorNorChair", Make<Station::IOSimpleMid>(), IDS::MIDBREADTH,
                 {IDS::WALL, IDS::GROUNDSURFACE, IDS::PLATE, IDS::MIDSURFACE, IDS::CHARACTER_HAND}, true},
        KindCase{"SimpleShortHasNoFloorNorChair", Make<Station::IOSimpleShort>(), IDS::SHORTLENGHT,
                 {IDS::WALL, IDS::GROUNDSURFACE, IDS::SHORTSURFACE, IDS::PLATE, IDS::CHARACTER_HAND, IDS::MIDSURFACE},
                 true},
        KindCase{"SimpleResIsNoSimpleProp", Make<Station::IOSimpleRes>(), IDS::SIMPLEDRAG,
                 {IDS::GROUND, IDS::WALL, IDS::GROUNDSURFACE, IDS::FRUIT}, false},
        KindCase{"SimpleTiltIsASimpleProp", Make<Station::IOSimpleTilt>(), IDS::SIMPLE, SIMPLE_SET, true},
        KindCase{"MyChairKeepsTheScenesKindAndTakesNothing", Make<Station::IOMyChair>(), 99, {}, false},
        KindCase{"ToolHandlerTakesToolsOnly", Make<Station::IOToolHandler>(), IDS::HANDLER_TOOL, {IDS::TOOL}, false},
        KindCase{"RollingChairStandsOnFloorsOnly", Make<Station::IOChair_Limited>(), IDS::CHAIR, {IDS::GROUND}, false},
        KindCase{"TrolleyHasNoHand", Make<Station::IOMiscellaneousThing>(), IDS::SIMPLE,
                 {IDS::GROUND, IDS::CHAIR, IDS::WALL, IDS::GROUNDSURFACE}, true},
        KindCase{"WalkieTalkieIsASimpleProp", Make<Station::IODragOnAnimate>(), IDS::SIMPLE, SIMPLE_SET, true},
        KindCase{"RadioAlsoGoesOnBookShelves", Make<Station::IORadio>(), IDS::RADIO, SimpleAnd({IDS::BOOK_SHELF}),
                 true}),
    tests::CaseName());

// A plain TEST_F on a parameterised fixture runs once and has no row of the table, so GetParam()
// must not be called in it.
TEST_F(PlainProps, TheTiltAngleDefaultsToNinetyAndComesFromTheScene) {
    engine::LoadResult placed = engine::Documents(engine).InstantiateText(
        R"({"name": "Tilted", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1]}},)"
        R"( {"type": "IOSimpleTilt", "fields": {"angles": 45}}]})",
        "tilt.json", roomNode);
    // Stops here if the document could not be placed, because the next line uses the node it gave.
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed.node->GetComponent<Station::IOSimpleTilt>()->angles, 45);
    EXPECT_EQ(engine.CreateNode("Plain", roomNode)->AddComponent<Station::IOSimpleTilt>()->angles, 90);
}

TEST_F(PlainProps, AMyChairLetGoOverAShelfGoesToTheMainFloorAsASimplePropDoesNot) {
    // The shelf is 3 wide and 0.2 high about y 0. Both props start with their bottoms at 0.05 and
    // within its width, so they differ in their class and not in where they stand. Start() alone
    // settles them.
    auto* shelf = Add<Core::Enitites::IEGroundSurface>("Shelf", {0, 0, 1}, {3, 0.2f});
    auto* thing = AddProp<Station::IOMyChair>("Seat", {-0.5f, 0.05f, 0}, {1, 1});
    auto* prop = AddProp("Prop", {0.8f, 0.05f, 0}, {0.5f, 0.5f});
    Start();
    EXPECT_EQ(prop->Parent(), shelf);
    EXPECT_EQ(thing->Parent(), nullptr);
    EXPECT_EQ(thing->GetNode()->Parent(), roomNode);
    EXPECT_NEAR(thing->Position().z, mainGround->GetZOrder(thing->Bottom()), 1e-4f) << "placed by the floor's rule";
}

// --- the tool holder ---------------------------------------------------------------------------

class TestHolder : public Station::IOToolHandler {
public:
    using IOToolHandler::IOToolHandler;
    using IOToolHandler::isStatic;
};

/// A tool holder on the wall, whose tool hangs with its bottom 0.42 below the holder's
/// middle, two tools and a cup on the floor.
class ToolHolderTest : public station_testing::StationRoom {
protected:
    // A box 1 high about y 1.5, so it spans 1.0 to 2.0; DropOnHolder() lets things go at 1.2,
    // inside it.
    TestHolder* holder = Add<TestHolder>("Holder", {-2, 1.5f, 5}, {1, 1});
    Station::IOTool* hammer = AddProp<Station::IOTool>("Hammer", {3, -3.5f, 0}, {0.55f, 0.9f});
    Station::IOTool* wrench = AddProp<Station::IOTool>("Wrench", {4, -3.5f, 0}, {0.45f, 0.95f});
    world_testing::Prop* cup = AddProp("Cup", {5, -3.5f, 0}, {0.5f, 0.6f});

    ToolHolderTest() {
        holder->restPoint = {0, -0.42f, -0.1f};
        // Keeps the holder at y 1.5, the height from which the hanging tool's bottom is reckoned:
        // 1.5 - 0.42 = 1.08.
        holder->isStatic = true;
    }
    void DropOnHolder(IObject* object) { ReleaseAt(object, {-2, 1.2f, -45}); }
};

TEST_F(ToolHolderTest, ItTakesOneToolAtItsRestPointAndRefusesTheRest) {
    Start();
    DropOnHolder(hammer);
    EXPECT_EQ(hammer->Parent(), holder);
    EXPECT_NEAR(hammer->Bottom(), 1.5f - 0.42f, 1e-4f);
    EXPECT_NEAR(hammer->GetNode()->LocalPosition().z, -0.1f, 1e-5f);

    DropOnHolder(wrench);
    EXPECT_NE(wrench->Parent(), holder) << "one tool a holder";
    DropOnHolder(cup);
    EXPECT_NE(cup->Parent(), holder) << "a cup is no tool";

    // Detaches the hammer and lets it go at x 3, away from the holder at x -2, so it isn't taken
    // straight back. The wrench that was refused above must now be accepted, which shows that the
    // place is not used up for good.
    hammer->SetParent(nullptr);
    ReleaseAt(hammer, {3, -3.0f, -45});
    DropOnHolder(wrench);
    EXPECT_EQ(wrench->Parent(), holder) << "free again once the hammer is gone";
}

}  // namespace
