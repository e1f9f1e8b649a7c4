#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kept_world_fixture.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;
using scenario_testing::Json;

/// The police-station program itself, run headless over a preference file of the test's own.
class ProgramKeptWorld : public scenario_testing::ProgramRun {
protected:
    ProgramKeptWorld() : ProgramRun("kept-world-program") {}
    fs::path prefs = dir / "prefs.json";
};

// A trip through all five rooms recorded in a window: a monster out of the palette, the
// arrows to the garage, a tap there. The run ends, and the next run of the play screen is
// where the first left off.
TEST_F(ProgramKeptWorld, ARunOverAPreferenceFileEndsKeepingTheWorldAndTheNextRunOpensOnIt) {
    const std::string trip = std::string(MPS_TEST_DATA_DIR) + "/replays/main_scene_window_trip.json";
    ASSERT_EQ(Run("--prefs '" + prefs.string() + "' --replay '" + trip + "' --frames 780 --dump-state '" +
                  (dir / "left.json").string() + "'"),
              0)
        << Read(dir / "out.txt");
    ASSERT_TRUE(fs::exists(dir / "world.json")) << Read(dir / "out.txt");
    ASSERT_EQ(Run("--prefs '" + prefs.string() + "' --screen Scenes/MainScene --frames 120 --dump-state '" +
                  (dir / "found.json").string() + "'"),
              0)
        << Read(dir / "out.txt");
    const std::string out = Read(dir / "out.txt");
    EXPECT_NE(out.find("room 'Garage' (active)"), std::string::npos) << out;
    EXPECT_EQ(out.find("Kept world"), std::string::npos) << out;
    scenario_testing::ExpectSameWorld(Json::parse(Read(dir / "left.json")), Json::parse(Read(dir / "found.json")));
}

TEST_F(ProgramKeptWorld, ARunWithoutAPreferenceFileKeepsNoWorld) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    const int code = Run("--screen Scenes/MainScene --frames 30");
    fs::current_path(cwd);
    ASSERT_EQ(code, 0) << Read(dir / "out.txt");
    EXPECT_EQ(Read(dir / "out.txt").find("Kept world"), std::string::npos);
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.path().filename() != "out.txt";
    EXPECT_EQ(files, 0u) << "nothing written anywhere the run could see";
}

}  // namespace
