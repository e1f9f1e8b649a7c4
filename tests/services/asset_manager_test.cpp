/*
 * Checks how asset bundles are downloaded, kept and loaded, using real zip files and a local web
 * server. A test gives the server a zip, and the manager's routine fetches it, stores it in
 * DownloadedAssetBundles and opens it, after which assets or a scene can be taken from it. The
 * folder and the server belong to the fixture, while a BundleRun is one run of the game, so two
 * runs over the same folder show what survives a restart. The server's answers have to be set
 * before the routine that asks for them is run.
 */
#include "services/asset_bundles/asset_manager.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <thread>

#include "platform/engine/data/screen_loader.h"
#include "platform/engine/web/web_request.h"
#include "services_fixture.h"
#include "support/https_server.h"

namespace ToviPlugin {
namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::TestFolder;
using testing_support::TestWebServer;

using Entries = std::vector<std::pair<std::string, std::string>>;

/// A zip file holding `entries` (name, content) in that order, made with libzip, as bytes.
std::string MakeZip(const TestFolder& folder, const Entries& entries) {
    // The same file name serves every call. The file is removed once its bytes are read, so it
    // doesn't mix with what the tests look for in the folder.
    const fs::path file = folder.path / "made.zip";
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // A name ending in a slash becomes a folder entry, and its content is ignored.
        if (!name.empty() && name.back() == '/') {
            EXPECT_GE(zip_dir_add(zip, name.c_str(), ZIP_FL_ENC_UTF_8), 0) << name;
            continue;
        }
        // The final 0 tells libzip not to free the buffer. libzip doesn't copy it either and reads
        // it only in zip_close, so the strings in entries must stay alive and unchanged until
        // then.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        EXPECT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // The archive is written to disk here, so the file can't be read back any earlier.
    EXPECT_EQ(zip_close(zip), 0);
    std::string bytes = folder.Read("made.zip");
    fs::remove(file);
    return bytes;
}

// Three zip entries but two assets: the folder entry "Notes/" must not be counted, listed or
// loadable.
const Entries PROPS = {{"Sprites/Star.png", "star picture"}, {"Audio/ding.wav", "ding sound"}, {"Notes/", ""}};

/// One run of the game with a plugin manager, online, trusting the test server.
struct BundleRun {
    explicit BundleRun(const TestFolder& folder, const TestWebServer& server) : run(folder, false) {
        // The server's certificate is trusted before the plugin is created, and so before a bundle
        // can be requested.
        run.engine.Web().SetTrustedCaFile(server.CaFile());
        plugin = PluginManager::Instance(run.engine);
    }

    /// Starts the manager's routine on the plugin's node and runs frames until it ends.
    void DownloadOrLoad(AssetManager& manager, const std::string& name) {
        // The routine works on the manager it was started from, so the caller must keep the
        // manager alive until this helper returns.
        engine::TaskHandle task = plugin->StartTask(manager.DownloadOrLoadAssetBundle(name));
        // A limit in real time, not game time, so a download that hangs fails the test instead of
        // blocking it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (task.IsRunning() && std::chrono::steady_clock::now() < until) {
            run.backend.RunFrame();
            // The short pause gives the transfer real time to move on between frames, which would
            // otherwise run in a tight loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Fails if the loop ended by reaching the time limit.
        EXPECT_FALSE(task.IsRunning());
    }

    GameRun run;
    PluginManager* plugin = nullptr;
};

class AssetManagerTest : public ::testing::Test {
protected:
    // The bundle is kept under its plain name, with no extension added.
    fs::path CacheFile(const std::string& name) const { return folder.path / "DownloadedAssetBundles" / name; }

    TestFolder folder;
    TestWebServer server;
};

TEST_F(AssetManagerTest, TheFirstCallDownloadsWithRisingProgressKeepsTheFileAndLoadsTheBundle) {
    const std::string zip = MakeZip(folder, PROPS);
    server.Body("/bundles/props", zip);
    BundleRun game(folder, server);
    auto manager = game.plugin->GetAssetManager(server.Address("/bundles/"));
    EXPECT_EQ(manager->localStoragePath(), (folder.path / "DownloadedAssetBundles").string());
    // No bundle gives nullopt rather than an empty list, so the two cases can be told apart.
    EXPECT_EQ(manager->GetAssetNames(), std::nullopt);  // nothing loaded yet
    std::vector<int> progress;
    // Has to be added before the routine starts, or the early percentages would be missed.
    manager->downloadProgress().Add([&](int percent) { progress.push_back(percent); });

    game.DownloadOrLoad(*manager, "props");

    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    // Equal neighbours pass as sorted, so a percentage may be reported twice but may not fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(folder.Read("DownloadedAssetBundles/props"), zip);
    // After a download the address includes the bundle name. When the bundle comes from the folder
    // it stays at the base address, as the last test shows.
    EXPECT_EQ(manager->uri(), server.Address("/bundles/props"));
    ASSERT_NE(manager->assetBundle(), nullptr);
    // The names come in the order in which they were put into the zip.
    EXPECT_EQ(manager->GetAssetNames(), (std::vector<std::string>{"Sprites/Star.png", "Audio/ding.wav"}));
    EXPECT_TRUE(game.run.log.Contains("assetBundle props (asset bundle, 2 assets)"));

    auto star = manager->LoadAsset("Sprites/Star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->Text(), "star picture");
    // The manager remembers the very object it returned, not a second copy of the asset.
    EXPECT_EQ(manager->bundleRequest(), star);
    EXPECT_EQ(manager->LoadAsset("Sprites/Moon.png"), nullptr);
    EXPECT_EQ(manager->LoadAsset("Notes/"), nullptr);
}

TEST_F(AssetManagerTest, UnloadingTakesTheBundleAndEveryAssetLoadedFromIt) {
    server.Body("/bundles/props", MakeZip(folder, PROPS));
    BundleRun game(folder, server);
    auto manager = game.plugin->GetAssetManager(server.Address("/bundles/"));
    game.DownloadOrLoad(*manager, "props");
    auto star = manager->LoadAsset("Sprites/Star.png");
    ASSERT_NE(star, nullptr);
    manager->UnloadAssets();
    // The caller still holds the asset after the unload, but it is marked as unloaded and its
    // bytes are gone.
    EXPECT_FALSE(star->IsLoaded());
    EXPECT_TRUE(star->bytes.empty());
    EXPECT_EQ(manager->assetBundle(), nullptr);
    EXPECT_EQ(manager->GetAssetNames(), std::nullopt);
    EXPECT_EQ(manager->LoadAsset("Sprites/Star.png"), nullptr);
    EXPECT_TRUE(fs::exists(CacheFile("props")));  // the kept file stays for the next run
}

TEST_F(AssetManagerTest, AFailedOrBrokenDownloadLeavesNothingBehindAndIsTriedAgain) {
    const std::string zip = MakeZip(folder, PROPS);
    // Five ways to fail: an error status, an empty body, a body that is no zip, half a zip sent as
    // a complete answer, and a transfer set up with the full and the half size. A zip keeps its
    // directory at the end, so the first half alone can't be opened.
    server.Body("/bundles/missing", "no", 404);
    server.Body("/bundles/empty", "");
    server.Body("/bundles/garbage", "this is not a zip file at all");
    server.Body("/bundles/halved", zip.substr(0, zip.size() / 2));
    server.Truncated("/bundles/cut", zip.size(), zip.size() / 2);
    BundleRun game(folder, server);
    for (const char* name : {"missing", "empty", "garbage", "halved", "cut"}) {
        SCOPED_TRACE(name);
        // Cleared so that the warning counted below belongs to this bundle and not to an earlier
        // one.
        game.run.log.Clear();
        auto manager = game.plugin->GetAssetManager(server.Address("/bundles/"));
        game.DownloadOrLoad(*manager, name);
        EXPECT_EQ(manager->assetBundle(), nullptr);
        EXPECT_FALSE(fs::exists(CacheFile(name)));
        EXPECT_GE(game.run.log.CountLevel(engine::LogLevel::Warning), 1u);
        // A new manager asks for the same name. The second hit on the server shows that the failed
        // attempt was not taken for a stored bundle.
        game.DownloadOrLoad(*game.plugin->GetAssetManager(server.Address("/bundles/")), name);
        EXPECT_EQ(server.Hits(std::string("/bundles/") + name), 2);
    }
    // Only the cache folder's own files: no temporaries of the saves either.
    EXPECT_TRUE(fs::is_empty(folder.path / "DownloadedAssetBundles"));
}

TEST_F(AssetManagerTest, ACorruptCachedBundleIsRefusedDeletedAndFetchedAgainNextTime) {
    // Starts with the signature of a zip file, so looking at the first bytes alone would accept
    // it. Only opening the archive shows that it is broken.
    folder.Write("DownloadedAssetBundles/props", "PK\x03\x04 and then nothing a zip needs");
    server.Body("/bundles/props", MakeZip(folder, PROPS));
    BundleRun game(folder, server);
    auto first = game.plugin->GetAssetManager(server.Address("/bundles/"));
    game.DownloadOrLoad(*first, "props");
    EXPECT_EQ(first->assetBundle(), nullptr);
    // The broken file is refused and deleted, but not replaced within the same call. The download
    // happens when the next manager asks.
    EXPECT_EQ(server.TotalHits(), 0);
    EXPECT_FALSE(fs::exists(CacheFile("props")));
    EXPECT_TRUE(game.run.log.Contains("the cached bundle 'props' is refused"));

    auto second = game.plugin->GetAssetManager(server.Address("/bundles/"));
    game.DownloadOrLoad(*second, "props");
    EXPECT_EQ(server.Hits("/bundles/props"), 1);
    ASSERT_NE(second->assetBundle(), nullptr);
    EXPECT_EQ(second->GetAssetNames()->size(), 2u);
}

TEST_F(AssetManagerTest, ABundleWithANameThatCouldLeadOutIsRefusedWhole) {
    // Covers a parent step at the start and in the middle, an absolute path, backslashes as
    // separators, an empty path part and a single dot.
    const std::vector<std::string> names = {"../evil.txt", "Sprites/../../evil.txt", "/tmp/evil.txt",
                                            "Sprites\\..\\evil.txt", "Sprites//evil.txt", "./evil.txt"};
    BundleRun game(folder, server);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string bundle = "slip" + std::to_string(i);
        // A harmless asset comes first, so skipping just the bad entry would still give a bundle.
        // The test wants no bundle at all.
        server.Body("/bundles/" + bundle, MakeZip(folder, {{"Sprites/Star.png", "star"}, {names[i], "evil"}}));
        auto manager = game.plugin->GetAssetManager(server.Address("/bundles/"));
        game.DownloadOrLoad(*manager, bundle);
        EXPECT_EQ(manager->assetBundle(), nullptr);
        EXPECT_FALSE(fs::exists(CacheFile(bundle)));
        EXPECT_TRUE(game.run.log.Contains("could lead out of a folder"));
    }
    // "../evil.txt" lands in the test folder when resolved from the cache folder, and one level
    // higher when resolved from the test folder, so both places are checked.
    EXPECT_FALSE(fs::exists(folder.path / "evil.txt"));
    EXPECT_FALSE(fs::exists(folder.path.parent_path() / "evil.txt"));
}

TEST_F(AssetManagerTest, ABundleNameThatIsNotOneFileNameIsRefused) {
    BundleRun game(folder, server);
    for (const char* name : {"../props", "sub/props", "", ".."}) {
        SCOPED_TRACE(name);
        auto manager = game.plugin->GetAssetManager(server.Address("/bundles/"));
        game.DownloadOrLoad(*manager, name);
        EXPECT_EQ(manager->assetBundle(), nullptr);
    }
    // The names are refused before any request goes out, so the server sees nothing.
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(AssetManagerTest, ASceneBundleStartsItsFirstSceneInPlaceOfTheScreen) {
    // Two scenes, so the test can tell that the first in the zip is started and not "Extra".
    const Entries scenes = {
        {"Scenes/Bonus.json", R"({"name": "Bonus", "children": [{"name": "Bonus Room"}]})"},
        {"Scenes/Extra.json", R"({"name": "Extra", "children": []})"},
    };
    server.Body("/bundles/bonus", MakeZip(folder, scenes));
    server.Body("/bundles/props", MakeZip(folder, PROPS));
    BundleRun game(folder, server);
    auto props = game.plugin->GetAssetManager(server.Address("/bundles/"));
    game.DownloadOrLoad(*props, "props");
    // A bundle of plain assets gives null and doesn't write the scene line to the log.
    EXPECT_EQ(props->LoadSceneFromBundle(), nullptr);  // not a scene bundle
    EXPECT_FALSE(game.run.log.Contains("isStreamedSceneAssetBundle"));

    auto bonus = game.plugin->GetAssetManager(server.Address("/bundles/"));
    game.DownloadOrLoad(*bonus, "bonus");
    ASSERT_NE(bonus->assetBundle(), nullptr);
    EXPECT_TRUE(bonus->assetBundle()->isStreamedSceneAssetBundle());
    auto load = bonus->LoadSceneFromBundle();
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(game.run.log.Contains("isStreamedSceneAssetBundle True"));
    // The call above only begins the load. The screen changes while frames run, and five are
    // enough here.
    game.run.backend.RunFrames(5);
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(game.run.engine.Screens().ActiveScreenName(), "Bonus");
    EXPECT_NE(game.run.engine.ActiveScene().FindRoot("Bonus Room"), nullptr);
}

TEST_F(AssetManagerTest, ABundleIsDownloadedOnceAndLoadedFromTheFolderOnLaterRunsWithTheServerGone) {
    const std::string zip = MakeZip(folder, PROPS);
    server.Body("/bundles/props", zip);
    {
        // The first run gets its own scope so that it is over before the second starts. Only the
        // folder's contents pass from one to the other.
        BundleRun first(folder, server);
        auto manager = first.plugin->GetAssetManager(server.Address("/bundles/"));
        first.DownloadOrLoad(*manager, "props");
        ASSERT_NE(manager->assetBundle(), nullptr);
    }
    EXPECT_EQ(server.Hits("/bundles/props"), 1);
    // With the server stopped, a bundle can only come from the folder.
    server.Stop();

    BundleRun later(folder, server);
    auto manager = later.plugin->GetAssetManager(server.Address("/bundles/"));
    std::vector<int> progress;
    manager->downloadProgress().Add([&](int percent) { progress.push_back(percent); });
    later.DownloadOrLoad(*manager, "props");
    ASSERT_NE(manager->assetBundle(), nullptr);
    EXPECT_TRUE(progress.empty());  // nothing downloaded
    EXPECT_EQ(manager->uri(), server.Address("/bundles/"));
    EXPECT_TRUE(later.run.log.Contains("file props"));
    auto ding = manager->LoadAsset("Audio/ding.wav");
    ASSERT_NE(ding, nullptr);
    EXPECT_EQ(ding->Text(), "ding sound");
    EXPECT_EQ(folder.Read("DownloadedAssetBundles/props"), zip);
}

}  // namespace
}  // namespace ToviPlugin
