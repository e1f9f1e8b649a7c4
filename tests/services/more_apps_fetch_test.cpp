// The cross-promotion button's start-up fetch against a real https server: the version
// text, the list from the server, the cache or the shipped copy, and every way the network
// can let the game down.
#include <gtest/gtest.h>

#include <functional>

#include "more_apps_fixture.h"
#include "platform/engine/device/preferences.h"

namespace {

using ToviPlugin::MoreAppsThumb;
using Source = ToviPlugin::MoreAppsThumb::ListSource;
using testing_support::List;
using testing_support::TestWebServer;

// The two lists differ in length and names, so a test can tell from the entries alone where they
// came from: two from the server, one from the shipped copy.
class MoreAppsFetch : public testing_support::MoreAppsFixture {
protected:
    std::string ServerList() const { return List({Entry(2, "server-a"), Entry(1, "server-b", "topleft")}); }
    std::string ShippedList() const { return List({Entry(1, "shipped")}); }
};

TEST_F(MoreAppsFetch, FirstRunOnlineStoresTheVersionAndCachesTheServersListAsItCame) {
    server.Body(VERSION_PATH, "3");
    server.Body(LIST_PATH, ServerList());
    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());

    EXPECT_EQ(thumb.Source(), Source::Server);
    ASSERT_EQ(thumb.xmlContents.size(), 2u);
    EXPECT_EQ(thumb.xmlContents[1].align, "topleft");
    EXPECT_EQ(thumb.xmlContents[0].buttonDownloadLink, server.Address("/thumbs/server-a.png"));
    // The total is the sum of the priorities, 2 + 1 = 3, and the rotation has one element for each
    // of those displays.
    EXPECT_EQ(thumb.totalDisplay, 3);
    EXPECT_EQ(thumb.priorities.size(), 3u);
    // The cache holds the served text unchanged, not a list written anew from the parsed entries.
    EXPECT_EQ(CachedList(), ServerList());
    EXPECT_EQ(run->engine.Prefs().GetString(MoreAppsThumb::PREF_VERSION), "3");
    // "0.0" is the current version reported when none has been stored yet.
    EXPECT_TRUE(run->log.Contains("versionInfo = 3 currentVersion = 0.0"));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(MoreAppsFetch, TheSameVersionOnALaterRunReadsTheCacheWithoutAskingForTheList) {
    server.Body(VERSION_PATH, "3");
    server.Body(LIST_PATH, ServerList());
    Start();
    ASSERT_TRUE(RunUntilReady());
    // The list changes while the version stays at 3. A run that downloaded it anyway would end
    // with one entry instead of two.
    server.Body(LIST_PATH, List({Entry(1, "newer")}));

    // A second Start stands for a later run: the stored version and the cached list carry over
    // from the first.
    MoreAppsThumb& again = Start();
    ASSERT_TRUE(RunUntilReady());

    EXPECT_EQ(again.Source(), Source::Cache);
    EXPECT_EQ(again.xmlContents.size(), 2u);
    // The server counts over both runs: the version is asked for each time, the list only once.
    EXPECT_EQ(server.Hits(LIST_PATH), 1);
    EXPECT_EQ(server.Hits(VERSION_PATH), 2);
}

TEST_F(MoreAppsFetch, ANewVersionPurgesTheCachedListAndFetchesItAgain) {
    // The stored version and the old list are planted before Start, as an earlier run would have
    // left them.
    folder.Write("prefs.json", R"({"version": 1, "values": {"version": {"string": "2"}}})");
    CacheList(List({Entry(1, "stale")}));
    // Lies beside the cached list, to show that the purge clears other folders under MoreApps too.
    folder.Write("MoreApps/Other/leftover.bin", "old");
    server.Body(VERSION_PATH, "3");
    server.Body(LIST_PATH, ServerList());

    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());

    EXPECT_TRUE(thumb.versionIncreased);
    EXPECT_EQ(thumb.Source(), Source::Server);
    EXPECT_EQ(thumb.xmlContents.size(), 2u);
    EXPECT_EQ(CachedList(), ServerList());
    EXPECT_FALSE(std::filesystem::exists(folder.path / "MoreApps/Other"));
    EXPECT_EQ(run->engine.Prefs().GetString(MoreAppsThumb::PREF_VERSION), "3");
    EXPECT_TRUE(run->log.Contains("version not matched - download xml"));
}

/// A way the server can fail the list, what the button's one Warning says about it, and
/// whether the request layer writes a refusal of its own (the redirects it will not follow).
struct ListFailure {
    // Also becomes the name of the test once its spaces are replaced, so it has to be unique among
    // the cases.
    const char* name;
    // Receives the https server under test, a plain http server to redirect to, and the path of
    // the list, not its text.
    std::function<void(TestWebServer& server, TestWebServer& plain, const std::string& list)> serve;
    const char* warning;
    bool layerRefuses = false;
    /// The button's Warnings: one for the list, and one more when the version text fails too.
    size_t warnings = 1;
};

// The fixture already derives from a Google Test class, so WithParamInterface adds only the
// parameter and GetParam.
class MoreAppsListFailures : public MoreAppsFetch, public ::testing::WithParamInterface<ListFailure> {};

TEST_P(MoreAppsListFailures, FallBackToTheShippedCopyWithOneWarningWhileFramesRunOn) {
    const ListFailure& failure = GetParam();
    // Made for every case, though only the redirect to http serves anything on it, so that the
    // check for zero hits holds for them all.
    TestWebServer plain(TestWebServer::Kind::PlainHttp);
    server.Body(VERSION_PATH, "3");
    // Runs after the version body is set, so that a case can take the whole server down, and
    // before Start, so that changed timeouts already apply to the first request.
    failure.serve(server, plain, LIST_PATH);
    ShipList(ShippedList());

    MoreAppsThumb& thumb = Start();
    // Read after Start, so that the comparison below covers only the frames that pass while the
    // list is awaited.
    const int before = run->engine.Time().frameCount;
    ASSERT_TRUE(RunUntilReady());

    EXPECT_GT(run->engine.Time().frameCount, before + 1) << "the frames went on while the list was awaited";
    EXPECT_EQ(thumb.Source(), Source::Shipped);
    ASSERT_EQ(thumb.xmlContents.size(), 1u);
    EXPECT_EQ(thumb.xmlContents[0].buttonDownloadLink, server.Address("/thumbs/shipped.png"));
    EXPECT_FALSE(ListIsCached()) << "nothing but a list that was read is cached";
    ASSERT_EQ(Warnings().size(), failure.warnings) << failure.name;
    // The warning about the list comes last: with the server down, the one about the version text
    // stands before it.
    EXPECT_NE(Warnings().back().find(failure.warning), std::string::npos) << Warnings().back();
    // Counts the warnings of the whole log, not just the button's own. The server being down gives
    // 2 + 0, and a redirect loop gives 1 + 1.
    EXPECT_EQ(run->log.CountLevel(engine::LogLevel::Warning), failure.warnings + (failure.layerRefuses ? 1 : 0));
    // A redirect to http is refused before any request reaches that server.
    EXPECT_EQ(plain.TotalHits(), 0);
}

// After the expected warning come layerRefuses and the number of button warnings, both optional.
// The server being down sets the number to 2, because the version request fails along with the
// list.
INSTANTIATE_TEST_SUITE_P(
    Network, MoreAppsListFailures,
    ::testing::Values(
        ListFailure{"server down", [](TestWebServer& s, TestWebServer&, const std::string&) { s.Stop(); },
                    "the list could not be fetched", false, 2},
        ListFailure{"slow past the timeout",
                    [](TestWebServer& s, TestWebServer&, const std::string& p) {
                        // Both timeouts are shorter than the delay of 4000, so the request gives
                        // up first. The body is well formed with the right root, which leaves the
                        // delay as the cause of the failure.
                        MoreAppsThumb::SetTimeouts(2000, 1500);
                        s.Slow(p, 4000, "<LOAD/>");
                    },
                    "the list could not be fetched"},
        ListFailure{"500", [](TestWebServer& s, TestWebServer&, const std::string& p) { s.Body(p, "oops", 500); },
                    "the list could not be fetched: HTTP 500"},
        ListFailure{"truncated body",
                    [](TestWebServer& s, TestWebServer&, const std::string& p) { s.Truncated(p, 5000, 100); },
                    "the list could not be fetched"},
        ListFailure{"body over the cap",
                    [](TestWebServer& s, TestWebServer&, const std::string& p) {
                        // One byte over the cap. A chunked response announces no length in
                        // advance, so the limit has to act while the body is being read.
                        s.Chunked(p, ToviPlugin::MAX_LIST_BYTES + 1);
                    },
                    "the list could not be fetched"},
        ListFailure{"malformed XML",
                    [](TestWebServer& s, TestWebServer&, const std::string& p) { s.Body(p, "<LOAD><Img priority="); },
                    "the list from the server is refused: it is not XML"},
        ListFailure{"not a list",
                    [](TestWebServer& s, TestWebServer&, const std::string& p) { s.Body(p, "<html></html>"); },
                    "the list from the server is refused: its root element is not LOAD"},
        ListFailure{"redirect loop",
                    [](TestWebServer& s, TestWebServer&, const std::string& p) {
                        // The two addresses point at each other and stay on the https server, so
                        // it is the loop that is refused and not the scheme.
                        s.Redirect(p, "/around");
                        s.Redirect("/around", p);
                    },
                    "the redirects go round in a loop", true},
        ListFailure{"redirect to http",
                    [](TestWebServer& s, TestWebServer& plain, const std::string& p) {
                        // The target really answers, so a redirect that was followed would show up
                        // as a hit on the plain server.
                        plain.Body("/list.xml", "<LOAD/>");
                        s.Redirect(p, plain.Address("/list.xml"));
                    },
                    "only https leaves the game", true}),
    [](const ::testing::TestParamInfo<ListFailure>& info) {
        // Google Test accepts only letters, digits and underscores in these names, so "redirect to
        // http" becomes "redirect_to_http".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(MoreAppsFetch, WhenTheServerNamesTheShippedVersionTheShippedListIsTakenWithoutADownload) {
    ShipList(ShippedList());
    // The same version as the server names, which makes the shipped list the current one; no
    // download is needed.
    folder.Write("StreamingAssets/MoreApps/version.txt", "1.0");
    server.Body(VERSION_PATH, "1.0");
    server.Body(LIST_PATH, ServerList());
    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());

    EXPECT_EQ(thumb.Source(), Source::Shipped);
    EXPECT_EQ(thumb.xmlContents.size(), 1u);
    EXPECT_EQ(server.Hits(LIST_PATH), 0);
    // The shipped list is put into the cache as well, just as a downloaded one would be.
    EXPECT_EQ(CachedList(), ShippedList());
    EXPECT_TRUE(Warnings().empty());

    // Another version on the server: that one is fetched.
    server.Body(VERSION_PATH, "1.1");
    // The cache now holds the shipped list for 1.0. Against 1.1 neither it nor the shipped copy is
    // current, which leaves the server.
    MoreAppsThumb& later = Start();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(later.Source(), Source::Server);
    EXPECT_EQ(server.Hits(LIST_PATH), 1);
}

TEST_F(MoreAppsFetch, WithoutAnyListTheRunHasNoEntriesAndShowsNoButton) {
    server.Body(VERSION_PATH, "3");
    server.Body(LIST_PATH, "oops", 500);
    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());
    // Having no list still ends the start-up: the run becomes ready and the button merely has
    // nothing to show.
    EXPECT_EQ(thumb.Source(), Source::None);
    EXPECT_TRUE(thumb.xmlContents.empty());
    EXPECT_EQ(Warnings().size(), 2u);  // the server's list, then the missing shipped copy

    thumb.DisplayMoreAppsThumb(MakeCanvas());
    run->backend.RunFrames(5);
    EXPECT_EQ(thumb.moreAppButton.Get(), nullptr);
}

TEST_F(MoreAppsFetch, AnUnreachableVersionFileKeepsTheCachedList) {
    folder.Write("prefs.json", R"({"version": 1, "values": {"version": {"string": "3"}}})");
    CacheList(ServerList());
    server.Body(VERSION_PATH, "down", 503);
    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());

    EXPECT_EQ(thumb.Source(), Source::Cache);
    EXPECT_EQ(thumb.xmlContents.size(), 2u);
    // With no version text there is nothing to compare, so the cache is not purged. A failed
    // request must not count as a new version.
    EXPECT_FALSE(thumb.versionIncreased);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("the version text could not be fetched: HTTP 503"), std::string::npos);
    EXPECT_EQ(server.Hits(LIST_PATH), 0);
}

TEST_F(MoreAppsFetch, AVersionTextThatIsNoTextIsRefusedAndNeverStored) {
    folder.Write("prefs.json", R"({"version": 1, "values": {"version": {"string": "3"}}})");
    CacheList(ServerList());
    // Three ways to be no version: two bytes that never occur in UTF-8, a run of 65 digits, and an
    // empty body. The explicit length of 3 covers the digit and the two bytes after it.
    for (const std::string& body : {std::string("4\xff\xfe", 3), std::string(65, '9'), std::string()}) {
        SCOPED_TRACE(body.size());
        server.Body(VERSION_PATH, body);
        // Each round is a new run over the same folder with its own warnings, so the count stays
        // at 1 instead of growing to 3.
        MoreAppsThumb& thumb = Start();
        ASSERT_TRUE(RunUntilReady());
        EXPECT_EQ(thumb.Source(), Source::Cache);
        EXPECT_EQ(Warnings().size(), 1u);
        // Storing a refused text would make the next good answer look like a new version and cost
        // the cached list.
        EXPECT_EQ(run->engine.Prefs().GetString(MoreAppsThumb::PREF_VERSION), "3");
    }
    EXPECT_EQ(server.Hits(LIST_PATH), 0);
}

TEST_F(MoreAppsFetch, ACachedListThatNoLongerReadsIsFetchedAgainAndReplaced) {
    folder.Write("prefs.json", R"({"version": 1, "values": {"version": {"string": "3"}}})");
    // Cut off inside a tag, so it cannot be parsed. The matching version sends the run to the
    // cache first, and only the failed read leads to the download.
    CacheList("<LOAD><Img");
    server.Body(VERSION_PATH, "3");
    server.Body(LIST_PATH, ServerList());
    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());

    EXPECT_EQ(thumb.Source(), Source::Server);
    EXPECT_EQ(CachedList(), ServerList());
    // The recovery succeeds, yet the refused cache is still reported.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("the cached list is refused"), std::string::npos);
}

TEST_F(MoreAppsFetch, EntriesWithBadAttributesAreLeftOutInOneWarningAndTheRestStay) {
    server.Body(VERSION_PATH, "3");
    // The second entry has a decimal comma in its scale and the third a picture address on http,
    // while the first and last are sound.
    server.Body(LIST_PATH, List({Entry(1, "good"), testing_support::Img(1, "0,5", "topleft", "https://a.example/p.png",
                                                                         "https://a.example/"),
                                 testing_support::Img(2, "0.5", "topleft", "http://a.example/p.png", "https://a.example/"),
                                 Entry(3, "also-good")}));
    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());

    ASSERT_EQ(thumb.xmlContents.size(), 2u);
    // Sums the priorities of the kept entries only, 1 + 3 = 4; with the two left out it would be
    // 7.
    EXPECT_EQ(thumb.totalDisplay, 4);
    ASSERT_EQ(Warnings().size(), 1u);
    // The message counts entries from 1 in the order of the list, and counts the good ones too.
    EXPECT_NE(Warnings()[0].find("entry 2: scale"), std::string::npos) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find("entry 3: Imagelink is not an https address"), std::string::npos);
}

TEST_F(MoreAppsFetch, OfflineTheCachedListIsUsedAndNothingWaits) {
    folder.Write("prefs.json", R"({"version": 1, "values": {"version": {"string": "3"}}})");
    CacheList(ServerList());
    // Stopped before the run starts, so the version request fails from the outset. The cached list
    // is then taken without asking for another.
    server.Stop();
    MoreAppsThumb& thumb = Start();
    ASSERT_TRUE(RunUntilReady());
    EXPECT_EQ(thumb.Source(), Source::Cache);
    EXPECT_EQ(Warnings().size(), 1u);  // the version text
}

}  // namespace
