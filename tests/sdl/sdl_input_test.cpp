/*
 * Checks the path from a raw SDL event to what the game hears, in two steps. The letterbox tests
 * cover the geometry: fitting a 1920 x 1080 picture into a window and converting between window
 * points, with y down, and screen points, with y up. The translator tests then feed hand-built
 * events through that geometry and compare the journal's text lines with the expected ones, in
 * order. The translator remembers held pointers and the paused state between events, so the order
 * of the Feed() calls is part of each test.
 */
#include "platform/sdl/sdl_input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/letterbox.h"

namespace sdl {
namespace {

using engine::Vector2;
using Type = engine::PointerEvent::Type;

TEST(LetterboxTest, FitsTheDesignAspectCentredWithBars) {
    struct Case {
        Vector2 window;
        float x, y, width, height, scale;
    };
    // The scale is the smaller of the two window-to-design ratios, and the space left over is
    // split evenly. For 2560 x 1080 the ratios are 1.33 and 1, so the scale is 1 and (2560 - 1920)
    // / 2 = 320 is left on each side.
    const Case cases[] = {
        {{1920, 1080}, 0, 0, 1920, 1080, 1},      // the design size itself
        {{1280, 720}, 0, 0, 1280, 720, 2.0f / 3}, // same aspect, smaller
        {{1920, 1440}, 0, 180, 1920, 1080, 1},    // 4:3: bars above and below
        {{2560, 1080}, 320, 0, 1920, 1080, 1},    // 21:9: bars left and right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        Letterbox box = Letterbox::Fit(c.window, {1920, 1080});
        EXPECT_FLOAT_EQ(box.x, c.x);
        EXPECT_FLOAT_EQ(box.y, c.y);
        EXPECT_FLOAT_EQ(box.width, c.width);
        EXPECT_FLOAT_EQ(box.height, c.height);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
    }
    // A window with no width has no room for a picture, so the result must report itself empty.
    EXPECT_TRUE(Letterbox::Fit({0, 720}, {1920, 1080}).Empty());
}

TEST(LetterboxTest, WindowPointsMapToTheScreenWithYUpAndBack) {
    Letterbox box = Letterbox::Fit({1920, 1440}, {1920, 1080});  // bars of 180 above and below
    // Window y 180 is where the upper bar ends, so it is the top of the screen, 1080. Window y
    // 1260 = 180 + 1080 is the bottom, 0.
    Vector2 topLeft = box.ToScreen({0, 180});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 1080);
    Vector2 bottomRight = box.ToScreen({1920, 1260});
    EXPECT_FLOAT_EQ(bottomRight.x, 1920);
    EXPECT_FLOAT_EQ(bottomRight.y, 0);
    EXPECT_FALSE(box.Contains({960, 100}));
    EXPECT_TRUE(box.Contains({960, 720}));

    float x, y, w, h;
    box.ToWindow({100, 0}, {200, 100}, x, y, w, h);  // a rectangle standing on the bottom edge
    EXPECT_FLOAT_EQ(x, 100);
    // Window rectangles are placed by their top edge: the picture ends at 1260, and 1260 - 100 =
    // 1160.
    EXPECT_FLOAT_EQ(y, 1160);
    EXPECT_FLOAT_EQ(w, 200);
    EXPECT_FLOAT_EQ(h, 100);
}

// Writes down what the translator passes on.
class Journal : public InputSink {
public:
    std::vector<std::string> lines;
    void Pointer(const engine::PointerEvent& e) override {
        const char* kind = e.type == Type::Down ? "down" : e.type == Type::Move ? "move" : "up";
        // The casts drop fractions, so a line such as "down -1 960,540" shows whole pixels only.
        lines.push_back(std::string(kind) + " " + std::to_string(e.pointerId) + " " +
                        std::to_string(static_cast<int>(e.screenPosition.x)) + "," +
                        std::to_string(static_cast<int>(e.screenPosition.y)));
    }
    void BackKey() override { lines.push_back("back"); }
    void Pause(bool paused) override { lines.push_back(paused ? "pause" : "resume"); }
    void Quit() override { lines.push_back("quit"); }
    void ToggleFullscreen() override { lines.push_back("fullscreen"); }
};

// SDL_Event is a union: motion and button events keep their position in different members, so the
// one that fits the type has to be filled. The button argument plays no part in a motion event.
SDL_Event Mouse(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT, uint32_t which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event Finger(uint32_t type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, uint16_t mod = KMOD_NONE, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class InputTranslatorTest : public testing::Test {
protected:
    // A 4:3 window: the picture has bars of 60 above and below, and scale 0.5.
    Vector2 window{960, 660};
    // Built from the window, which must therefore be declared first. The ratios are 960 / 1920 =
    // 0.5 and 660 / 1080 = 0.61, so the picture is 960 x 540 and (660 - 540) / 2 = 60 is left for
    // each bar.
    Letterbox box = Letterbox::Fit(window, {1920, 1080});
    InputTranslator input;
    Journal journal;

    void Feed(const SDL_Event& e) { input.Handle(e, box, window, journal); }
};

TEST_F(InputTranslatorTest, TheLeftMouseButtonIsOnePointerInScreenPixels) {
    Feed(Mouse(SDL_MOUSEMOTION, 480, 330));  // not held: nothing
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 480, 330));
    // The right button gives no line and does not disturb the held left one.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 100, SDL_BUTTON_RIGHT));
    Feed(Mouse(SDL_MOUSEMOTION, 960, 600));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 960, 10));  // over the bar: still the same pointer
    // Nothing is held any more, so a second release passes nothing on.
    Feed(Mouse(SDL_MOUSEBUTTONUP, 960, 10));
    // Window 480,330 becomes 480 / 0.5 = 960 and 1080 - (330 - 60) / 0.5 = 540. The release at y
    // 10 gives 1080 + 100 = 1180: a held pointer is not clamped to the screen.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"down -1 960,540", "move -1 1920,0", "up -1 1920,1180"}));
    EXPECT_EQ(input.HeldPointerCount(), 0);
}

TEST_F(InputTranslatorTest, APressOnABarAndMouseEventsMadeFromTouchesAreIgnored) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 480, 20));
    // A touch also arrives as a finger event, so taking its mouse copy too would count one press
    // twice.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 480, 330, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    // 0.01 of 660 is 6.6 pixels down, inside the upper bar of 60.
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.01f));
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(input.HeldPointerCount(), 0);
}

TEST_F(InputTranslatorTest, FingersTakeTheLowestFreeIdUntilTheyLiftAndAnEleventhIsIgnored) {
    // Fingers 100 to 109 take ids 0 to 9, and 110 finds none free.
    for (SDL_FingerID f = 100; f < 111; ++f) Feed(Finger(SDL_FINGERDOWN, f, 0.5f, 0.5f));
    EXPECT_EQ(input.HeldPointerCount(), 10);
    EXPECT_EQ(journal.lines.size(), 10u);
    EXPECT_EQ(journal.lines[9], "down 9 960,540");

    journal.lines.clear();
    // Finger 103 held id 3. Its release frees that id, which finger 200 then takes, since 110 does
    // not move up into the gap.
    Feed(Finger(SDL_FINGERUP, 103, 0.25f, 0.5f));
    Feed(Finger(SDL_FINGERMOTION, 110, 0.5f, 0.5f));  // the ignored finger stays ignored
    Feed(Finger(SDL_FINGERUP, 110, 0.5f, 0.5f));
    Feed(Finger(SDL_FINGERDOWN, 200, 0.75f, 0.5f));
    Feed(Finger(SDL_FINGERMOTION, 200, 1.0f, 0.5f));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"up 3 480,540", "down 3 1440,540", "move 3 1920,540"}));

    journal.lines.clear();
    input.ReleaseAll(journal);
    EXPECT_EQ(journal.lines.size(), 10u);
    // A forced release has no event to give a position, so the pointer's last one is used: where
    // finger 200 moved to.
    EXPECT_EQ(journal.lines[3], "up 3 1920,540");
    EXPECT_EQ(input.HeldPointerCount(), 0);
}

TEST_F(InputTranslatorTest, KeysAndWindowChangesBecomeBackPauseFullScreenAndQuit) {
    Feed(Key(SDLK_ESCAPE));
    Feed(Key(SDLK_ESCAPE, KMOD_NONE, 1));  // held key repeating: one back only
    Feed(Key(SDLK_AC_BACK));
    Feed(Key(SDLK_F11));
    Feed(Key(SDLK_RETURN, KMOD_LALT));
    // Return without Alt must leave no line.
    Feed(Key(SDLK_RETURN));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));  // already paused
    // Restoring and regaining focus both end the pause, but together they may give only one
    // resume.
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed(quit);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"back", "back", "fullscreen", "fullscreen", "pause", "resume", "quit"}));
}

}  // namespace
}  // namespace sdl
