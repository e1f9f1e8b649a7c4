// The window on SDL's "dummy" video driver, whose one display is 1024 x 768: where it
// opens, and the front office filling it whatever shape it is given.

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/app.h"
#include "framework/systems/i_o_scrolling_object.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {

// Found by the test macros' messages (an identical definition in each test file).
inline std::ostream& operator<<(std::ostream& os, const DesktopRect& r) {
    return os << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}

namespace {

using engine::Vector2;


class WindowShape : public ::testing::Test {
protected:
    engine::Engine engine;
    std::unique_ptr<SdlBackend> backend;

    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { backend.reset(); }

    void Open(const WindowConfig& config) {
        std::string error;
        backend = SdlBackend::Open(engine, config, error);
        ASSERT_NE(backend, nullptr) << error;
    }
    DesktopRect WindowRect() const {
        DesktopRect r;
        SDL_GetWindowPosition(backend->Window(), &r.x, &r.y);
        SDL_GetWindowSize(backend->Window(), &r.width, &r.height);
        return r;
    }
    /// Loads the front office once the window has given the engine its screen, as the
    /// program does.
    Core::Systems::InteractiveSystem* LoadFrontOffice() {
        app::RegisterComponents();
        engine::AddDocumentRoots(engine.GetResources(), MPS_CONTENT_DIR);
        engine.GetResources().AddRoot(MPS_BUILD_CONTENT_DIR);
        engine.Screens().SetBuildList({"Scenes/FrontOffice"});
        EXPECT_TRUE(engine.Screens().LoadScreen(0));
        engine::Node* node = engine.ActiveScene().FindRoot("Front Office");
        return node ? node->GetComponent<Core::Systems::InteractiveSystem>() : nullptr;
    }
    /// The window's pixels as the last frame left them, rows from the top, 0xRRGGBB.
    std::vector<uint32_t> Pixels(int& w, int& h) const {
        SDL_GetRendererOutputSize(backend->Renderer(), &w, &h);
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        EXPECT_EQ(SDL_RenderReadPixels(backend->Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), w * 4), 0)
            << SDL_GetError();
        for (uint32_t& p : pixels) p &= 0xFFFFFFu;
        return pixels;
    }
    /// How many pixels of the window's outermost rows and columns are black.
    int BlackEdgePixels() const {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels = Pixels(w, h);
        int black = 0;
        for (int x = 0; x < w; ++x) black += (pixels[x] == 0) + (pixels[static_cast<size_t>(h - 1) * w + x] == 0);
        for (int y = 0; y < h; ++y) black += (pixels[static_cast<size_t>(y) * w] == 0) + (pixels[static_cast<size_t>(y) * w + w - 1] == 0);
        return black;
    }
    /// The last pointer input the window recorded.
    engine::PointerEvent LastPointer() {
        const auto& inputs = backend->Recording().inputs;
        for (size_t i = inputs.size(); i-- > 0;)
            if (inputs[i].kind == engine::RecordedInput::Kind::Pointer) return inputs[i].pointer;
        ADD_FAILURE() << "no pointer input was recorded";
        return {};
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(backend->Window(), w, h);
        backend->Run();
    }
};

TEST_F(WindowShape, OpensAt16To9InsideTheDisplayAndTheEngineScreenIsTheWindow) {
    Open(WindowConfig{});
    // 1280 x 720 would not fit the 1024 x 768 display.
    EXPECT_EQ(WindowRect(), (DesktopRect{0, 96, 1024, 576}));
    EXPECT_EQ(engine.ScreenSize(), (Vector2{1024, 576}));
    EXPECT_EQ(backend->Recording().screenSize, (Vector2{1024, 576}));
    EXPECT_EQ(backend->Placement(), (WindowPlacement{{0, 96, 1024, 576}, true, false}));
}

TEST_F(WindowShape, ComesBackAsItWasLeftWhenTheDisplayHasRoomForIt) {
    WindowConfig config;
    config.placement = WindowPlacement{{100, 50, 800, 450}, true, false};
    Open(config);
    EXPECT_EQ(WindowRect(), (DesktopRect{100, 50, 800, 450}));
    EXPECT_EQ(backend->Placement(), *config.placement);
    backend.reset();

    // Left on a larger display, or written by hand: the default instead.
    config.placement = WindowPlacement{{0, 0, 4000, 3000}, true, false};
    Open(config);
    EXPECT_EQ(WindowRect(), (DesktopRect{0, 96, 1024, 576}));
    backend.reset();

    config.placement = WindowPlacement{{100, 50, 800, 450}, true, true};
    Open(config);
    EXPECT_TRUE(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The size it goes back to out of full screen is the one it was left at.
    EXPECT_EQ(backend->Placement(), *config.placement);
}

TEST_F(WindowShape, FullScreenFillsTheDisplayAndKeepsTheSizeToComeBackTo) {
    WindowConfig config;
    config.placement = WindowPlacement{{100, 50, 800, 450}, true, false};
    config.maxFrames = 1;
    Open(config);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    backend->Run();
    backend->Run();
    ASSERT_TRUE(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(engine.ScreenSize(), (Vector2{1024, 768})) << "the whole display";
    // Left full screen, it comes back full screen, and at this size when it leaves (the
    // dummy driver itself does not give the old size back on leaving).
    EXPECT_EQ(backend->Placement(), (WindowPlacement{{100, 50, 800, 450}, true, true}));
}

TEST_F(WindowShape, TheRoomFillsTheWindowAsItChangesShapeWithTheScrollLimitsFollowing) {
    WindowConfig config;
    config.windowSize = {1024, 768};
    config.maxFrames = 1;
    Open(config);
    auto* room = LoadFrontOffice();
    ASSERT_NE(room, nullptr);
    backend->Run();
    EXPECT_EQ(engine.ScreenSize(), (Vector2{1024, 768}));
    EXPECT_EQ(BlackEdgePixels(), 0);
    EXPECT_NEAR(room->Camera()->ViewSize().x, 10.0f * 1024.0f / 768.0f, 1e-4f);

    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{1560, 720}, Shape{1280, 720}, Shape{640, 480}}) {
        Resize(shape.w, shape.h);
        const Vector2 size{static_cast<float>(shape.w), static_cast<float>(shape.h)};
        EXPECT_EQ(engine.ScreenSize(), size);
        EXPECT_EQ(BlackEdgePixels(), 0) << shape.w << " x " << shape.h;
        const float halfView = 5.0f * size.x / size.y;
        EXPECT_NEAR(room->Camera()->ViewSize().x, 2.0f * halfView, 1e-4f);
        EXPECT_NEAR(room->ScrollingListner()->RightLimit(), 21.0f - halfView, 1e-4f);
    }
    // The size it is left at is the one to store.
    EXPECT_EQ(backend->Placement().rect.width, 640);
    EXPECT_EQ(backend->Placement().rect.height, 480);
}

TEST_F(WindowShape, AMouseClickIsTakenOnTheScreenOfTheWindowsShape) {
    WindowConfig config;
    config.windowSize = {800, 600};
    config.maxFrames = 1;
    config.record = true;
    Open(config);
    Resize(900, 400);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 225;
    down.button.y = 100;
    SDL_PushEvent(&down);
    backend->Run();
    // A quarter across and a quarter down the 900 x 400 screen.
    EXPECT_EQ(LastPointer().screenPosition, (Vector2{225, 300}));
}

TEST_F(WindowShape, ARecordedSessionKeepsTheScreenItStartedWith) {
    WindowConfig config;
    config.windowSize = {800, 450};
    config.maxFrames = 1;
    config.record = true;
    config.keepScreenSize = true;
    Open(config);
    Resize(800, 600);
    EXPECT_EQ(engine.ScreenSize(), (Vector2{800, 450}));
    EXPECT_EQ(backend->Recording().screenSize, (Vector2{800, 450}));
    // The kept screen is shown letterboxed: bars above and below. A click on the picture's
    // centre is the screen's centre.
    EXPECT_GT(BlackEdgePixels(), 0);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 400;
    down.button.y = 300;
    SDL_PushEvent(&down);
    backend->Run();
    EXPECT_EQ(LastPointer().screenPosition, (Vector2{400, 225}));
}

}  // namespace
}  // namespace sdl
