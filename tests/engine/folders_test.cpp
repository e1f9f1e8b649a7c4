/*
 * Checks how the engine turns names and settings into folders: joining a relative name below a
 * folder, deriving the save and shipped-content folders, locating the running program and finding
 * its data folders. The data folder tests build real directory trees, because a marker that points
 * to a folder that isn't there is itself an error. FindDataFolders reports a failure both through
 * an empty result and through text in its error argument, so the failure tests compare that text
 * as well.
 */
#include "platform/engine/device/folders.h"

#include <gtest/gtest.h>

#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "tests/engine/document_test_types.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A name is joined only when each of its parts is a plain name. Parts that merely contain dots,
// such as "..c" and "c..", pass, while a lone dot, a double dot, an empty part, a leading slash
// and a backslash are refused. So "thumbs/.." fails although it leads no further than the folder
// itself.
TEST(JoinUnder, JoinsPlainNamesAndRefusesEverythingThatCouldLeadOut) {
    const fs::path folder = "/data/game";
    struct Case {
        const char* relative;
        const char* joined;  // null: refused
    } cases[] = {
        {"list.xml", "/data/game/list.xml"},
        {"thumbs/app 1.png", "/data/game/thumbs/app 1.png"},
        {"a.b/..c/c..", "/data/game/a.b/..c/c.."},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../prefs.json", nullptr},
        {"thumbs/../../x", nullptr},
        {"thumbs/..", nullptr},
        {"./list.xml", nullptr},
        {"thumbs//list.xml", nullptr},
        {"thumbs/", nullptr},
        {"thumbs\\..\\x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        auto joined = JoinUnder(folder, c.relative);
        if (c.joined) {
            ASSERT_TRUE(joined);
            EXPECT_EQ(*joined, fs::path(c.joined));
        } else {
            EXPECT_FALSE(joined);
        }
    }
    // The length is passed because a view made from the literal alone would stop at the zero byte
    // and hold just "a", a plain name.
    EXPECT_FALSE(JoinUnder(folder, std::string_view("a\0b", 3)));
    // With no folder to join under, even a plain name is refused.
    EXPECT_FALSE(JoinUnder(fs::path{}, "list.xml"));
}

TEST(EngineFolders, FollowThePreferenceFileAndTheContentFolderUnlessSet) {
    Engine engine;
    MemoryLogSink log(engine.GetLog());
    EXPECT_EQ(engine.PersistentDataPath(), fs::path{});
    EXPECT_EQ(engine.StreamingAssetsPath(), fs::path{});

    // The expectations compare paths only, so the test creates none of these folders.
    const fs::path folder = fs::temp_directory_path() / "mps-folders-test";
    engine.Prefs().Load(folder / "prefs.json");
    engine.GetResources().AddRoot(folder / "content");
    // The second root shows that the first one added decides: StreamingAssets is expected under
    // content, not under built.
    engine.GetResources().AddRoot(folder / "built");
    EXPECT_EQ(engine.PersistentDataPath(), folder);
    EXPECT_EQ(engine.StreamingAssetsPath(), folder / "content" / "StreamingAssets");

    // A folder set by hand wins over the derived one, although the preference file and both roots
    // are still in place.
    engine.SetPersistentDataPath("/elsewhere/saves");
    engine.SetStreamingAssetsPath("/elsewhere/shipped");
    EXPECT_EQ(engine.PersistentDataPath(), fs::path("/elsewhere/saves"));
    EXPECT_EQ(engine.StreamingAssetsPath(), fs::path("/elsewhere/shipped"));
}


TEST(ExecutablePath, IsThisTestProgramsOwnFile) {
    const fs::path program = ExecutablePath();
    ASSERT_TRUE(program.is_absolute()) << program;
    // Ties the test to the name of its executable: renaming the program means changing this
    // string.
    EXPECT_EQ(program.filename(), "engine_tests");
    EXPECT_TRUE(fs::is_regular_file(program)) << program;
}

constexpr const char* MARKER = "game-data.txt";
// Taken relative to the program's folder, not the working directory: build/app leads to
// build/share/game, and bin leads to share/game.
const fs::path INSTALLED = "../share/game";

/// A build tree laid out as CMake lays out this project's: the program in build/app, the
/// documents in the source tree beside it, the built pictures and sounds in build/content.
struct BuildTree {
    // Must stay above program, whose initialiser calls tree.Root(): members are initialised in the
    // order they are declared.
    testing::TempContent tree;
    fs::path program;
    // Makes the folders a good marker names but leaves out build/share/game, so a test that wants
    // an installed folder adds it.
    explicit BuildTree(const std::string& name) : tree(name), program(tree.Root() / "build" / "app") {
        fs::create_directories(program);
        fs::create_directories(tree.Root() / "source" / "content");
        fs::create_directories(tree.Root() / "build" / "content");
    }
    void Mark(const std::string& text) const { tree.Write("build/app/" + std::string(MARKER), text); }
};

TEST(FindDataFolders, ABuildTreeFindsItsFoldersThroughItsMarkerEvenAfterItMoves) {
    BuildTree build("data-folders-build");
    // Carriage returns, a comment and a blank line must not disturb the two settings. From
    // build/app, ../../source/content climbs to the tree's root and ../content stays inside build.
    build.Mark("# written by the build\r\ndocuments=../../source/content\r\n\r\nassets=../content\r\n");
    std::string error;
    auto folders = FindDataFolders(build.program, MARKER, INSTALLED, error);
    ASSERT_TRUE(folders) << error;
    // Path equality compares element by element, so the result must come back with its double dots
    // already resolved.
    EXPECT_EQ(folders->documents, build.tree.Root() / "source" / "content");
    EXPECT_EQ(folders->assets, build.tree.Root() / "build" / "content");

    // The marker moves along unchanged. Its relative paths still hold because source and build
    // keep their places beside each other.
    const fs::path moved = build.tree.Root() / "moved";
    fs::create_directories(moved);
    fs::rename(build.tree.Root() / "source", moved / "source");
    fs::rename(build.tree.Root() / "build", moved / "build");
    folders = FindDataFolders(moved / "build" / "app", MARKER, INSTALLED, error);
    ASSERT_TRUE(folders) << error;
    EXPECT_EQ(folders->documents, moved / "source" / "content");
    EXPECT_EQ(folders->assets, moved / "build" / "content");
}

TEST(FindDataFolders, AnInstalledProgramFindsBothInItsDataFolderAndTheMarkerComesFirst) {
    testing::TempContent prefix("data-folders-installed");
    fs::create_directories(prefix.Root() / "bin");
    fs::create_directories(prefix.Root() / "share" / "game");
    std::string error;
    auto folders = FindDataFolders(prefix.Root() / "bin", MARKER, INSTALLED, error);
    ASSERT_TRUE(folders) << error;
    EXPECT_EQ(folders->documents, prefix.Root() / "share" / "game");
    EXPECT_EQ(folders->assets, prefix.Root() / "share" / "game");

    fs::create_directories(prefix.Root() / "built");
    // The installed folder still exists and the marker names other folders, ../share rather than
    // ../share/game, so the result shows which of the two was used.
    prefix.Write("bin/" + std::string(MARKER), "documents=../share\nassets=../built\n");
    folders = FindDataFolders(prefix.Root() / "bin", MARKER, INSTALLED, error);
    ASSERT_TRUE(folders) << error;
    EXPECT_EQ(folders->documents, prefix.Root() / "share");
    EXPECT_EQ(folders->assets, prefix.Root() / "built");
}

TEST(FindDataFolders, RefusesABrokenMarkerNamingTheFileAndTheLine) {
    struct Case {
        const char* marker;
        const char* error;  // after the marker's quoted path
    } cases[] = {
        {"documents=../../source/content\nassets ../content\n", " line 2: expected NAME=PATH"},
        {"documents=../../source/content\nsounds=../content\n", " line 2: unknown name 'sounds'"},
        {"documents=../../source/content\ndocuments=../content\n", " line 2: names the documents folder a second time"},
        {"documents=/usr/share/game\nassets=../content\n", " line 1: the documents folder must be a path relative"},
        {"documents=\nassets=../content\n", " line 1: the documents folder must be a path relative"},
        {"documents=../../source/content\nassets=../sounds\n", " line 2: the assets folder '"},
        {"documents=../../source/content\n", ": names no assets folder"},
        {"# nothing but a comment\n", ": names no documents folder"},
        {"", ": names no documents folder"},
    };
    BuildTree build("data-folders-broken");
    // An installed folder is there too: a broken marker is an error, not a reason to look
    // elsewhere.
    fs::create_directories(build.tree.Root() / "build" / "share" / "game");
    const std::string quoted = "'" + (build.program / MARKER).string() + "'";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        build.Mark(c.marker);
        std::string error;
        EXPECT_FALSE(FindDataFolders(build.program, MARKER, INSTALLED, error));
        // Finding the text at position 0 makes this a starts-with check, so a case may leave out
        // the end of a long message.
        EXPECT_EQ(error.rfind(quoted + c.error, 0), 0u) << error;
    }
    // One comment line of 65537 bytes, one more than 64 KiB. A short comment is read and found to
    // name no documents folder, while this file is refused as a whole.
    build.Mark(std::string(64 * 1024 + 1, '#'));
    std::string error;
    EXPECT_FALSE(FindDataFolders(build.program, MARKER, INSTALLED, error));
    EXPECT_EQ(error, quoted + ": not a readable data folder marker");
}

TEST(FindDataFolders, WithNeitherAMarkerNorAnInstalledFolderSaysWhereItLooked) {
    BuildTree build("data-folders-none");
    std::string error;
    EXPECT_FALSE(FindDataFolders(build.program, MARKER, INSTALLED, error));
    // The installed folder is expected in resolved form, build/share/game instead of
    // build/app/../share/game.
    EXPECT_EQ(error, "neither the installed data folder '" + (build.tree.Root() / "build" / "share" / "game").string() +
                         "' nor a build tree's marker '" + (build.program / MARKER).string() + "' is there");
}

}  // namespace
}  // namespace engine
