/*
 * Plays the game into a known state, makes it write its world file, starts it again and compares
 * what comes back with what was left. A test usually goes through Play(), some changes, a pause, a
 * back press or a direct KeepWorld(), then Launch() and Play() again. The file at WorldFile() is
 * what joins the two runs, so some tests edit or replace it between them. Whole states are
 * compared as DumpState() output, single things by their path in the scene. Objects are looked up
 * anew after a launch, because pointers taken before it belong to the earlier run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <functional>
#include <string>

#include "characters/i_e_hand.h"
#include "characters/i_o_character.h"
#include "kept_world_fixture.h"
#include "platform/engine/input/pointer_event.h"
#include "platform/engine/ui/image.h"
#include "police_station/jail/i_o_door.h"
#include "police_station/jail/i_o_inside_jail.h"
#include "police_station/liquids/i_o_glass.h"
#include "police_station/liquids/i_o_water_purifier.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "world/chairs/i_o_chair.h"
#include "world/ground/i_e_ground_surface.h"
#include "world/tap/i_o_simple_tap.h"

namespace scenario_testing {
namespace {

using Core::Enitites::IEntity;
using Core::Enitites::IObject;
using Json = engine::DocumentJson;

// Adds to the screen helpers of its base a long session with something to keep in three rooms, and
// direct access to the text of the world file, so that a test can read, spoil or count what the
// game wrote.
class KeptWorld : public KeptWorldScreens {
protected:
    /// Front office: a monster seated on the chair, the stapler on the book shelf, a lamp
    /// switched; jail: a monster locked in the cell; break room: a monster holding a filled
    /// glass, where the session ends.
    void PlaySession() {
        // The steps call the handlers of the objects directly, where a player would drag and drop.
        // OnHandleInteractor() returns true when the target took the object, hence the assertion
        // at each hand-over.
        Play();
        IObject* seated = PullOutOfPalette();
        ASSERT_NE(seated, nullptr);
        ASSERT_TRUE(seated->OnHandleInteractor(At<Core::Enitites::IOChair>("Front Office/Props/Chair")));
        auto* stapler = At<IObject>("Front Office/Props/Stapler");
        auto* shelf = At<Core::Enitites::IEGroundSurface>("Front Office/Book Shelf/Upper Shelf");
        // The stapler is put over the shelf first, half a unit above its top, so that the
        // hand-over starts from where a finger would have let it go.
        stapler->GetNode()->SetPosition({shelf->GetNode()->Position().x, shelf->Top() + 0.5f, 0.0f});
        ASSERT_TRUE(stapler->OnHandleInteractor(shelf));
        auto* lamp = At<Core::IOSimpleTap>("Front Office/Lamps/Ceiling Lamp 1");
        lamp->OnTap(lamp->Position().XY(), 0);
        // 3.5 has an exact binary form, so the kept value can later be compared with == and needs
        // no tolerance.
        Current()->ScrollingListner()->ScrollTo(3.5f);  // scrolled, as a finger on the room does
        backend->RunSeconds(1.0f);

        GoTo("Jail");
        IObject* prisoner = PullOutOfPalette();
        ASSERT_NE(prisoner, nullptr);
        auto* door = At<ZirevuVuririz::IODoor>("Jail/Jail Cell/Jail Door");
        // The two taps work the same door: the first opens it, the second closes it behind the
        // prisoner, who has to be handed over in between. The touch collider being off after the
        // second tap is the sign of being locked in that is looked for again after the relaunch.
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
        // The glass is filled before the hand takes it, and a frame has to run before IsFull() is
        // asked.
        glass->FillLiquid(At<ZirevuVuririz::IOWaterPurifier>("Break Room/Props/Water Purifier"), 0.0f);
        backend->RunFrame();
        ASSERT_TRUE(glass->IsFull());
        auto* hand = drinker->GetNode()->FindPath("Body/Hands/Left")->GetComponent<Core::Enitites::Character::IEHand>();
        ASSERT_TRUE(glass->OnHandleInteractor(hand));
        // Whether the strip is shown is not kept: it is hidden at every launch.
        Palette()->TogglePalette(false);
        backend->RunSeconds(1.0f);
        // The names are noted because the monsters come out of the palette and end up below their
        // holders. A later run finds them by path, for instance the chair's path followed by
        // seatedName.
        seatedName = seated->GetNode()->Name();
        prisonerName = prisoner->GetNode()->Name();
        drinkerName = drinker->GetNode()->Name();
    }
    // Set at the end of PlaySession(); empty until then. Strings outlast a Launch(), which the
    // object pointers do not.
    std::string seatedName, prisonerName, drinkerName;

    // Looks the stapler up at each call, so it can be used on both sides of a Launch().
    IObject* Stapler() { return At<IObject>("Front Office/Props/Stapler"); }
    IEntity* Shelf() { return At<IEntity>("Front Office/Book Shelf/Upper Shelf"); }
    /// The stapler, which stands on the floor as authored, goes onto the book shelf.
    void ShelveTheStapler() {
        // Play() must have run before, since both things are looked up in the play screen. The
        // second at the end lets the stapler settle before a test keeps or compares the world.
        auto* shelf = At<Core::Enitites::IEGroundSurface>("Front Office/Book Shelf/Upper Shelf");
        Stapler()->GetNode()->SetPosition({shelf->GetNode()->Position().x, shelf->Top() + 0.5f, 0.0f});
        ASSERT_TRUE(Stapler()->OnHandleInteractor(shelf));
        backend->RunSeconds(1.0f);
    }
    // The z of a thing being dragged. A greater z means that it is no longer lifted to the front.
    static float InteractiveSystemDragZ() { return Core::Systems::InteractiveSystem::DRAG_Z_ORDER; }
    /// The kept file as JSON.
    Json WorldJson() const { return Json::parse(WorldText()); }
    // Replaces the whole file and writes the bytes as given, so a broken text stays broken in just
    // that way. The stream closes on return, before a following Launch() can read the file.
    void WriteWorld(const std::string& text) const {
        std::ofstream out(WorldFile(), std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Counts the names that begin with the prefix: rfind() with position 0 can match at the start
    // alone, and each comparison adds 0 or 1.
    size_t SetAsideCount() const {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.path().filename().string().rfind("world.json.broken-", 0) == 0;
        return n;
    }
};

TEST_F(KeptWorld, ASessionAcrossThreeRoomsIsBackAfterTheAppWentToTheBackgroundAndWasLaunchedAgain) {
    PlaySession();
    // Dumped before the pause, so whatever going to the background changes would show up as a
    // difference later.
    const Json before = app::DumpState(*engine);
    // The pause is only queued here; the next frame carries it out and writes the file.
    engine->QueuePause(true);
    backend->RunFrame();
    ASSERT_TRUE(std::filesystem::exists(WorldFile()));

    Launch();
    Play();
    EXPECT_EQ(Current()->GetNode()->Name(), "Break Room");
    // The Front Office is not the current room at this point, so this shows that a room's scroll
    // position is kept for rooms the player has left too.
    EXPECT_EQ(At<Core::Systems::InteractiveSystem>("Front Office")->CameraPosition().x, 3.5f) << "scrolled as left";
    ExpectSameWorld(before, app::DumpState(*engine));
    // Finding the monster under the chair proves its place in the node tree; Parent() proves that
    // the chair also counts as its holder. Both have to be restored.
    EXPECT_EQ(Find("Front Office/Props/Chair/" + seatedName)->GetComponent<IObject>()->Parent(),
              At<IEntity>("Front Office/Props/Chair"));
    auto* prisoner = Find("Jail/Jail Cell/Jail Door/Inside Jail/" + prisonerName)->GetComponent<IObject>();
    EXPECT_FALSE(prisoner->TouchCollider()->Enabled()) << "still locked in";
    EXPECT_FALSE(log->Contains("Kept world")) << "everything found its place";
}


TEST_F(KeptWorld, AFutureOrCorruptFileIsSetAsideWithOneWarningAndTheAuthoredRoomsLoad) {
    Play();
    // Taken while no world file exists yet, so it is the state that each unusable file has to fall
    // back to.
    const Json authored = app::DumpState(*engine);
    struct Case {
        const char* what;
        std::string text;
    };
    // One text for each way to be unusable: a format number above the 1 of the other cases, a text
    // cut off in the middle, and valid JSON with a number where a room name belongs.
    const Case cases[] = {
        {"a later format", R"({"format": 2, "game": "9.0", "objects": [], "rooms": {"Attic": {}}})"},
        {"not JSON", "{\"format\": 1, \"objects\": [{\"path\": "},
        {"the wrong shape", R"({"format": 1, "objects": [{"path": "Front Office/Props/Stapler", "room": 5}]})"},
    };
    // The files set aside by earlier cases stay in the folder, so the expected count goes 1, 2, 3
    // over the loop.
    size_t setAside = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteWorld(c.text);
        Launch();
        Play();
        EXPECT_EQ(log->Count("Kept world"), 1u);
        // Warnings that mention MoreApps are taken off, as they have nothing to do with the kept
        // world.
        EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning) - log->Count("MoreApps"), 1u) << "one Warning";
        EXPECT_FALSE(std::filesystem::exists(WorldFile()));
        EXPECT_EQ(SetAsideCount(), ++setAside) << "set aside, never deleted";
        ExpectSameWorld(authored, app::DumpState(*engine));
    }
}

TEST_F(KeptWorld, WhatThePlayScreenNoLongerHasIsSkippedWithOneWarningEachAndTheRestComesBack) {
    Play();
    ShelveTheStapler();
    engine->QueuePause(true);
    backend->RunFrame();
    Json world = WorldJson();
    // Five references are made to lead nowhere: the current room, an object's path, an object's
    // room, a holder and a switch. Each has a name of its own, so the log can be checked for one
    // line per fault, five in total.
    world["currentRoom"] = "Attic";
    world["objects"].push_back({{"path", "Front Office/Props/Unicorn"}, {"room", "Front Office"}, {"position", {0, 0, 0}}});
    world["objects"].push_back({{"path", "Front Office/Props/Pen Cup"}, {"room", "Cellar"}, {"position", {0, 0, 0}}});
    // This changes the entry the game wrote for the folder. Were there none, nothing would change
    // and the count for "Old Shelf" below would be 0.
    for (Json& o : world["objects"])
        if (o["path"] == "Front Office/Props/Folder") o["holder"] = {{"path", "Front Office/Props/Old Shelf"}, {"kind", "IEGroundSurface"}};
    world["switches"].push_back({{"path", "Front Office/Lamps/Ceiling Lamp 9"}, {"room", "Front Office"}, {"step", 1}});
    WriteWorld(world.dump());

    Launch();
    Play();
    EXPECT_EQ(log->Count("Kept world"), 5u);
    for (const char* named : {"Attic", "Unicorn", "Old Shelf", "Ceiling Lamp 9", "Cellar"})
        EXPECT_EQ(log->Count(named), 1u) << named;
    EXPECT_EQ(Stapler()->Parent(), Shelf()) << "the rest is back";
    // With an unknown current room the play screen opens on the Front Office.
    EXPECT_EQ(Current(), At<Core::Systems::InteractiveSystem>("Front Office"));
    // The folder whose shelf is gone lands as if let go where it was.
    EXPECT_FALSE(At<IObject>("Front Office/Props/Folder")->MoveCoroutine().IsRunning());
}

TEST_F(KeptWorld, TheWorldIsKeptWhenTheAppPausesAndWhenThePlayerGoesHome) {
    struct Case {
        const char* trigger;
        std::function<void()> leave;
    };
    // The lambdas reach engine and backend through this when they are called, so they act on the
    // run that the loop has just launched.
    const Case cases[] = {
        {"pause", [this] { engine->QueuePause(true); backend->RunFrame(); }},
        {"back button", [this] { Game()->OnBackPressed(); backend->RunFrame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // Without this the second case would start with the stapler already shelved, and the check
        // that nothing is written while playing would find the first case's file. Removing a file
        // that is not there is no error.
        std::filesystem::remove(WorldFile());
        Launch();
        Play();
        ShelveTheStapler();
        EXPECT_FALSE(std::filesystem::exists(WorldFile())) << "nothing is written while playing";
        c.leave();
        ASSERT_TRUE(std::filesystem::exists(WorldFile()));
        bool shelved = false;
        const Json world = WorldJson();
        for (const Json& o : world["objects"])
            shelved = shelved || (o["path"] == "Front Office/Props/Stapler" &&
                                  o["holder"]["path"] == "Front Office/Book Shelf/Upper Shelf");
        EXPECT_TRUE(shelved) << WorldText();
    }
    // Home and back to play: the world the player left is there again.
    if (Screen() != "Home") return;
    // No Launch() comes before this: the world must also return within a single run.
    Play();
    EXPECT_EQ(Stapler()->Parent(), Shelf());
}

TEST_F(KeptWorld, AThingAFingerHeldWhenTheAppWentAwayLandsWhereALetGoThereWouldPutIt) {
    Play();
    IObject* apple = At<IObject>("Front Office/Props/Apple");
    const engine::Vector3 start = apple->Position();
    // The press lands 0.2 above the apple's position and the path keeps that offset, so the last
    // move, i = 30, is 3 units right and 3 up from the press.
    backend->PointerDown(0, ScreenOf(apple->Position().XY() + engine::Vector2{0.0f, 0.2f}));
    backend->RunFrame();
    for (int i = 1; i <= 30; ++i) {
        backend->PointerMove(0, ScreenOf({start.x + 0.1f * static_cast<float>(i), start.y + 0.2f + 0.1f * static_cast<float>(i)}));
        backend->RunFrame();
    }
    ASSERT_TRUE(apple->IsSelected());
    engine->QueuePause(true);
    backend->RunFrame();
    // Going away lets go of it; no finger's hold is kept.
    EXPECT_FALSE(apple->IsSelected());
    // The apple needs time to fall after the release; its resting place is what the next launch
    // must reproduce.
    backend->RunSeconds(1.0f);
    const engine::Vector3 landed = apple->Position();
    EXPECT_GT(landed.x, start.x + 1.0f) << "where the finger took it";

    Launch();
    Play();
    apple = At<IObject>("Front Office/Props/Apple");
    EXPECT_FALSE(apple->IsSelected());
    EXPECT_FALSE(apple->MoveCoroutine().IsRunning()) << "come to rest";
    EXPECT_NEAR(apple->Position().x, landed.x, 1e-4f);
    EXPECT_NEAR(apple->Position().y, landed.y, 1e-4f);
    EXPECT_NEAR(apple->Position().z, landed.z, 1e-4f);
    EXPECT_FALSE(log->Contains("Kept world"));
}

TEST_F(KeptWorld, AThingStillInAFingerWhenTheWorldIsKeptIsLetGoThereAtTheNextLaunch) {
    Play();
    IObject* apple = At<IObject>("Front Office/Props/Apple");
    const engine::Vector3 start = apple->Position();
    backend->PointerDown(0, ScreenOf(start.XY() + engine::Vector2{0.0f, 0.2f}));
    backend->RunFrame();
    for (int i = 1; i <= 30; ++i) {
        backend->PointerMove(0, ScreenOf({start.x + 0.1f * static_cast<float>(i), start.y + 0.2f}));
        backend->RunFrame();
    }
    ASSERT_TRUE(apple->IsSelected());
    const engine::Vector3 held = apple->Position();
    Manager()->KeepWorld();  // as the quit path does, before anything lets go
    const Json world = WorldJson();
    bool dropped = false;
    // An entry without "drop" counts as false, so this finds the apple only if it was written as
    // still in a finger.
    for (const Json& o : world["objects"])
        dropped = dropped || (o["path"] == "Front Office/Props/Apple" && o.value("drop", false));
    EXPECT_TRUE(dropped) << WorldText();

    Launch();
    Play();
    apple = At<IObject>("Front Office/Props/Apple");
    EXPECT_FALSE(apple->IsSelected());
    EXPECT_FALSE(apple->MoveCoroutine().IsRunning()) << "come to rest";
    // Only x is compared with the held position, since the apple may still fall once it is let go.
    EXPECT_NEAR(apple->Position().x, held.x, 0.05f) << "let go where the finger had it";
    EXPECT_GT(apple->Position().z, InteractiveSystemDragZ()) << "no longer lifted in front of everything";
}

TEST_F(KeptWorld, NothingIsWrittenWhileTheKeptWorldIsBeingPutBack) {
    Play();
    ShelveTheStapler();
    engine->QueuePause(true);
    backend->RunFrame();
    const std::string kept = WorldText();
    Launch();
    // Stepped by hand in place of Play(), because the test needs the frames in which the world is
    // still being put back.
    Game()->StartGameScene();
    RunUntilScreen("MainScene");
    ASSERT_TRUE(Manager()->IsRestoring());
    EXPECT_TRUE(Shown(Game()->loadingScreen->GetNode())) << "the loading screen covers the putting back";
    // A write at this moment would replace the good file with a half restored world, so the text
    // must stay the same to the byte.
    engine->QueuePause(true);
    backend->RunFrame();
    EXPECT_EQ(WorldText(), kept);
    engine->QueuePause(false);
    // The limit of 120 frames makes a restore that never ends fail the checks below and not hang
    // the test. The extra frame afterwards lets the loading screen go.
    for (int i = 0; i < 120 && Manager()->IsRestoring(); ++i) backend->RunFrame();
    backend->RunFrame();
    EXPECT_FALSE(Shown(Game()->loadingScreen->GetNode()));
    EXPECT_EQ(Stapler()->Parent(), Shelf());
}

TEST_F(KeptWorld, TidyingUpBehindTheGateBringsBackTheAuthoredRoomsAndAFailedGateChangesNothing) {
    Play();
    // Dumped before the stapler moves, to compare with the rooms after tidying up.
    const Json authored = app::DumpState(*engine);
    ShelveTheStapler();
    Game()->OnBackPressed();
    RunUntilScreen("Home");
    ASSERT_TRUE(std::filesystem::exists(WorldFile()));
    const std::string kept = WorldText();

    Tap(Find("Home Canvas/Tidy Button"));
    AnswerGate(false);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_EQ(WorldText(), kept) << "a failed gate changes nothing";

    // The same button again, now with the gate passed: the file goes, and the next Play() in the
    // same run must build the authored rooms without bringing back the shelved stapler.
    Tap(Find("Home Canvas/Tidy Button"));
    AnswerGate(true);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(WorldFile()));
    Play();
    EXPECT_EQ(Stapler()->Parent(), nullptr) << "on the floor, as authored";
    ExpectSameWorld(authored, app::DumpState(*engine));
}

}  // namespace
}  // namespace scenario_testing
