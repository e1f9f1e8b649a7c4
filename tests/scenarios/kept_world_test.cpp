#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "characters/i_e_hand.h"
#include "characters/i_o_character.h"
#include "kept_world_fixture.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/liquids/i_o_glass.h"
#include "police_station/liquids/i_o_water_purifier.h"
#include "world/chairs/i_o_chair.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/tap/i_o_simple_tap.h"

namespace scenario_testing {
namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Json = engine::DocumentJson;

/// What the state dump says of each entity that the kept world is about, by path: where it
/// is, what holds it, whether it is on, and its run-time state but for what lasts only
/// moments (a mouth's chewing, a hand's nearby prop, a glass being drunk) or is not kept
/// (the palette's strip order and whether it is shown).
std::map<std::string, Json> Kept(const Json& dump) {
    static const std::set<std::string> PASSING = {"counter", "eatable", "nearbyInteractee", "drinking", "strip",
                                                  "showing", "liquidCarrier"};
    std::map<std::string, Json> out;
    for (const Json& e : dump.at("entities")) {
        const std::string cls = e.at("class").get<std::string>();
        if (cls == "IOScrollingObject") continue;  // made at run time for each room
        Json state = e.at("state");
        for (const std::string& key : PASSING) state.erase(key);
        Json kept = Json::object();
        kept["parent"] = e.at("parent");
        kept["active"] = e.at("active");
        kept["state"] = state;
        if (e.at("fields").contains("currentState")) kept["look"] = e.at("fields").at("currentState");
        Json position = Json::array();
        // To the millimetre: the file keeps floats exactly, the dump prints them rounded.
        for (const Json& v : e.at("position")) position.push_back(std::lround(v.get<double>() * 1000.0));
        kept["position"] = position;
        out[e.at("path").get<std::string>()] = kept;
    }
    return out;
}

void ExpectSameWorld(const Json& before, const Json& after) {
    const std::map<std::string, Json> a = Kept(before), b = Kept(after);
    for (const auto& [path, entity] : a) {
        auto it = b.find(path);
        if (it == b.end()) {
            ADD_FAILURE() << path << " is gone after the relaunch";
            continue;
        }
        EXPECT_EQ(entity.dump(), it->second.dump()) << path;
    }
    for (const auto& [path, entity] : b)
        if (!a.count(path)) ADD_FAILURE() << path << " appeared after the relaunch";
}

class KeptWorld : public KeptWorldScreens {
protected:
    /// Front office: a monster seated on the chair, the stapler on the book shelf, a lamp
    /// switched; jail: a monster locked in the cell; break room: a monster holding a filled
    /// glass, where the session ends.
    void PlaySession() {
        Play();
        IObject* seated = PullOutOfPalette();
        ASSERT_NE(seated, nullptr);
        ASSERT_TRUE(seated->OnHandleInteractor(At<Core::Enitites::IOChair>("Front Office/Props/Chair")));
        auto* stapler = At<IObject>("Front Office/Props/Stapler");
        auto* shelf = At<Core::Enitites::IEGroundSurface>("Front Office/Book Shelf/Upper Shelf");
        stapler->GetNode()->SetPosition({shelf->GetNode()->Position().x, shelf->Top() + 0.5f, 0.0f});
        ASSERT_TRUE(stapler->OnHandleInteractor(shelf));
        auto* lamp = At<Core::IOSimpleTap>("Front Office/Lamps/Ceiling Lamp 1");
        lamp->OnTap(lamp->Position().XY(), 0);
        backend->RunSeconds(1.0f);

        GoTo("Jail");
        IObject* prisoner = PullOutOfPalette();
        ASSERT_NE(prisoner, nullptr);
        auto* door = At<ZirevuVuririz::IODoor>("Jail/Jail Cell/Jail Door");
        door->OnTap();
        ASSERT_TRUE(prisoner->OnHandleInteractor(At<ZirevuVuririz::IOInsideJail>("Jail/Jail Cell/Jail Door/Inside Jail")));
        backend->RunSeconds(1.0f);
        door->OnTap();
        backend->RunSeconds(1.0f);
        ASSERT_FALSE(prisoner->TouchCollider()->Enabled()) << "locked in";

        GoTo("Break Room");
        IObject* drinker = PullOutOfPalette();
        ASSERT_NE(drinker, nullptr);
        auto* glass = At<ZirevuVuririz::IOGlass>("Break Room/Props/Glass 1");
        glass->FillLiquid(At<ZirevuVuririz::IOWaterPurifier>("Break Room/Props/Water Purifier"), 0.0f);
        backend->RunFrame();
        ASSERT_TRUE(glass->IsFull());
        auto* hand = drinker->GetNode()->FindPath("Body/Hands/Left")->GetComponent<Core::Enitites::Character::IEHand>();
        ASSERT_TRUE(glass->OnHandleInteractor(hand));
        // Whether the strip is shown is not kept: it is hidden at every launch.
        Palette()->TogglePalette(false);
        backend->RunSeconds(1.0f);
        seatedName = seated->GetNode()->Name();
        prisonerName = prisoner->GetNode()->Name();
        drinkerName = drinker->GetNode()->Name();
    }
    std::string seatedName, prisonerName, drinkerName;
};

TEST_F(KeptWorld, ASessionAcrossThreeRoomsIsBackAfterTheAppWentToTheBackgroundAndWasLaunchedAgain) {
    PlaySession();
    const Json before = app::DumpState(*engine);
    engine->QueuePause(true);
    backend->RunFrame();
    ASSERT_TRUE(std::filesystem::exists(WorldFile()));

    Launch();
    Play();
    EXPECT_EQ(Current()->GetNode()->Name(), "Break Room");
    ExpectSameWorld(before, app::DumpState(*engine));
    EXPECT_EQ(Find("Front Office/Props/Chair/" + seatedName)->GetComponent<IObject>()->Parent(),
              At<IEntity>("Front Office/Props/Chair"));
    auto* prisoner = Find("Jail/Jail Cell/Jail Door/Inside Jail/" + prisonerName)->GetComponent<IObject>();
    EXPECT_FALSE(prisoner->TouchCollider()->Enabled()) << "still locked in";
    EXPECT_FALSE(log->Contains("Kept world")) << "everything found its place";
}

}  // namespace
}  // namespace scenario_testing
