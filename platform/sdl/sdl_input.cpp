/*
 * Turns SDL events into calls on an InputSink. Handle drops what the game must not see, converts
 * positions through the letterbox, and sends pointers on through Press and Emit, which keep the
 * held flags and last positions in step with what the sink was told. A move or an up therefore
 * goes out only for a pointer whose down went out before. ReleaseAll and HeldPointerCount work
 * from the same flags.
 */
#include "platform/sdl/sdl_input.h"

namespace sdl {

void InputTranslator::Handle(const SDL_Event& event, const Letterbox& box, engine::Vector2 windowSize,
                             InputSink& sink) {
    using Type = engine::PointerEvent::Type;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // SDL doubles every touch as a mouse event unless told not to; the touch counts.
            uint32_t which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
            if (which == SDL_TOUCH_MOUSEID) return;
            if (event.type == SDL_MOUSEMOTION) {
                // Plain hovering is not input: motion counts only between an accepted press and
                // its release.
                if (!mouseHeld_) return;
                engine::Vector2 at{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
                Emit(Type::Move, MOUSE_POINTER_ID, box.ToScreen(at), sink);
                return;
            }
            if (event.button.button != SDL_BUTTON_LEFT) return;
            engine::Vector2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // A press refused here leaves mouseHeld_ false, so the motion and the release that
                // follow it are dropped as well.
                if (mouseHeld_ || !box.Contains(at)) return;
                Press(MOUSE_POINTER_ID, box.ToScreen(at), sink);
            } else if (mouseHeld_) {
                Emit(Type::Up, MOUSE_POINTER_ID, box.ToScreen(at), sink);
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window: 0.5 across a window 1280 wide becomes
            // 640, the unit the box expects.
            engine::Vector2 at{event.tfinger.x * windowSize.x, event.tfinger.y * windowSize.y};
            // -1 for a finger that holds no slot, which includes one whose press was refused.
            int slot = FingerSlot(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                if (slot >= 0 || !box.Contains(at)) return;
                for (int i = 0; i < MAX_FINGERS; ++i) {
                    if (fingers_[i].held) continue;
                    fingers_[i].finger = event.tfinger.fingerId;
                    Press(i, box.ToScreen(at), sink);
                    return;
                }
                return;
            }
            if (slot < 0) return;
            Emit(event.type == SDL_FINGERUP ? Type::Up : Type::Move, slot, box.ToScreen(at), sink);
            return;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            // A key held down repeats its key-down event; without this check F11 would keep
            // switching full screen back and forth.
            if (event.key.repeat) return;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) sink.BackKey();
            if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) sink.ToggleFullscreen();
            return;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: SetPaused(true, sink); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: SetPaused(false, sink); break;
                default: break;
            }
            return;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true, sink); return;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false, sink); return;
        case SDL_QUIT: sink.Quit(); return;
        default: return;
    }
}

void InputTranslator::ReleaseAll(InputSink& sink) {
    // Emit clears the held flag, so a second call sends nothing, and a real release arriving later
    // is ignored.
    if (mouseHeld_) Emit(engine::PointerEvent::Type::Up, MOUSE_POINTER_ID, mouseLast_, sink);
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (fingers_[i].held) Emit(engine::PointerEvent::Type::Up, i, fingers_[i].last, sink);
    }
}

int InputTranslator::HeldPointerCount() const {
    int count = mouseHeld_ ? 1 : 0;
    for (const Finger& f : fingers_) count += f.held ? 1 : 0;
    return count;
}

void InputTranslator::Press(int id, engine::Vector2 screen, InputSink& sink) {
    if (id == MOUSE_POINTER_ID) {
        mouseHeld_ = true;
    } else {
        fingers_[id].held = true;
    }
    Emit(engine::PointerEvent::Type::Down, id, screen, sink);
}

// The state changes before the sink is called, so a sink that asks for HeldPointerCount during an
// up no longer finds that pointer counted.
void InputTranslator::Emit(engine::PointerEvent::Type type, int id, engine::Vector2 screen, InputSink& sink) {
    bool up = type == engine::PointerEvent::Type::Up;
    if (id == MOUSE_POINTER_ID) {
        mouseLast_ = screen;
        if (up) mouseHeld_ = false;
    } else {
        fingers_[id].last = screen;
        if (up) fingers_[id].held = false;
    }
    sink.Pointer({type, id, screen});
}

void InputTranslator::SetPaused(bool paused, InputSink& sink) {
    // Minimising can bring several of the pausing events in a row; the sink hears of the first
    // only. As paused_ starts false, a focus gain at startup sends nothing.
    if (paused == paused_) return;
    paused_ = paused;
    sink.Pause(paused);
}

int InputTranslator::FingerSlot(SDL_FingerID finger) const {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        // A released slot keeps its old finger id, so the id alone proves nothing; held must be
        // tested too.
        if (fingers_[i].held && fingers_[i].finger == finger) return i;
    }
    return -1;
}

}  // namespace sdl
