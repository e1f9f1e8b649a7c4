/*
 * Turns the command line into an Options value and finds the folders that hold the game's data.
 * The default member initializers of Options call DefaultContentDir and DefaultAssetsDir, so the
 * search for the data runs when the first Options is built, before an argument is read, and its
 * result is kept for the rest of the process. ParseOptions then overwrites these defaults argument
 * by argument and checks the combinations at the end. HasDataFolders belongs after it, because
 * folders named by hand can stand in for ones the search did not find.
 */
#include "app/options.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/engine/device/folders.h"

namespace app {

namespace {

// Outcome of the one search, failure included, so that HasDataFolders can still give the reason
// after the default paths have come out empty.
struct ProgramData {
    std::optional<engine::DataFolders> folders;
    /// Why there are none.
    std::string error;
};

// The local static runs the search on the first call and hands out the same result afterwards. A
// failure is kept too: later calls do not search again.
const ProgramData& FindProgramData() {
    static const ProgramData data = [] {
        ProgramData found;
        const std::filesystem::path program = engine::ExecutablePath();
        if (program.empty()) {
            found.error = "the system does not say where the program is (no /proc/self/exe)";
        } else {
            // MPS_INSTALLED_DATA: the data folder relative to the folder of the installed
            // program, worked out from the install directories when the build is configured.
            found.folders =
                engine::FindDataFolders(program.parent_path(), DATA_FOLDERS_MARKER, MPS_INSTALLED_DATA, found.error);
        }
        return found;
    }();
    return data;
}

}  // namespace

// An empty path stands for a failed search, since a default member initializer has no way to
// report an error; HasDataFolders turns it into a message.
std::filesystem::path DefaultContentDir() {
    const ProgramData& data = FindProgramData();
    return data.folders ? data.folders->documents : std::filesystem::path{};
}

std::filesystem::path DefaultAssetsDir() {
    const ProgramData& data = FindProgramData();
    return data.folders ? data.folders->assets : std::filesystem::path{};
}

// Both folders must be set: with nothing found, --content alone is still refused, and Run asks
// this before a check as well. `error` is written only on failure.
bool HasDataFolders(const Options& options, std::string& error) {
    if (!options.content.empty() && !options.assets.empty()) return true;
    const ProgramData& data = FindProgramData();
    // The fallback text covers a folder that is empty although the search left no reason, as after
    // `--assets ""`.
    error = "cannot find the game's data: " + (data.error.empty() ? std::string("no folder found") : data.error) +
            "; name the folders with --content DIR and --assets DIR";
    return false;
}

const char* const USAGE =
    "usage: police-station [options]\n"
    "       police-station check [--content DIR]\n"
    "\n"
    "Runs the police station in a window, or headless: without a window, at a fixed step,\n"
    "printing what happened (for tests, replays and screenshots).\n"
    "\n"
    "commands:\n"
    "  check              validate every scene, template and animation document under the\n"
    "                     content folder; prints each fault and exits with 1 when there is any\n"
    "\n"
    "options:\n"
    "  --help             show this text\n"
    "  --content DIR      the content folder with the documents (default: the installed\n"
    "                     copy's, or the build tree's for a program in the build tree)\n"
    "  --assets DIR       the folder with the built pictures and sounds (default: as above)\n"
    "  --screen PATH      the screen document to open on (default: Scenes/Home, the home\n"
    "                     screen); the back key still leads home from any screen\n"
    "  --verbose          show the development log's debug lines too (default: Info and up)\n"
    "  --quiet            leave out the debug lines (the default)\n"
    "  --prefs FILE       the preference file (default: the player's own in a window,\n"
    "                     none headless)\n"
    "  --frames N         frames to play, 0 to 10000000 (headless default: 120; a window\n"
    "                     without it runs until it is closed)\n"
    "  --dump-state FILE  write every entity's state after the last frame (JSON)\n"
    "\n"
    "window runs (keys: Escape is the back key, F11 or Alt+Enter toggles full screen):\n"
    "  --fullscreen       open full screen\n"
    "  --record FILE      write the session's input on quitting, for --replay\n"
    "\n"
    "headless runs:\n"
    "  --headless         run without a window, at a fixed step\n"
    "  --step SECONDS     length of one frame, above 0 and at most 1 (default: 1/60)\n"
    "  --replay FILE      feed the input of a recorded session (JSON, a regular file of at\n"
    "                     most 64 MiB) to the frames\n"
    "  --screenshot FILE  save a picture of the last frame (PNG, the design screen size)\n";

namespace {

// Small enough for the cast to int in ParseOptions. The range is also written out in USAGE, so
// change both together.
constexpr int MAX_FRAMES = 10'000'000;

// True only when the whole text is a number: `end != text` refuses an empty string and `*end ==
// '\0'` refuses "12x". strtod also takes "nan", "inf" and "1e3", so callers check for finite
// values and ranges themselves.
bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == '\0';
}

}  // namespace

// Stops at the first bad argument, leaving in `options` what was read before it. When an option is
// repeated, the last one wins.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    bool stepGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the value and moves the loop's own `i` past it. The value is
        // not inspected: `--record --headless` records to a file named "--headless".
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
            // Parsing goes on, so a bad argument after --help is still an error.
            options.help = true;
        } else if (arg == "check") {
            options.check = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--quiet") {
            options.verbose = false;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--content" || arg == "--assets" || arg == "--screen" || arg == "--replay" ||
                   arg == "--dump-state" || arg == "--record" || arg == "--prefs" ||
                   arg == "--screenshot") {
            // Fetched once for the whole group, because each call uses up an argument.
            if (!value(v)) return false;
            if (arg == "--content") options.content = v;
            if (arg == "--assets") options.assets = v;
            if (arg == "--screen") {
                options.screen = v;
                // The path alone cannot tell: `--screen Scenes/Home` equals the default, yet must
                // win over the screen named in a replay.
                options.screenGiven = true;
            }
            if (arg == "--replay") options.replay = v;
            if (arg == "--dump-state") options.dumpState = v;
            if (arg == "--record") options.record = v;
            if (arg == "--prefs") options.prefs = v;
            if (arg == "--screenshot") options.screenshot = v;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            // Checked as a double first: converting NaN or a value beyond int is undefined.
            if (!ParseNumber(v, number) || !std::isfinite(number) || number < 0 || number > MAX_FRAMES ||
                std::floor(number) != number) {
                error = "--frames takes a whole number of frames from 0 to " + std::to_string(MAX_FRAMES) + ", got '" +
                        v + "'";
                return false;
            }
            options.frames = static_cast<int>(number);
            // Needed because `frames` holds 120 even when nothing was given, and a window run must
            // not stop there.
            options.framesGiven = true;
        } else if (arg == "--step") {
            if (!value(v)) return false;
            if (!ParseNumber(v, number) || !std::isfinite(number) || number <= 0 || number > 1) {
                error = std::string("--step takes seconds above 0 and at most 1, got '") + v + "'";
                return false;
            }
            const float step = static_cast<float>(number);
            // A positive double can round to zero as a float: 1e-50 passes the range test above
            // and is refused here.
            if (step <= 0.0f) {
                error = std::string("--step ") + v + " is too short: as a float it is 0 seconds";
                return false;
            }
            options.step = step;
            // Kept apart from the value, as `--step` may name the default length and must still be
            // refused for a window run.
            stepGiven = true;
        } else {
            error = "unknown argument: " + arg;
            return false;
        }
    }
    // Options of the other kind of run would be ignored without a word: refuse them.
    if (!options.headless && (!options.replay.empty() || !options.screenshot.empty() || stepGiven)) {
        error = "--replay, --screenshot and --step are for headless runs: add --headless";
        return false;
    }
    // Both checks wait until the loop is done, so the order of arguments does not matter:
    // `--replay FILE --headless` is accepted. --frames, --dump-state and --prefs serve both kinds
    // of run and are not tested.
    if (options.headless && (!options.record.empty() || options.fullscreen)) {
        error = "--record and --fullscreen are for window runs: leave out --headless";
        return false;
    }
    return true;
}

}  // namespace app
