/*
 * Draws small pictures through DrawListRenderer into a software image and compares the pixels with
 * colours worked out by hand or with the same scene drawn by SDL alone. The drawing fixture writes
 * two PNG files and a list with one blue-cleared pass; a test adds items back to front, draws, and
 * reads the image's surface directly. The remaining tests call ScaledTextures without drawing
 * anything, passing frame numbers by hand to show when a scaled copy is reused, made anew or
 * dropped.
 */
#include "platform/sdl/scaled_textures.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "platform/sdl/draw_list_renderer.h"

namespace sdl {
namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawList;
using engine::DrawPass;
using engine::Rect;

constexpr int W = 160, H = 90;

// The pitch is in bytes and may include padding, so it is divided by 4 to step over rows of 32-bit
// pixels. The value is still packed: callers unpack it with SDL_GetRGBA and the surface's own
// format. There is no bounds check, so x and y must lie inside the surface.
uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
    return static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
}

// Pictures drawn into a 160 x 90 software image whose screen is the image, so an item's
// rectangle is its pixels; beside it, the same drawn by SDL scaling the whole picture.
class ScaledDrawTest : public testing::Test {
protected:
    // The process number keeps test processes that run at the same time out of each other's files.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("mps-scaled-" + std::to_string(getpid()));
    // Declared before the sink and the resources, which are both built from it, so it is also
    // destroyed after them.
    engine::Log log;
    engine::MemoryLogSink logged{log};
    engine::Resources resources{log};
    // A software renderer draws straight into its surface, which is why the tests can read results
    // from the surface's pixels without asking the renderer.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* reference = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* referenceRenderer = SDL_CreateSoftwareRenderer(reference);
    DrawList list;

    void SetUp() override {
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_NE(referenceRenderer, nullptr) << SDL_GetError();
        std::filesystem::create_directories(root / "Test");
        resources.AddRoot(root);
        // 13 x 7, every pixel its own colour; the right-hand three columns see-through, one
        // of them half so.
        SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 13, 7, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                // Columns 0 to 9 are opaque, column 10 is half see-through, and columns 11 and 12
                // are clear.
                const uint8_t alpha = x < 10 ? 255 : x == 10 ? 128 : 0;
                SDL_Rect one{x, y, 1, 1};
                // Red tells the column and green the row, so a pixel taken from the wrong place
                // shows up as a wrong colour. Nothing overflows a byte: red ends at 12 * 19 = 228,
                // green at 6 * 36 = 216, and blue falls no lower than 255 - 108 - 30 = 117.
                SDL_FillRect(pattern, &one, SDL_MapRGBA(pattern->format, x * 19, y * 36, 255 - x * 9 - y * 5, alpha));
            }
        ASSERT_EQ(IMG_SavePNG(pattern, (root / "Test/Pattern.png").string().c_str()), 0);
        SDL_FreeSurface(pattern);
        SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
        ASSERT_EQ(IMG_SavePNG(red, (root / "Test/Red.png").string().c_str()), 0);
        SDL_FreeSurface(red);

        list.screenSize = {W, H};
        // An item's texture is an index into these names: 0 is the pattern, 1 the red square. The
        // names are paths below the root without the .png ending.
        list.textures = {"Test/Pattern", "Test/Red"};
        DrawPass pass;
        pass.pixelRect = Rect{{0, 0}, {W, H}};
        pass.clear = true;
        // Opaque blue: the reference drawings clear to the same colour, and it is what has to show
        // through clear pixels.
        pass.clearColor = Color{0, 0, 1, 1};
        list.passes.push_back(pass);
    }
    void TearDown() override {
        // Each renderer goes before the surface it draws into.
        SDL_DestroyRenderer(referenceRenderer);
        SDL_FreeSurface(reference);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        std::filesystem::remove_all(root);
    }

    // The pass draws only as many items as it counts, so the list and the count have to grow
    // together. Items added later lie over earlier ones.
    void Add(const DrawItem& item) {
        list.items.push_back(item);
        ++list.passes.back().itemCount;
    }
    /// The picture's part `source` (pixels from the top left) over the rectangle at
    /// `left`, `top` (image pixels, y down) of `width` x `height`.
    static DrawItem Picture(int texture, Rect source, int left, int top, int width, int height) {
        DrawItem item;
        item.texture = texture;
        item.source = source;
        item.size = {static_cast<float>(width), static_cast<float>(height)};
        // Draw lists measure y upwards from the bottom while `top` counts down from the top, hence
        // the subtraction. The "larger" case, with top 5 and height 61, gets its centre at y 90 -
        // 35.5 = 54.5.
        item.center = {left + width * 0.5f, H - (top + height * 0.5f)};
        return item;
    }
    void Draw(DrawListRenderer& drawer) {
        drawer.Draw(list, Letterbox::Fit({W, H}, list.screenSize));
        // SDL may hold draw calls back in a queue; presenting carries them out, so the surface is
        // complete only after this.
        SDL_RenderPresent(renderer);
    }
};

struct ScaleCase {
    const char* name;
    // Two corners in picture pixels, not a corner and a size: {2, 1} to {11, 6} is a part 9 wide
    // and 5 high.
    Rect source;
    int left, top, width, height;
    bool flipX, flipY;
};

TEST_F(ScaledDrawTest, AnUprightPictureLooksAsWhenSdlScalesTheWholePictureOnEveryDraw) {
    const ScaleCase cases[] = {
        {"larger", {{0, 0}, {13, 7}}, 3, 5, 97, 61, false, false},
        {"smaller", {{0, 0}, {13, 7}}, 20, 10, 9, 5, false, false},
        {"one to one", {{0, 0}, {13, 7}}, 40, 40, 13, 7, false, false},
        {"wider only", {{0, 0}, {13, 7}}, 0, 0, 150, 7, false, false},
        {"mirrored", {{0, 0}, {13, 7}}, 7, 3, 71, 40, true, false},
        {"upside down", {{0, 0}, {13, 7}}, 7, 3, 71, 40, false, true},
        {"both ways", {{0, 0}, {13, 7}}, 7, 3, 33, 80, true, true},
        {"a part of it", {{2, 1}, {11, 6}}, 11, 13, 90, 50, false, false},
        {"a part reaching past it", {{8, 3}, {20, 9}}, 11, 13, 90, 50, false, false},
        {"partly off the image", {{0, 0}, {13, 7}}, 120, 60, 80, 45, true, false},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by all the cases, so the items and the pass's count are reset
        // together.
        list.items.clear();
        list.passes.back().itemCount = 0;
        DrawItem item = Picture(0, c.source, c.left, c.top, c.width, c.height);
        item.flipX = c.flipX;
        item.flipY = c.flipY;
        Add(item);
        // A new renderer for each case, so that nothing prepared for the previous rectangle is
        // carried over.
        DrawListRenderer drawer(renderer, resources, log);
        Draw(drawer);

        // SDL's own: the whole picture scaled into the rectangle at each draw.
        SDL_Texture* whole = IMG_LoadTexture(referenceRenderer, (root / "Test/Pattern.png").string().c_str());
        ASSERT_NE(whole, nullptr);
        SDL_SetRenderDrawColor(referenceRenderer, 0, 0, 255, 255);
        SDL_RenderClear(referenceRenderer);
        SDL_Rect src{static_cast<int>(c.source.min.x), static_cast<int>(c.source.min.y),
                     static_cast<int>(c.source.Size().x), static_cast<int>(c.source.Size().y)};
        const SDL_Rect bounds{0, 0, 13, 7};
        // Cuts the part to the picture but leaves the destination alone. The part from {8, 3} to
        // {20, 9} becomes 5 x 4 pixels, which are then stretched over the full 90 x 50 rectangle;
        // the renderer under test has to do the same.
        SDL_IntersectRect(&src, &bounds, &src);
        SDL_FRect dst{static_cast<float>(c.left), static_cast<float>(c.top), static_cast<float>(c.width),
                      static_cast<float>(c.height)};
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(referenceRenderer, whole, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_RenderPresent(referenceRenderer);
        SDL_DestroyTexture(whole);

        int differing = 0, worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint8_t r1, g1, b1, a1, r2, g2, b2, a2;
                SDL_GetRGBA(PixelAt(target, x, y), target->format, &r1, &g1, &b1, &a1);
                SDL_GetRGBA(PixelAt(reference, x, y), reference->format, &r2, &g2, &b2, &a2);
                // The largest difference among the colour channels; alpha is unpacked but not
                // compared.
                const int d = std::max({std::abs(r1 - r2), std::abs(g1 - g2), std::abs(b1 - b2)});
                differing += d != 0;
                worst = std::max(worst, d);
            }
        // Blending half see-through pixels may round a level or two apart; no pixel moves.
        EXPECT_LE(worst, 2) << differing << " pixels differ";
        // One item counts once, even when it is mirrored or reaches past the image's edge.
        EXPECT_EQ(drawer.DrawnCount(), 1u);
    }
}

TEST_F(ScaledDrawTest, APictureWithoutSeeThroughPixelsStillFadesWithItsTint) {
    DrawItem whole = Picture(1, {{0, 0}, {4, 4}}, 0, 0, 40, 40);
    Add(whole);
    DrawItem faded = Picture(1, {{0, 0}, {4, 4}}, 60, 0, 40, 40);
    // Red.png is opaque throughout, so the tint's alpha is the only thing that calls for blending
    // here.
    faded.color = Color{1, 1, 1, 0.5f};
    Add(faded);
    // 130 pixels for 13 columns is 10 each, so the last column covers x 120 to 130, and the sample
    // at (125, 70) falls in its middle.
    DrawItem see = Picture(0, {{0, 0}, {13, 7}}, 0, 50, 130, 35);  // its last column is clear
    Add(see);
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);

    uint8_t r, g, b, a;
    SDL_GetRGBA(PixelAt(target, 20, 20), target->format, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 0}));
    SDL_GetRGBA(PixelAt(target, 80, 20), target->format, &r, &g, &b, &a);
    // Half of 255 is 127.5, which may round either way, hence the tolerance.
    EXPECT_NEAR(r, 128, 2) << "half the red";
    EXPECT_NEAR(b, 127, 2) << "half the blue behind it";
    SDL_GetRGBA(PixelAt(target, 125, 70), target->format, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 255})) << "the clear column shows the blue";
}

TEST_F(ScaledDrawTest, WhatAnOpaquePictureHidesIsNotDrawnAndTheFrameLooksTheSame) {
    struct Placed {
        // Indexes both list.textures and the `pictures` array below, which therefore keep the same
        // order.
        int texture;
        int left, top, width, height;
        float alpha;
        float rotation;
        bool flipX;
    };
    // The pattern (partly see-through) under red squares: one hides a pattern wholly, one
    // half, a faded one and a turned one hide nothing. Then small squares under a mirrored
    // pattern, 11 pixels to one: its opaque columns (now on the right, x 43 to 153) hide one,
    // its clear ones (x 10 to 32) let the other show.
    const Placed items[] = {
        {0, 10, 10, 26, 14, 1, 0, false},   // wholly under the first square
        {0, 60, 10, 52, 28, 1, 0, false},   // its left half under the second
        {0, 10, 50, 26, 14, 1, 0, false},   // under the faded square
        {0, 120, 50, 26, 14, 1, 0, false},  // under the turned square
        {1, 5, 5, 40, 25, 1, 0, false},
        {1, 50, 5, 36, 40, 1, 0, false},
        {1, 5, 45, 40, 25, 0.5f, 0, false},
        {1, 120, 50, 26, 14, 1, 45, false},
        {1, 60, 75, 10, 8, 1, 0, false},    // under the opaque part
        {1, 15, 75, 6, 8, 1, 0, false},     // under the clear part
        {0, 10, 72, 143, 14, 1, 0, true},
    };
    for (const Placed& p : items) {
        DrawItem item = Picture(p.texture, p.texture == 0 ? Rect{{0, 0}, {13, 7}} : Rect{{0, 0}, {4, 4}}, p.left, p.top,
                                p.width, p.height);
        item.color.a = p.alpha;
        item.rotation = p.rotation;
        item.flipX = p.flipX;
        Add(item);
    }
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    // Two of the eleven items go. The first pattern, x 10 to 36 and y 10 to 24, lies inside the
    // red square at x 5 to 45 and y 5 to 30; the small square at x 60 to 70 lies under the opaque
    // columns. The half-covered pattern still counts as drawn.
    EXPECT_EQ(drawer.DrawnCount(), 9u) << "the first pattern and the square under the opaque columns are not drawn";

    // Every item drawn whole, back to front, by SDL itself.
    SDL_Texture* pictures[] = {IMG_LoadTexture(referenceRenderer, (root / "Test/Pattern.png").string().c_str()),
                               IMG_LoadTexture(referenceRenderer, (root / "Test/Red.png").string().c_str())};
    ASSERT_TRUE(pictures[0] && pictures[1]);
    SDL_SetRenderDrawColor(referenceRenderer, 0, 0, 255, 255);
    SDL_RenderClear(referenceRenderer);
    for (const Placed& p : items) {
        // The alpha stays with the texture, so it is set for every item; otherwise the faded
        // square's 128 would carry over to the turned square drawn after it.
        SDL_SetTextureAlphaMod(pictures[p.texture], static_cast<uint8_t>(std::lround(p.alpha * 255)));
        const SDL_FRect dst{static_cast<float>(p.left), static_cast<float>(p.top), static_cast<float>(p.width),
                            static_cast<float>(p.height)};
        // Minus, because SDL turns clockwise for a positive angle and an item's rotation runs the
        // other way.
        SDL_RenderCopyExF(referenceRenderer, pictures[p.texture], nullptr, &dst, -p.rotation, nullptr,
                          p.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    SDL_RenderPresent(referenceRenderer);
    for (SDL_Texture* t : pictures) SDL_DestroyTexture(t);

    int worst = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t r1, g1, b1, a1, r2, g2, b2, a2;
            SDL_GetRGBA(PixelAt(target, x, y), target->format, &r1, &g1, &b1, &a1);
            SDL_GetRGBA(PixelAt(reference, x, y), reference->format, &r2, &g2, &b2, &a2);
            worst = std::max({worst, std::abs(r1 - r2), std::abs(g1 - g2), std::abs(b1 - b2)});
        }
    // Leaving out the hidden items must not change the picture: a wrongly dropped item would show
    // here as a large difference.
    EXPECT_LE(worst, 2);
}

TEST_F(ScaledDrawTest, ThePassesClearColourShowsOnlyWhereNothingOpaqueCoversIt) {
    // Two opaque pictures that cover the whole image between them, and one that does not.
    Add(Picture(1, {{0, 0}, {4, 4}}, 0, 0, W, 40));
    Add(Picture(1, {{0, 0}, {4, 4}}, 0, 40, W, H - 40));
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    uint8_t r, g, b, a;
    // The first and last row of each picture, so a gap at the image's edges or where the two meet
    // at row 40 would show blue.
    for (int y : {0, 39, 40, H - 1}) {
        SDL_GetRGBA(PixelAt(target, W / 2, y), target->format, &r, &g, &b, &a);
        EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 0, 0})) << y;
    }
    list.items.pop_back();
    // Lowered with the list, or the pass would reach past the last item.
    --list.passes.back().itemCount;
    // Drawn again by the same renderer onto an image still red from the first frame, so blue at
    // row 60 can only come from a clear made in this frame.
    Draw(drawer);
    SDL_GetRGBA(PixelAt(target, W / 2, 60), target->format, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 255})) << "cleared where nothing covers";
}

// Holds what the cache needs to make textures: a renderer and a 10 x 10 source picture. The
// picture's colours are never set, since these tests look at which copies exist and not at what
// they show.
class ScaledTexturesTest : public testing::Test {
protected:
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
    const SDL_Rect all{0, 0, 10, 10};

    // Each test's ScaledTextures is a local of the test body, so it is already gone when the
    // renderer is destroyed here.
    void TearDown() override {
        SDL_FreeSurface(picture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

TEST_F(ScaledTexturesTest, ACopyIsMadeOnceAndKeptWhileItIsDrawnWithinItsFrames) {
    ScaledTextures copies(renderer);
    // The first argument is the picture's number and the last the frame in which the copy is used.
    // Everything else asked for, the part, width, height and flip, tells one copy from another.
    SDL_Texture* a = copies.Get(0, picture, all, 30, 20, SDL_FLIP_NONE, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(copies.Get(0, picture, all, 30, 20, SDL_FLIP_NONE, 2), a) << "the same copy the next frame";
    // A pixel wider as it scrolls, mirrored, another part: copies of their own.
    EXPECT_NE(copies.Get(0, picture, all, 31, 20, SDL_FLIP_NONE, 2), a);
    EXPECT_NE(copies.Get(0, picture, all, 30, 20, SDL_FLIP_HORIZONTAL, 2), a);
    EXPECT_NE(copies.Get(0, picture, SDL_Rect{0, 0, 5, 10}, 30, 20, SDL_FLIP_NONE, 2), a);
    EXPECT_NE(copies.Get(1, picture, all, 30, 20, SDL_FLIP_NONE, 2), a) << "another picture";
    // Six calls but five copies, as the second call found the first one's.
    EXPECT_EQ(copies.Made(), 5u);

    // Drawn every other frame, the first is kept; the others go after KEEP_FRAMES frames unused.
    for (uint64_t frame = 3; frame < 2 + ScaledTextures::KEEP_FRAMES; ++frame) {
        // Asking for a copy also marks it as used in that frame, so this one is never more than a
        // frame or two old, while the other four were last used in frame 2.
        if (frame % 2 == 0) copies.Get(0, picture, all, 30, 20, SDL_FLIP_NONE, frame);
        copies.ForgetUnused(frame);
    }
    EXPECT_EQ(copies.Count(), 5u) << "one frame short of KEEP_FRAMES";
    // The four others have now gone exactly KEEP_FRAMES frames without use, which is the point at
    // which they are dropped.
    copies.ForgetUnused(2 + ScaledTextures::KEEP_FRAMES);
    EXPECT_EQ(copies.Count(), 1u);
    // Made() is a running total: dropping copies does not lower it, and it would have risen if the
    // loop had needed to make the first copy again.
    EXPECT_EQ(copies.Made(), 5u);
    // Drops by picture number, without regard to how recently the copy was used.
    copies.Forget(0);
    EXPECT_EQ(copies.Count(), 0u);
}

// A zero width, a negative height, a side one above MAX_SIDE and a missing picture each give null,
// so a caller has to be ready for no copy. The count of zero shows that a refused request leaves
// no entry behind.
TEST_F(ScaledTexturesTest, NoCopyIsMadeOfAnEmptyOrHugeSize) {
    ScaledTextures copies(renderer);
    EXPECT_EQ(copies.Get(0, picture, all, 0, 20, SDL_FLIP_NONE, 1), nullptr);
    EXPECT_EQ(copies.Get(0, picture, all, 20, -3, SDL_FLIP_NONE, 1), nullptr);
    EXPECT_EQ(copies.Get(0, picture, all, ScaledTextures::MAX_SIDE + 1, 20, SDL_FLIP_NONE, 1), nullptr);
    EXPECT_EQ(copies.Get(0, nullptr, all, 20, 20, SDL_FLIP_NONE, 1), nullptr);
    EXPECT_EQ(copies.Count(), 0u);
}

}  // namespace
}  // namespace sdl
