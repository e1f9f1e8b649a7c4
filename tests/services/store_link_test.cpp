/*
 * Checks how a web address is judged to be a store link and where the list of store hosts comes
 * from. Addresses are compared with the built-in hosts, then with hosts read through engine
 * resources from a settings file in a temporary folder. A log sink attached before loading shows
 * which faults are reported and at which level.
 */
#include "services/cross_promotion/store_link.h"

#include <gtest/gtest.h>

#include "services_fixture.h"

namespace {

using ToviPlugin::IsStoreLink;
using ToviPlugin::StoreHosts;
using ToviPlugin::WebAddressHost;

struct LinkCase {
    const char* address;
    bool store;
};

class StoreLinkCases : public ::testing::TestWithParam<LinkCase> {};

// The whole host has to match, so a store name in the path, query, fragment or user part, or as
// the front of a longer host, does not count. Letter case and a port make no difference, and plain
// http is accepted here.
TEST_P(StoreLinkCases, MatchesTheHostExactly) {
    EXPECT_EQ(IsStoreLink(GetParam().address, StoreHosts::Defaults()), GetParam().store) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    StoreLink, StoreLinkCases,
    ::testing::Values(LinkCase{"https://play.google.com/store/apps/details?id=com.tovi.x", true},
                      LinkCase{"https://itunes.apple.com/app/id123", true},
                      LinkCase{"https://apps.apple.com/app/id123", true},
                      LinkCase{"https://www.amazon.com/gp/mas/dl/android?p=com.tovi.x", true},
                      LinkCase{"https://PLAY.Google.COM/store", true},
                      LinkCase{"http://play.google.com/store", true},
                      LinkCase{"https://play.google.com:443/store", true},
                      // The store's name elsewhere in the address is no store link.
                      LinkCase{"https://x.example/?play.google.com", false},
                      LinkCase{"https://x.example/play.google.com/store", false},
                      LinkCase{"https://x.example/#itunes.apple.com", false},
                      LinkCase{"https://play.google.com.x.example/store", false},
                      LinkCase{"https://notplay.google.com/store", false},
                      LinkCase{"https://play.google.com@x.example/", false},
                      LinkCase{"https://play.google.com./store", false},
                      LinkCase{"market://details?id=com.tovi.x", false},
                      LinkCase{"play.google.com/store", false}, LinkCase{"", false}));

TEST(StoreLink, HostOfAWebAddressIsLowerCaseWithoutPort) {
    EXPECT_EQ(WebAddressHost("https://Files.Tovi.Example:8443/x?y#z"), "files.tovi.example");
    // The colons inside the brackets belong to the address, so only the one after "]" starts the
    // port, and the brackets stay in the result.
    EXPECT_EQ(WebAddressHost("https://[::1]:8443/x"), "[::1]");
    EXPECT_EQ(WebAddressHost("https://x.example"), "x.example");
    EXPECT_FALSE(WebAddressHost("ftp://x.example/"));
    EXPECT_FALSE(WebAddressHost("https://"));
}

TEST(StoreLink, SettingsFileReplacesTheHostsAndRefusesWhatIsNoHostName) {
    testing_support::TestFolder folder;
    // Hosts are separated by blanks, and the leading, doubled and trailing ones yield no empty
    // host. The second word has a path and is dropped, while the third is kept in lower case.
    folder.Write("Config/CrossPromotion.json",
                 R"({"STORE_HOSTS": " store.localhost  play.google.com/x Apps.Example ", "COLOUR": "red"})");
    engine::Log log;
    engine::MemoryLogSink sink(log);
    engine::Resources resources(log);
    resources.AddRoot(folder.path);

    StoreHosts hosts = StoreHosts::Load(resources, log);

    EXPECT_EQ(hosts.names, (std::vector<std::string>{"store.localhost", "apps.example"}));
    EXPECT_TRUE(IsStoreLink("https://store.localhost:4443/app", hosts));
    // The file's hosts take the place of the defaults and are not added to them, so a default host
    // no longer matches.
    EXPECT_FALSE(IsStoreLink("https://play.google.com/store", hosts));
    EXPECT_EQ(sink.CountLevel(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(sink.Contains("STORE_HOSTS: host 2 is not a host name"));
    EXPECT_EQ(sink.CountLevel(engine::LogLevel::Warning), 1u);  // the unknown setting
}

TEST(StoreLink, WithoutASettingsFileTheDefaultsStandQuietly) {
    testing_support::TestFolder folder;
    engine::Log log;
    engine::MemoryLogSink sink(log);
    engine::Resources resources(log);
    resources.AddRoot(folder.path);

    EXPECT_EQ(StoreHosts::Load(resources, log).names, StoreHosts::Defaults().names);
    EXPECT_TRUE(sink.Entries().empty());
}

}  // namespace
