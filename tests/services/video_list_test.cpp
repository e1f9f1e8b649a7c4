/*
 * Checks how the XML list of promoted videos becomes entries and how their store links are judged
 * and tagged. Text goes through ReadVideoList with the referral tag, and the tests compare the
 * entries with the warnings written to a captured log. A single bad entry is skipped, while a text
 * that is no video list gives no entries at all. The last tests call the link check and the
 * tagging directly.
 */
#include "services/cross_promotion/video_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/log.h"
#include "services/cross_promotion/more_apps_video.h"
#include "services/cross_promotion/url.h"

namespace {

using ToviPlugin::IsHttpsStoreLink;
using ToviPlugin::MoreAppsVideo;
using ToviPlugin::ReadVideoList;
using ToviPlugin::URL;
using ToviPlugin::WithReferral;

// The checks below rely on the tag's first character being the one that joins it to an existing
// query; it is left out when the tag starts the query itself.
const std::string TAG = MoreAppsVideo::ReferalID;

class VideoListTest : public ::testing::Test {
protected:
    std::vector<URL> Read(const std::string& xml) { return ReadVideoList(xml, TAG, log); }

    // Declared before the sink, which attaches to it when it is built.
    engine::Log log;
    engine::MemoryLogSink logged{log};
};

// Only Link elements directly under the root count. Other elements and nested links are passed
// over without a warning, and escaped characters such as "&amp;" are decoded.
TEST_F(VideoListTest, EveryLinkOfTheRootIsAnEntryInDocumentOrderWithTheReferralTag) {
    const std::vector<URL> entries = Read(R"(<?xml version="1.0" encoding="utf-8"?>
<LOAD>
  <Link AppName="Bakery" VideoLink="https://files.tovi.example/v/bakery.mp4"
        AppLink="https://play.google.com/store/apps/details?id=com.tovi.bakery"/>
  <Other AppName="not an entry"/>
  <Group><Link AppName="nested, not an entry"/></Group>
  <Link AppName="Zoo &amp; Friends" VideoLink="https://files.tovi.example/v/zoo.mp4"
        AppLink="https://apps.apple.com/app/id123456"/>
</LOAD>)");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].AppName, "Bakery");
    EXPECT_EQ(entries[0].VideoLink, "https://files.tovi.example/v/bakery.mp4");
    // The link already has a query, so the tag is added unchanged. The second link has none, so
    // "?" takes the place of the tag's first character.
    EXPECT_EQ(entries[0].AppLink, "https://play.google.com/store/apps/details?id=com.tovi.bakery" + TAG);
    EXPECT_EQ(entries[1].AppName, "Zoo & Friends");
    EXPECT_EQ(entries[1].AppLink, "https://apps.apple.com/app/id123456?" + TAG.substr(1))
        << "a link without a query starts one";
    EXPECT_EQ(logged.CountLevel(engine::LogLevel::Warning), 0u);
}

TEST_F(VideoListTest, EntriesTheGameCannotUseAreSkippedWithAWarningThatQuotesNoAddress) {
    struct Case {
        const char* what;
        const char* attributes;
        const char* warning;
    };
    // Each case spoils one attribute and leaves the other usable, so the warning has to name the
    // spoiled one. A store address over plain http is refused here.
    const Case cases[] = {
        {"no video", R"(AppName="A" AppLink="https://play.google.com/store/apps/details?id=a")", "VideoLink"},
        {"a plain http video", R"(AppName="A" VideoLink="http://files.example/a.mp4" AppLink="https://play.google.com/x?id=a")",
         "VideoLink"},
        {"a file video", R"(AppName="A" VideoLink="file:///etc/passwd" AppLink="https://play.google.com/x?id=a")",
         "VideoLink"},
        {"no store link", R"(AppName="A" VideoLink="https://files.example/a.mp4")", "AppLink"},
        {"a store name in the query", R"(AppName="A" VideoLink="https://files.example/a.mp4" AppLink="https://x.example/?play.google.com")",
         "AppLink"},
        {"a store name as a subdomain", R"(AppName="A" VideoLink="https://files.example/a.mp4" AppLink="https://play.google.com.x.example/a")",
         "AppLink"},
        {"a store name as a user", R"(AppName="A" VideoLink="https://files.example/a.mp4" AppLink="https://play.google.com@x.example/a")",
         "AppLink"},
        {"a store over http", R"(AppName="A" VideoLink="https://files.example/a.mp4" AppLink="http://play.google.com/x?id=a")",
         "AppLink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by the loop's rounds, so it is emptied to count only this case's
        // warnings.
        logged.Clear();
        const std::string xml = std::string("<LOAD><Link ") + c.attributes + "/></LOAD>";
        EXPECT_TRUE(Read(xml).empty());
        ASSERT_EQ(logged.CountLevel(engine::LogLevel::Warning), 1u);
        const std::string& message = logged.Entries().back().message;
        // Entries are numbered from 1 in the messages, so the only link of the list is entry 1.
        EXPECT_NE(message.find("entry 1 skipped"), std::string::npos) << message;
        EXPECT_NE(message.find(c.warning), std::string::npos) << message;
        // The word occurs only in the addresses of the cases, so finding it in a message would
        // mean that one had been quoted.
        EXPECT_EQ(message.find("example"), std::string::npos) << "no address quoted: " << message;
    }
}

TEST_F(VideoListTest, AListThatIsNotAVideoListGivesNoEntriesAndAWarning) {
    struct Case {
        const char* what;
        std::string xml;
        const char* warning;
    };
    // The long list is well-formed and is refused for its size alone: the blanks fill the limit
    // exactly and the two tags add 13 bytes.
    const Case cases[] = {
        {"empty text", "", "not XML"},
        {"an unclosed root", "<LOAD><Link AppName='A'", "not XML"},
        {"an html page", "<html><body>Server error</body></html>", "root element is 'html'"},
        {"a list that is too long", "<LOAD>" + std::string(ToviPlugin::MAX_VIDEO_LIST_BYTES, ' ') + "</LOAD>",
         "more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.Clear();
        EXPECT_TRUE(Read(c.xml).empty());
        EXPECT_EQ(logged.CountLevel(engine::LogLevel::Warning), 1u);
        // The last entry is read only when there is one, so a missing warning gives a plain
        // failure and not an access to an empty list.
        EXPECT_TRUE(logged.Contains(c.warning)) << (logged.Entries().empty() ? "" : logged.Entries().back().message);
    }
    logged.Clear();
    // A root without links is a valid result and stays quiet, which tells it apart from the
    // refused texts above.
    EXPECT_TRUE(Read("<LOAD></LOAD>").empty()) << "an empty list is a list";
    EXPECT_EQ(logged.CountLevel(engine::LogLevel::Warning), 0u);
}

// Expanding the entity would turn "&b;" into 8 times 16, or 128, characters, and deeper nesting
// would multiply that further. The reference stays as plain text and the entry is still accepted.
TEST_F(VideoListTest, ADocumentTypeDefinesNoEntities) {
    const std::vector<URL> entries = Read(
        "<!DOCTYPE LOAD [<!ENTITY a 'aaaaaaaaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;'>]>"
        "<LOAD><Link AppName='&b;' VideoLink='https://files.example/a.mp4' AppLink='https://play.google.com/x?id=a'/></LOAD>");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].AppName, "&b;") << "left as it stands, not expanded";
}

TEST(StoreLinkTest, OnlyTheStoresHostsWholeAreStoreLinks) {
    struct Case {
        const char* address;
        bool store;
    };
    // Stricter than a comparison of hosts: the scheme has to be https, and a user part is refused
    // even in front of a real store host. A bare host without a path is accepted.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.tovi.zoo", true},
        {"https://PLAY.Google.com/store", true},
        {"https://play.google.com:443/store", true},
        {"https://apps.apple.com/app/id1", true},
        {"https://itunes.apple.com/app/id1", true},
        {"https://play.google.com", true},
        {"https://x.example/?play.google.com", false},
        {"https://x.example/#play.google.com", false},
        {"https://x.example/play.google.com", false},
        {"https://play.google.com.x.example/", false},
        {"https://evilplay.google.com/", false},
        {"https://user@play.google.com/", false},
        {"http://play.google.com/store", false},
        {"market://details?id=com.tovi.zoo", false},
        {"https://google.com/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsHttpsStoreLink(c.address), c.store) << c.address;
}

TEST(StoreLinkTest, TheReferralJoinsTheQueryAndLeavesAFragmentLast) {
    EXPECT_EQ(WithReferral("https://play.google.com/x?id=a", "&r=1"), "https://play.google.com/x?id=a&r=1");
    EXPECT_EQ(WithReferral("https://play.google.com/x", "&r=1"), "https://play.google.com/x?r=1");
    // The tag goes in before the "#", since whatever follows that sign is fragment and not sent to
    // the server as part of the query.
    EXPECT_EQ(WithReferral("https://play.google.com/x?id=a#top", "&r=1"), "https://play.google.com/x?id=a&r=1#top");
}

}  // namespace
