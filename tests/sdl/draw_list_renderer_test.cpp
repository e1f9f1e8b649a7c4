/*
 * Checks what the draw list renderer puts on screen by drawing into a software image in memory and
 * reading its pixels back. Each test fills the fixture's draw list with items, hands it to a
 * renderer made in the test, and samples points given in design coordinates; the blue of the
 * pass's clear colour means that nothing was drawn there. Warnings are counted through a log sink,
 * since a picture or font that cannot be loaded is skipped with a message and the frame goes on.
 * Screenshots saved to a file are checked as well.
 */
#include "platform/sdl/draw_list_renderer.h"

#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "platform/sdl/screenshot.h"

namespace sdl {
namespace {

using engine::Color;
using engine::DrawItem;
using engine::DrawKind;
using engine::DrawList;
using engine::DrawPass;
using engine::Rect;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// Draws into a 192 x 108 software image: a tenth of the 1920 x 1080 design screen.
class DrawListRendererTest : public testing::Test {
protected:
    // The process id keeps runs going on at the same time out of each other's folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("mps-renderer-" + std::to_string(getpid()));
    engine::Log log;
    engine::MemoryLogSink logged{log};
    engine::Resources resources{log};
    // Null until SetUp makes them, so TearDown can tell what exists when an assertion ended SetUp
    // early.
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    DrawList list;

    void SetUp() override {
        std::filesystem::create_directories(root / "Test");
        resources.AddRoot(root);
        // A 4 x 2 picture: its left half green, its right half yellow.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
        SDL_FillRect(picture, &left, SDL_MapRGBA(picture->format, 0, 255, 0, 255));
        SDL_FillRect(picture, &right, SDL_MapRGBA(picture->format, 255, 255, 0, 255));
        ASSERT_EQ(IMG_SavePNG(picture, (root / "Test/Halves.png").string().c_str()), 0);
        SDL_FreeSurface(picture);

        target = SDL_CreateRGBSurfaceWithFormat(0, 192, 108, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        list.screenSize = {1920, 1080};
        // Items refer to these by index: 0 is the picture saved above, 1 names a file that does
        // not exist, and -1 in an item stands for a plain coloured rectangle.
        list.textures = {"Test/Halves", "Test/Missing"};
        DrawPass pass;
        pass.pixelRect = Rect{{0, 0}, {1920, 1080}};
        pass.clear = true;
        pass.clearColor = Color{0, 0, 1, 1};
        list.passes.push_back(pass);
    }
    // The software renderer draws into the surface's memory, so it goes first. Each test's
    // DrawListRenderer is a local and is gone by then, before the SDL_Renderer it was given.
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
        std::filesystem::remove_all(root);
    }

    // Appends to the last pass. Its item count must grow along with the list, as it tells how many
    // items belong to the pass.
    void Add(DrawItem item) {
        list.items.push_back(item);
        ++list.passes.back().itemCount;
    }
    static DrawItem Picture(engine::Vector2 center, engine::Vector2 size) {
        DrawItem item;
        item.texture = 0;
        item.source = Rect{{0, 0}, {4, 2}};
        item.center = center;
        item.size = size;
        return item;
    }
    // Presenting runs the commands SDL has queued. The tests read the surface's memory directly,
    // so without it they could see the image as it was before.
    void Draw(DrawListRenderer& drawer) {
        drawer.Draw(list, Letterbox::Fit({192, 108}, list.screenSize));
        SDL_RenderPresent(renderer);
    }
    // The colour at a design-screen point (y up).
    Rgb At(float x, float y) const {
        // The image is a tenth of the design size and its rows run downwards: (250, 300) is column
        // 25, row 78. x must be at least 0 and below 1920, y above 0 and at most 1080; y = 0 would
        // give row 108, one past the last.
        int px = static_cast<int>(x / 10), py = static_cast<int>((1080 - y) / 10);
        uint32_t pixel = static_cast<uint32_t*>(target->pixels)[py * (target->pitch / 4) + px];
        uint8_t r, g, b, a;
        SDL_GetRGBA(pixel, target->format, &r, &g, &b, &a);
        return {r, g, b};
    }
    // A white label of "Hello" in the game's font.
    DrawItem Label(engine::Vector2 center, engine::Vector2 size, engine::TextAlignment alignment) {
        // Each call adds the content root again and appends a run, while the font list and the
        // text are replaced. The label is only returned; it is drawn once it goes through Add.
        resources.AddRoot(MPS_BUILD_CONTENT_DIR);
        list.fonts = {"Fonts/Quicksand"};
        list.text = "Hello";
        engine::DrawTextRun run;
        run.length = 5;
        run.pixelSize = 200;
        run.bold = true;
        list.textRuns.push_back(run);
        DrawItem label;
        label.kind = DrawKind::Text;
        label.font = 0;
        label.center = center;
        label.size = size;
        label.alignment = alignment;
        label.color = Color{1, 1, 1, 1};
        label.runCount = 1;
        return label;
    }
    // Points of a coarse grid that are not the pass's blue, inside and outside a rectangle.
    void CountLit(const Rect& inside, int& in, int& out) const {
        in = out = 0;
        // Steps of 10 from 5 hit the middle of each image pixel once, 192 x 108 points. A
        // rectangle with edges at multiples of 10 has no point on an edge, so the strict
        // comparisons leave no doubtful case.
        for (float y = 5; y < 1080; y += 10) {
            for (float x = 5; x < 1920; x += 10) {
                if (At(x, y) == Rgb{0, 0, 255}) continue;
                bool within = x > inside.min.x && x < inside.max.x && y > inside.min.y && y < inside.max.y;
                (within ? in : out) += 1;
            }
        }
    }
};

TEST_F(DrawListRendererTest, PicturesAndRectanglesLandWhereTheListSaysBackToFront) {
    Add(Picture({400, 300}, {400, 200}));  // x 200..600, y 200..400
    DrawItem cover;                         // a red rectangle over the picture's right half
    cover.texture = -1;
    cover.center = {550, 300};
    cover.size = {100, 200};
    cover.color = Color{1, 0, 0, 1};
    Add(cover);
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);

    EXPECT_EQ(At(100, 100), (Rgb{0, 0, 255})) << "the pass's clear colour";
    EXPECT_EQ(At(250, 300), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(450, 300), (Rgb{255, 255, 0}));
    EXPECT_EQ(At(560, 300), (Rgb{255, 0, 0})) << "the later item is in front";
    EXPECT_EQ(drawer.DrawnCount(), 2u);
}

TEST_F(DrawListRendererTest, PicturesThatShareAnEdgeLeaveNoGapBetweenThem) {
    // Floor tiles side by side: their shared edge falls inside a pixel, at several offsets.
    for (float edge : {1003.0f, 1004.4f, 1005.0f, 1006.5f, 1008.8f}) {
        SCOPED_TRACE(edge);
        list.items.clear();
        list.passes.back().itemCount = 0;
        // Half the width of 274.6 is 137.3, so the left picture ends and the right one begins at
        // the edge; 1004.4 is 100.44 in image pixels.
        Add(Picture({edge - 137.3f, 500}, {274.6f, 200}));
        Add(Picture({edge + 137.3f, 500}, {274.6f, 200}));
        DrawListRenderer drawer(renderer, resources, log);
        Draw(drawer);
        for (float x = 905; x < 1105; x += 10) EXPECT_NE(At(x, 500), (Rgb{0, 0, 255})) << "a gap at x " << x;
    }
}

TEST_F(DrawListRendererTest, FlipTintAndRotationChangeThePicture) {
    DrawItem flipped = Picture({400, 300}, {400, 200});
    flipped.flipX = true;
    Add(flipped);
    DrawItem tinted = Picture({1200, 300}, {400, 200});
    tinted.color = Color{1, 0, 0, 1};  // green goes black, yellow goes red
    Add(tinted);
    DrawItem turned = Picture({1400, 800}, {400, 200});
    turned.rotation = 90;  // counter-clockwise: the left (green) half ends up below
    // Turned by 90 degrees, the 400 x 200 picture covers x 1300 to 1500 and y 600 to 1000, which
    // puts y 700 in its green half and 900 in its yellow one.
    Add(turned);
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);

    EXPECT_EQ(At(250, 300), (Rgb{255, 255, 0}));
    EXPECT_EQ(At(550, 300), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(1050, 300), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(1350, 300), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(1400, 700), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(1400, 900), (Rgb{255, 255, 0}));
}

TEST_F(DrawListRendererTest, APassDrawsOnlyInsideItsRectangleAndAMissingPictureIsSkippedWithOneWarning) {
    list.passes.back().pixelRect = Rect{{0, 0}, {960, 1080}};
    Add(Picture({960, 540}, {400, 200}));  // half of it outside the pass
    DrawItem missing = Picture({200, 800}, {100, 100});
    missing.texture = 1;
    Add(missing);
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    // Drawn twice to show that the warning does not come again with each frame, and that the drawn
    // count is that of the last frame: still 1, without the skipped picture.
    Draw(drawer);

    EXPECT_EQ(At(900, 540), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(1000, 540), (Rgb{0, 0, 0})) << "outside the pass: the black of the frame";
    EXPECT_EQ(At(200, 800), (Rgb{0, 0, 255}));
    EXPECT_EQ(drawer.DrawnCount(), 1u);
    EXPECT_EQ(logged.Count("cannot draw the picture 'Test/Missing'"), 1u);
}


TEST_F(DrawListRendererTest, ALabelIsDrawnInTheGameFontInsideItsRectangle) {
    Add(Label({960, 540}, {1600, 300}, engine::TextAlignment::MiddleCenter));
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    Draw(drawer);  // the second frame draws the label kept from the first

    int lit = 0, litOutside = 0;
    CountLit(Rect{{160, 390}, {1760, 690}}, lit, litOutside);
    EXPECT_GT(lit, 40) << "letters drawn";
    EXPECT_EQ(litOutside, 0);
    EXPECT_EQ(logged.Count("cannot draw text"), 0u);
}

TEST_F(DrawListRendererTest, ALabelFadesWithItsColoursAlpha) {
    Add(Label({960, 540}, {1600, 300}, engine::TextAlignment::MiddleCenter));
    DrawListRenderer drawer(renderer, resources, log);
    auto whiteCount = [&] {
        int white = 0;
        for (float y = 395; y < 690; y += 10) {
            for (float x = 165; x < 1760; x += 10) white += At(x, y) == Rgb{255, 255, 255} ? 1 : 0;
        }
        return white;
    };
    Draw(drawer);
    EXPECT_GT(whiteCount(), 20);
    // Changed in the list, since Add stored a copy. White at half alpha over blue gives about
    // (128, 128, 255): no longer white, yet not blue, so CountLit still finds it.
    list.items[0].color.a = 0.5f;
    Draw(drawer);
    EXPECT_EQ(whiteCount(), 0) << "half see-through";
    int tinted = 0, lit = 0, outside = 0;
    CountLit(Rect{{160, 390}, {1760, 690}}, tinted, outside);
    EXPECT_GT(tinted, 20) << "but drawn";
    list.items[0].color.a = 0.0f;
    Draw(drawer);
    CountLit(Rect{{160, 390}, {1760, 690}}, lit, outside);
    EXPECT_EQ(lit, 0) << "gone";
}

// Counts this process's open descriptors through Linux's /proc. The iterator's own descriptor is
// part of each count, so it cancels out when two counts are compared.
size_t OpenFileCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST_F(DrawListRendererTest, AWindowResizedThroughManySizesKeepsOnlyTheFontsItDraws) {
    Add(Label({960, 540}, {1600, 300}, engine::TextAlignment::MiddleCenter));
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    // An open SDL_ttf font keeps its file open, so fonts that pile up show as descriptors.
    const size_t open = OpenFileCount();
    // Each size of the window needs the font at another pixel size.
    for (int width = 100; width < 192; width += 2) {
        drawer.Draw(list, Letterbox::Fit({static_cast<float>(width), width * 0.5625f}, list.screenSize));
    }
    Draw(drawer);
    EXPECT_LE(OpenFileCount(), open + 2);
    int lit = 0, outside = 0;
    CountLit(Rect{{160, 390}, {1760, 690}}, lit, outside);
    EXPECT_GT(lit, 20) << "the font opened again at the first size";
}

TEST_F(DrawListRendererTest, ATurnedLabelTurnsAboutTheCentreOfItsRectangle) {
    // The words stand in the upper left of the rectangle; half a turn puts them in its
    // lower right, upside down.
    DrawItem label = Label({960, 540}, {1600, 600}, engine::TextAlignment::UpperLeft);
    label.rotation = 180;
    Add(label);
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);

    int lowerRight = 0, elsewhere = 0;
    // Half a turn about (960, 540) takes the corner (160, 840) to (1760, 240). The quarter tested
    // here is 800 x 300, so the words must fit in that much of the upper left to leave nothing
    // elsewhere.
    CountLit(Rect{{960, 240}, {1760, 540}}, lowerRight, elsewhere);
    EXPECT_GT(lowerRight, 40);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(DrawListRendererTest, AScreenshotTakenWhileAWindowDrawsLeavesTheWindowsTextWorking) {
    Add(Label({960, 540}, {1600, 300}, engine::TextAlignment::MiddleCenter));
    DrawListRenderer window(renderer, resources, log);
    Draw(window);
    std::string error;
    // The screenshot starts and ends SDL_ttf for itself while the window's fonts are open.
    ASSERT_TRUE(SaveScreenshot(list, resources, log, {192, 108}, root / "shot.png", error)) << error;
    list.text = "Howdy";  // a label rendered anew with the fonts opened before
    Draw(window);
    int lit = 0, outside = 0;
    CountLit(Rect{{160, 390}, {1760, 690}}, lit, outside);
    EXPECT_GT(lit, 40);
    EXPECT_EQ(logged.Count("cannot draw text"), 0u);
}

TEST_F(DrawListRendererTest, FontsAreTheListsOwnByPathNotByTheirNumber) {
    Add(Label({960, 540}, {1600, 300}, engine::TextAlignment::MiddleCenter));
    DrawListRenderer drawer(renderer, resources, log);
    Draw(drawer);
    // A list from another builder whose font number 0 is another font, one that is missing.
    list.fonts = {"Fonts/Missing", "Fonts/Quicksand"};
    // The item still says font 0. A renderer that remembered fonts by number would draw it in
    // Quicksand, opened a frame earlier; remembered by path, it finds no font and draws nothing.
    Draw(drawer);
    int lit = 0, outside = 0;
    CountLit(Rect{{160, 390}, {1760, 690}}, lit, outside);
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(logged.Count("cannot draw text in the font 'Fonts/Missing'"), 1u);
    list.items[0].font = 1;
    Draw(drawer);
    CountLit(Rect{{160, 390}, {1760, 690}}, lit, outside);
    EXPECT_GT(lit, 40);
}

TEST_F(DrawListRendererTest, AScreenshotIsAPngOfTheAskedSizeWithTheFrameLetterboxed) {
    Add(Picture({960, 540}, {1920, 1080}));
    std::filesystem::path file = root / "shot.png";
    std::string error;
    // 1920 x 1080 fitted into 400 x 400 is 400 x 225; the file has the full 400 x 400, bars
    // included.
    ASSERT_TRUE(SaveScreenshot(list, resources, log, {400, 400}, file, error)) << error;
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 400);
    EXPECT_EQ(shot->h, 400);
    SDL_FreeSurface(shot);

    // A width of zero is refused, and a folder that does not exist is not created for the file.
    EXPECT_FALSE(SaveScreenshot(list, resources, log, {0, 400}, file, error));
    EXPECT_FALSE(SaveScreenshot(list, resources, log, {64, 64}, root / "no/such/folder/shot.png", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace sdl
