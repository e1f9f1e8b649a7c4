/*
 * Runs the whole program as a separate process and judges it from outside, by its exit status,
 * printed output, state dumps and screenshot. Each test passes the program paths inside the
 * fixture's own folder and reads the files once the run has ended. A helper picks single entities
 * out of a dumped state, so that their parent, position and state can be compared.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/engine/data/json_field_reader.h"
#include "program_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the police-station program headless on the recorded drag of the mug from the wall
// shelf to the floor, as someone reproducing a bug would.
class ProgramReplayTest : public scenario_testing::ProgramRun {
protected:
    ProgramReplayTest() : ProgramRun("replay") {}
    const std::string replay = std::string(MPS_TEST_DATA_DIR) + "/replays/mug_to_floor.json";
    // Finds the first entity whose path ends in `name`, so "/Mug" is found on the shelf and on the
    // floor alike; the slash keeps out longer names that merely end in "Mug". The result points
    // into `dump`, which must outlive it, and is null when nothing matches.
    static const engine::DocumentJson* Entity(const engine::DocumentJson& dump, const std::string& name) {
        for (const auto& e : dump["entities"]) {
            const std::string path = e["path"];
            // The sizes are compared first because the subtraction is unsigned and would wrap for
            // a path shorter than the name.
            if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return &e;
        }
        return nullptr;
    }
};

TEST_F(ProgramReplayTest, ARecordedDragReplaysToTheSameStateTwiceAndMovesTheMugToTheFloor) {
    // A single frame without the replay records where the mug stands before the drag.
    ASSERT_EQ(Run("--screen Scenes/FrontOffice --frames 1 --dump-state '" + (dir / "before.json").string() + "'"), 0) << Read(dir / "out.txt");
    for (const char* name : {"first.json", "second.json"}) {
        ASSERT_EQ(Run("--replay '" + replay + "' --frames 150 --dump-state '" + (dir / name).string() + "'"), 0)
            << Read(dir / "out.txt");
    }
    std::string first = Read(dir / "first.json");
    // The dumps are compared as text, so any difference between the two runs counts, not just one
    // in the mug.
    EXPECT_EQ(first, Read(dir / "second.json"));

    engine::DocumentJson before = engine::DocumentJson::parse(Read(dir / "before.json"));
    engine::DocumentJson after = engine::DocumentJson::parse(first);
    const engine::DocumentJson* mugBefore = Entity(before, "/Mug");
    const engine::DocumentJson* mugAfter = Entity(after, "/Mug");
    ASSERT_TRUE(mugBefore && mugAfter);
    EXPECT_EQ((*mugBefore)["parent"], "Front Office/Wall Shelf");
    EXPECT_TRUE((*mugAfter)["parent"].is_null()) << "left on the floor: under the room itself";
    EXPECT_EQ((*mugAfter)["path"], "Front Office/Mug");
    EXPECT_LT((*mugAfter)["position"][1].get<float>(), -2.0f) << "down on the floor";
    EXPECT_GT((*mugAfter)["position"][0].get<float>(), (*mugBefore)["position"][0].get<float>() + 3.0f);
}

// The recorded play of tools/replays/front_office_play.py: the mug into the Blue Monster's
// left hand, the police hat on its head, the chair carried over to it, and the monster seated.
TEST_F(ProgramReplayTest, ARecordedPlaySeatsTheBlueMonsterWithTheMugInHandAndTheHatOn) {
    const std::string play = std::string(MPS_TEST_DATA_DIR) + "/replays/front_office_play.json";
    ASSERT_EQ(Run("--replay '" + play + "' --frames 1360 --dump-state '" + (dir / "play.json").string() + "'"), 0)
        << Read(dir / "out.txt");
    engine::DocumentJson dump = engine::DocumentJson::parse(Read(dir / "play.json"));
    const engine::DocumentJson* monster = Entity(dump, "/Blue Monster");
    const engine::DocumentJson* chair = Entity(dump, "/Chair");
    const engine::DocumentJson* mug = Entity(dump, "/Mug");
    const engine::DocumentJson* hat = Entity(dump, "/Police Hat");
    const engine::DocumentJson* other = Entity(dump, "/Pink Monster");
    ASSERT_TRUE(monster && chair && mug && hat && other);
    EXPECT_EQ((*monster)["state"]["state"], "Sitting");
    EXPECT_EQ((*other)["state"]["state"], "Default") << "untouched, standing";
    // A seated monster hangs under its chair, so its path depends on where it sits. The hand and
    // head paths below are therefore built from the path in the dump.
    EXPECT_EQ((*monster)["parent"], (*chair)["path"]);
    EXPECT_EQ((*chair)["state"]["occupied"], true);
    const std::string monsterPath = (*monster)["path"];
    EXPECT_EQ((*mug)["parent"], monsterPath + "/Body/Hands/Left");
    EXPECT_EQ((*hat)["parent"], monsterPath + "/Body/Head");
    EXPECT_GT((*chair)["position"][0].get<float>(), 10.0f) << "carried over to the monsters' end";
}

TEST_F(ProgramReplayTest, ArgumentsTheRunCannotUseEndItWithCode2AndALineNamingThem) {
    fs::path huge = dir / "huge.json";
    std::ofstream{huge};
    // The file is created empty and then stretched to 64 * 1024 * 1024 + 1 = 67108865 bytes, the
    // very number the message must name.
    fs::resize_file(huge, 64u * 1024 * 1024 + 1);
    struct Case {
        std::string arguments;
        std::string line;
    };
    std::vector<Case> cases = {
        {"--step nan", "police-station: --step takes seconds above 0 and at most 1, got 'nan'"},
        {"--step 1e-50", "police-station: --step 1e-50 is too short"},
        {"--frames nan", "police-station: --frames takes a whole number of frames"},
        {"--replay '" + dir.string() + "'", "police-station: " + dir.string() + ": a folder, not a recording file"},
        {"--replay '" + huge.string() + "'", "police-station: " + huge.string() + ": the recording is 67108865 bytes"},
        {"--replay " + std::string(MPS_TEST_DATA_DIR) + "/replays/broken.json", "/inputs/1/type: expected one of"},
    };
    // A device file reads without end and exists only on some systems, so the case is added only
    // where it is found.
    if (fs::exists("/dev/zero")) cases.push_back({"--replay /dev/zero", "police-station: /dev/zero: not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const int status = Run(c.arguments);
        // Run returns the raw status from system(), and WEXITSTATUS has a meaning only for a
        // process that exited by itself.
        ASSERT_TRUE(WIFEXITED(status)) << Read(dir / "out.txt");
        EXPECT_EQ(WEXITSTATUS(status), 2) << Read(dir / "out.txt");
        // The text may stand anywhere in the output, since the broken recording's row gives only
        // the part from the field's path onwards.
        EXPECT_NE(Read(dir / "out.txt").find(c.line), std::string::npos) << Read(dir / "out.txt");
    }
}

TEST_F(ProgramReplayTest, AScreenshotIsARealPictureOfTheRoom) {
    fs::path shot = dir / "shot.png";
    ASSERT_EQ(Run("--frames 30 --screenshot '" + shot.string() + "'"), 0) << Read(dir / "out.txt");
    SDL_Surface* picture = IMG_Load(shot.string().c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 1920);
    EXPECT_EQ(picture->h, 1080);
    // Not one flat colour: count the distinct colours of a coarse grid of pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<uint32_t> colours;
    // Steps of 40 pixels give 48 columns by 27 rows, 1296 samples in all.
    for (int y = 0; y < rgba->h; y += 40) {
        // The pitch is in bytes and may include padding at the end of a row. Divided by the four
        // bytes of an RGBA32 pixel, it gives the true distance between rows.
        for (int x = 0; x < rgba->w; x += 40) colours.insert(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
    }
    EXPECT_GT(colours.size(), 8u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(picture);
}

}  // namespace
