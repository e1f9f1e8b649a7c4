#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/register_framework.h"
#include "framework/systems/interactive_system.h"
#include "platform/engine/content_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen_loader.h"
#include "platform/headless/headless_backend.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "services/consent/consent_dialog.h"
#include "services/plugin/plugin_manager.h"
#include "world/register_world.h"

namespace app {

namespace {

constexpr const char* USAGE =
    "usage: police-station [options]\n"
    "       police-station check [--content DIR]\n"
    "\n"
    "Runs the police station. Until the desktop window exists it runs headless: it loads a\n"
    "screen, plays frames at a fixed step and prints what happened.\n"
    "\n"
    "commands:\n"
    "  check             validate every scene and template document under the content\n"
    "                    folder; prints each fault and exits with 1 when there is any\n"
    "\n"
    "options:\n"
    "  --help            show this text\n"
    "  --content DIR     the content folder with the documents (default: the source tree's)\n"
    "  --assets DIR      the folder with the built pictures and sounds (default: the build's)\n"
    "  --screen PATH     the screen document to load (default: Scenes/TestRoom)\n"
    "  --frames N        frames to play (default: 120)\n"
    "  --step SECONDS    length of one frame (default: 1/60)\n"
    "  --quiet           leave out the development log's debug lines\n";

struct Options {
    bool help = false;
    bool check = false;
    bool quiet = false;
    std::filesystem::path content = MPS_DEFAULT_CONTENT_DIR;
    std::filesystem::path assets = MPS_DEFAULT_BUILD_CONTENT_DIR;
    std::string screen = "Scenes/TestRoom";
    int frames = 120;
    float step = 1.0f / 60.0f;
};

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == '\0';
}

bool Parse(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        double number = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "check") {
            options.check = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--content") {
            if (!value(v)) return false;
            options.content = v;
        } else if (arg == "--assets") {
            if (!value(v)) return false;
            options.assets = v;
        } else if (arg == "--screen") {
            if (!value(v)) return false;
            options.screen = v;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, number) || number < 0 || number > 1e7 || number != static_cast<int>(number)) {
                error = "--frames takes a whole number of frames";
                return false;
            }
            options.frames = static_cast<int>(number);
        } else if (arg == "--step") {
            if (!value(v)) return false;
            if (!ParseNumber(v, number) || number <= 0 || number > 1) {
                error = "--step takes seconds above 0 and at most 1";
                return false;
            }
            options.step = static_cast<float>(number);
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    return true;
}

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

int Play(const Options& options) {
    engine::Engine engine;
    engine::StderrLogSink errors(engine.GetLog(), engine::LogLevel::Warning);
    engine::Log::SinkId printer = engine.GetLog().AddSink([quiet = options.quiet](const engine::LogEntry& entry) {
        if (entry.level == engine::LogLevel::Debug && quiet) return;
        if (entry.level >= engine::LogLevel::Warning) return;  // the stderr sink has those
        std::printf("%s\n", engine::FormatLogEntry(entry).c_str());
    });
    engine::AddDocumentRoots(engine.GetResources(), options.content);
    engine.GetResources().AddRoot(options.assets);
    engine.Screens().SetBuildList({options.screen});
    if (!engine.Screens().LoadScreen(0)) {
        std::fprintf(stderr, "could not load the screen '%s'\n", options.screen.c_str());
        return 1;
    }
    headless::HeadlessBackend backend(engine, options.step);
    backend.RunFrames(options.frames);
    std::printf("played %d frames (%.2f s) of '%s' headless\n", backend.FramesRun(), engine.Time().time,
                options.screen.c_str());
    Report(engine);
    engine.GetLog().RemoveSink(printer);  // the teardown's lines are not part of the run
    return 0;
}

}  // namespace

void RegisterComponents() {
    engine::RegisterEngineComponents();
    Core::RegisterFrameworkComponents();
    World::RegisterWorldComponents();
    ToviPlugin::RegisterPluginComponents();
    ToviPlugin::RegisterConsentComponents();
    native_plugin::RegisterToviPlugin();
}

int Run(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "police-station: %s\n\n%s", error.c_str(), USAGE);
        return 2;
    }
    if (options.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    RegisterComponents();
    return options.check ? Check(options) : Play(options);
}

}  // namespace app
