// The front office drawn through the real draw list and renderer into PNG files, on
// screens of three shapes: the rooms fill the screen, the interface keeps to its corners,
// pointers land where things are drawn, and wall tiles show no seam after a scroll.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "app/app.h"
#include "framework/entities/i_object.h"
#include "framework/systems/i_input_system.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/drawing/draw_list_builder.h"
#include "platform/engine/drawing/sprite_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/screenshot.h"

namespace sdl {
namespace {

using engine::Vector2;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
    int Sum() const { return r + g + b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

/// A PNG read back, rows from the top.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    /// Mean of r + g + b down column x, over rows [top, bottom).
    double ColumnBrightness(int x, int top, int bottom) const {
        double sum = 0.0;
        for (int y = top; y < bottom; ++y) sum += At(x, y).Sum();
        return sum / std::max(1, bottom - top);
    }

private:
    SDL_Surface* surface_ = nullptr;
};

constexpr Rgb BLACK{0, 0, 0};

// The corner buttons of an interface laid out for 1920 x 1080 and scaled by the screen's
// height, as a home screen's settings, sound and back buttons are.
struct CornerButton {
    const char* name;
    Vector2 anchor;  // also its pivot: the button sits in that corner
    Rgb colour;
};
const CornerButton CORNERS[] = {
    {"bottom left", {0, 0}, {250, 20, 20}},
    {"bottom right", {1, 0}, {20, 250, 20}},
    {"top left", {0, 1}, {20, 20, 250}},
    {"top right", {1, 1}, {250, 250, 20}},
};
constexpr float BUTTON_UNITS = 160.0f;

class FrontOfficeOnAScreen : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mps-room-shots-" + std::to_string(getpid()));
    engine::Engine engine;
    std::unique_ptr<headless::HeadlessBackend> backend;
    Core::Systems::InteractiveSystem* room = nullptr;
    std::vector<engine::Button*> buttons;
    std::vector<std::string> clicked;

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    /// Loads the front office on a screen of `size` pixels, as the program does once the
    /// window has given the engine its screen.
    void Load(Vector2 size) {
        engine.SetScreenSize(size);
        app::RegisterComponents();
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        engine.Screens().SetBuildList({"Scenes/FrontOffice"});
        ASSERT_TRUE(engine.Screens().LoadScreen(0));
        engine::Node* node = engine.ActiveScene().FindRoot("Front Office");
        ASSERT_NE(node, nullptr);
        room = node->GetComponent<Core::Systems::InteractiveSystem>();
        ASSERT_NE(room, nullptr);
        backend = std::make_unique<headless::HeadlessBackend>(engine);
    }

    void AddCornerButtons() {
        auto* canvas = engine.CreateNode("Corners")->AddComponent<engine::Canvas>();
        canvas->referenceResolution = {1920, 1080};
        canvas->matchWidthOrHeight = 1.0f;
        canvas->sortingOrder = 10;
        for (const CornerButton& corner : CORNERS) {
            engine::Node* node = engine.CreateNode(corner.name, canvas->GetNode());
            engine::RectTransform* rect = engine::RectTransform::GetOrAdd(*node);
            rect->anchorMin = rect->anchorMax = rect->pivot = corner.anchor;
            rect->anchoredPosition = {0, 0};
            rect->sizeDelta = {BUTTON_UNITS, BUTTON_UNITS};
            node->AddComponent<engine::Image>()->color = {corner.colour.r / 255.0f, corner.colour.g / 255.0f,
                                                          corner.colour.b / 255.0f, 1.0f};
            engine::Button* button = node->AddComponent<engine::Button>();
            button->AddClickListener([this, name = std::string(corner.name)] { clicked.push_back(name); });
            buttons.push_back(button);
        }
    }

    /// The last frame drawn by the real renderer into a PNG of the screen's size, read back.
    std::unique_ptr<Picture> Shot(const engine::DrawList& list, const std::string& name) {
        std::filesystem::path file = folder / (name + ".png");
        std::string error;
        EXPECT_TRUE(SaveScreenshot(list, engine.GetResources(), engine.GetLog(), engine.ScreenSize(), file, error))
            << error;
        auto picture = std::make_unique<Picture>(file);
        EXPECT_TRUE(picture->Loaded()) << file;
        return picture;
    }

    engine::Camera& Camera() { return *room->Camera(); }
    Core::Systems::IOScrollingObject& View() { return *room->ScrollingListner(); }

    /// Drags empty wall space with a finger, `pixels` to the left, ending still so that
    /// nothing flicks, and lets the view settle.
    void Scroll(float pixels) {
        const Vector2 start{engine.ScreenSize().x * 0.5f, engine.ScreenSize().y * 0.8f};
        backend->PointerDown(5, start);
        backend->RunFrame();
        for (int i = 1; i <= 10; ++i) {
            backend->PointerMove(5, {start.x - pixels * static_cast<float>(i) / 10.0f, start.y});
            backend->RunFrame();
        }
        backend->PointerMove(5, {start.x - pixels, start.y});
        backend->RunFrame();
        backend->PointerUp(5, {start.x - pixels, start.y});
        backend->RunSeconds(1.0f);
    }
};

// --- the rooms fill the screen ---------------------------------------------------------------

struct ScreenShape {
    const char* name;
    Vector2 size;
};
const ScreenShape SHAPES[] = {
    {"tablet_4_3", {1024, 768}},
    {"wide_16_9", {1280, 720}},
    {"phone_19_5_9", {1560, 720}},
};

class FrontOfficeShapes : public FrontOfficeOnAScreen, public ::testing::WithParamInterface<ScreenShape> {};

TEST_P(FrontOfficeShapes, TheRoomFillsTheScreenWithTheInterfaceInItsCorners) {
    const Vector2 size = GetParam().size;
    Load(size);
    AddCornerButtons();
    backend->RunFrames(30);
    // The height stays ten units; the width follows the screen's shape.
    EXPECT_FLOAT_EQ(Camera().ViewSize().y, 10.0f);
    EXPECT_NEAR(Camera().ViewSize().x, 10.0f * size.x / size.y, 1e-4f);

    std::unique_ptr<Picture> shot = Shot(backend->LastDrawList(), GetParam().name);
    ASSERT_EQ(shot->Width(), static_cast<int>(size.x));
    ASSERT_EQ(shot->Height(), static_cast<int>(size.y));
    const int w = shot->Width(), h = shot->Height();
    // No bar: not one pixel of the frame's four edges is the black behind the picture.
    for (int x = 0; x < w; ++x) {
        ASSERT_NE(shot->At(x, 0), BLACK) << "top edge, column " << x;
        ASSERT_NE(shot->At(x, h - 1), BLACK) << "bottom edge, column " << x;
    }
    for (int y = 0; y < h; ++y) {
        ASSERT_NE(shot->At(0, y), BLACK) << "left edge, row " << y;
        ASSERT_NE(shot->At(w - 1, y), BLACK) << "right edge, row " << y;
    }

    // Each button covers its corner, as large as the screen's height makes it.
    const int side = static_cast<int>(std::floor(BUTTON_UNITS * size.y / 1080.0f));
    for (const CornerButton& corner : CORNERS) {
        const int left = corner.anchor.x == 0.0f ? 0 : w - side;
        const int top = corner.anchor.y == 1.0f ? 0 : h - side;
        EXPECT_EQ(shot->At(left + 1, top + 1), corner.colour) << corner.name;
        EXPECT_EQ(shot->At(left + side - 2, top + side - 2), corner.colour) << corner.name;
        const int outsideX = corner.anchor.x == 0.0f ? side + 2 : w - side - 3;
        EXPECT_NE(shot->At(outsideX, top + side / 2), corner.colour) << corner.name << " is wider than its size";
    }
}

TEST_P(FrontOfficeShapes, APointerLandsOnWhatIsDrawnUnderIt) {
    Load(GetParam().size);
    AddCornerButtons();
    backend->RunFrames(30);
    const Vector2 size = engine.ScreenSize();

    // A tap a few pixels inside each corner clicks that corner's button.
    for (const CornerButton& corner : CORNERS) {
        const Vector2 at{corner.anchor.x == 0.0f ? 4.0f : size.x - 4.0f, corner.anchor.y == 0.0f ? 4.0f : size.y - 4.0f};
        backend->PointerDown(-1, at);
        backend->RunFrame();
        backend->PointerUp(-1, at);
        backend->RunFrame();
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"bottom left", "bottom right", "top left", "top right"}));

    // A finger put on the middle of a prop's drawn picture takes that prop.
    engine::DrawListBuilder builder(engine);
    int finger = 0;
    for (const char* name : {"Pen Cup", "Stapler", "Folder"}) {
        engine::Node* node = room->GetNode()->FindPath(std::string("Props/") + name);
        ASSERT_NE(node, nullptr) << name;
        const auto* sprite = node->GetComponent<engine::SpriteRenderer>();
        const engine::DrawList& list = builder.Build();
        const engine::DrawItem* drawn = nullptr;
        for (const engine::DrawItem& item : list.items)
            if (item.component == sprite->GetInstanceID()) drawn = &item;
        ASSERT_NE(drawn, nullptr) << name << " is not drawn on this screen";
        backend->PointerDown(finger, drawn->center);
        backend->RunFrame();
        const Core::Enitites::IObject* taken = room->InputSystem()->GetPointerEventListener(finger);
        EXPECT_EQ(taken ? taken->GetNode() : nullptr, node) << name;
        ++finger;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrontOfficeShapes, ::testing::ValuesIn(SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the scroll limits follow the view's width -----------------------------------------------

TEST_F(FrontOfficeOnAScreen, AWiderViewScrollsLessAndAViewWiderThanTheRoomStaysCentred) {
    Load({1024, 768});
    backend->RunFrames(2);
    // The room's box runs from -21 to 21.
    const float narrowHalf = 5.0f * 1024.0f / 768.0f;
    EXPECT_NEAR(View().RightLimit(), 21.0f - narrowHalf, 1e-4f);
    Scroll(-5000.0f);  // as far left as it goes
    EXPECT_NEAR(Camera().GetNode()->Position().x, -(21.0f - narrowHalf), 1e-3f);

    // The window turns into a wide phone's: the view is wider, the limits come in, and the
    // camera, at the old limit, is put back inside at once.
    engine.SetScreenSize({1560, 720});
    backend->RunFrame();
    const float wideHalf = 5.0f * 1560.0f / 720.0f;
    EXPECT_NEAR(View().LeftLimit(), -(21.0f - wideHalf), 1e-4f);
    EXPECT_NEAR(View().RightLimit(), 21.0f - wideHalf, 1e-4f);
    EXPECT_NEAR(Camera().GetNode()->Position().x, -(21.0f - wideHalf), 1e-3f);
    // The view's left edge is the room's left end, not past it.
    EXPECT_NEAR(Camera().ViewportToWorldPoint({0, 0.5f, 0}).x, -21.0f, 1e-3f);

    // A view wider than the whole room stays on its centre, however it is dragged.
    engine.SetScreenSize({4000, 720});
    backend->RunFrame();
    EXPECT_FLOAT_EQ(View().LeftLimit(), 0.0f);
    EXPECT_FLOAT_EQ(View().RightLimit(), 0.0f);
    Scroll(800.0f);
    EXPECT_NEAR(Camera().GetNode()->Position().x, 0.0f, 1e-5f);
}

// --- no seams between tiles -----------------------------------------------------------------

// Wall tiles 6 units wide stand side by side from x -21 to 21; these are their shared edges.
const float WALL_SEAMS[] = {-15, -9, -3, 3, 9, 15};

struct SeamCase {
    const char* name;
    Vector2 screen;
};
const SeamCase SEAM_SCREENS[] = {{"wide_16_9", {1280, 720}}, {"tablet_4_3", {1024, 768}}};

class WallSeams : public FrontOfficeOnAScreen, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(WallSeams, AfterAScrollNoColumnBetweenTwoWallTilesIsDarker) {
    Load(GetParam().screen);
    backend->RunFrames(30);
    Scroll(137.3f);
    const float scrolled = Camera().GetNode()->Position().x;
    ASSERT_GT(scrolled, 1.0f) << "the drag scrolled the room";

    const Vector2 size = engine.ScreenSize();
    const float pixelsPerUnit = size.y / 10.0f;
    // Where the wall shows above the counter and the shelves, and below the windows.
    const int top = static_cast<int>(size.y * 0.28f), bottom = static_cast<int>(size.y * 0.45f);
    engine::DrawListBuilder builder(engine);
    // Sub-pixel positions of the view around where the drag left it: a quarter pixel
    // apart, and, where the seam seen first lies half way between two pixels, the
    // neighbouring camera positions a float step or two either side. Each tile's edge
    // worked out on its own lands on either side of the half there, and a gap opens.
    const float firstSeamPixels = (3.0f - scrolled) * pixelsPerUnit + size.x * 0.5f;
    std::vector<float> cameras;
    auto cameraFor = [&](float seamPixels) { return 3.0f - (seamPixels - size.x * 0.5f) / pixelsPerUnit; };
    for (float quarter : {0.0f, 0.25f, 0.75f}) cameras.push_back(cameraFor(std::floor(firstSeamPixels) + quarter));
    for (int pixel = 0; pixel < 4; ++pixel) {
        float x = cameraFor(std::floor(firstSeamPixels) + static_cast<float>(pixel) + 0.5f);
        for (int step = 0; step < 2; ++step) x = std::nextafter(x, -INFINITY);
        for (int step = 0; step < 5; ++step, x = std::nextafter(x, INFINITY)) cameras.push_back(x);
    }
    int checked = 0;
    for (size_t shotIndex = 0; shotIndex < cameras.size(); ++shotIndex) {
        const float cameraX = cameras[shotIndex];
        engine::Node* eye = Camera().GetNode();
        eye->SetPosition({cameraX, eye->Position().y, eye->Position().z});
        std::unique_ptr<Picture> shot =
            Shot(builder.Build(), std::string(GetParam().name) + "-" + std::to_string(shotIndex));
        for (float seam : WALL_SEAMS) {
            const float x = Camera().WorldToScreenPoint({seam, 0.0f, 40.0f}).x;
            const int column = static_cast<int>(std::lround(x));
            if (column < 3 || column > shot->Width() - 4) continue;
            // The columns either side of the edge, against the two beyond them.
            for (int c = column - 1; c <= column; ++c) {
                const double here = shot->ColumnBrightness(c, top, bottom);
                const double leftOf = shot->ColumnBrightness(c - 2, top, bottom);
                const double rightOf = shot->ColumnBrightness(c + 2, top, bottom);
                EXPECT_FALSE(here + 6.0 < leftOf && here + 6.0 < rightOf)
                    << "a dark line at column " << c << " between the wall tiles meeting at x " << seam
                    << " with the camera at " << cameraX << ": " << leftOf << " | " << here << " | " << rightOf;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 40) << "too few seams were in view";
}

INSTANTIATE_TEST_SUITE_P(Screens, WallSeams, ::testing::ValuesIn(SEAM_SCREENS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdl
