#pragma once

#include <filesystem>
#include <string>

namespace app {

/// Name of the file the build writes next to its programs, naming the folders of the
/// documents and of the built pictures and sounds relative to it (engine::FindDataFolders).
constexpr const char* DATA_FOLDERS_MARKER = "police-station-data.txt";

/// The folders of the documents and of the built pictures and sounds, found once from the
/// program's own place: the build tree's folders for a program in the build tree (its
/// marker), `<bindir>/../<datadir>/police-station` for an installed one. Empty when neither
/// is there.
std::filesystem::path DefaultContentDir();
std::filesystem::path DefaultAssetsDir();

/// The program's command line.
struct Options {
    bool help = false;
    /// Validate every document under `content` and exit.
    bool check = false;
    /// Run without a window at a fixed step for `frames` frames.
    bool headless = false;
    /// Debug lines of the development log too; a run shows Info and above by default.
    bool verbose = false;
    std::filesystem::path content = DefaultContentDir();
    std::filesystem::path assets = DefaultAssetsDir();
    /// The first screen: the home screen unless --screen names another.
    std::string screen = "Scenes/Home";
    /// True when --screen was given: a replay's own screen then does not replace it.
    bool screenGiven = false;
    int frames = 120;
    /// True when --frames was given: a window run then stops after that many frames.
    bool framesGiven = false;
    float step = 1.0f / 60.0f;
    /// A recorded session to play (headless); empty for none.
    std::filesystem::path replay;
    /// Where to write every entity's state after the last frame; empty for none.
    std::filesystem::path dumpState;
    /// Where a headless run saves a picture of its last frame (PNG); empty for none.
    std::filesystem::path screenshot;
    /// Where a window run writes the session's input for --replay; empty for none.
    std::filesystem::path record;
    /// The preference file; empty for the player's own in a window and none headless.
    std::filesystem::path prefs;
    bool fullscreen = false;
};

/// The text of --help.
extern const char* const USAGE;

/// Reads the command line into `options`; false with `error` set on a bad argument.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

/// True when `options` name a content and an assets folder, given or found; otherwise
/// false with `error` saying where the program looked and how to name them.
bool HasDataFolders(const Options& options, std::string& error);

}  // namespace app
