// The web view facade through the desktop native plugin, which loads pages from a real
// https server and asks the navigation filter about every address when the page is shown.
#include <gtest/gtest.h>

#include "platform/engine/core/node.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/web/web_request.h"
#include "platform_android/recording_opener.h"
#include "services/services_fixture.h"
#include "services/web_view/web_view_callback.h"
#include "services/web_view/web_view_inbox.h"
#include "services/web_view/web_view_manager.h"
#include "services/web_view/web_view_ui.h"
#include "support/https_server.h"

namespace {

using native_plugin::DesktopWebView;
using State = native_plugin::DesktopWebView::State;
using ToviPlugin::WebViewCallback;
using ToviPlugin::WebViewManager;
using testing_support::GameRun;
using testing_support::RecordingOpener;
using testing_support::TestFolder;
using testing_support::TestWebServer;

class WebView : public ::testing::Test {
protected:
    void SetUp() override {
        native_plugin::SetUrlOpener(opener);
        run.engine.Web().SetTrustedCaFile(server.CaFile());
        plugin = ToviPlugin::PluginManager::Instance(run.engine);
        server.Body("/page", "page");
    }
    void TearDown() override { native_plugin::SetUrlOpener(nullptr); }

    WebViewManager& Manager() { return *plugin->webView(); }
    DesktopWebView& Desktop() { return nativePlugin.pluginClass->WebView(); }

    /// A filter that records what it is asked and lets everything through, unless `answer`
    /// says otherwise for an address.
    WebViewCallback::Redirect Recorder() {
        return [this](const std::string& address) -> std::optional<std::string> {
            asked.push_back(address);
            return answer ? answer(address) : std::optional<std::string>(address);
        };
    }
    template <class Condition>
    bool RunUntil(Condition condition) {
        return testing_support::RunUntilInRealTime(run, condition);
    }
    bool RunUntilSettled() {
        return RunUntil([this] { return Desktop().GetState() != State::Loading && Desktop().GetState() != State::Ready; });
    }

    TestFolder folder;
    TestWebServer server;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    testing_support::NativePlugin nativePlugin;
    GameRun run{folder, false};
    ToviPlugin::PluginManager* plugin = nullptr;
    std::vector<std::string> asked;
    std::function<std::optional<std::string>(const std::string&)> answer;
};

TEST_F(WebView, ALoadedPageStaysHiddenAndAsksNothingUntilItIsShown) {
    Manager().loadWebView(server.Address("/page"), Recorder(), {});
    ASSERT_TRUE(RunUntil([&] { return Desktop().GetState() == State::Ready; }));
    run.backend.RunFrames(5);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(opener->opened.empty());

    Manager().displayWebView();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Desktop().GetState(), State::Shown);
    EXPECT_EQ(asked, std::vector<std::string>{server.Address("/page")});
    EXPECT_EQ(opener->opened, std::vector<std::string>{server.Address("/page")});
    EXPECT_TRUE(run.log.Contains("Redirecting to " + server.Address("/page")));
}

TEST_F(WebView, EveryRedirectIsPutToTheFilterInOrderAndTheLastPageIsShown) {
    server.Redirect("/a", "/b");
    server.Redirect("/b", server.Address("/page"));
    Manager().loadWebView(server.Address("/a"), Recorder(), {});
    Manager().displayWebView();  // before the page has come: shown once it has
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(asked, (std::vector<std::string>{server.Address("/a"), server.Address("/b"), server.Address("/page")}));
    EXPECT_EQ(opener->opened, std::vector<std::string>{server.Address("/page")});
    EXPECT_EQ(Desktop().PageAddress(), server.Address("/page"));
}

TEST_F(WebView, ANavigationTheFilterStopsIsNeitherFollowedOnNorShown) {
    server.Redirect("/a", "/b");
    server.Body("/b", "b");
    answer = [this](const std::string& address) -> std::optional<std::string> {
        if (address == server.Address("/b")) return std::nullopt;
        return address;
    };
    Manager().loadWebView(server.Address("/a"), Recorder(), {});
    Manager().displayWebView();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Desktop().GetState(), State::Stopped);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(WebView, AnAddressTheFilterSwapsInIsLoadedInsteadAndOnlyWhereItLeadsIsAsked) {
    server.Redirect("/elsewhere", "/page");
    answer = [this](const std::string& address) -> std::optional<std::string> {
        if (address == server.Address("/a")) return server.Address("/elsewhere");
        return address;
    };
    Manager().loadWebView(server.Address("/a"), Recorder(), {});
    Manager().displayWebView();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(asked, (std::vector<std::string>{server.Address("/a"), server.Address("/page")}));
    EXPECT_EQ(opener->opened, std::vector<std::string>{server.Address("/page")});
}

TEST_F(WebView, AFilterThatKeepsSwappingGivesUp) {
    // Every swapped-in page leads on, and the filter swaps where it leads again.
    server.Redirect("/hop", "/page");
    int n = 0;
    answer = [this, &n](const std::string&) -> std::optional<std::string> {
        return server.Address("/hop?" + std::to_string(++n));
    };
    Manager().loadWebView(server.Address("/page"), Recorder(), {});
    Manager().displayWebView();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Desktop().GetState(), State::Failed);
    EXPECT_EQ(asked.size(), static_cast<size_t>(DesktopWebView::MAX_SWAPS + 1));
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(WebView, AFailedPageIsNotShownButItsAddressesWereStillAsked) {
    server.Body("/broken", "oops", 500);
    Manager().loadWebView(server.Address("/broken"), Recorder(), {});
    Manager().displayWebView();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(Desktop().GetState(), State::Failed);
    EXPECT_EQ(Desktop().LastError(), "HTTP 500");
    EXPECT_EQ(asked, std::vector<std::string>{server.Address("/broken")});
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(WebView, AFilterThatClosesTheWebViewFromInsideEndsTheLoad) {
    answer = [this](const std::string& address) -> std::optional<std::string> {
        Manager().closeWebView();
        return address;
    };
    Manager().loadWebView(server.Address("/page"), Recorder(), {});
    Manager().displayWebView();
    ASSERT_TRUE(RunUntil([&] { return !asked.empty(); }));
    run.backend.RunFrames(5);
    EXPECT_EQ(Desktop().GetState(), State::Closed);
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(WebView, ANewLoadReplacesThePageAndAClosedOneCannotBeShown) {
    server.Body("/other", "other");
    Manager().loadWebView(server.Address("/page"), Recorder(), {});
    Manager().loadWebView(server.Address("/other"), Recorder(), {});
    Manager().displayWebView();
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(opener->opened, std::vector<std::string>{server.Address("/other")});

    Manager().closeWebView();
    Manager().displayWebView();
    run.backend.RunFrames(5);
    EXPECT_EQ(Desktop().GetState(), State::Closed);
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(WebView, ClosingAWebViewNeverLoadedReachesThePluginAndChangesNothing) {
    Manager().closeWebView();
    run.backend.RunFrames(3);
    EXPECT_EQ(nativePlugin.pluginClass->GetInstanceCallCount(), 1);
    EXPECT_EQ(Desktop().GetState(), State::Closed);
    EXPECT_EQ(run.log.CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(WebView, ABrowserViewCloseReachesItsHandlerOnTheMainThreadInTheNextStep) {
    std::vector<int> results;
    Manager().webView().closeWebView([&](int result) { results.push_back(result); });
    EXPECT_TRUE(results.empty()) << "the native side's report waits for the main thread's step";
    run.backend.RunFrame();
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(WebView, ShowBrowserViewLoadsAndShowsAtOnce) {
    Manager().webView().openWebView(server.Address("/page"), 0, Recorder(), {});
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(opener->opened, std::vector<std::string>{server.Address("/page")});
}

TEST(WebViewCallbackTest, AnswersTheNativeSideAndRefusesWrongCalls) {
    auto inbox = std::make_shared<ToviPlugin::WebViewInbox>();
    auto stop = std::make_shared<WebViewCallback>(
        inbox, nullptr, nullptr, [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    auto pass = std::make_shared<WebViewCallback>(inbox, nullptr, nullptr, nullptr);

    android::JavaResult stopped = stop->Invoke("redirectURL", {std::string("https://a.example/\n")});
    EXPECT_TRUE(stopped.Ok());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(stopped.value)) << "null: do not load";
    android::JavaResult passed = pass->Invoke("redirectURL", {std::string("https://a.example/")});
    EXPECT_EQ(std::get<std::string>(passed.value), "https://a.example/");
    EXPECT_EQ(inbox->TakeLines(),
              (std::vector<std::string>{"Redirecting to https://a.example/\\n", "Redirecting to https://a.example/"}));

    EXPECT_FALSE(pass->Invoke("redirectURL", {int32_t{3}}).Ok());
    EXPECT_FALSE(pass->Invoke("closeBrowserView", {std::string("1")}).Ok());
    EXPECT_FALSE(pass->Invoke("onButtonTapped", {std::string("OK")}).Ok());
    EXPECT_EQ(pass->InterfaceName(), "com.tovi.plugin.WebViewCallback");
}

TEST(WebViewPanel, FillsTheCanvasHiddenOpensAndClosesOnTheNextFrame) {
    TestFolder folder;
    GameRun run(folder, false);
    engine::Node* canvasNode = run.engine.CreateNode("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
    engine::Node* host = run.engine.CreateNode("Web Host");
    auto* panel = host->AddComponent<ToviPlugin::WebViewUI>();
    std::vector<bool> closed;
    panel->webViewClosed.Add([&](bool status) { closed.push_back(status); });

    engine::Node* area = panel->webPanel.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Name(), "WebPanel");
    EXPECT_EQ(area->Parent(), canvasNode);
    EXPECT_FALSE(area->ActiveSelf());
    EXPECT_EQ(area->GetComponent<engine::Image>()->color, (engine::Color{0, 1, 1, 1}));
    auto* rect = area->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->anchorMax, (engine::Vector2{1, 1}));
    EXPECT_EQ(rect->sizeDelta, (engine::Vector2{0, 0}));

    panel->OpenWebView();
    EXPECT_TRUE(area->ActiveSelf());
    panel->CloseWebView();
    EXPECT_TRUE(area->ActiveSelf());
    run.backend.RunFrame();
    EXPECT_FALSE(area->ActiveSelf());
    run.backend.RunFrames(3);
    EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST(WebViewPanel, WithoutACanvasNodeThereIsNoPanelAndAWarning) {
    TestFolder folder;
    GameRun run(folder, false);
    auto* panel = run.engine.CreateNode("Web Host")->AddComponent<ToviPlugin::WebViewUI>();
    EXPECT_EQ(panel->webPanel.Get(), nullptr);
    EXPECT_EQ(run.log.CountLevel(engine::LogLevel::Warning), 1u);
    panel->OpenWebView();
    panel->CloseWebView();
    run.backend.RunFrame();
}

}  // namespace
