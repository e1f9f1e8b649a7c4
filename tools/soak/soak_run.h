#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace soak {

/// The soak program's command line.
struct SoakOptions {
    bool help = false;
    /// Frames to play; a replay plays its own length unless given.
    int frames = 20000;
    bool framesGiven = false;
    /// Seeds the random fingers; the engine's own random numbers keep the program's seed,
    /// so that the program replays a soak exactly.
    uint64_t seed = 1;
    /// Where the input that led to a violation is written; empty for soak-<seed>.json.
    std::filesystem::path replayOut;
    /// Plays this recorded session under the checks instead of random fingers.
    std::filesystem::path replay;
    /// Where the state the input led to at a violation is written (the program's
    /// --dump-state format); empty for none.
    std::filesystem::path dumpState;
    /// A test hook: after this frame, lifts a resting prop into the air (0 for never).
    int plantMidAir = 0;
    /// With plantMidAir: lift a monster standing or seated in the room instead of a prop.
    bool plantMonster = false;
    std::filesystem::path content;
    std::filesystem::path assets;
};

extern const char* const SOAK_USAGE;

/// Reads the command line; false with `error` set on a bad argument.
bool ParseSoakOptions(int argc, char** argv, SoakOptions& options, std::string& error);

/// Plays the play screen and checks it after every frame. Returns 0 when every frame kept
/// every rule, 1 at the first violation, 2 when the run could not start.
int RunSoak(const SoakOptions& options);

}  // namespace soak
