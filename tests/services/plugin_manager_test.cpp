/*
 * Checks that one PluginManager serves the whole game, whether Instance creates it or a loaded
 * screen brings it. The first one lives in the persistent scene and owns the managers; a later one
 * creates none and asks for its own destruction, which takes effect when a frame runs. The
 * remaining tests cover its helpers for running actions, finding a canvas and keeping listeners,
 * and check what a full start writes to the log. Each run gets a new engine on the test's own
 * folder.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine/ui/canvas.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "services/dialogs/ui_manager.h"
#include "services/plugin/player_info.h"
#include "services/plugin/tovi_plugin_config.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::PluginManager;
using testing_support::GameRun;
using testing_support::TestFolder;

// Counts root nodes by name over every scene of the engine, the persistent one included, since the
// plugin lives there. A plugin node with another name or below a root is not counted.
size_t PluginNodes(engine::Engine& engine) {
    size_t count = 0;
    for (size_t s = 0; s < engine.SceneCount(); ++s)
        for (size_t r = 0; r < engine.SceneAt(s).RootCount(); ++r)
            count += engine.SceneAt(s).Root(r)->Name() == PluginManager::NODE_NAME;
    return count;
}

TEST(PluginManager, ReadingInstanceTwiceCreatesOnePersistentNodeWithItsManagers) {
    TestFolder folder;
    GameRun run(folder);
    PluginManager* first = PluginManager::Instance(run.engine);
    PluginManager* second = PluginManager::Instance(run.engine);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(PluginNodes(run.engine), 1u);
    EXPECT_EQ(first->GetNode()->GetScene(), &run.engine.PersistentScene());
    EXPECT_NE(first->ui(), nullptr);
    EXPECT_NE(first->playerInfo(), nullptr);
    EXPECT_EQ(first->appInfo().productName, "Monster Police Station");

    // A screen load keeps the plugin.
    folder.Write("Scenes/Plain.json", R"({"name": "Plain", "children": [{"name": "Thing"}]})");
    run.engine.Screens().SetBuildList({"Scenes/Plain"});
    ASSERT_TRUE(run.engine.Screens().LoadScreen(0));
    // Frames are run before counting, so that work the load leaves for later frames is done.
    run.backend.RunFrames(2);
    EXPECT_EQ(PluginManager::Instance(run.engine), first);
    EXPECT_EQ(PluginNodes(run.engine), 1u);
}

TEST(PluginManager, ASecondPluginNodeRemovesItselfAndLeavesTheFirstUntouched) {
    TestFolder folder;
    GameRun run(folder);
    PluginManager* first = PluginManager::Instance(run.engine);
    ToviPlugin::UIManager* ui = first->ui();
    ToviPlugin::PlayerInfo* player = first->playerInfo();
    std::string current = run.engine.Prefs().GetString("currentLaunchTime");

    // The node has a different name on purpose, so PluginNodes would miss it. It is looked up by
    // this name after the frame instead.
    engine::Node* intruder = run.engine.CreateNode("Scene Plugin");
    auto* other = intruder->AddComponent<PluginManager>();
    // The component starts while it is being added, so its refusal is visible here before any
    // frame has run.
    EXPECT_EQ(other->ui(), nullptr) << "the second one creates no managers";
    EXPECT_TRUE(intruder->IsDestroyRequested());
    run.backend.RunFrame();

    EXPECT_EQ(run.engine.ActiveScene().FindRoot("Scene Plugin"), nullptr);
    EXPECT_EQ(PluginManager::Instance(run.engine), first);
    EXPECT_EQ(first->ui(), ui);
    EXPECT_EQ(first->playerInfo(), player);
    EXPECT_EQ(run.engine.Prefs().GetString("currentLaunchTime"), current);
}

TEST(PluginManager, APluginThatADocumentBringsAfterTheFirstRemovesItself) {
    TestFolder folder;
    GameRun run(folder);
    PluginManager* first = PluginManager::Instance(run.engine);
    folder.Write("Scenes/WithPlugin.json",
                 R"({"name": "WithPlugin", "children": [{"name": "ToviPlugin", "components": [{"type": "PluginManager"}]}]})");
    run.engine.Screens().SetBuildList({"Scenes/WithPlugin"});
    ASSERT_TRUE(run.engine.Screens().LoadScreen(0));
    // The duplicate only requests its destruction during the load, so frames must run before the
    // count drops back to one.
    run.backend.RunFrames(2);
    EXPECT_EQ(PluginNodes(run.engine), 1u);
    EXPECT_EQ(PluginManager::Instance(run.engine), first);
}

TEST(PluginManager, TheFirstPluginMayComeWithAScreenAndOutlivesIt) {
    TestFolder folder;
    GameRun run(folder);
    // The plugin sits between two siblings because it moves to the persistent scene while the
    // screen is loading. Taking a root out of the list at that moment must not make the loader
    // lose the node before or after it.
    folder.Write("Scenes/Home.json", R"({"name": "Home", "children": [
        {"name": "Before"}, {"name": "ToviPlugin", "components": [{"type": "PluginManager"}]}, {"name": "After"}]})");
    folder.Write("Scenes/Play.json", R"({"name": "Play", "children": [{"name": "Room"}]})");
    run.engine.Screens().SetBuildList({"Scenes/Home", "Scenes/Play"});
    ASSERT_TRUE(run.engine.Screens().LoadScreen(0));
    // Existing is used because Instance would create a missing plugin and hide that the screen
    // failed to bring one.
    PluginManager* plugin = PluginManager::Existing();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetNode()->GetScene(), &run.engine.PersistentScene());
    EXPECT_NE(run.engine.ActiveScene().FindRoot("Before"), nullptr);
    EXPECT_NE(run.engine.ActiveScene().FindRoot("After"), nullptr);
    // Loading the second screen replaces Home, so the plugin survives only if it really left that
    // scene.
    ASSERT_TRUE(run.engine.Screens().LoadScreen(1));
    run.backend.RunFrames(2);
    EXPECT_EQ(PluginManager::Instance(run.engine), plugin);
    EXPECT_EQ(PluginNodes(run.engine), 1u);
}

TEST(PluginManager, RunAsCoroutineRunsTheActionBeforeItReturnsAndEndsAFrameLater) {
    TestFolder folder;
    GameRun run(folder);
    int calls = 0;
    engine::TaskHandle task = PluginManager::Instance(run.engine)->RunAsCoroutine([&] { ++calls; });
    // The action has already run once although no frame has passed. The task itself stays alive
    // until the next frame, which must not run the action again.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(task.IsRunning());
    run.backend.RunFrame();
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(calls, 1);
}

TEST(PluginManager, FetchCanvasFindsTheFirstEnabledCanvasOfTheActiveScreen) {
    TestFolder folder;
    GameRun run(folder);
    PluginManager* plugin = PluginManager::Instance(run.engine);
    // With no canvas in the active scene the result is null, so callers have to check it.
    EXPECT_EQ(plugin->FetchCanvas(), nullptr);
    // The search goes through the nodes in order and into their children. Room has no canvas and
    // Hidden is inactive, so the answer is Hud, nested under Overlay, ahead of the root named
    // Later.
    folder.Write("Scenes/Ui.json", R"({"name": "Ui", "children": [
        {"name": "Room"},
        {"name": "Hidden", "active": false, "components": [{"type": "Canvas"}]},
        {"name": "Overlay", "children": [{"name": "Hud", "components": [{"type": "Canvas"}]}]},
        {"name": "Later", "components": [{"type": "Canvas"}]}]})");
    run.engine.Screens().SetBuildList({"Scenes/Ui"});
    ASSERT_TRUE(run.engine.Screens().LoadScreen(0));
    engine::Canvas* canvas = plugin->FetchCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetNode()->Name(), "Hud");
}

TEST(PluginManager, WebViewClosedListenersMayBeAddedAndRemovedFromManyThreadsAtOnce) {
    PluginManager::WebViewClosed event;
    constexpr int THREADS = 8, EACH = 50;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < EACH; ++i) {
                // The weights make every mistake visible in one sum. A kept listener adds 1 when
                // it gets true and 1000 when it gets false, and a removed one that still runs adds
                // 1000000. Only 8 times 50, or 400, is correct.
                auto keep = event.Add([&](bool status) { calls += status ? 1 : 1000; });
                auto drop = event.Add([&](bool) { calls += 1000000; });
                event.Remove(drop);
                (void)keep;
            }
        });
    // All threads are joined before the event is raised, so the listener list is complete and the
    // expected total is exact.
    for (auto& t : threads) t.join();
    event.Raise(true);
    EXPECT_EQ(calls.load(), THREADS * EACH) << "every kept listener once, no removed one";
    // An empty function is not registered and gets 0 in place of a listener's number.
    EXPECT_EQ(event.Add({}), 0u);
}

// The analytics keys are secrets: a full start, a broken settings file included, must not
// put them in the log.
TEST(PluginManager, AFullStartLogsNoAnalyticsKey) {
    // The list joins the key in use with the key texts that appear in the settings below, so both
    // the real configuration and rejected input are searched for.
    const std::vector<std::string> keys = {ToviPlugin::ToviPluginConfig::Current().ANALYTICS_KEY_ANDROID.Reveal(),
                                           "DEVBUILDANDROID00001", "DEVBUILDIOS000000001", "lowercasekeyof20char",
                                           "ABCDEFGHIJKLMNOPQRS"};
    struct Case {
        const char* name;
        std::string settings;
    };
    // Each broken file puts a key where an error message might quote it: as a value of the wrong
    // form, just before a syntax error, or inside a value of the wrong type. Empty settings mean
    // that no file is written and the shipped one is used.
    const std::vector<Case> cases = {
        {"the shipped settings", ""},
        {"keys of the wrong form",
         R"({"ANALYTICS_KEY_ANDROID": "lowercasekeyof20char", "ANALYTICS_KEY_IOS": "ABCDEFGHIJKLMNOPQRS"})"},
        {"a file that breaks right after a key", R"({"ANALYTICS_KEY_ANDROID": "lowercasekeyof20char" ]})"},
        {"a key that is not a string", R"({"ANALYTICS_KEY_IOS": ["DEVBUILDIOS000000001"]})"},
    };
    for (const Case& c : cases) {
        TestFolder folder;
        // The file must be in place before the run starts, because the plugin reads its settings
        // when it is created.
        if (!c.settings.empty()) folder.Write("Config/ToviPlugin.json", c.settings);
        GameRun run(folder);
        testing_support::NativePlugin native;
        PluginManager* plugin = PluginManager::Instance(run.engine);
        // A dialog is shown and answered, so the log also holds what the native calls write, not
        // just the lines of the start.
        plugin->ui()->showDialog("Title", "Do you want to exit?", {"Yes", "No"}, [](const std::string&) {});
        native.person->Tap("No");
        native.pluginClass->WaitForDialogs();
        run.backend.RunFrames(3);
        // An empty log would let the search below succeed without having checked anything.
        ASSERT_FALSE(run.log.Entries().empty());
        // Every message is searched for every key. An empty key is skipped, because find reports
        // an empty text at position 0 of any message.
        for (const engine::LogEntry& e : run.log.Entries())
            for (const std::string& key : keys)
                if (!key.empty()) {
                    EXPECT_EQ(e.message.find(key), std::string::npos) << c.name << ": " << e.message;
                }
        if (!c.settings.empty()) {
            // Leaving the key out must not silence the report: each broken file still has to log
            // an error.
            EXPECT_GE(run.log.CountLevel(engine::LogLevel::Error), 1u) << c.name;
        }
    }
}

}  // namespace
