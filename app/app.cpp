#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/state_dump.h"
#include "characters/register_characters.h"
#include "framework/register_framework.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/game_manager.h"
#include "game_flow/register_game_flow.h"
#include "game_flow/scene_manager.h"
#include "police_station/register_police_station.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/input/input_recording.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/headless/headless_backend.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window_placement.h"
#include "services/consent/consent_dialog.h"
#include "services/cross_promotion/more_apps_video.h"
#include "services/plugin/plugin_manager.h"
#include "world/register_world.h"

namespace app {

namespace {

int Check(const Options& options) {
    engine::Engine engine;
    std::vector<engine::DocumentError> errors = engine::ValidateContentFolder(engine, options.content);
    for (const auto& e : errors) std::printf("%s\n", e.ToString().c_str());
    if (!errors.empty()) {
        std::printf("%zu document(s) refused\n", errors.size());
        return 1;
    }
    std::printf("every document under %s is valid\n", options.content.string().c_str());
    return 0;
}

/// Prints each room of the loaded screen with what it holds.
void Report(engine::Engine& engine) {
    std::vector<Core::Systems::InteractiveSystem*> rooms;
    engine::Scene& scene = engine.ActiveScene();
    for (size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i)->GetComponentsInChildren(rooms, true);
    for (auto* room : rooms) {
        std::printf("room '%s' (%s): %zu entities registered, %zu draggable objects, camera view %.2f x %.2f\n",
                    room->GetNode()->Name().c_str(), room->GetNode()->ActiveInHierarchy() ? "active" : "inactive",
                    room->iEntities.size(), room->iObjects.size(), room->cameraSize.x, room->cameraSize.y);
    }
}

bool ReadRecording(const std::filesystem::path& path, engine::InputRecording& recording) {
    if (auto error = engine::ReadInputRecordingFile(path, recording)) {
        std::fprintf(stderr, "police-station: %s\n", error->ToString().c_str());
        return false;
    }
    return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "police-station: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

int RunHeadless(engine::Engine& engine, const Options& options, const std::string& screen,
                const engine::InputRecording& recording) {
    headless::HeadlessBackend backend(engine, options.step);
    backend.Schedule(recording);
    // The exit question's "Yes" ends the run after the frame it was given in.
    bool quit = false;
    Core::GameManager::SetQuit([&quit] { quit = true; });
    for (int i = 0; i < options.frames && !quit; ++i) backend.RunFrame();
    Core::GameManager::SetQuit({});
    // The end of the run is the player quitting: the play screen's world is kept.
    if (Core::SceneManager* play = Core::SceneManager::Instance()) play->KeepWorld();
    native_plugin::DropPendingDialogs();  // no window to show them over
    if (!options.dumpState.empty() && !WriteText(options.dumpState, DumpState(engine).dump(1) + "\n")) return 1;
    if (!options.screenshot.empty()) {
        // The frame a window would have shown last.
        std::string error;
        if (!sdl::SaveScreenshot(backend.LastDrawList(), engine.GetResources(), engine.GetLog(), engine.ScreenSize(),
                                 options.screenshot, error)) {
            std::fprintf(stderr, "police-station: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("played %d frames (%.2f s) of '%s' headless\n", backend.FramesRun(), engine.Time().time,
                screen.c_str());
    Report(engine);
    return 0;
}

/// The screens by build index: home (0), play (1, "MainScene"), credits; a screen opened
/// with --screen that is none of them comes after, so that the back key still leads home.
std::vector<std::string> BuildList(const std::string& screen) {
    std::vector<std::string> list{"Scenes/Home", "Scenes/MainScene", "Scenes/Credits"};
    if (std::find(list.begin(), list.end(), screen) == list.end()) list.push_back(screen);
    return list;
}

bool LoadFirstScreen(engine::Engine& engine, const std::string& screen) {
    std::vector<std::string> list = BuildList(screen);
    const int index = static_cast<int>(std::find(list.begin(), list.end(), screen) - list.begin());
    engine.Screens().SetBuildList(std::move(list));
    if (engine.Screens().LoadScreen(index)) return true;
    std::fprintf(stderr, "could not load the screen '%s'\n", screen.c_str());
    return false;
}

int RunWindow(engine::Engine& engine, const Options& options, const std::string& screen) {
    sdl::WindowConfig config;
    // The window comes back as it was left; a placement that no display has room for is
    // not used.
    config.placement = sdl::ReadWindowPlacement(engine.Prefs());
    config.fullscreen = options.fullscreen;
    config.maxFrames = options.framesGiven ? options.frames : 0;
    config.record = !options.record.empty();
    config.keepScreenSize = config.record;
    std::string error;
    std::unique_ptr<sdl::SdlBackend> backend = sdl::SdlBackend::Open(engine, config, error);
    if (!backend) {
        std::fprintf(stderr, "police-station: %s\n", error.c_str());
        return 1;
    }
    // Loaded once the window has given the engine its screen, so that the rooms are laid
    // out for the window's shape from their first frame.
    if (!LoadFirstScreen(engine, screen)) return 1;
    backend->Recording().screen = screen;
    sdl::SdlBackend* window = backend.get();
    Core::GameManager::SetQuit([window] { window->RequestQuit(); });
    backend->SetModalBoxes({native_plugin::HasPendingDialogs, native_plugin::PresentPendingDialogs,
                            native_plugin::DropPendingDialogs});
    int frames = backend->Run();
    Core::GameManager::SetQuit({});
    // The window closed: the play screen's world is kept for the next launch.
    if (Core::SceneManager* play = Core::SceneManager::Instance()) play->KeepWorld();
    bool written = true;
    if (config.record) written = WriteText(options.record, engine::WriteInputRecording(backend->Recording()));
    if (!options.dumpState.empty()) written = WriteText(options.dumpState, DumpState(engine).dump(1) + "\n") && written;
    if (!engine.Prefs().File().empty()) {
        sdl::WriteWindowPlacement(engine.Prefs(), backend->Placement());
        engine.Prefs().Save();
    }
    std::printf("played %d frames (%.2f s) of '%s' in a window\n", frames, engine.Time().time, screen.c_str());
    return written ? 0 : 1;
}

int Play(const Options& options) {
    engine::InputRecording recording;
    // A replay that cannot be used is a bad argument, like the other refusals before a run.
    if (!options.replay.empty() && !ReadRecording(options.replay, recording)) return 2;
    // A replay plays on the screen it was recorded on unless told otherwise.
    const std::string screen = !options.screenGiven && !recording.screen.empty() ? recording.screen : options.screen;
    engine::Engine engine;
    if (recording.screenSize.x > 0.0f) engine.SetScreenSize(recording.screenSize);
    engine::StderrLogSink errors(engine.GetLog(), engine::LogLevel::Warning);
    engine::Log::SinkId printer = engine.GetLog().AddSink([verbose = options.verbose](const engine::LogEntry& entry) {
        if (entry.level == engine::LogLevel::Debug && !verbose) return;
        if (entry.level >= engine::LogLevel::Warning) return;  // the stderr sink has those
        std::printf("%s\n", engine::FormatLogEntry(entry).c_str());
        // Line by line, so that whoever watches the output sees each line when it happens.
        std::fflush(stdout);
    });
    // A window run keeps the player's settings; a headless one only those it is pointed at.
    std::filesystem::path prefs = options.prefs;
    if (prefs.empty() && !options.headless) {
        prefs = engine::DefaultPreferencesPath("Tovi", "Monster Police Station", engine.GetLog());
    }
    if (!prefs.empty()) engine.Prefs().Load(prefs);
    engine::AddDocumentRoots(engine.GetResources(), options.content);
    engine.GetResources().AddRoot(options.assets);
    int code = 1;
    if (!options.headless) {
        code = RunWindow(engine, options, screen);
    } else if (LoadFirstScreen(engine, screen)) {
        code = RunHeadless(engine, options, screen, recording);
    }
    engine.GetLog().RemoveSink(printer);  // the teardown's lines are not part of the run
    return code;
}

}  // namespace

void RegisterComponents() {
    engine::RegisterEngineComponents();
    Core::RegisterFrameworkComponents();
    World::RegisterWorldComponents();
    Characters::RegisterCharacterComponents();
    ZirevuVuririz::RegisterPoliceStationComponents();
    GameFlow::RegisterGameFlowComponents();
    ToviPlugin::RegisterPluginComponents();
    ToviPlugin::RegisterConsentComponents();
    ToviPlugin::RegisterMoreAppsVideoComponents();
    native_plugin::RegisterToviPlugin();
}

int Run(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "police-station: %s\n\n%s", error.c_str(), USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (!HasDataFolders(options, error)) {
        std::fprintf(stderr, "police-station: %s\n", error.c_str());
        return 1;
    }
    RegisterComponents();
    return options.check ? Check(options) : Play(options);
}

}  // namespace app
