#include "platform/sdl/sdl_backend.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/core/log.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/sdl/renderer_choice.h"

namespace sdl {

namespace {

// A frame longer than this (a debugger stop, a dragged window) advances the game by this
// much only, so that nothing jumps.
constexpr double MAX_FRAME_SECONDS = 0.1;

// Desktop Linux shows its graphics devices as DRM nodes; elsewhere (Android, other
// systems) there is always one, and the accelerated renderer is the one to ask for.
bool MachineHasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    return HasGraphicsDevice("/dev/dri");
#else
    return true;
#endif
}

double Seconds(uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(engine::Engine& engine, const WindowConfig& config, std::string& error) {
    // Touches are the fingers; SDL must not also play them as a mouse, nor the mouse as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Consecutive copies of one texture go to the driver as one batch (SDL's default when
    // it picks the renderer itself; said here so that naming a driver keeps it).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    const std::string noDisplay =
        "). Run without a window instead: police-station --headless [--frames N] [--replay FILE] "
        "[--screenshot FILE.png]";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + noDisplay;
        return nullptr;
    }
    // Without a display SDL falls back on drivers that show nothing; a window there would
    // run unseen. They stay available to whoever names one in SDL_VIDEODRIVER.
    std::unique_ptr<SdlBackend> backend(new SdlBackend(engine, config));
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to open a window on (only SDL's '" + name + "' video driver is available" + noDisplay;
        return nullptr;
    }
    std::vector<DesktopRect> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0 && SDL_GetDisplayBounds(i, &usable) != 0) usable = SDL_Rect{};
        areas.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    std::optional<WindowPlacement> asked = config.placement;
    if (config.windowSize.x > 0.0f && config.windowSize.y > 0.0f) {
        WindowPlacement size;
        size.rect = {0, 0, static_cast<int>(config.windowSize.x), static_cast<int>(config.windowSize.y)};
        size.fullscreen = asked && asked->fullscreen;
        asked = size;
    }
    const WindowPlacement placement = FitWindow(areas, asked);
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen || placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = placement.hasPosition ? placement.rect.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placement.hasPosition ? placement.rect.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    backend->window_ = SDL_CreateWindow(config.title.c_str(), x, y, placement.rect.width, placement.rect.height, flags);
    if (!backend->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(backend->window_, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    backend->windowed_ = placement.rect;
    backend->NoteWindowedPlacement();
    if (ChooseRenderer(MachineHasGraphicsDevice(), SDL_getenv("SDL_RENDER_DRIVER") != nullptr) == RendererKind::Software) {
        // SDL would otherwise give the software renderer's window surface an OpenGL
        // texture to live in, which loads the very driver this avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!backend->renderer_) backend->renderer_ = SDL_CreateRenderer(backend->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    backend->drawer_ = std::make_unique<DrawListRenderer>(backend->renderer_, engine.GetResources(), engine.GetLog());
    // The device opens after the first frame is on screen (Run): finding one, or finding
    // there is none, takes tens of milliseconds the window need not wait for.
    backend->audio_ = std::make_unique<SdlAudio>(engine.GetResources(), engine.GetLog());
    engine::FrameInput& input = *backend;
    engine::DrawSink& window = *backend;
    backend->frame_ = std::make_unique<engine::FrameRunner>(engine, input, *backend->audio_, window);
    // The screen is the window's from the start, so that a screen loaded next lays its
    // rooms out for it; a recording names it.
    backend->FollowWindowSize();
    backend->recording_.screenSize = engine.ScreenSize();
    return backend;
}

SdlBackend::SdlBackend(engine::Engine& engine, const WindowConfig& config)
    : engine_(engine), config_(config) {}

SdlBackend::~SdlBackend() {
    if (modalBoxes_.drop) modalBoxes_.drop();
    frame_.reset();
    audio_.reset();
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlBackend::Run() {
    const double frameSeconds = 1.0 / std::max(1, config_.targetFrameRate);
    const uint64_t start = SDL_GetPerformanceCounter();
    uint64_t last = start;
    // The first frame, and the first after a pause, take one nominal step: there is no
    // previous frame to measure.
    bool fresh = true;
    bool held = false;
    // When the next frame may begin, in seconds since the start.
    double due = 0.0;
    int frames = 0;
    while (!quit_ && (config_.maxFrames <= 0 || frames < config_.maxFrames)) {
        PollEvents();
        if (quit_) break;
        // Waiting boxes pause the game as the window going away does, and show once it stands still.
        if (!paused_ && modalBoxes_.waiting && modalBoxes_.waiting()) {
            modal_ = true;
            Pause(true);
        }
        if (paused_ && engine_.IsPaused()) {
            // The game has had its pause frame; it stands still, silent and undrawn, until
            // the window comes back.
            if (!held) audio_->Hold(true);
            held = true;
            // A window still on view shows the frame it stopped at, also where another
            // window uncovers it.
            if (exposed_) Present(frame_->LastDrawList());
            exposed_ = false;
            if (modal_) {
                modal_ = false;
                if (modalBoxes_.show) modalBoxes_.show(window_);
                Pause(false);
                continue;
            }
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        if (held) {
            audio_->Hold(false);
            held = false;
            fresh = true;
            due = Seconds(SDL_GetPerformanceCounter() - start);
        }
        uint64_t now = SDL_GetPerformanceCounter();
        double delta = fresh ? frameSeconds : std::min(Seconds(now - last), MAX_FRAME_SECONDS);
        fresh = false;
        last = now;
        frame_->Run(static_cast<float>(delta), Seconds(now - start));
        // The frame after a pause frame is nominal too, also when the window came back before
        // the loop stood still.
        if (engine_.IsPaused()) fresh = true;
        ++frames;
        const bool last = config_.maxFrames > 0 && frames >= config_.maxFrames;
        if (frames == 1) {
            LogFirstFrame();
            // The voices of the first frame are still in the list the next frame follows,
            // so the sounds asked for meanwhile start then, the home music among them. The
            // time the device takes to open (tens of milliseconds without a sound card) is
            // not played as game time: the next frame takes a nominal step.
            if (!last) {
                audio_->Open();
                fresh = true;
            }
        }
        // A screen's first frame on view (the play screen after the loading screen, say) is
        // worth a line: it is when the child can touch it.
        if (const int screen = engine_.Screens().ActiveScreenIndex(); screen != shownScreen_) {
            if (frames > 1) {
                engine_.GetLog().Info("screen shown: '" + engine_.Screens().ActiveScreenName() + "'", "Window");
            }
            shownScreen_ = screen;
        }
        // A run that ends here does not wait for a next frame's turn.
        if (last) break;
        // Frames begin one frame's length apart on average, whatever the display's refresh:
        // a frame done early (a wait for the refresh in Present included) sleeps until its
        // turn, a late one lets the next begin at once, and a loop more than a frame behind
        // counts on from now rather than rushing to catch up.
        due += frameSeconds;
        double done = Seconds(SDL_GetPerformanceCounter() - start);
        if (done < due) {
            SDL_Delay(static_cast<uint32_t>((due - done) * 1000.0));
        } else if (done - due > frameSeconds) {
            due = done;
        }
    }
    return frames;
}

void SdlBackend::PollEvents() {
    FollowWindowSize();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                    exposed_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Pointers after this event are on the new screen.
                    FollowWindowSize();
                    NoteWindowedPlacement();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NoteWindowedPlacement();
                    break;
                default:
                    break;
            }
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        input_.Handle(event, inputBox_, {static_cast<float>(w), static_cast<float>(h)}, *this);
    }
}

void SdlBackend::FollowWindowSize() {
    int pixelsW = 0, pixelsH = 0, w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
    SDL_GetWindowSize(window_, &w, &h);
    // A minimised window has no area; the screen keeps its last size meanwhile.
    if ((!config_.keepScreenSize || !screenTaken_) && pixelsW > 0 && pixelsH > 0) {
        const engine::Vector2 pixels{static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
        if (pixels != engine_.ScreenSize()) engine_.SetScreenSize(pixels);
        screenTaken_ = true;
    }
    inputBox_ = Letterbox::Fit({static_cast<float>(w), static_cast<float>(h)}, engine_.ScreenSize());
}

void SdlBackend::NoteWindowedPlacement() {
    const uint32_t flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    DesktopRect rect;
    SDL_GetWindowPosition(window_, &rect.x, &rect.y);
    SDL_GetWindowSize(window_, &rect.width, &rect.height);
    if (!rect.Empty()) windowed_ = rect;
}

WindowPlacement SdlBackend::Placement() const {
    WindowPlacement placement;
    placement.rect = windowed_;
    placement.hasPosition = true;
    placement.fullscreen = (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    return placement;
}

void SdlBackend::Present(const engine::DrawList& list) {
    // In the renderer's own pixels, which a high-density display has more of than window
    // units. The screen is the window's drawable size, so the box is the whole window,
    // unless the screen is kept for a recording.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Letterbox box = Letterbox::Fit({static_cast<float>(w), static_cast<float>(h)}, list.screenSize);
    drawer_->Draw(list, box);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::Feed(engine::Engine& target) {
    for (const engine::RecordedInput& input : pending_) {
        engine::QueueInput(target, input.kind, input.pointer);
        if (config_.record) recording_.inputs.push_back({target.Time().time, input.kind, input.pointer});
    }
    pending_.clear();
}

void SdlBackend::LogFirstFrame() {
    int w = 0, h = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &pixelsW, &pixelsH);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const engine::Vector2 screen = engine_.ScreenSize();
    engine_.GetLog().Info("first frame shown: a window of " + std::to_string(w) + " x " + std::to_string(h) +
                              " drawn at " + std::to_string(pixelsW) + " x " + std::to_string(pixelsH) +
                              " pixels by SDL's '" + (info.name ? info.name : "?") + "' renderer, a screen of " +
                              std::to_string(static_cast<int>(screen.x)) + " x " +
                              std::to_string(static_cast<int>(screen.y)),
                          "Window");
}

void SdlBackend::Pointer(const engine::PointerEvent& event) {
    pending_.push_back({0.0, engine::RecordedInput::Kind::Pointer, event});
}

void SdlBackend::BackKey() { pending_.push_back({0.0, engine::RecordedInput::Kind::BackKey, {}}); }

void SdlBackend::Pause(bool paused) {
    // Fingers lifted while the window was away never report their up: end them now.
    if (paused) input_.ReleaseAll(*this);
    paused_ = paused;
    pending_.push_back({0.0, paused ? engine::RecordedInput::Kind::Pause : engine::RecordedInput::Kind::Resume, {}});
}

void SdlBackend::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace sdl
