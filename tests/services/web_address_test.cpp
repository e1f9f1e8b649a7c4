#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/native_plugin/url_opener.h"
#include "platform_android/recording_opener.h"
#include "services/plugin/web_address.h"
#include "services/services_fixture.h"

namespace {

using ToviPlugin::MAX_WEB_ADDRESS_LENGTH;
using ToviPlugin::PluginManager;
using ToviPlugin::WebAddressProblem;
using ToviPlugin::WebSchemes;
using testing_support::GameRun;
using testing_support::RecordingOpener;
using testing_support::TestFolder;

// An https address of exactly `length` bytes.
std::string AddressOfLength(size_t length) {
    std::string address = "https://a.example/";
    address.resize(length, 'x');
    return address;
}

struct AddressCase {
    std::string address;
    bool https;  // taken where only https is
    bool web;    // taken where http is too
};

const std::vector<AddressCase>& AddressCases() {
    static const std::vector<AddressCase> cases = {
        {"https://www.tovi.example", true, true},
        {"https://www.tovi.example/privacy-policy", true, true},
        {"http://www.tovi.example/privacy", false, true},
        {"https://play.google.com/store/apps/details?id=com.tovi.monsterpolicestation", true, true},
        {"https://a.example:8443/path?q=1&r=two#part", true, true},
        {"https://127.0.0.1:65535/", true, true},
        {"https://[::1]:8080/x", true, true},
        {"https://a.example?only=query", true, true},
        {AddressOfLength(MAX_WEB_ADDRESS_LENGTH), true, true},

        {"https:///etc/passwd", false, false},
        {"https://@evil.example", false, false},
        {"https://user:pass@a.example/", false, false},
        {"https://a.example@evil.example/", false, false},
        {"https://", false, false},
        {"https://?x", false, false},
        {"https://:443/", false, false},
        {"https://a.example:/", false, false},
        {"https://a.example:0/", false, false},
        {"https://a.example:65536/", false, false},
        {"https://a.example:80x/", false, false},
        {"https://a..example/", false, false},
        {"https://-a.example/", false, false},
        {"https://a.example./", false, false},
        {"https://a_b.example/", false, false},
        {"https://a.example\\@b.example/", false, false},
        {"https://[::1/", false, false},
        {"https://[a.example]/", false, false},
        {AddressOfLength(MAX_WEB_ADDRESS_LENGTH + 1), false, false},
        {AddressOfLength(1024 * 1024), false, false},
        {"https://a.example/x y", false, false},
        {"https://a.example/\t", false, false},
        {"https://a.example/\n", false, false},
        {std::string("https://a.example/\0x", 20), false, false},
        {"https://a.example/\x7f", false, false},
        {"https://a.example/caf\xc3\xa9", false, false},
        {"HTTPS://a.example/", false, false},
        {"ftp://a.example/", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"--help", false, false},
        {"", false, false},
    };
    return cases;
}

std::string Shown(const std::string& address) {
    std::string shown = address.substr(0, 60);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ') c = '?';
    return shown + (address.size() > 60 ? "... (" + std::to_string(address.size()) + " bytes)" : "");
}

TEST(WebAddress, TakesHostsAndPortsAndRefusesWhatCouldHideWhereItLeads) {
    for (const AddressCase& c : AddressCases()) {
        const char* https = WebAddressProblem(c.address, WebSchemes::HttpsOnly);
        const char* web = WebAddressProblem(c.address, WebSchemes::HttpOrHttps);
        EXPECT_EQ(https == nullptr, c.https) << Shown(c.address) << ": " << (https ? https : "taken");
        EXPECT_EQ(web == nullptr, c.web) << Shown(c.address) << ": " << (web ? web : "taken");
    }
}

TEST(WebAddress, TheReasonNamesWhatIsWrong) {
    struct Case {
        const char* address;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"https:///etc/passwd", "no host"},
        {"https://@evil.example", "user name"},
        {"https://a.example:99999", "port"},
        {"https://a.example/x y", "space"},
        {"http://a.example", "not an https address"},
    };
    for (const Case& c : cases) {
        const char* problem = WebAddressProblem(c.address, WebSchemes::HttpsOnly);
        ASSERT_NE(problem, nullptr) << c.address;
        EXPECT_NE(std::string(problem).find(c.reason), std::string::npos) << c.address << ": " << problem;
    }
}

class OpenUrl : public ::testing::Test {
protected:
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    TestFolder folder;

    void SetUp() override { native_plugin::SetUrlOpener(opener); }
    void TearDown() override { native_plugin::SetUrlOpener(nullptr); }
};

TEST_F(OpenUrl, HandsOnExactlyTheWebAddressesAndLogsTheOthersWithoutQuotingThem) {
    GameRun run(folder);
    PluginManager* plugin = PluginManager::Instance(run.engine);
    std::vector<std::string> expected;
    for (const AddressCase& c : AddressCases()) {
        run.log.Clear();
        EXPECT_EQ(plugin->OpenURL(c.address), c.web) << Shown(c.address);
        if (c.web) {
            expected.push_back(c.address);
            EXPECT_TRUE(run.log.Entries().empty()) << Shown(c.address);
            continue;
        }
        ASSERT_EQ(run.log.Entries().size(), 1u) << Shown(c.address);
        const engine::LogEntry& line = run.log.Entries()[0];
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_EQ(line.message.rfind("OpenURL: not a web address: ", 0), 0u) << line.message;
        if (!c.address.empty()) {
            EXPECT_EQ(line.message.find(c.address), std::string::npos) << line.message;
        }
    }
    EXPECT_EQ(opener->opened, expected);
}

TEST_F(OpenUrl, AnOpenerThatFailsMakesItFalseWithTheReasonInTheLog) {
    GameRun run(folder);
    PluginManager* plugin = PluginManager::Instance(run.engine);
    opener->failWith = "no browser here";
    run.log.Clear();
    EXPECT_FALSE(plugin->OpenURL("https://www.tovi.example/privacy-policy"));
    EXPECT_EQ(opener->opened.size(), 1u);
    ASSERT_EQ(run.log.Entries().size(), 1u);
    EXPECT_EQ(run.log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_NE(run.log.Entries()[0].message.find("could not open https://www.tovi.example/privacy-policy"),
              std::string::npos);
    EXPECT_NE(run.log.Entries()[0].message.find("no browser here"), std::string::npos);
}

}  // namespace
