/*
 * Checks the JSON dump of a running game's state: that it lists entities by their path in the
 * scene, inactive ones and ones made at run time included, and that it is repeatable. Each run
 * loads the test room into a new engine and steps a fixed number of frames before dumping.
 */
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/headless/headless_backend.h"
#include "screen_fixture.h"

namespace {

// Returns the first entry with this path, or null. The pointer leads into the dump, so the dump
// must outlive it.
const engine::DocumentJson* FindEntity(const engine::DocumentJson& dump, const std::string& path) {
    for (const auto& entity : dump["entities"]) {
        if (entity["path"] == path) return &entity;
    }
    return nullptr;
}

TEST(StateDumpTest, ListsEveryEntityOfTheRoomWithItsPlaceClassAndFields) {
    engine::Engine engine;
    ASSERT_TRUE(scenarios::LoadScreen(engine, "Scenes/TestRoom"));
    headless::HeadlessBackend backend(engine);
    backend.RunFrames(3);

    engine::DocumentJson dump = app::DumpState(engine);
    EXPECT_EQ(dump["frame"], 3);

    const engine::DocumentJson* crate = FindEntity(dump, "Test Room/Storeroom/Crate Top");
    ASSERT_NE(crate, nullptr) << "inactive entities are listed too";
    EXPECT_EQ((*crate)["active"], false);

    const engine::DocumentJson* floor = FindEntity(dump, "Test Room/Main Ground");
    ASSERT_NE(floor, nullptr) << dump.dump(1);
    EXPECT_EQ((*floor)["class"], "IEMainGround");
    EXPECT_EQ((*floor)["active"], true);
    // The dump's parent field is null here although the path runs through Test Room, so the path
    // and not this field shows the place in the tree.
    EXPECT_TRUE((*floor)["parent"].is_null());
    EXPECT_EQ((*floor)["position"].size(), 3u);
    EXPECT_TRUE((*floor)["fields"].is_object());

    const engine::DocumentJson* view = FindEntity(dump, "Test Room/ScrollingObject");
    ASSERT_NE(view, nullptr) << "the scrolling view made at start is an entity too";
    EXPECT_EQ((*view)["class"], "IOScrollingObject");
}

TEST(StateDumpTest, TwoRunsOfTheSameInputDumpTheSameText) {
    auto run = [] {
        engine::Engine engine;
        if (!scenarios::LoadScreen(engine, "Scenes/TestRoom")) return std::string();
        headless::HeadlessBackend backend(engine);
        backend.RunFrames(10);
        return app::DumpState(engine).dump(1);
    };
    std::string first = run();
    // A run whose screen fails to load returns an empty string; without this check two failed runs
    // would compare as equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

}  // namespace
