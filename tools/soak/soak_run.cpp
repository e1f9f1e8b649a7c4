/*
 * Plays the play screen headless and checks it after each frame, then reports what came of it.
 * ParseSoakOptions fills the options, and RunSoak turns a recording into frame numbers if one is
 * given and calls Play, which builds an engine of its own, feeds it the frame's input, runs the
 * frame and then the checks, and stops at the first violation. When random fingers cause a
 * violation, RunSoak plays the same seed again up to the failing frame, this time writing the
 * input to a file. That second play depends on each Play starting from the same state, so anything
 * that outlives an engine has to be reset there.
 */
#include "tools/soak/soak_run.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "app/state_dump.h"
#include "framework/core/id.h"
#include "framework/entities/i_object.h"
#include "framework/systems/interactive_system.h"
#include "game_flow/scene_manager.h"
#include "platform/engine/content_check.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/node.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/data/screen_loader.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/device/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/input_recording.h"
#include "platform/engine/physics/box_collider.h"
#include "platform/headless/headless_backend.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "tools/soak/recording_file.h"
#include "tools/soak/soak_checks.h"
#include "world/chairs/i_o_chair.h"
#include "world/palette/i_e_palette.h"
#include "tools/soak/soak_fingers.h"

namespace soak {

// The limits and defaults in this text are written by hand, so a change to MAX_FRAMES or to what
// ParseSoakOptions accepts has to be made here as well.
const char* const SOAK_USAGE =
    "usage: soak [options]\n"
    "\n"
    "Plays the play screen headless with random fingers and the mouse, and checks after\n"
    "every frame that every prop and monster is held, on a holder, moving or at rest in its\n"
    "room, that the rooms' tables and the collider index agree with the scene, and that\n"
    "nothing was logged as an error. At the first violation it names the frame, the thing\n"
    "and the rule, writes the input so far for police-station --replay, and exits with 1.\n"
    "\n"
    "options:\n"
    "  --help             show this text\n"
    "  --frames N         frames to play, 1 to 100000000 (default: 20000)\n"
    "  --seed N           seed of the random fingers (default: 1)\n"
    "  --replay-out FILE  where a violation's input goes (default: soak-<seed>.json)\n"
    "  --replay FILE      play a recorded session under the checks instead\n"
    "  --dump-state FILE  at a violation, write the state the input led to\n"
    "  --plant-mid-air N  after frame N, lift a resting prop into the air (tests the checks)\n"
    "  --plant-monster    with --plant-mid-air, lift a monster standing or seated instead\n"
    "  --content DIR      the content folder (default: the source tree's)\n"
    "  --assets DIR       the built pictures and sounds (default: the build's)\n";

namespace {

constexpr const char* SCREEN = "Scenes/MainScene";
const engine::Vector2 SCREEN_SIZE{1920.0f, 1080.0f};
// One frame's length in seconds, shared by the backend, the times written to a recording and
// FrameOf. They have to agree, or replayed input lands in other frames.
constexpr float STEP = 1.0f / 60.0f;
// Must stay within the range of an int, since parsed counts are narrowed to one.
constexpr long long MAX_FRAMES = 100'000'000;

// Accepts a whole decimal number within the bounds and leaves the output alone otherwise. The end
// pointer catches both text without digits and trailing characters, as in "20x"; errno is cleared
// first because strtoll sets it on overflow but does not reset it on success.
bool ParseCount(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || !end || end == text || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// The highest resident size the process has reached so far, so a later reading is never lower than
// an earlier one.
double PeakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test below so that a failure while flushing the last bytes is seen too.
    out.close();
    if (!out) std::fprintf(stderr, "soak: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(out);
}

/// The frame a recorded input belongs to, as the headless backend schedules a replay from
/// its first frame.
int FrameOf(double time) { return 1 + static_cast<int>(std::ceil(time / STEP - 1e-6)); }

/// Lifts the first resting prop of the current room that a wall would send down (or, with
/// `monster`, the first monster standing or seated there) two units into the air, where
/// the checks must find it.
std::string PlantMidAir(Core::SceneManager& manager, bool monster) {
    // An empty result means that there was no current room or that nothing in it qualified.
    Core::Systems::InteractiveSystem* room = manager.currentISystem.Get();
    if (!room) return {};
    engine::BoxCollider* roomBox = room->GetNode()->GetComponent<engine::BoxCollider>();
    for (const auto& [key, ref] : room->iObjects) {
        Core::Enitites::IObject* object = ref.Get();
        // A monster may be seated: its chair or the jail's bench holds it.
        const bool seated = monster && object && dynamic_cast<Core::Enitites::IOChair*>(object->Parent());
        // A parent normally means that the object sits on a holder, which rules it out unless it
        // is a seated monster. The last comparison picks the kind: without the monster flag it
        // skips characters, with it everything else.
        if (!object || object->IsStatic() || object->IsSelected() || (object->Parent() && !seated) ||
            object->MoveCoroutine().IsRunning() || !object->MainCollider() ||
            !object->onReleaseFilter.IsMatch(Core::ID::WALL) || (object->id == Core::ID::CHARACTER) != monster) {
            continue;
        }
        // The lifted object must still fit under the top of the room's box, so that leaving the
        // room is not what gives it away. With its top at 4 and the box ending at 5, it would
        // reach 6 and is passed over.
        if (roomBox && object->MainCollider()->Bounds().max.y + 2.0f > roomBox->Bounds().max.y) continue;
        engine::Node* node = object->GetNode();
        // Moves the node directly, with no pointer and no motion started, so neither can account
        // for the new height.
        node->SetPosition(node->Position() + engine::Vector3{0.0f, 2.0f, 0.0f});
        return NodePath(node);
    }
    return {};
}

}  // namespace

// Stops at the first bad argument with a message in the error text; options read before it stay
// set. A repeated option overrides the earlier one, and help does not end the reading, so a bad
// argument after it still fails.
bool ParseSoakOptions(int argc, char** argv, SoakOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves the loop's index past it, so
        // that it is not read as an option itself.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* text = nullptr;
        long long number = 0;
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--frames") {
            if (!value(text)) return false;
            if (!ParseCount(text, 1, MAX_FRAMES, number)) {
                error = "--frames takes a whole number from 1 to 100000000";
                return false;
            }
            options.frames = static_cast<int>(number);
            // Tells RunSoak to keep this count for a replay rather than take the length from the
            // recording.
            options.framesGiven = true;
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            char* end = nullptr;
            errno = 0;
            unsigned long long seed = std::strtoull(text, &end, 10);
            // The minus sign is refused by hand because strtoull accepts it and wraps: "-1" would
            // become 18446744073709551615.
            if (errno != 0 || !end || end == text || *end != '\0' || text[0] == '-') {
                error = "--seed takes a whole number, 0 or more";
                return false;
            }
            options.seed = seed;
        } else if (arg == "--plant-mid-air") {
            if (!value(text)) return false;
            if (!ParseCount(text, 1, MAX_FRAMES, number)) {
                error = "--plant-mid-air takes a frame number from 1 on";
                return false;
            }
            options.plantMidAir = static_cast<int>(number);
        } else if (arg == "--plant-monster") {
            options.plantMonster = true;
        } else if (arg == "--replay-out" || arg == "--replay" || arg == "--dump-state" || arg == "--content" ||
                   arg == "--assets") {
            if (!value(text)) return false;
            // The last branch is the assets folder, so a new path option needs an entry both here
            // and in the condition above, or its value would end up there.
            std::filesystem::path& path = arg == "--replay-out" ? options.replayOut
                                          : arg == "--replay"   ? options.replay
                                          : arg == "--dump-state" ? options.dumpState
                                          : arg == "--content"    ? options.content
                                                                  : options.assets;
            path = text;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Defaults are filled in after the loop because the replay file's name needs the final seed,
    // wherever it stood among the arguments. Seed 7 gives soak-7.json.
    if (options.content.empty()) options.content = app::DefaultContentDir();
    if (options.assets.empty()) options.assets = app::DefaultAssetsDir();
    if (options.replayOut.empty()) options.replayOut = "soak-" + std::to_string(options.seed) + ".json";
    return true;
}

namespace {

/// What one play of the play screen came to.
struct Outcome {
    /// Frames played, the failing one included.
    int played = 0;
    // Left empty when the play reached its last frame with no rule broken.
    std::optional<Violation> violation;
    // Wall time of the frame loop, checks included but loading left out.
    double seconds = 0.0;
    // Peak memory in MiB once the screen is loaded, before the first frame.
    double memoryAtStart = 0.0;
    long long pointerEvents = 0, holds = 0, roomSwitches = 0, paletteShows = 0;
    /// The state the input led to at the violation, when asked for.
    std::string state;
    // The path of the lifted node, "nothing" when no object qualified, or empty when the planting
    // frame was not reached.
    std::string plantedIn;
    /// The log's last lines about the violation's subject.
    std::vector<std::string> recentLog;
};

using Replayed = std::vector<std::pair<int, engine::PointerEvent>>;

/// Loads the play screen in a new engine and plays up to `frames` frames, from the random
/// fingers of the seed or from `replayed`, checking every frame; stops at the first
/// violation. Writes the input to `recording` when one is given. False when the screen
/// does not load.
bool Play(const SoakOptions& options, const Replayed& replayed, int frames, RecordingFile* recording,
          Outcome& out) {
    // A play cut short may have left the entity sounds held off; each play starts with them on.
    Core::SceneManager::ResumeAudio();
    // Declared ahead of the backend, checks and fingers that refer to it, since locals are
    // destroyed in reverse order.
    engine::Engine engine;
    engine.SetScreenSize(SCREEN_SIZE);
    // Attached before the screen loads, whereas Checks starts listening after it, so an error
    // logged during loading is not counted as a violation.
    engine::StderrLogSink errors(engine.GetLog(), engine::LogLevel::Error);
    // A preference file of its own, empty at the start of every play as on a first launch,
    // so that what the game saves (an unlocked character, consent) is saved as in a window
    // run and a second play of the seed starts from the same state.
    char folder[] = "/tmp/soak-prefs-XXXXXX";
    // Replaces the X characters in place, which is why the name is a writable array and not a
    // pointer to a literal.
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "soak: cannot make a folder for the preference file\n");
        return false;
    }
    // Removes the folder on each way out of the function, early returns included. The error_code
    // form of remove_all is used because an exception must not leave a destructor.
    struct RemoveFolder {
        std::filesystem::path path;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeFolder{folder};
    engine.Prefs().Load(removeFolder.path / "prefs.json");
    engine::AddDocumentRoots(engine.GetResources(), options.content);
    engine.GetResources().AddRoot(options.assets);
    // With a single screen in the list, index 0 below is the play screen.
    engine.Screens().SetBuildList({SCREEN});
    if (!engine.Screens().LoadScreen(0)) {
        std::fprintf(stderr, "soak: could not load the screen '%s'\n", SCREEN);
        return false;
    }
    engine::Node* managerNode = engine.ActiveScene().FindRoot("Scene Manager");
    Core::SceneManager* manager = managerNode ? managerNode->GetComponent<Core::SceneManager>() : nullptr;
    if (!manager) {
        std::fprintf(stderr, "soak: '%s' has no Scene Manager\n", SCREEN);
        return false;
    }

    headless::HeadlessBackend backend(engine, STEP);
    Checks checks(engine);
    Fingers fingers(engine, *manager, options.seed);
    // Chooses the source of input for the whole play: the fingers, or the recorded events when a
    // replay file was named.
    const bool random = options.replay.empty();
    // Which pointers are down, for a replayed session: slot 0 the mouse, then fingers 0 to 9.
    bool replayDown[Fingers::POINTERS] = {};
    auto slotOf = [](int32_t id) { return id < 0 ? 0 : id + 1; };
    size_t nextReplayed = 0;
    // Starts at the room the screen opens in, so that room is not counted as a switch.
    const Core::Systems::InteractiveSystem* lastRoom = manager->currentISystem.Get();
    bool paletteShown = false;

    out.memoryAtStart = PeakMemoryMiB();
    const auto started = std::chrono::steady_clock::now();
    // Frames count from 1, in line with FrameOf, so the first frame's input has time 0.
    int frame = 1;
    for (; frame <= frames; ++frame) {
        if (random) {
            for (const engine::PointerEvent& event : fingers.Next()) {
                backend.Schedule({frame, engine::RecordedInput::Kind::Pointer, event});
                // FrameOf must give this frame back from the time: frame 4 is written as 3 steps,
                // about 0.05 s, and read as 4 again. The product is taken in double because a
                // float cannot hold every whole number past about 16.7 million, well below
                // MAX_FRAMES.
                if (recording) recording->Add(static_cast<double>(frame - 1) * static_cast<double>(STEP), event);
            }
        } else {
            // Hands over all events due by this frame, several at once if they share it. The
            // position only moves forward, so the list is expected in order of time.
            for (; nextReplayed < replayed.size() && replayed[nextReplayed].first <= frame; ++nextReplayed) {
                const engine::PointerEvent& event = replayed[nextReplayed].second;
                backend.Schedule({frame, engine::RecordedInput::Kind::Pointer, event});
                const int slot = slotOf(event.pointerId);
                // Keeps for a replay what Fingers::IsDown knows for random input. An id past the
                // last slot is still scheduled, but the checks are told that it is up.
                if (slot < Fingers::POINTERS) replayDown[slot] = event.type != engine::PointerEvent::Type::Up;
            }
        }
        out.pointerEvents += static_cast<long long>(backend.PendingInputCount());
        backend.RunFrame();
        if (manager->currentISystem.Get() != lastRoom) {
            lastRoom = manager->currentISystem.Get();
            ++out.roomSwitches;
        }
        if (Core::Enitites::IEPalette* palette = manager->palette.Get()) {
            // Counts changes from hidden to shown, so a palette that stays open for many frames
            // adds one.
            if (palette->IsShowing() && !paletteShown) ++out.paletteShows;
            paletteShown = palette->IsShowing();
        }
        // Comes after the frame has run and before its checks, so that the lift is judged in this
        // very frame. The state is dumped first, as it should show what the input led to and not
        // the lift.
        if (frame == options.plantMidAir) {
            if (!options.dumpState.empty()) out.state = app::DumpState(engine).dump(1) + "\n";
            out.plantedIn = PlantMidAir(*manager, options.plantMonster);
            if (out.plantedIn.empty()) out.plantedIn = "nothing";
        }
        // Asked after this frame's events were handed out, so a pointer whose up went out in this
        // frame already counts as up.
        out.violation = checks.Run([&](int32_t id) {
            if (random) return fingers.IsDown(id);
            const int slot = slotOf(id);
            return slot < Fingers::POINTERS && replayDown[slot];
        });
        if (out.violation) break;
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A loop that ran to its end leaves the counter one past the last frame, so the failing frame
    // is used only after a break.
    out.played = out.violation ? frame : frames;
    out.holds = checks.Holds();
    if (out.violation) {
        const std::string& subject = out.violation->subject;
        // Keeps the part after the last slash. A subject without one, such as "log", stays whole:
        // rfind gives npos, and adding 1 wraps it round to 0.
        out.recentLog = checks.RecentLogAbout(subject.substr(subject.rfind('/') + 1));
    }
    // In the planting frame the state was already taken before the lift, and a dump here would
    // overwrite it.
    if (out.violation && !options.dumpState.empty() && frame != options.plantMidAir) {
        out.state = app::DumpState(engine).dump(1) + "\n";
    }
    native_plugin::DropPendingDialogs();
    return true;
}

std::string Where(const SoakOptions& options) {
    return options.replay.empty() ? "seed " + std::to_string(options.seed) : "replay " + options.replay.string();
}

}  // namespace

// Returns 0 when the play kept the rules, 1 at a violation, and 2 when the recording cannot be
// read or a play cannot be set up.
int RunSoak(const SoakOptions& options) {
    // A session to check again, turned into frames the way the program's replay does.
    Replayed replayed;
    int frames = options.frames;
    if (!options.replay.empty()) {
        engine::InputRecording recording;
        if (auto error = engine::ReadInputRecordingFile(options.replay, recording)) {
            std::fprintf(stderr, "soak: %s\n", error->ToString().c_str());
            return 2;
        }
        for (const engine::RecordedInput& input : recording.inputs) {
            // Other kinds of input are dropped. A time between two frames goes to the later one:
            // 0.02 s is 1.2 steps, rounded up to 2, so frame 3. The small amount taken off in
            // FrameOf keeps a rounding error from pushing an exact time one frame on.
            if (input.kind == engine::RecordedInput::Kind::Pointer) replayed.emplace_back(FrameOf(input.time), input.pointer);
        }
        // Without a count from the command line, a replay ends with the frame of its last event; a
        // recording without pointer events still plays one frame.
        if (!options.framesGiven) frames = replayed.empty() ? 1 : replayed.back().first;
    }
    // Done once for the process, ahead of the first Play, as each play loads the screen anew.
    app::RegisterComponents();

    std::printf("soak: %s, %d frames\n", Where(options).c_str(), frames);
    // Shows the line before a long play begins, even when the output is a pipe and so is buffered
    // in blocks.
    std::fflush(stdout);
    // The input is not kept while the soak runs, so that its memory is the game's alone; a
    // violation's input comes from a second play of the same seed up to that frame.
    Outcome outcome;
    if (!Play(options, replayed, frames, nullptr, outcome)) return 2;
    if (!outcome.plantedIn.empty()) {
        std::printf("soak: lifted %s into the air after frame %d\n", outcome.plantedIn.c_str(), options.plantMidAir);
    }
    if (outcome.violation) {
        std::printf("soak: VIOLATION at %s, frame %d: %s: %s\n", Where(options).c_str(), outcome.played,
                    outcome.violation->subject.c_str(), outcome.violation->rule.c_str());
        for (const std::string& line : outcome.recentLog) std::printf("soak:   %s\n", line.c_str());
        if (!options.dumpState.empty()) WriteText(options.dumpState, outcome.state);
        // A replay's input is already in a file, so just the random fingers need the second play.
        if (options.replay.empty()) {
            // Written to the file as the second play goes, so that memory stays as it was
            // however late the violation came.
            RecordingFile recording(options.replayOut, SCREEN, SCREEN_SIZE);
            Outcome again;
            // Ends at the frame that failed: a violation in frame 512 means 512 frames here, and
            // the recording covers the input up to and including it.
            if (!Play(options, replayed, outcome.played, &recording, again)) return 2;
            // The same violation means the same frame, subject and rule. A mismatch is reported,
            // but the recording is still finished and the exit code does not change.
            const bool same = again.violation && again.played == outcome.played &&
                              again.violation->subject == outcome.violation->subject &&
                              again.violation->rule == outcome.violation->rule;
            if (!same) std::printf("soak: a second play of the seed did not break the rule again at that frame\n");
            if (!recording.Finish()) {
                std::fprintf(stderr, "soak: cannot write %s\n", options.replayOut.string().c_str());
            } else {
                std::printf("soak: input written to %s; police-station --headless --replay %s --frames %d plays it\n",
                            options.replayOut.string().c_str(), options.replayOut.string().c_str(), outcome.played);
                // A file past the size limit is left in place, and the message gives the seed and
                // frame count as another way to the same input.
                if (recording.Bytes() > engine::InputRecording::MAX_FILE_BYTES) {
                    std::printf("soak: but it is %ju bytes, more than the %ju a replay reads; soak --seed %ju "
                                "--frames %d plays the same input\n",
                                static_cast<uintmax_t>(recording.Bytes()),
                                static_cast<uintmax_t>(engine::InputRecording::MAX_FILE_BYTES),
                                static_cast<uintmax_t>(options.seed), outcome.played);
                }
            }
        }
    }
    // The end figure is read here, so it also covers the second play when there was one. The rate
    // falls back to 0 rather than divide by a zero time.
    std::printf("soak: %d frames in %.2f s (%.0f frames/s), peak memory %.1f MiB at start, %.1f MiB at end\n",
                outcome.played, outcome.seconds, outcome.seconds > 0.0 ? outcome.played / outcome.seconds : 0.0,
                outcome.memoryAtStart, PeakMemoryMiB());
    std::printf("soak: %lld pointer events, %lld holds, %lld room switches, the palette shown %lld times\n",
                outcome.pointerEvents, outcome.holds, outcome.roomSwitches, outcome.paletteShows);
    if (!outcome.violation) std::printf("soak: every frame kept every rule\n");
    return outcome.violation ? 1 : 0;
}

}  // namespace soak
