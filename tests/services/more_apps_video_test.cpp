/*
 * Runs the promoted-video panel from its real template against a local https server and checks it
 * from list download to store link. Each test serves a list, makes a panel with Show, then runs
 * frames until the panel plays or a warning is logged, since downloads finish in real time while
 * the game advances by frames. Taps go through the parental gate, and the recording opener holds
 * the addresses that the game would have opened. The served list has to be set before the panel is
 * made, because the panel fetches it by itself.
 */
#include "services/cross_promotion/more_apps_video.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/engine/core/node.h"
#include "platform/engine/data/document.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/video/video_player.h"
#include "platform/engine/web/web_request.h"
#include "platform_android/recording_opener.h"
#include "services/cross_promotion/video_list.h"
#include "services/parental_gate/parental_gate.h"
#include "services/services_fixture.h"
#include "support/https_server.h"

namespace {

using ToviPlugin::MoreAppsVideo;
using ToviPlugin::ParentalGate;
using ToviPlugin::PluginManager;
using testing_support::GameRun;
using testing_support::RecordingOpener;
using testing_support::TestFolder;
using testing_support::TestWebServer;

constexpr const char* TEMPLATE = "Templates/UI/Video Panel";
// Used twice: SetUp looks for this path after the files.tovi.example host in the game's settings,
// and the test server answers the list under it. It has to match the shipped settings.
constexpr const char* LIST_PATH = "/VideoMoreapps/xmlForVideos/WobblecourtAndroid.xml";
// Store links as the list carries them. The panel adds ReferalID to the end, so expectations
// append it too.
const std::string BAKERY_STORE = "https://play.google.com/store/apps/details?id=com.tovi.bakery";
const std::string ZOO_STORE = "https://play.google.com/store/apps/details?id=com.tovi.zoo";

// Binary mode keeps the video's bytes as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The video panel of the real template, against a real https server on 127.0.0.1 that
/// serves the list at its configured path and the build's test video.
class MoreAppsVideoTest : public ::testing::Test {
protected:
    TestFolder folder;
    TestWebServer server;
    // Shared with the native plugin, so the test can read what was opened while the game uses the
    // same object.
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    // Declared last and so destroyed first, while the folder and the server it works with still
    // exist.
    std::unique_ptr<GameRun> run;

    // The order matters: the settings are in the folder before the run is made from it, and the
    // server's certificate is trusted before the plugin starts making requests.
    void SetUp() override {
        native_plugin::SetUrlOpener(opener);
        // The game's settings with the list on the test server.
        std::string settings = ReadFile(std::string(MPS_CONTENT_DIR) + "/Config/ToviPlugin.json");
        const std::string configured = "https://files.tovi.example" + std::string(LIST_PATH);
        // The configured address has to be present in the settings: if find fails it returns npos,
        // and replace then throws std::out_of_range. Only this address changes; the rest of the
        // game's settings stay as shipped.
        settings.replace(settings.find(configured), configured.size(), server.Address(LIST_PATH));
        folder.Write("Config/ToviPlugin.json", settings);
        ToviPlugin::RegisterMoreAppsVideoComponents();
        run = std::make_unique<GameRun>(folder);
        run->engine.Web().SetTrustedCaFile(server.CaFile());
        PluginManager::Instance(run->engine);
        server.Body("/v/halves.mp4", ReadFile(MPS_TEST_VIDEO));
    }
    // The opener is set outside the fixture and would outlive this test, so it is taken out again.
    void TearDown() override { native_plugin::SetUrlOpener(nullptr); }

    // The values go into the XML unescaped, so an address with an & would have to be passed as
    // &amp;.
    static std::string Entry(const std::string& name, const std::string& video, const std::string& store) {
        return "<Link AppName=\"" + name + "\" VideoLink=\"" + video + "\" AppLink=\"" + store + "\"/>";
    }
    void ServeList(const std::string& entries) { server.Body(LIST_PATH, "<LOAD>" + entries + "</LOAD>"); }

    // Each call makes a separate panel. The result is null if the template does not load or its
    // root has no MoreAppsVideo.
    MoreAppsVideo* Show() {
        engine::LoadResult loaded = engine::Documents(run->engine).Instantiate(TEMPLATE);
        return loaded ? loaded.node->GetComponent<MoreAppsVideo>() : nullptr;
    }
    /// Runs frames, as a window would, until the condition holds or ten seconds pass: the
    /// server answers in real time.
    template <class Condition>
    bool RunUntil(Condition condition) {
        return RunUntilInRealTime(*run, condition);
    }
    /// Frames for a while after nothing more is expected, in real time too.
    void RunFor(int milliseconds) {
        // The steady clock keeps the wait at its length even if the system time is changed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            run->backend.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static bool Shown(MoreAppsVideo* panel, const char* child) {
        return panel->GetNode()->FindChild(child)->ActiveSelf();
    }
    // The gate has to be open already, as this does not wait for it. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    void AnswerGate(bool pass) {
        engine::Node* gate = testing_support::SceneRoot(run->engine, "Parental Gate");
        ASSERT_NE(gate, nullptr);
        run->backend.RunFrame();
        if (!pass) {
            gate->FindPath("Panel/Exit")->GetComponent<engine::Button>()->Click();
            run->backend.RunFrame();  // the panel goes at the end of the frame
            return;
        }
        // The digits come from the gate itself, so the right keys are pressed whatever question it
        // asked: an answer of "12" presses 1, then 2.
        for (char digit : gate->GetComponent<ParentalGate>()->answer) {
            gate->FindPath("Panel/Keys/" + std::string(1, digit))->GetComponent<engine::Button>()->Click();
        }
        // The gate checks the answer over a number of frames before it goes, so one frame would
        // not be enough here.
        ASSERT_TRUE(RunUntil([&] { return testing_support::SceneRoot(run->engine, "Parental Gate") == nullptr; }));
    }
    /// The run's warnings, leaving out the cross-promotion button's: the plugin starts it
    /// with the game's own addresses, which are not served here.
    size_t Warnings() const {
        size_t count = 0;
        // Counts from the start of the run or from the last Clear of the log. Errors are not
        // counted, only the Warning level.
        for (const engine::LogEntry& line : run->log.Entries()) {
            if (line.level == engine::LogLevel::Warning && !line.message.starts_with("MoreApps:")) ++count;
        }
        return count;
    }
    /// The run's log, for a failure's message.
    std::string Logged() const {
        std::string text;
        for (const engine::LogEntry& line : run->log.Entries()) text += "\n  " + engine::FormatLogEntry(line);
        return text;
    }
};

// Follows one panel from hidden to playing. The list has a single entry, so the random pick can
// only be index 0 and the name and link are known beforehand.
TEST_F(MoreAppsVideoTest, ThePanelFetchesTheListDownloadsTheVideoAndPlaysItUnderTheAppsName) {
    ServeList(Entry("Bakery", server.Address("/v/halves.mp4"), BAKERY_STORE));
    MoreAppsVideo* panel = Show();
    ASSERT_NE(panel, nullptr);
    // Turns false if the panel is destroyed, so the wait below does not read the raw pointer of a
    // panel that has gone.
    engine::Ref<MoreAppsVideo> alive(panel);

    // Made: only the video's node shows, and its picture is clear.
    EXPECT_FALSE(Shown(panel, "Frame"));
    EXPECT_FALSE(Shown(panel, "Name"));
    EXPECT_TRUE(Shown(panel, "Screen"));
    EXPECT_EQ(panel->ImageObj()->color.a, 0.0f);
    EXPECT_FALSE(panel->isPlaying);

    ASSERT_TRUE(RunUntil([&] { return alive && panel->isPlaying; })) << Logged();
    // One request each: the panel neither repeats the list nor downloads the video twice.
    EXPECT_EQ(server.Hits(LIST_PATH), 1);
    EXPECT_EQ(server.Hits("/v/halves.mp4"), 1);
    EXPECT_TRUE(Shown(panel, "Frame"));
    EXPECT_TRUE(Shown(panel, "Name"));
    ASSERT_EQ(panel->URL.size(), 1u);
    EXPECT_EQ(panel->CurrentPlaying, 0);
    EXPECT_EQ(panel->GameText()->text, "Bakery");
    EXPECT_EQ(panel->URL[0].AppLink, BAKERY_STORE + MoreAppsVideo::ReferalID) << "ends with the referral tag";
    EXPECT_EQ(panel->ImageObj()->color, engine::Color::White());
    // The image and the player share the key vidTexture, and that is what brings the decoded
    // frames onto the panel.
    EXPECT_EQ(panel->ImageObj()->texture, panel->vidTexture);
    engine::VideoPlayer* screen = panel->Screen();
    EXPECT_EQ(screen->targetTexture, panel->vidTexture);
    EXPECT_TRUE(screen->IsPlaying());

    // Frames come as game time passes, and the picture under the panel's key is the video's.
    const int64_t first = screen->Frame();
    for (int i = 0; i < 30; ++i) run->backend.RunFrame();  // half a second of game time
    EXPECT_GT(screen->Frame(), first);
    // Compares pointers: the resources must hand out the player's own picture, not a copy that
    // would stop changing.
    EXPECT_EQ(run->engine.GetResources().FindLivePicture(panel->vidTexture).get(), screen->Picture());
    EXPECT_EQ(Warnings(), 0u) << Logged();
}

// Either app may be picked, so the expected link is worked out from the name on the panel. The
// first tap leaves the gate by Exit and the second passes it, which shows that a refusal does not
// block a later try and that one pass opens one address.
TEST_F(MoreAppsVideoTest, ATapWhilePlayingOpensTheStoreLinkOfTheAppShownOnceTheGrownUpPasses) {
    ServeList(Entry("Bakery", server.Address("/v/halves.mp4"), BAKERY_STORE) +
              Entry("Zoo", server.Address("/v/halves.mp4"), ZOO_STORE));
    MoreAppsVideo* panel = Show();
    ASSERT_TRUE(RunUntil([&] { return panel->isPlaying; }));
    const std::string shown = panel->GameText()->text;
    const std::string expected = (shown == "Bakery" ? BAKERY_STORE : ZOO_STORE) + MoreAppsVideo::ReferalID;

    // Through the panel's own button, as a finger would.
    panel->GetNode()->GetComponent<engine::Button>()->Click();
    AnswerGate(false);
    EXPECT_TRUE(opener->opened.empty()) << "a grown-up who leaves the gate opens nothing";

    panel->GetNode()->GetComponent<engine::Button>()->Click();
    AnswerGate(true);
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], expected);
}

TEST_F(MoreAppsVideoTest, ATapBeforeTheVideoPlaysPassesTheGateButOpensNothing) {
    // Holding the list back for 1.5 seconds keeps the panel waiting while the gate is answered.
    server.Slow(LIST_PATH, 1500, "<LOAD>" + Entry("Bakery", server.Address("/v/halves.mp4"), BAKERY_STORE) + "</LOAD>");
    MoreAppsVideo* panel = Show();
    run->backend.RunFrame();
    panel->OnTap();
    AnswerGate(true);
    EXPECT_FALSE(panel->isPlaying);
    EXPECT_TRUE(opener->opened.empty());
}

// With an even pick between two apps, all 12 panels would show the same one about once in 2048
// runs (2 / 2^12). The loop ends as soon as both names have been seen.
TEST_F(MoreAppsVideoTest, EachNewPanelFetchesTheListAgainAndPicksAnEntryAtRandom) {
    ServeList(Entry("Bakery", server.Address("/v/halves.mp4"), BAKERY_STORE) +
              Entry("Zoo", server.Address("/v/halves.mp4"), ZOO_STORE));
    std::set<std::string> names;
    for (int i = 0; i < 12 && names.size() < 2; ++i) {
        MoreAppsVideo* panel = Show();
        ASSERT_TRUE(RunUntil([&] { return panel->isPlaying; }));
        EXPECT_EQ(panel->GameText()->text, panel->URL[static_cast<size_t>(panel->CurrentPlaying)].AppName);
        names.insert(panel->GameText()->text);
        // The old panel is removed and a frame is run before the next one is made, so each turn
        // has one panel and its own request.
        run->engine.Destroy(panel->GetNode());
        run->backend.RunFrame();
        // The hits grow by one for each panel, so the list is not kept from one panel to the next.
        EXPECT_EQ(server.Hits(LIST_PATH), i + 1);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Bakery", "Zoo"}));
}

// The server stops before the panel is made, so its request has nobody to answer it.
TEST_F(MoreAppsVideoTest, WithTheServerDownThePanelStaysEmptyWithOneWarningAndTheGameRunsOn) {
    ServeList(Entry("Bakery", server.Address("/v/halves.mp4"), BAKERY_STORE));
    server.Stop();
    MoreAppsVideo* panel = Show();
    ASSERT_TRUE(RunUntil([&] { return Warnings() > 0; }));
    const int frame = run->engine.Time().frameCount;
    // More time after the first warning, in which a repeated attempt would log a second one.
    RunFor(300);
    EXPECT_GT(run->engine.Time().frameCount, frame + 50) << "frames keep coming";
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(run->log.Contains("The video list did not download"));
    EXPECT_FALSE(panel->isPlaying);
    EXPECT_FALSE(Shown(panel, "Frame"));
    EXPECT_FALSE(Shown(panel, "Name"));
    EXPECT_EQ(panel->GameText()->text, "");
    EXPECT_EQ(panel->ImageObj()->color.a, 0.0f);
    // Nothing was decoded, so no picture may be registered under the panel's key.
    EXPECT_EQ(run->engine.GetResources().FindLivePicture(panel->vidTexture), nullptr);
}

// Each case breaks one step, and its warning tells which: the list's download, its reading, the
// video's download or its decoding. The overlong list is 13 bytes over the limit, the length of
// its two tags, and fails as a download, not as bad XML.
TEST_F(MoreAppsVideoTest, AListOrAVideoThatCannotBeUsedLeavesThePanelHiddenWithAWarning) {
    server.Body("/v/broken.mp4", "this is not a video");
    server.Body("/v/missing.mp4", "gone", 404);
    struct Case {
        const char* what;
        std::string list;
        int listStatus;
        const char* warning;
    };
    const Case cases[] = {
        {"a list the server does not have", "", 404, "The video list did not download"},
        {"a list with no usable entry", "<LOAD>" + Entry("Bakery", "http://127.0.0.1/v.mp4", BAKERY_STORE) + "</LOAD>",
         200, "Bad XML"},
        {"an empty list", "<LOAD/>", 200, "Bad XML"},
        {"a page that is not the list", "<html>maintenance</html>", 200, "Bad XML"},
        {"a list too long to be one", "<LOAD>" + std::string(ToviPlugin::MAX_VIDEO_LIST_BYTES, ' ') + "</LOAD>", 200,
         "The video list did not download"},
        {"a video the server does not have",
         "<LOAD>" + Entry("Bakery", server.Address("/v/missing.mp4"), BAKERY_STORE) + "</LOAD>", 200,
         "The promoted app's video did not download"},
        {"a video that is not a video",
         "<LOAD>" + Entry("Bakery", server.Address("/v/broken.mp4"), BAKERY_STORE) + "</LOAD>", 200,
         "VideoPlayer: the video in memory is not a video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a warning from an earlier case with the same text would end the wait at
        // once.
        run->log.Clear();
        server.Body(LIST_PATH, c.list, c.listStatus);
        MoreAppsVideo* panel = Show();
        ASSERT_TRUE(RunUntil([&] { return run->log.Contains(c.warning); }));
        // Gives the panel time to show something wrongly after its warning.
        RunFor(100);
        EXPECT_FALSE(panel->isPlaying);
        EXPECT_FALSE(Shown(panel, "Frame"));
        EXPECT_EQ(panel->ImageObj()->color.a, 0.0f);
        run->engine.Destroy(panel->GetNode());
        run->backend.RunFrame();
    }
}

}  // namespace
