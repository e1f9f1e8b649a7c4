/*
 * Checks where a window opens, given the usable areas of the displays and an optional stored
 * placement, and how that placement is kept in the preferences. The first half runs a table of
 * cases through FitWindow, which either uses the stored rectangle, moved if need be, or falls back
 * to a default size. The second half writes, reads and damages the stored values, using a scratch
 * folder for the tests that need a file. The two meet in the last test, where an unreadable file
 * leads to no placement and so to the default window.
 */
#include "platform/sdl/window_placement.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <gtest/gtest.h>

#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"

namespace sdl {

// Found by the test macros' messages (an identical definition in each test file).
inline std::ostream& operator<<(std::ostream& os, const DesktopRect& r) {
    // Inline, because the same definition appears in several test files and may be linked into one
    // program.
    return os << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}

namespace {


// A 1024 x 768 tablet beside a 1920 x 1080 monitor whose task bar takes 40 pixels.
const DesktopRect TABLET{0, 0, 1024, 768};
// Its left edge is at 1024, not 0, so a result that forgot the display's own origin would show up
// in the expected x.
const DesktopRect MONITOR{1024, 0, 1920, 1040};

WindowPlacement Stored(DesktopRect rect, bool hasPosition = true, bool fullscreen = false) {
    return WindowPlacement{rect, hasPosition, fullscreen};
}

struct FitCase {
    const char* name;
    std::vector<DesktopRect> displays;
    std::optional<WindowPlacement> stored;
    DesktopRect expected;
};

// The fixture holds no state; each case is a call to FitWindow with its own displays and stored
// value.
class FitWindowCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowCases, OpensWhereTheDisplayHasRoom) {
    const FitCase& c = GetParam();
    const WindowPlacement placement = FitWindow(c.displays, c.stored);
    EXPECT_EQ(placement.rect, c.expected);
    EXPECT_TRUE(placement.hasPosition);
}

// The default on the tablet is 1024 wide, so 1024 * 9 / 16 = 576 high, with (768 - 576) / 2 = 96
// above it. On the 1600 x 600 display the height decides: 600 * 16 / 9 is cut to 1066, and (1600 -
// 1066) / 2 = 267. A window at x 600 with width 800 would end at 1400, so it moves left to 1024 -
// 800 = 224. In the absurd case x + width does not fit in an int.
const FitCase FIT_CASES[] = {
    // Nothing stored: 1280 x 720 where it fits, else the largest 16:9 size, centred.
    {"default_on_a_wide_display", {MONITOR}, std::nullopt, {1024 + 320, 160, 1280, 720}},
    {"default_on_a_4_3_tablet", {TABLET}, std::nullopt, {0, 96, 1024, 576}},
    {"default_on_a_display_lower_than_16_9", {{0, 0, 1600, 600}}, std::nullopt, {267, 0, 1066, 600}},
    {"default_on_the_primary_display", {TABLET, MONITOR}, std::nullopt, {0, 96, 1024, 576}},
    // As it was left, where its display has room for it.
    {"stored_on_the_second_display", {TABLET, MONITOR}, Stored({1500, 100, 1400, 800}), {1500, 100, 1400, 800}},
    {"stored_without_a_position_is_centred", {MONITOR}, Stored({0, 0, 800, 600}, false), {1024 + 560, 220, 800, 600}},
    {"stored_half_off_its_display_comes_back_whole", {TABLET}, Stored({600, 500, 800, 400}), {224, 368, 800, 400}},
    {"stored_on_a_display_that_is_gone", {TABLET}, Stored({3000, 100, 800, 450}), {112, 159, 800, 450}},
    // Not used: the default instead.
    {"larger_than_its_display", {TABLET}, Stored({0, 0, 1280, 720}), {0, 96, 1024, 576}},
    {"taller_than_the_usable_area", {MONITOR}, Stored({1100, 0, 1000, 1080}), {1024 + 320, 160, 1280, 720}},
    {"negative_size", {TABLET}, Stored({10, 10, -800, 600}), {0, 96, 1024, 576}},
    {"zero_size", {TABLET}, Stored({10, 10, 0, 0}), {0, 96, 1024, 576}},
    {"below_the_smallest_window", {TABLET}, Stored({10, 10, 200, 100}), {0, 96, 1024, 576}},
    {"absurd_values", {TABLET}, Stored({2147483600, 2147483600, 2147483647, 2147483647}), {0, 96, 1024, 576}},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Placements, FitWindowCases, ::testing::ValuesIn(FIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FitWindow, KeepsFullScreenAsStoredAndOpensWithoutDisplaysAtTheDefault) {
    EXPECT_TRUE(FitWindow({TABLET}, Stored({0, 0, 800, 450}, true, true)).fullscreen);
    EXPECT_TRUE(FitWindow({TABLET}, Stored({0, 0, 9000, 9000}, true, true)).fullscreen)
        << "a size that does not fit says nothing against full screen";
    EXPECT_FALSE(FitWindow({TABLET}, std::nullopt).fullscreen);

    const WindowPlacement blind = FitWindow({}, std::nullopt);
    EXPECT_EQ(blind.rect, (DesktopRect{0, 0, 1280, 720}));
    EXPECT_FALSE(blind.hasPosition) << "centred by SDL";
}

class WindowPlacementPrefs : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mps-window-prefs-" + std::to_string(getpid()));
    std::filesystem::path file = folder / "prefs.json";
    engine::Log log;
    engine::MemoryLogSink logged{log};

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(WindowPlacementPrefs, APlacementComesBackFromTheFileBesideTheOtherSettings) {
    {
        // The inner block ends this store's life after saving, so the values below can only have
        // come from the file.
        engine::Preferences prefs(log, file);
        prefs.SetInt("sound", 1);
        WriteWindowPlacement(prefs, Stored({40, 30, 900, 500}, true, true));
        ASSERT_TRUE(prefs.Save());
    }
    engine::Preferences prefs(log, file);
    EXPECT_EQ(ReadWindowPlacement(prefs), Stored({40, 30, 900, 500}, true, true));
    EXPECT_EQ(prefs.GetInt("sound"), 1);

    // A placement without a position forgets the old one.
    WriteWindowPlacement(prefs, Stored({0, 0, 640, 360}, false));
    EXPECT_EQ(ReadWindowPlacement(prefs), Stored({0, 0, 640, 360}, false));
    EXPECT_FALSE(prefs.HasKey(PREF_WINDOW_X));
    EXPECT_EQ(prefs.GetInt("sound"), 1);
}

TEST_F(WindowPlacementPrefs, MissingOrMistypedValuesGiveNoPlacementAndTouchNothingElse) {
    engine::Preferences prefs(log);
    EXPECT_EQ(ReadWindowPlacement(prefs), std::nullopt);
    prefs.SetInt("sound", 0);
    prefs.SetInt(PREF_WINDOW_WIDTH, 800);
    EXPECT_EQ(ReadWindowPlacement(prefs), std::nullopt) << "no height";
    prefs.SetFloat(PREF_WINDOW_HEIGHT, 450.0f);
    // A valid value here leaves the height's type as the only thing wrong in the next check.
    prefs.SetInt(PREF_WINDOW_FULLSCREEN, 0);
    EXPECT_EQ(ReadWindowPlacement(prefs), std::nullopt) << "a height that is not an int";
    prefs.SetInt(PREF_WINDOW_HEIGHT, 450);
    prefs.SetInt(PREF_WINDOW_FULLSCREEN, 7);
    EXPECT_EQ(ReadWindowPlacement(prefs), std::nullopt) << "full screen neither 0 nor 1";
    prefs.SetInt(PREF_WINDOW_FULLSCREEN, 1);
    prefs.SetString(PREF_WINDOW_X, "left");
    EXPECT_EQ(ReadWindowPlacement(prefs), Stored({0, 0, 800, 450}, false, true)) << "a bad position is dropped alone";
    // The fallback of -1 tells a stored 0 apart from a key that was lost.
    EXPECT_EQ(prefs.GetInt("sound", -1), 0);
}

TEST_F(WindowPlacementPrefs, ACorruptFileOpensTheWindowAtTheDefaultAndIsKeptAside) {
    // The stream is a temporary, so the cut-off JSON is flushed and the file closed at the end of
    // this statement, before Load reads it.
    std::ofstream(file) << R"({"version": 1, "values": {"Window.Width": {"int": 4000}, )";
    engine::Preferences prefs(log);
    EXPECT_FALSE(prefs.Load(file));
    EXPECT_EQ(ReadWindowPlacement(prefs), std::nullopt);
    EXPECT_EQ(FitWindow({TABLET}, ReadWindowPlacement(prefs)).rect, (DesktopRect{0, 96, 1024, 576}));
    // The store set the unreadable file aside rather than losing it.
    int kept = 0;
    // A match at position 0 means the file name starts with this prefix; whatever follows it is
    // not checked.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        kept += entry.path().filename().string().find("prefs.json.corrupt-") == 0 ? 1 : 0;
    EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace sdl
