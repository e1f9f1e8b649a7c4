/*
 * Checks loading of screens: JSON documents on a build list whose top children become the roots of
 * a new active scene. The fixture writes four small documents to a temporary folder and lists
 * them; each test then loads by index or name, at once or over several frames. A successful swap
 * stops the old screen straight away, but its objects live until the end of the step, so tests
 * look both before and after stepping. A shared journal records the lifecycle calls of the test
 * components and is cleared wherever earlier entries would get in the way.
 */
#include "platform/engine/data/screen_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "tests/engine/document_test_types.h"

namespace engine {
namespace {

using testing::DocumentJournal;
using testing::TempContent;
using testing::TestGround;
using testing::TestRoom;

constexpr float FRAME = 1.0f / 60.0f;

/// Loads a screen from its own Update, as a button or a back-key handler would.
class ScreenSwitcher : public Component {
public:
    explicit ScreenSwitcher(Node& node) : Component(node) {}
    std::string target;
    bool loaded = false;
    // Visiting target as a field lets the Credits document set it by name; the base class's fields
    // are visited first.
    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("target", target);
    }

protected:
    void Update() override {
        // An empty target means there is nothing to load, and after a successful load the flag
        // stops a later Update from asking again.
        if (target.empty() || loaded) return;
        loaded = GetEngine().Screens().LoadScreen(target);
        // Still safe to touch this component: the old screen goes at the end of the frame.
        target += " done";
    }
};

class ScreenLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types must be known before a load, because the documents refer to them by
        // these names.
        testing::RegisterDocumentTestTypes();
        TypeRegistry::Instance().RegisterComponent<ScreenSwitcher>("ScreenSwitcher");
        // The journal outlives a single test, so entries left by an earlier one would break the
        // exact comparisons.
        DocumentJournal().clear();
        // Menu refers to Floor, which comes after it, so the reference can be filled in only once
        // the later node exists.
        content.Write("Scenes/Home.json", R"({"name": "Home", "children": [
            {"name": "Camera"},
            {"name": "Menu", "components": [{"type": "TestRoom", "fields": {"mainGround": {"ref": "Floor"}}}]},
            {"name": "Floor", "components": [{"type": "TestGround"}]}]})");
        // The reference here is a path through a parent. Hidden starts inactive, so its ground
        // must not show up in the journal as awake.
        content.Write("Scenes/MainScene.json", R"({"name": "MainScene", "children": [
            {"name": "Rooms", "components": [{"type": "TestRoom", "fields": {"mainGround": {"ref": "Rooms/Floor"}}}],
             "children": [{"name": "Floor", "components": [{"type": "TestGround"}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "TestGround"}]}]})");
        content.Write("Scenes/Credits.json", R"({"name": "Credits", "children": [{"name": "Back", "components": [
            {"type": "ScreenSwitcher", "fields": {"target": "Home"}}]}]})");
        // No node is called Nowhere, so this document parses as JSON but cannot be built.
        content.Write("Scenes/Broken.json", R"({"name": "Broken", "children": [{"name": "A", "components": [
            {"type": "TestRoom", "fields": {"mainGround": {"ref": "Nowhere"}}}]}]})");
        engine.GetResources().AddRoot(content.Root());
        // The position in this list is the screen's index: Home 0, MainScene 1, Credits 2, Broken
        // 3. Loading by name uses the last part of the path.
        engine.Screens().SetBuildList({"Scenes/Home", "Scenes/MainScene", "Scenes/Credits", "Scenes/Broken"});
    }

    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (size_t i = 0; i < engine.ActiveScene().RootCount(); ++i) names.push_back(engine.ActiveScene().Root(i)->Name());
        return names;
    }

    // The running test's name goes into the folder name, keeping the tests' files apart.
    // Declaration order matters: the engine is destroyed before the content it reads, and the
    // reference below needs the engine to exist already.
    TempContent content{std::string("screens-") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    Engine engine;
    ScreenLoader& screens = engine.Screens();
};

TEST_F(ScreenLoaderTest, ScreenChildrenBecomeRootsOfTheNewActiveScene) {
    // Before the first load no screen is active, which shows as index -1.
    EXPECT_EQ(screens.ActiveScreenIndex(), -1);
    ASSERT_TRUE(screens.LoadScreen(0));
    EXPECT_EQ(screens.ActiveScreenName(), "Home");
    EXPECT_EQ(screens.ActiveScreenIndex(), 0);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Camera", "Menu", "Floor"}));
    // Every root joined before any woke: the menu sees its floor, a later root.
    EXPECT_EQ(DocumentJournal(), (std::vector<std::string>{"Menu:TestRoom:Awake:ground", "Floor:TestGround:Awake"}));
    auto* menu = engine.ActiveScene().FindRoot("Menu")->GetComponent<TestRoom>();
    EXPECT_EQ(menu->mainGround.Get(), engine.ActiveScene().FindRoot("Floor")->GetComponent<TestGround>());
    EXPECT_EQ(screens.IndexOf("MainScene"), 1);
    // The lookup takes the bare name; the full path from the build list is not matched and gives
    // the same -1 as an unknown screen.
    EXPECT_EQ(screens.IndexOf("Scenes/MainScene"), -1);
}

// Follows three kinds of node through two loads: one marked persistent, one made in the start-up
// scene and those of a loaded screen. Refs are used because they turn false when their object is
// destroyed, where a raw pointer would dangle.
TEST_F(ScreenLoaderTest, LoadingReplacesTheScreenButKeepsPersistentNodes) {
    Node* manager = engine.CreateNode("GameManager");
    engine.DontDestroyOnLoad(manager);
    Node* early = engine.CreateNode("Made before any screen");
    Ref<Node> earlyRef(early);
    ASSERT_TRUE(screens.LoadScreen("Home"));
    // The node is already inactive but still exists, so the raw pointer may be used up to the next
    // step.
    EXPECT_FALSE(early->ActiveInHierarchy());
    engine.Step(FRAME);
    EXPECT_FALSE(earlyRef) << "nodes of the start-up scene go with it";

    Ref<Node> menu(engine.ActiveScene().FindRoot("Menu"));
    Ref<TestRoom> menuRoom(menu->GetComponent<TestRoom>());
    DocumentJournal().clear();
    ASSERT_TRUE(screens.LoadScreen("MainScene"));
    EXPECT_EQ(screens.ActiveScreenName(), "MainScene");
    EXPECT_EQ(screens.ActiveScreenIndex(), 1);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Rooms", "Hidden"}));
    EXPECT_FALSE(engine.ActiveScene().FindRoot("Hidden")->ActiveSelf());
    // The old screen stopped at once and goes at the end of the frame.
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->ActiveInHierarchy());
    // The old room is disabled before anything in the new screen wakes. Its OnDestroy is missing
    // at this point, since that comes with the step below.
    EXPECT_EQ(DocumentJournal(), (std::vector<std::string>{"Menu:TestRoom:OnDisable", "Rooms:TestRoom:Awake:ground",
                                                           "Floor:TestGround:Awake"}));
    engine.Step(FRAME);
    EXPECT_FALSE(menu);
    EXPECT_FALSE(menuRoom);
    EXPECT_NE(std::find(DocumentJournal().begin(), DocumentJournal().end(), "Menu:TestRoom:OnDestroy"), DocumentJournal().end());
    // The persistent node is still there, and the emptied scene is forgotten.
    EXPECT_EQ(engine.PersistentScene().FindRoot("GameManager"), manager);
    engine.Step(FRAME);
    // What remains is the active scene and the persistent one.
    EXPECT_EQ(engine.SceneCount(), 2u);
}

TEST_F(ScreenLoaderTest, BrokenOrUnknownScreenLeavesTheCurrentOneAsItWas) {
    ASSERT_TRUE(screens.LoadScreen(0));
    Ref<Node> menu(engine.ActiveScene().FindRoot("Menu"));
    // The scene's address is kept to show that a refused load leaves the same scene in place,
    // rather than an equal one built again.
    Scene* home = &engine.ActiveScene();
    // Counted with Home loaded, so any object left behind by the half-built screen would raise the
    // number at the end.
    const size_t live = Object::LiveCount();
    MemoryLogSink log(engine.GetLog(), LogLevel::Error);

    EXPECT_FALSE(screens.LoadScreen("Broken"));
    ASSERT_TRUE(screens.LastError().has_value());
    // The path counts from zero: first child, its first component, then the field whose reference
    // failed.
    EXPECT_EQ(screens.LastError()->jsonPath, "/children/0/components/0/fields/mainGround");
    EXPECT_TRUE(log.Contains("Broken.json /children/0/components/0/fields/mainGround"));
    EXPECT_FALSE(screens.LoadScreen("Nowhere"));
    EXPECT_FALSE(screens.LoadScreen(17));
    // Each refusal logs one error: the broken document, the unknown name and index 17, which lies
    // past the last entry, 3.
    EXPECT_EQ(log.Entries().size(), 3u);

    // A full frame passes first, so a swap or a destruction put off to its end would show in the
    // checks below.
    engine.Step(FRAME);
    EXPECT_EQ(&engine.ActiveScene(), home);
    EXPECT_EQ(screens.ActiveScreenName(), "Home");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->ActiveInHierarchy());
    EXPECT_EQ(Object::LiveCount(), live);
}

TEST_F(ScreenLoaderTest, AComponentMayLoadAScreenFromItsOwnUpdate) {
    ASSERT_TRUE(screens.LoadScreen("Credits"));
    Ref<ScreenSwitcher> back(engine.ActiveScene().FindRoot("Back")->GetComponent<ScreenSwitcher>());
    engine.Step(FRAME);  // Start, then the Update that loads Home
    // The component that asked for the load belongs to the old screen, so it is gone by the end of
    // the same step.
    EXPECT_FALSE(back);
    EXPECT_EQ(screens.ActiveScreenName(), "Home");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Camera", "Menu", "Floor"}));
}

// Building and swapping are separate stages. The first step builds the screen and progress stops
// at 0.9; with activation held back, five more steps change nothing. Once it is allowed, a single
// step swaps the screens, sets progress to 1 and runs the callback once.
TEST_F(ScreenLoaderTest, AsyncLoadBuildsOverLaterFramesAndWaitsForActivation) {
    ASSERT_TRUE(screens.LoadScreen("Home"));
    Ref<Node> menu(engine.ActiveScene().FindRoot("Menu"));
    DocumentJournal().clear();

    std::shared_ptr<AsyncLoad> load = screens.LoadScreenAsync("MainScene");
    ASSERT_NE(load, nullptr);
    int completions = 0;
    load->OnCompleted([&](AsyncLoad& l) {
        ++completions;
        EXPECT_TRUE(l.Succeeded());
    });
    // Set before the first step, since otherwise the swap would follow the build without waiting.
    load->allowSceneActivation = false;
    EXPECT_EQ(load->Progress(), 0.0f);
    EXPECT_FALSE(load->IsDone());

    engine.Step(FRAME);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_TRUE(DocumentJournal().empty()) << "the built screen is not live yet";
    for (int i = 0; i < 5; ++i) engine.Step(FRAME);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(screens.ActiveScreenName(), "Home");
    // Home must stay alive and active for as long as the new screen is held back.
    EXPECT_TRUE(menu && menu->ActiveInHierarchy());
    EXPECT_EQ(completions, 0);

    load->allowSceneActivation = true;
    engine.Step(FRAME);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(screens.ActiveScreenName(), "MainScene");
    EXPECT_FALSE(menu) << "the old screen went at the end of the swap's frame";
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Rooms", "Hidden"}));
}

// With activation left at its default the load takes two steps: the first builds, the second
// swaps. Home is still the active screen between them.
TEST_F(ScreenLoaderTest, AsyncLoadSwapsNoSoonerThanTheFrameAfterTheBuild) {
    ASSERT_TRUE(screens.LoadScreen("Home"));
    auto load = screens.LoadScreenAsync(1);
    EXPECT_EQ(screens.ActiveScreenName(), "Home");
    engine.Step(FRAME);
    EXPECT_EQ(screens.ActiveScreenName(), "Home");
    EXPECT_FALSE(load->IsDone());
    engine.Step(FRAME);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(screens.ActiveScreenName(), "MainScene");
    int late = 0;
    load->OnCompleted([&](AsyncLoad&) { ++late; });
    EXPECT_EQ(late, 1) << "a callback added after completion runs at once";
}

TEST_F(ScreenLoaderTest, RefusedAsyncLoadIsDoneWithItsErrorAndChangesNothing) {
    ASSERT_TRUE(screens.LoadScreen("Home"));
    Ref<Node> menu(engine.ActiveScene().FindRoot("Menu"));
    auto broken = screens.LoadScreenAsync("Broken");
    // Even a refused request returns a handle, so the caller can read the outcome from it. An
    // unknown name is done before any frame runs, while the broken document is given frames in
    // which to be built and fail.
    auto unknown = screens.LoadScreenAsync("Nowhere");
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_FALSE(unknown->Succeeded());
    for (int i = 0; i < 3; ++i) engine.Step(FRAME);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_FALSE(broken->Succeeded());
    ASSERT_TRUE(broken->Error().has_value());
    EXPECT_EQ(broken->Error()->jsonPath, "/children/0/components/0/fields/mainGround");
    EXPECT_EQ(screens.ActiveScreenName(), "Home");
    // Neither refusal may disable or replace anything in the current screen.
    EXPECT_TRUE(menu && menu->ActiveInHierarchy());
}

}  // namespace
}  // namespace engine
