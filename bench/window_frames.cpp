// Frames of the play screen in a real window, as fast as they go: the desktop backend
// (SdlBackend: its renderer, the event pump, the mixer) runs MainScene with one room
// current, unthrottled and without waiting for the display, and prints frames a second and
// the CPU time a frame took, for the whole process (a software GL driver draws on threads
// of its own) and for the thread that runs the game.
//
//   window_frames [--room NAME] [--frames N] [--windowed]
//
// The room ("Break Room" by default) is made current and run for N frames (600) before N
// more are timed, so its pictures are loaded and its props at rest. Full screen unless
// --windowed (1920 x 1080 then). Under Xvfb, e.g.:
//
//   Xvfb :96 -screen 0 1920x1080x24 & DISPLAY=:96 build-release/bench/window_frames
//
// It is a program of its own rather than a Google Benchmark: a window's frames are not
// independent iterations (the first frames load pictures, the driver pipelines).

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <SDL.h>

#include "bench/play_screen.h"
#include "platform/sdl/sdl_backend.h"

namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Usage(const char* error) {
    std::fprintf(stderr, "%s\nusage: window_frames [--room NAME] [--frames N] [--windowed]\n", error);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string roomName = "Break Room";
    int frames = 600;
    bool fullscreen = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--room" && i + 1 < argc) {
            roomName = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end != '\0' || n < 1 || n > 1'000'000) return Usage("--frames takes 1 to 1000000");
            frames = static_cast<int>(n);
        } else if (arg == "--windowed") {
            fullscreen = false;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }

    // Unthrottled: no wait for the display's refresh, no pacing sleep.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    bench::PlayScreen screen;
    sdl::WindowConfig config;
    config.fullscreen = fullscreen;
    config.windowSize = {1920, 1080};
    config.targetFrameRate = 1'000'000;
    config.maxFrames = frames;
    std::string error;
    std::unique_ptr<sdl::SdlBackend> window = sdl::SdlBackend::Open(screen.engine, config, error);
    if (!window) {
        std::fprintf(stderr, "window_frames: %s\n", error.c_str());
        return 1;
    }
    // The screen is the window's: loaded after it opened, as the program does.
    const engine::Vector2 size = screen.engine.ScreenSize();
    if (!screen.Load() || !screen.Room(roomName)) {
        std::fprintf(stderr, "window_frames: the play screen did not load with a room '%s'\n", roomName.c_str());
        return 1;
    }
    screen.engine.SetScreenSize(size);
    if (screen.Room(roomName) != screen.Current()) Core::SceneManager::SetScene(screen.Room(roomName));
    window->Run();  // warm: pictures loaded and scaled, props at rest

    const double wall0 = WallSeconds(), process0 = ProcessCpuSeconds(), thread0 = ThreadCpuSeconds();
    const int run = window->Run();
    const double wall = WallSeconds() - wall0;
    const double process = ProcessCpuSeconds() - process0;
    const double thread = ThreadCpuSeconds() - thread0;

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window->Renderer(), &info);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window->Renderer(), &w, &h);
    std::printf("%s, %d x %d, renderer %s: %d frames in %.2f s: %.1f frames a second\n", roomName.c_str(), w, h,
                info.name, run, wall, run / wall);
    std::printf("  CPU a frame: %.2f ms in the process, %.2f ms on the game's thread; %.2f ms wall\n",
                process * 1000.0 / run, thread * 1000.0 / run, wall * 1000.0 / run);
    return 0;
}
