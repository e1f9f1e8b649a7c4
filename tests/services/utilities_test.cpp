/*
 * Checks how a file is fetched from the cache, the web or the shipped data, and how files are
 * saved in the persistent folder. Each test sets up files and server answers, starts a request and
 * runs engine frames until the callback has recorded its result. A cached copy comes first, then a
 * download that becomes the cached copy, then the shipped copy, and null when there is none. Hit
 * counts on the local server show whether a request was really made.
 */
#include "services/fetch/utilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/web/web_request.h"
#include "services_fixture.h"
#include "support/https_server.h"

namespace ToviPlugin {
namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::TestFolder;
using testing_support::TestWebServer;

/// Every call a callback got: the text of the request, "none" for null, "error: ..." for
/// a failed one.
struct Calls {
    std::vector<std::string> got;

    // The callback keeps a pointer to this object, which has to live until the request has called
    // back. Null is tested first because the other two cases look into the request.
    RequestCallback Record() {
        return [this](const std::shared_ptr<engine::WebRequest>& request) {
            if (!request) got.push_back("none");
            else if (!request->Error().empty()) got.push_back("error: " + request->Error());
            else got.push_back(std::string(request->Text()));
        };
    }
};

/// A game run whose persistent folder is the test's folder (where its preference file is)
/// and whose shipped data is the test folder's "StreamingAssets" (the first resource root),
/// online, with the test server trusted.
class UtilitiesTest : public ::testing::Test {
protected:
    // The server and the run are already built when this body starts, although they are declared
    // further down. The thumbs folder has to be made here because saving makes no folders, and
    // without it no download could be cached.
    UtilitiesTest() {
        run.engine.Web().SetTrustedCaFile(server.CaFile());
        run.engine.Web().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        fs::create_directories(folder.path / "thumbs");
        fs::create_directories(folder.path / "StreamingAssets" / "thumbs");
    }

    /// Runs frames, a little apart so the server has time to answer, until `calls` has
    /// `count` entries, and a few more after to see that no further call comes.
    void RunUntilCalled(const Calls& calls, std::size_t count = 1) {
        // The deadline turns a callback that does not come into a failed comparison in the test
        // instead of an endless loop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (calls.got.size() < count && std::chrono::steady_clock::now() < until) {
            run.backend.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        run.backend.RunFrames(5);
    }
    // Returns everything recorded, not just the first result, so comparing with a list of one also
    // proves that the callback came exactly once.
    std::vector<std::string> Fetch(const std::string& path) {
        Calls calls;
        Utilities::GetDataFromCacheOrInternetOrAssets(run.engine, server.Address(""), path, calls.Record());
        RunUntilCalled(calls);
        return calls.got;
    }
    /// Files in the test folder's "thumbs", for what a save left behind.
    std::vector<std::string> ThumbFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path / "thumbs")) names.push_back(entry.path().filename());
        // A directory is listed in no particular order, so the names are sorted to make
        // comparisons stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared ahead of the run, which is built from it and keeps its files there.
    TestFolder folder;
    GameRun run{folder, false};
    TestWebServer server;
};

TEST_F(UtilitiesTest, ACachedFileIsServedWithNoRequestEvenOnline) {
    folder.Write("thumbs/app.png", "cached picture");
    // The server offers different content, so a wrong source would show in the text as well as in
    // the hit count.
    server.Body("/thumbs/app.png", "newer picture");
    EXPECT_EQ(Fetch("thumbs/app.png"), std::vector<std::string>{"cached picture"});
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(UtilitiesTest, ADownloadBecomesTheCacheCopyThatTheNextFetchIsServedFrom) {
    server.Body("/thumbs/app.png", "downloaded picture");
    EXPECT_EQ(Fetch("thumbs/app.png"), std::vector<std::string>{"downloaded picture"});
    EXPECT_EQ(folder.Read("thumbs/app.png"), "downloaded picture");
    EXPECT_EQ(ThumbFiles(), std::vector<std::string>{"app.png"});  // no temporary left

    // The changed body would be returned if the second fetch went to the server. The old text and
    // a single hit show that the saved copy is used without asking whether it is still current.
    server.Body("/thumbs/app.png", "changed on the server");
    EXPECT_EQ(Fetch("thumbs/app.png"), std::vector<std::string>{"downloaded picture"});
    EXPECT_EQ(server.Hits("/thumbs/app.png"), 1);
}

TEST_F(UtilitiesTest, OfflineTheShippedCopyIsServedAndWithoutOneNone) {
    run.engine.Web().SetReachability(engine::NetworkReachability::NotReachable);
    server.Body("/thumbs/app.png", "downloaded picture");
    folder.Write("StreamingAssets/thumbs/app.png", "shipped picture");
    EXPECT_EQ(Fetch("thumbs/app.png"), std::vector<std::string>{"shipped picture"});
    EXPECT_EQ(Fetch("thumbs/other.png"), std::vector<std::string>{"none"});
    EXPECT_EQ(server.TotalHits(), 0);
    // A shipped copy is handed over but not saved as the cached copy, which would otherwise be
    // served in place of a download once online.
    EXPECT_FALSE(fs::exists(folder.path / "thumbs" / "app.png"));
}

TEST_F(UtilitiesTest, ReachableThroughTheCarrierCountsAsOnline) {
    run.engine.Web().SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    server.Body("/thumbs/app.png", "downloaded picture");
    EXPECT_EQ(Fetch("thumbs/app.png"), std::vector<std::string>{"downloaded picture"});
}

TEST_F(UtilitiesTest, AFailedDownloadFallsBackToTheShippedCopyAndLeavesNoCache) {
    folder.Write("StreamingAssets/thumbs/app.png", "shipped picture");
    folder.Write("StreamingAssets/thumbs/cut.png", "shipped cut");
    // Two kinds of failure: a complete answer with an error status, whose body must not be taken
    // for the file, and a body that is cut short.
    server.Body("/thumbs/app.png", "server trouble", 500);
    server.Truncated("/thumbs/cut.png", 5000, 1000);
    EXPECT_EQ(Fetch("thumbs/app.png"), std::vector<std::string>{"shipped picture"});
    EXPECT_EQ(Fetch("thumbs/cut.png"), std::vector<std::string>{"shipped cut"});
    // One hit each shows that a failed download is not tried again before falling back.
    EXPECT_EQ(server.Hits("/thumbs/app.png"), 1);
    EXPECT_EQ(server.Hits("/thumbs/cut.png"), 1);
    EXPECT_TRUE(ThumbFiles().empty());  // neither a cache copy nor half of one
}

TEST_F(UtilitiesTest, ADownloadThatCannotBeCachedIsHandedOverAllTheSame) {
    // The fixture makes only the thumbs folder, so saving under this path has to fail although the
    // download succeeds.
    server.Body("/nofolder/app.png", "downloaded picture");
    EXPECT_EQ(Fetch("nofolder/app.png"), std::vector<std::string>{"downloaded picture"});
    EXPECT_FALSE(fs::exists(folder.path / "nofolder"));  // the writers make no folders
    EXPECT_TRUE(run.log.Contains("handed over without a cache copy"));
    // Nothing was kept, so the next fetch downloads again.
    EXPECT_EQ(Fetch("nofolder/app.png"), std::vector<std::string>{"downloaded picture"});
    EXPECT_EQ(server.Hits("/nofolder/app.png"), 2);
}

TEST_F(UtilitiesTest, APathThatCouldLeadOutIsRefusedAndCalledBackOnce) {
    folder.Write("prefs-copy.json", "{}");
    // Covers a leading "..", an absolute path, ".." further inside, an empty path and a backslash.
    // Each is refused before any request goes out, and the callback still comes, with null.
    for (const char* path : {"../prefs-copy.json", "/etc/passwd", "thumbs/../../x", "", "thumbs\\app.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Fetch(path), std::vector<std::string>{"none"});
    }
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(UtilitiesTest, SendGetRequestToAnUnreachableAddressCallsBackOnceWithTheError) {
    // The address belongs to a server that was running, so after Stop it is the connection that
    // fails and not the form of the address.
    const std::string address = server.Address("/list.xml");
    server.Stop();
    Calls calls;
    Utilities::SendGetRequest(run.engine, address, calls.Record());
    RunUntilCalled(calls);
    ASSERT_EQ(calls.got.size(), 1u);
    EXPECT_EQ(calls.got[0].rfind("error: ", 0), 0u) << calls.got[0];
}

TEST_F(UtilitiesTest, GetIsARoutineThatCallsBackWithTheFinishedRequest) {
    server.Body("/list.xml", "<apps/>");
    server.Body("/gone.xml", "gone", 404);
    Calls calls;
    // The routine does nothing until it is started. It is moved into StartCoroutine, which runs it
    // from then on.
    engine::Task routine = Utilities::GET(run.engine, server.Address("/list.xml"), calls.Record());
    EXPECT_EQ(server.TotalHits(), 0);  // not started: nothing asked for yet
    Utilities::StartCoroutine(run.engine, std::move(routine));
    RunUntilCalled(calls);
    Utilities::SendGetRequest(run.engine, server.Address("/gone.xml"), calls.Record());
    // The count includes the first call, so 2 means one more. The 404 is recorded as an error and
    // its body "gone" is not passed off as a result.
    RunUntilCalled(calls, 2);
    EXPECT_EQ(calls.got, (std::vector<std::string>{"<apps/>", "error: HTTP 404"}));
}

TEST_F(UtilitiesTest, SavesReplaceTheWholeFileAndMakeNoFolders) {
    const std::uint8_t bytes[] = {0, 1, 2, 255};
    EXPECT_TRUE(Utilities::SaveDataInPersistantStorage(run.engine, "thumbs/data.bin", bytes));
    // The length is given because the text begins with a zero byte; without it the string would
    // end there and be empty.
    EXPECT_EQ(folder.Read("thumbs/data.bin"), std::string("\0\1\2\xff", 4));
    EXPECT_TRUE(Utilities::SaveTextInPersistantStorage(run.engine, "thumbs/data.bin", "short"));
    // Exactly the new text comes back, so nothing of the earlier four bytes is left in the file.
    EXPECT_EQ(folder.Read("thumbs/data.bin"), "short");
    EXPECT_TRUE(Utilities::SaveTextInPersistantStorage(run.engine, "version.txt", "1.2"));
    EXPECT_EQ(folder.Read("version.txt"), "1.2");

    EXPECT_FALSE(Utilities::SaveTextInPersistantStorage(run.engine, "missing/version.txt", "1.2"));
    EXPECT_FALSE(fs::exists(folder.path / "missing"));
    EXPECT_FALSE(Utilities::SaveTextInPersistantStorage(run.engine, "../outside.txt", "1.2"));
    EXPECT_FALSE(fs::exists(folder.path.parent_path() / "outside.txt"));
    // One warning for each of the two refused saves: the one into a missing folder and the one
    // leading out of the persistent folder.
    EXPECT_EQ(run.log.CountLevel(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(ThumbFiles(), std::vector<std::string>{"data.bin"});
}

}  // namespace
}  // namespace ToviPlugin
