#include "platform/engine/device/folders.h"

#include <gtest/gtest.h>

#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_FALSE(JoinUnder(folder, std::string_view("a\0b", 3)));
    EXPECT_FALSE(JoinUnder(fs::path{}, "list.xml"));
}

TEST(EngineFolders, FollowThePreferenceFileAndTheContentFolderUnlessSet) {
    Engine engine;
    MemoryLogSink log(engine.GetLog());
    EXPECT_EQ(engine.PersistentDataPath(), fs::path{});
    EXPECT_EQ(engine.StreamingAssetsPath(), fs::path{});

    const fs::path folder = fs::temp_directory_path() / "mps-folders-test";
    engine.Prefs().Load(folder / "prefs.json");
    engine.GetResources().AddRoot(folder / "content");
    engine.GetResources().AddRoot(folder / "built");
    EXPECT_EQ(engine.PersistentDataPath(), folder);
    EXPECT_EQ(engine.StreamingAssetsPath(), folder / "content" / "StreamingAssets");

    engine.SetPersistentDataPath("/elsewhere/saves");
    engine.SetStreamingAssetsPath("/elsewhere/shipped");
    EXPECT_EQ(engine.PersistentDataPath(), fs::path("/elsewhere/saves"));
    EXPECT_EQ(engine.StreamingAssetsPath(), fs::path("/elsewhere/shipped"));
}

}  // namespace
}  // namespace engine
