// The cross-promotion button played through: shown in its corner, rotated, tapped, gated,
// its page shown in the system browser, and a store it leads to opened after a second gate.
#include <gtest/gtest.h>

#include <algorithm>

#include "more_apps_fixture.h"
#include "support/allocation_counter.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "services/web_view/web_view_manager.h"

namespace {

using ToviPlugin::MoreAppsThumb;
using testing_support::List;

// Adds the steps these tests share: serve a list, show the button, show it again, tap it. The list
// and the picture arrive from the server over several frames, so each step that needs them waits
// with RunUntil for a visible state instead of checking right after the call.
class MoreAppsButton : public testing_support::MoreAppsFixture {
protected:
    /// Starts the game with `list` served at version "1", and shows the button on the
    /// cross-promotion canvas.
    MoreAppsThumb& ShowButton(const std::string& list) {
        // Both bodies have to be in place before Start, because the version and the list are
        // fetched at start-up.
        server.Body(VERSION_PATH, "1");
        server.Body(LIST_PATH, list);
        MoreAppsThumb& thumb = Start();
        canvas = MakeCanvas();
        thumb.DisplayMoreAppsThumb(canvas);
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        // After a timeout the test is marked failed but runs on.
        EXPECT_TRUE(RunUntil([&] { return Shown(thumb); }));
        return thumb;
    }
    static bool Shown(MoreAppsThumb& thumb) {
        // The pointer is tested first because there is no button until its first picture has
        // arrived.
        engine::Image* image = thumb.moreAppButtonImage.Get();
        return image && image->Enabled() && !image->sprite.empty();
    }
    /// Shows the button again and waits until it shows a picture newer than the last.
    std::string ShowAgain(MoreAppsThumb& thumb) {
        // Waiting for visibility alone could end at once, since the old picture may still be on
        // screen. The sprite name ends in a running number, as in "Thumbnail 3", so it changes
        // with every new picture, even when the same entry is shown twice.
        const std::string before = thumb.buttonThumbSprite;
        thumb.DisplayMoreAppsThumb();
        EXPECT_TRUE(RunUntil([&] { return Shown(thumb) && thumb.buttonThumbSprite != before; }));
        return thumb.url;
    }
    // Clicks the component directly, so a button has to exist: call it only after the button was
    // shown.
    void Tap(MoreAppsThumb& thumb) { thumb.moreAppButtonComp->Click(); }
    native_plugin::DesktopWebView& WebView() { return nativePlugin.pluginClass->WebView(); }

    // Null until ShowButton has run.
    engine::Canvas* canvas = nullptr;
};

TEST_F(MoreAppsButton, TheThumbnailSitsFlushInItsCornerWithASideOfScaleScreenHeights) {
    ServePictures({"a"});
    server.Body("/pages/a.html", "page");
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a", "topleft", "0.25")}));

    engine::Node* button = thumb.moreAppButton.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Name(), "MoreApps");
    EXPECT_EQ(button->Parent(), canvas->GetNode());
    // The sprite name is also the key under which the downloaded picture is found in the
    // resources.
    const engine::TextureInfo* picture = run->engine.GetResources().LoadTexture(thumb.buttonThumbSprite);
    ASSERT_NE(picture, nullptr);
    // The picture is 128 pixels wide while the button below measures 270, so the size on screen
    // follows from the scale and the screen height, not from the picture.
    EXPECT_EQ(picture->width, 128);
    auto* rect = button->GetComponent<engine::RectTransform>();
    // Both anchors and the pivot lie at (0, 1), the top left corner with y pointing up. With all
    // three there, an anchored position of zero puts the corner of the picture exactly on the
    // corner of the canvas.
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{0, 1}));
    EXPECT_EQ(rect->anchorMax, (engine::Vector2{0, 1}));
    EXPECT_EQ(rect->pivot, (engine::Vector2{0, 1}));
    EXPECT_EQ(rect->anchoredPosition, (engine::Vector2{0, 0}));
    // 0.25 of 1080 pixels, on a canvas laid out for 1920 x 1080.
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 270.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 270.0f);
    EXPECT_EQ(thumb.url, server.Address("/pages/a.html"));
    EXPECT_TRUE(run->log.Contains("link = " + server.Address("/pages/a.html")));
    // The page begins to load as soon as the button is shown, without waiting for a tap.
    EXPECT_EQ(WebView().GetState(), native_plugin::DesktopWebView::State::Loading);
    // Preloaded, never shown: the page waits hidden and nothing reaches the browser.
    ASSERT_TRUE(RunUntil([&] { return WebView().GetState() == native_plugin::DesktopWebView::State::Ready; }));
    run->backend.RunFrames(3);
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(MoreAppsButton, AnUnknownCornerKeepsTheTemplatesPlace) {
    ServePictures({"a"});
    // "middle" names no corner. The entry is still accepted and the button keeps anchors at (1,
    // 0), the bottom right.
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a", "middle")}));
    auto* rect = thumb.moreAppButton->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchorMin, (engine::Vector2{1, 0}));
    EXPECT_EQ(rect->pivot, (engine::Vector2{1, 0}));
}

TEST_F(MoreAppsButton, ThreeDisplaysOfPriorities2And1ShowTheFirstTwiceAndTheSecondOnce) {
    ServePictures({"a", "b"});
    // An entry takes as many places in the rotation as its priority, so 2 and 1 give three places.
    MoreAppsThumb& thumb = ShowButton(List({Entry(2, "a"), Entry(1, "b")}));
    ASSERT_EQ(thumb.priorities.size(), 3u);
    std::vector<std::string> pages = {thumb.url};
    for (int index : {1, 2}) {
        // Moves the stored index by hand in place of a tap. Together with the first display, all
        // three places of the rotation are visited once.
        run->engine.Prefs().SetInt(MoreAppsThumb::PREF_INDEX, index);
        pages.push_back(ShowAgain(thumb));
    }
    // Counting the pages instead of comparing a sequence leaves the order within the rotation
    // open.
    EXPECT_EQ(std::count(pages.begin(), pages.end(), server.Address("/pages/a.html")), 2);
    EXPECT_EQ(std::count(pages.begin(), pages.end(), server.Address("/pages/b.html")), 1);
    EXPECT_NE(thumb.buttonThumbSprite.find("Thumbnail 3"), std::string::npos) << "each display fetches its picture";
    EXPECT_EQ(server.Hits("/thumbs/a.png") + server.Hits("/thumbs/b.png"), 3);
}

TEST_F(MoreAppsButton, AnIndexPastTheRotationStartsItAgain) {
    // The rotation of this list has places 0 to 2, so a stored 5 points past its end. The file is
    // written before Start so that the run begins with it.
    folder.Write("prefs.json", R"({"version": 1, "values": {"index": {"int": 5}}})");
    ServePictures({"a", "b"});
    MoreAppsThumb& thumb = ShowButton(List({Entry(2, "a"), Entry(1, "b")}));
    EXPECT_FALSE(thumb.url.empty());
    // The default of -1 tells a stored 0 from a missing value: the index is written back, not
    // merely ignored.
    EXPECT_EQ(run->engine.Prefs().GetInt(MoreAppsThumb::PREF_INDEX, -1), 0);
}

TEST_F(MoreAppsButton, ATapHidesTheButtonMovesTheRotationOnAndShowsThePageOnlyPastTheGate) {
    ServePictures({"a"});
    server.Body("/pages/a.html", "page");
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));
    int taps = 0;
    thumb.moreAppsButtonClickedHandler.Add([&] { ++taps; });

    Tap(thumb);
    EXPECT_EQ(taps, 1);
    // The button hides on the tap itself, before the gate is answered, and the index moves on at
    // the same moment. A refusal therefore undoes neither.
    EXPECT_FALSE(thumb.moreAppButtonImage->Enabled());
    // One entry of priority 1 makes a rotation of a single place, so the stored 1 is already past
    // the end and the next display begins again at 0.
    EXPECT_EQ(run->engine.Prefs().GetInt(MoreAppsThumb::PREF_INDEX), 1);
    AnswerGate(false);
    run->backend.RunFrames(5);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_FALSE(thumb.moreAppButtonImage->Enabled()) << "hidden until it is shown again";

    ShowAgain(thumb);
    Tap(thumb);
    AnswerGate(true);
    ASSERT_TRUE(RunUntil([&] { return !opener->opened.empty(); }));
    // Comparing the whole vector also proves that the page was opened just once.
    EXPECT_EQ(opener->opened, std::vector<std::string>{server.Address("/pages/a.html")});
    EXPECT_EQ(WebView().GetState(), native_plugin::DesktopWebView::State::Shown);
    EXPECT_TRUE(run->log.Contains("Redirecting to " + server.Address("/pages/a.html")));
}

TEST_F(MoreAppsButton, APageThatLeadsToAStoreClosesAndOpensTheStoreOnlyAfterTheSecondGate) {
    ServePictures({"a"});
    const std::string store = StoreAddress("/store/apps/details?id=com.tovi.wobblecourt");
    // The link in the list is an ordinary page; the store is reached only through the redirect it
    // answers with.
    server.Redirect("/pages/a.html", store);
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));
    int closes = 0;
    // Puts two facts into one number: a close with status true adds 1 and one with false adds 100.
    // A total of 1 therefore means exactly one close, with status true.
    plugin->webViewClosed.Add([&](bool status) { closes += status ? 1 : 100; });

    Tap(thumb);
    AnswerGate(true);
    // The store hop is caught: the web view closes, the close is raised once, the button
    // comes back, and a second gate stands before the store.
    ASSERT_TRUE(RunUntil([&] { return Gate() != nullptr; }));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(opener->opened.empty());
    // The button returns while the second gate is still open, without waiting for its answer.
    EXPECT_TRUE(RunUntil([&] { return Shown(thumb); }));
    EXPECT_NE(WebView().GetState(), native_plugin::DesktopWebView::State::Closed) << "the next page is preloaded";
    AnswerGate(true);
    ASSERT_TRUE(RunUntil([&] { return !opener->opened.empty(); }));
    EXPECT_EQ(opener->opened, std::vector<std::string>{store});
    // Extra frames give a second close the chance to show itself once the store has been opened.
    run->backend.RunFrames(5);
    EXPECT_EQ(closes, 1);
}

TEST_F(MoreAppsButton, ARefusedStoreGateLeavesTheStoreShutAndIsNotAskedAgainForThatStore) {
    ServePictures({"a"});
    const std::string store = StoreAddress("/store/apps/details?id=com.tovi.wobblecourt");
    server.Redirect("/pages/a.html", store);
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));

    Tap(thumb);
    AnswerGate(true);
    // The store gate comes once the button is back with its next page on the way; that page
    // is what a refusal shows again.
    ASSERT_TRUE(RunUntil([&] {
        // How far the preload has come when the gate appears depends on timing. Either state means
        // that the next page is under way, which the refusal below relies on.
        const auto state = WebView().GetState();
        return Gate() != nullptr && (state == native_plugin::DesktopWebView::State::Loading ||
                                     state == native_plugin::DesktopWebView::State::Ready);
    }));
    AnswerGate(false);
    // The page is shown again, leads to the same store, and is stopped there without a
    // third gate a child could never leave.
    const std::string storeHop = "Redirecting to " + store;
    // The second line marks the second arrival at the same store, the moment at which another gate
    // could appear.
    ASSERT_TRUE(RunUntil([&] { return run->log.Count(storeHop) == 2; }));
    // That something does not happen can only be watched for a while. The wait ends at a gate or
    // after 300 milliseconds, and the check after it tells which of the two it was.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    ASSERT_TRUE(RunUntil([&] { return Gate() != nullptr || std::chrono::steady_clock::now() > until; }));
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_TRUE(Shown(thumb));
    EXPECT_TRUE(opener->opened.empty());
}

TEST_F(MoreAppsButton, APageWithBackInItsAddressClosesTheWebViewAndBringsTheButtonBack) {
    ServePictures({"a"});
    // No body is served for the target: an address with "back" in it is a signal to close the web
    // view, not a page to show.
    server.Redirect("/pages/a.html", "/pages/go-back.html");
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));

    Tap(thumb);
    AnswerGate(true);
    ASSERT_TRUE(RunUntil([&] { return Shown(thumb); }));
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_EQ(Gate(), nullptr);
    // No store is remembered either, so nothing is left over for a second gate to ask about.
    EXPECT_FALSE(thumb.PendingStoreLink());
}

TEST_F(MoreAppsButton, AStoreNameInAPagesQueryIsNoStore) {
    ServePictures({"a"});
    // The store's host name stands only in the query, while the host is the test server. A search
    // through the whole address would take this page for a store.
    server.Redirect("/pages/a.html", "/pages/promo.html?from=play.google.com");
    server.Body("/pages/promo.html", "page");
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));

    Tap(thumb);
    AnswerGate(true);
    ASSERT_TRUE(RunUntil([&] { return !opener->opened.empty(); }));
    // The browser receives the address after the redirect, with its query intact, not the link
    // from the list.
    EXPECT_EQ(opener->opened, std::vector<std::string>{server.Address("/pages/promo.html?from=play.google.com")});
    EXPECT_FALSE(thumb.PendingStoreLink());
}

TEST_F(MoreAppsButton, APictureWithHugeDimensionsInItsHeaderIsNeverShown) {
    // The width is twice the limit of 2048 while the height is far below it: one side that is too
    // long is enough for a refusal.
    server.Body("/thumbs/a.png", testing_support::PngOfSize(4096, 16));
    server.Body(VERSION_PATH, "1");
    server.Body(LIST_PATH, List({Entry(1, "a")}));
    // Starts by hand because ShowButton waits for a visible button, and here none may appear.
    MoreAppsThumb& thumb = Start();
    thumb.DisplayMoreAppsThumb(MakeCanvas());
    ASSERT_TRUE(RunUntil([&] { return !Warnings().empty(); }));
    run->backend.RunFrames(5);

    EXPECT_EQ(Warnings(), std::vector<std::string>{"MoreApps: the thumbnail is 4096 x 16 pixels, more than 2048 a side"});
    EXPECT_TRUE(thumb.buttonThumbSprite.empty());
    EXPECT_EQ(thumb.moreAppButton.Get(), nullptr) << "no picture, no button";
}

TEST_F(MoreAppsButton, AFailedPictureKeepsThePreviousOne) {
    ServePictures({"a"});
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));
    const std::string first = thumb.buttonThumbSprite;
    // The new body takes effect because each display downloads its picture again.
    server.Body("/thumbs/a.png", "not a picture");

    thumb.DisplayMoreAppsThumb();
    ASSERT_TRUE(RunUntil([&] { return !Warnings().empty(); }));
    run->backend.RunFrames(3);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"MoreApps: the thumbnail is neither a PNG nor a JPEG picture"});
    // The name stays with the first picture, so the button still refers to a sprite that can be
    // drawn.
    EXPECT_EQ(thumb.buttonThumbSprite, first);
    EXPECT_TRUE(Shown(thumb));
}

TEST_F(MoreAppsButton, TheButtonIsMadeAgainOnANewScreensCanvasAndListensOnce) {
    ServePictures({"a"});
    // The redirect to a "back" address makes the web view close by itself, which is the single
    // close this test counts from.
    server.Redirect("/pages/a.html", "/pages/back.html");
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));
    // The button is a child of the canvas node and goes with it. The handle is checked after a
    // frame has run, and then reads null.
    run->engine.Destroy(canvas->GetNode());
    run->backend.RunFrame();
    ASSERT_EQ(thumb.moreAppButton.Get(), nullptr);

    engine::Canvas* second = MakeCanvas();
    thumb.DisplayMoreAppsThumb(second);
    ASSERT_TRUE(RunUntil([&] { return Shown(thumb); }));
    EXPECT_EQ(thumb.moreAppButton->Parent(), second->GetNode());

    int shown = 0;
    Tap(thumb);
    AnswerGate(true);
    // Taken after the tap but before the button returns, so the number in it belongs to the
    // picture that was tapped.
    const std::string before = thumb.buttonThumbSprite;
    ASSERT_TRUE(RunUntil([&] { return Shown(thumb); }));
    run->backend.RunFrames(20);
    // Subtracts the numbers after the last space: from "Thumbnail 2" to "Thumbnail 3" gives 1. Had
    // the second button added another listener for the close, the same close would have displayed
    // it twice and the difference would be 2.
    shown = std::stoi(thumb.buttonThumbSprite.substr(thumb.buttonThumbSprite.rfind(' ') + 1)) -
            std::stoi(before.substr(before.rfind(' ') + 1));
    EXPECT_EQ(shown, 1) << "one close brings the button back once";
}

TEST_F(MoreAppsButton, AnIdleFrameWithTheButtonShownAndItsPagePreloadedAllocatesNothing) {
    ServePictures({"a"});
    server.Body("/pages/a.html", "page");
    MoreAppsThumb& thumb = ShowButton(List({Entry(1, "a")}));
    ASSERT_TRUE(RunUntil([&] { return WebView().GetState() == native_plugin::DesktopWebView::State::Ready; }));
    ASSERT_TRUE(Shown(thumb));
    // One-off work left from showing the button and finishing the page falls into these frames,
    // outside the ten that are counted.
    run->backend.RunFrames(3);

    test_support::AllocationCounter allocations;
    run->backend.RunFrames(10);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(MoreAppsButton, TheCloseFlagIsRaisedOnTheNextFrameOnceAndClearedWithoutListenersToo) {
    server.Body(VERSION_PATH, "1");
    MoreAppsThumb& thumb = Start();
    // Set directly in place of a real close, and at first with no listener: the frame has to clear
    // the flag all the same, or a listener added later would hear of an old close.
    thumb.moreAppsClose = true;
    run->backend.RunFrame();
    EXPECT_FALSE(thumb.moreAppsClose);

    std::vector<bool> raised;
    plugin->webViewClosed.Add([&](bool status) { raised.push_back(status); });
    thumb.moreAppsClose = true;
    // Setting the flag calls nobody; the event is raised by the frame that follows.
    EXPECT_TRUE(raised.empty());
    run->backend.RunFrames(3);
    // Three frames ran but one event came, since the flag is cleared when the event is raised.
    EXPECT_EQ(raised, std::vector<bool>{true});
}

}  // namespace
