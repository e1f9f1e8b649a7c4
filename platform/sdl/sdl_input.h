#pragma once

#include <array>
#include <cstdint>

#include <SDL.h>

#include "platform/engine/input/pointer_event.h"
#include "platform/sdl/letterbox.h"

namespace sdl {

/// What the window's events mean to the game; the backend queues them into the engine.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void Pointer(const engine::PointerEvent& event) = 0;
    virtual void BackKey() = 0;
    virtual void Pause(bool paused) = 0;
    virtual void Quit() = 0;
    virtual void ToggleFullscreen() = 0;
};

/// Turns SDL events into the game's input:
/// - the left mouse button is pointer MOUSE_POINTER_ID (mouse events SDL makes up from
///   touches are ignored, the touches themselves count);
/// - touch fingers take pointer ids 0 to 9, the lowest free one at each finger-down, kept
///   until that finger lifts; an eleventh finger is ignored;
/// - a press on a letterbox bar is ignored; a held pointer may move over the bars;
/// - Escape and the Android back key (SDLK_AC_BACK) are the back key; F11 and Alt+Enter
///   toggle full screen;
/// - losing focus, minimising and going to the background pause; the way back resumes;
///   a repeated pause or resume is not passed on;
/// - closing the window quits.
/// Positions go out as pixels of the engine's screen, origin bottom left, y up.
class InputTranslator {
public:
    static constexpr int MOUSE_POINTER_ID = -1;
    static constexpr int MAX_FINGERS = 10;

    /// `box` is the letterbox in window units (SDL_GetWindowSize), which mouse positions
    /// use; touch positions are fractions of the window and are scaled to it first.
    void Handle(const SDL_Event& event, const Letterbox& box, engine::Vector2 windowSize, InputSink& sink);

    /// Ends every held pointer with an up where it last was (when the window loses them).
    void ReleaseAll(InputSink& sink);
    int HeldPointerCount() const;

private:
    struct Finger {
        bool held = false;
        SDL_FingerID finger = 0;
        engine::Vector2 last;
    };

    void Press(int id, engine::Vector2 screen, InputSink& sink);
    void Emit(engine::PointerEvent::Type type, int id, engine::Vector2 screen, InputSink& sink);
    void SetPaused(bool paused, InputSink& sink);
    int FingerSlot(SDL_FingerID finger) const;

    std::array<Finger, MAX_FINGERS> fingers_{};
    bool mouseHeld_ = false;
    engine::Vector2 mouseLast_;
    bool paused_ = false;
};

}  // namespace sdl
