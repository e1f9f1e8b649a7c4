/*
 * Checks that pictures whose pixels change while the program runs reach the screen. The fixture
 * registers a picture of 2 x 1 pixels with the resources under a name, and its draw list refers to
 * that name; drawing looks the picture up and uploads its pixels again only when its version or
 * size has changed. The last test runs a longer path: a video player writes to a named picture, a
 * panel shows it, and a screenshot of the built draw list is read back from its file.
 */
#include "platform/sdl/live_textures.h"

#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/draw_list_builder.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/raw_image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/video/video_player.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/screenshot.h"

namespace sdl {
namespace {

struct Rgb {
    int r, g, b;
};

// x and y count image pixels from the top left. The surface must have four bytes per pixel, as the
// pitch in bytes is divided by 4.
Rgb PixelOf(SDL_Surface* surface, int x, int y) {
    uint32_t pixel = static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return {r, g, b};
}

// Allows each channel to be off by up to 16: 239 passes for 255, 238 does not.
void ExpectNear(Rgb got, Rgb want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 16) << where;
    EXPECT_NEAR(got.g, want.g, 16) << where;
    EXPECT_NEAR(got.b, want.b, 16) << where;
}

// A 2 x 1 live picture drawn over the whole of a 20 x 10 software image.
class LivePictureDrawTest : public testing::Test {
protected:
    engine::Log log;
    engine::Resources resources{log};
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    // The fixture's pointer is what keeps the picture alive: the resources find it by name but do
    // not hold on to it.
    std::shared_ptr<engine::LivePicture> picture = std::make_shared<engine::LivePicture>();
    engine::DrawList list;

    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        picture->width = 2;
        picture->height = 1;
        picture->rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red, blue
        picture->version = 1;
        ASSERT_TRUE(resources.ShowLivePicture("Video/Live", picture));
        list.screenSize = {20, 10};
        list.textures = {"Video/Live"};
        engine::DrawPass pass;
        pass.pixelRect = engine::Rect{{0, 0}, {20, 10}};
        pass.itemCount = 1;
        list.passes.push_back(pass);
        engine::DrawItem item;
        item.kind = engine::DrawKind::RawImage;
        item.texture = 0;
        item.source = engine::Rect{{0, 0}, {2, 1}};
        item.center = {10, 5};
        item.size = {20, 10};
        list.items.push_back(item);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    void Draw(DrawListRenderer& drawer) {
        drawer.Draw(list, Letterbox::Fit({20, 10}, list.screenSize));
        SDL_RenderPresent(renderer);
    }
};

TEST_F(LivePictureDrawTest, ThePixelsAreDrawnAndDrawnAgainOnlyWhenTheirVersionMoves) {
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    // Each source pixel covers ten columns. Columns 2 and 17 lie outside the centres of the two
    // halves, near 5 and 15, so even smoothed scaling mixes no red with blue there.
    ExpectNear(PixelOf(target, 2, 5), {255, 0, 0}, "left");
    ExpectNear(PixelOf(target, 17, 5), {0, 0, 255}, "right");

    // Written without a new version: the texture keeps what was uploaded.
    picture->rgba = {0, 255, 0, 255, 255, 255, 255, 255};
    Draw(drawer);
    ExpectNear(PixelOf(target, 2, 5), {255, 0, 0}, "not uploaded again");
    ++picture->version;
    Draw(drawer);
    ExpectNear(PixelOf(target, 2, 5), {0, 255, 0}, "left, new version");
    ExpectNear(PixelOf(target, 17, 5), {255, 255, 255}, "right, new version");
}

TEST_F(LivePictureDrawTest, AStreamingTextureUploadsOncePerVersionAndIsMadeAgainForANewSize) {
    LiveTextures textures(renderer);
    SDL_Texture* first = textures.Texture("Video/Live", *picture, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(textures.Texture("Video/Live", *picture, 2), first);
    EXPECT_EQ(textures.Uploads(), 1u);
    ++picture->version;
    EXPECT_EQ(textures.Texture("Video/Live", *picture, 3), first);
    EXPECT_EQ(textures.Uploads(), 2u);

    // The version stays as it is: the new size alone must bring a new texture and a third upload.
    // The buffer shrinks along with the width, to 1 x 1 x 4 bytes.
    picture->width = 1;
    picture->rgba.resize(4);
    SDL_Texture* smaller = textures.Texture("Video/Live", *picture, 4);
    ASSERT_NE(smaller, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(smaller, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(textures.Uploads(), 3u);
}

TEST_F(LivePictureDrawTest, APictureWhoseOwnerLetItGoIsNotDrawn) {
    engine::MemoryLogSink logged(log);
    // The draw list still names the picture; its item is skipped with a warning and not counted as
    // drawn.
    picture.reset();
    EXPECT_EQ(resources.FindLivePicture("Video/Live"), nullptr);
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    EXPECT_EQ(drawer.DrawnCount(), 0u);
    EXPECT_EQ(logged.Count("cannot draw the picture 'Video/Live'"), 1u);
}

// The headless run's screenshot goes through the same renderer: a video on a panel shows.
TEST(VideoScreenshotTest, AScreenshotShowsTheVideoFrameOfThePanel) {
    engine::Engine engine;
    engine.SetScreenSize({320, 180});
    engine::Node* canvasNode = engine.CreateNode("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
    engine::Node* screen = engine.CreateNode("Screen", canvasNode);
    auto* rect = screen->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    // Anchored from corner to corner with no extra size, the panel fills the 320 x 180 canvas.
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* image = screen->AddComponent<engine::RawImage>();
    image->texture = "Video/Panel";
    auto* player = screen->AddComponent<engine::VideoPlayer>();
    // The name is what joins the two: the player writes to the picture that the image shows.
    player->targetTexture = "Video/Panel";
    player->SetSourceFile(MPS_TEST_VIDEO);
    ASSERT_TRUE(player->Prepare());
    player->Play();
    for (int i = 0; i < 12; ++i) engine.Step(0.1f);  // into the second, lime and white
    // Twelve steps of 0.1 s are 1.2 s, so frame 12 means ten frames a second.
    ASSERT_EQ(player->Frame(), 12);

    engine::DrawListBuilder builder(engine);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("mps-video-shot-" + std::to_string(getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(SaveScreenshot(builder.Build(), engine.GetResources(), engine.GetLog(), {320, 180}, file, error))
        << error;
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    // Removed before the load is checked, so a failed load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_NE(shot, nullptr);
    // The PNG may load with another pixel layout, and PixelOf needs four bytes per pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    ExpectNear(PixelOf(rgba, 60, 90), {0, 255, 0}, "left half");
    ExpectNear(PixelOf(rgba, 260, 90), {255, 255, 255}, "right half");
    SDL_FreeSurface(rgba);
}

}  // namespace
}  // namespace sdl
