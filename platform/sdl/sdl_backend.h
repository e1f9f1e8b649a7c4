#pragma once

// The desktop backend. What it implements:
// - a resizable window that opens at a size its display has room for (or as it was left:
//   WindowPlacement), full screen on F11 or Alt+Enter, and on start when asked;
// - the engine's screen is the window's drawable pixels, so the rooms and the interface
//   fill a window of any shape; a recorded session keeps the screen it started with, and
//   a window that changes shape then shows it letterboxed, so that its replay is exact;
// - the frame loop at a target frame rate (frames begin a frame's length apart on
//   average, on a display of any refresh rate, vsync or not), game time from the wall
//   clock with long frames cut to one short frame; each frame is run by the engine's
//   FrameRunner (input, step, sound, drawing), as in every backend;
// - while the window is away (focus lost, minimised, in the background) the game gets its
//   pause frame and then stands still: no frames, no drawing, the sound held; it goes on
//   with one nominal step when the window comes back;
// - drawing each frame's draw list (DrawListRenderer), scaled to the window's pixels;
// - sound: SdlAudio follows the engine's voice list each frame (silent without a device);
// - mouse, touch (ten fingers), the back key, pause and resume on focus loss, minimise
//   and background (InputTranslator);
// - modal message boxes asked for by other code (ModalBoxes), shown between frames;
// - recording of every input the engine was given, for headless replays;
// - a clear "no display" error that says how to run headless instead.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/engine/core/math.h"
#include "platform/engine/frame_runner.h"
#include "platform/engine/input/input_recording.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/window_placement.h"

namespace engine {
class Engine;
}

namespace sdl {

/// How the window opens and the loop runs.
struct WindowConfig {
    std::string title = "Monster Police Station";
    /// Where the window was left last time, if known (ReadWindowPlacement); checked
    /// against the displays before it is used (FitWindow).
    std::optional<WindowPlacement> placement;
    /// A size asked for in window units, used (when it fits the display) in place of a
    /// stored placement; 0 x 0 asks for none.
    engine::Vector2 windowSize{0.0f, 0.0f};
    /// Open full screen, whatever the stored placement says.
    bool fullscreen = false;
    /// The engine's screen keeps the size it had when the window opened, whatever the
    /// window does later (a recorded session, so that its replay sees what the window saw).
    bool keepScreenSize = false;
    int targetFrameRate = 60;
    /// Frames to run before quitting on its own; 0 runs until the window is closed.
    int maxFrames = 0;
    /// Keep a recording of the session's input (Recording()).
    bool record = false;
};

/// Message boxes that other code asks for, such as the native plugin's alerts. SDL shows a
/// box only on the thread that made the window, so the loop shows them: when boxes wait,
/// the game hears a pause and gets its pause frame, then `show` puts them up with the window
/// as parent while the game stands still, and the game goes on with one nominal step. Boxes
/// still waiting when the backend closes are dropped before the window goes.
struct ModalBoxes {
    std::function<bool()> waiting;
    std::function<void(SDL_Window* parent)> show;
    std::function<void()> drop;
};

/// Owns SDL's video subsystem, the window and its renderer, and runs an engine in them.
class SdlBackend final : private InputSink, private engine::FrameInput, private engine::DrawSink {
public:
    /// Opens the window; null with `error` set when there is no display or SDL fails.
    static std::unique_ptr<SdlBackend> Open(engine::Engine& engine, const WindowConfig& config, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Runs frames until the window closes, the game asks to quit or maxFrames is reached.
    /// Returns the number of frames run.
    int Run();
    /// Asks the loop to stop after the current frame.
    void RequestQuit() { quit_ = true; }
    void SetModalBoxes(ModalBoxes boxes) { modalBoxes_ = std::move(boxes); }

    SDL_Window* Window() const { return window_; }
    /// Where the window is and how big it is out of full screen, and whether it is full
    /// screen now: what to store for the next start (WriteWindowPlacement).
    WindowPlacement Placement() const;
    SDL_Renderer* Renderer() const { return renderer_; }
    /// The sound: opened after the first frame is shown, when another frame follows.
    const SdlAudio& Audio() const { return *audio_; }
    /// The input given to the engine so far, with the screen it started on.
    engine::InputRecording& Recording() { return recording_; }

private:
    SdlBackend(engine::Engine& engine, const WindowConfig& config);

    void PollEvents();
    /// Draws a frame's list into the window, letterboxed, and shows it.
    void Present(const engine::DrawList& list);
    /// Says, once the first frame is on screen and the game takes input, how it is drawn.
    void LogFirstFrame();
    /// Gives the engine the window's drawable size as its screen (unless the screen is
    /// kept), and the box that maps window units to it.
    void FollowWindowSize();
    /// Notes the window's position and size while it is neither full screen nor minimised.
    void NoteWindowedPlacement();

    // InputSink
    void Pointer(const engine::PointerEvent& event) override;
    void BackKey() override;
    void Pause(bool paused) override;
    void Quit() override { quit_ = true; }
    void ToggleFullscreen() override;

    // FrameInput: what the event pump gathered since the last frame.
    void Feed(engine::Engine& engine) override;
    // DrawSink
    void Draw(const engine::DrawList& list) override { Present(list); }

    engine::Engine& engine_;
    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool quit_ = false;
    // The screen whose frames the window shows, by build index; -1 before the first frame.
    int shownScreen_ = -1;
    /// The window's place and size the last time it was neither full screen nor minimised.
    DesktopRect windowed_;
    /// The engine's screen has been given the window's size once (a kept screen is not
    /// given it again).
    bool screenTaken_ = false;
    /// Window units to the engine's screen, for the input of the events being pumped.
    Letterbox inputBox_;
    /// The window is away; the loop waits once the engine has taken the pause.
    bool paused_ = false;
    /// Part of the window must be drawn again (it was uncovered).
    bool exposed_ = false;
    ModalBoxes modalBoxes_;
    /// The pause is for boxes waiting to be shown.
    bool modal_ = false;
    std::unique_ptr<DrawListRenderer> drawer_;
    std::unique_ptr<SdlAudio> audio_;
    // Made once the renderer and the mixer exist.
    std::unique_ptr<engine::FrameRunner> frame_;
    InputTranslator input_;
    // The input translated since the last frame, in order; the next frame's input stage
    // gives it to the engine. Kept between frames, so an idle one allocates nothing.
    std::vector<engine::RecordedInput> pending_;
    engine::InputRecording recording_;
};

}  // namespace sdl
