#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data/document.h"
#include "platform/engine/core/math.h"
#include "platform/engine/input/pointer_event.h"

namespace engine {

/// One input of a recorded session, at the game time it was queued.
struct RecordedInput {
    enum class Kind : uint8_t { Pointer, BackKey, Pause, Resume };
    /// Seconds of game time since the start of the run; the input belongs to the first
    /// frame that starts at or after it.
    double time = 0.0;
    Kind kind = Kind::Pointer;
    /// The event itself when `kind` is Pointer.
    PointerEvent pointer;
};

/// A session's input as a plain value: what a desktop run records and a headless run
/// replays. The file is JSON:
///
///     {"version": 1, "screen": "Scenes/FrontOffice", "screenSize": [1920, 1080],
///      "inputs": [{"time": 0.5, "type": "down", "pointer": -1, "x": 640, "y": 360},
///                 {"time": 0.6, "type": "move", "pointer": -1, "x": 700, "y": 360},
///                 {"time": 0.7, "type": "up", "pointer": -1, "x": 700, "y": 360},
///                 {"time": 2.0, "type": "back"}, {"time": 3.0, "type": "pause"},
///                 {"time": 4.0, "type": "resume"}]}
///
/// Positions are screen pixels of `screenSize`, origin bottom left, y up; the mouse is a
/// negative pointer id, fingers 0 to 9. Times never decrease.
struct InputRecording {
    static constexpr int VERSION = 1;
    /// The largest screen side a recording may name, in pixels: the largest picture a
    /// replay's screenshot can be.
    static constexpr float MAX_SCREEN_SIDE = 16384.0f;
    /// The largest recording file read. An hour of dragging at 60 events a second is
    /// about 20 MB of text.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    /// The screen the session started on; empty when not recorded.
    std::string screen;
    /// The screen size the positions are in; (0, 0) when not recorded.
    Vector2 screenSize;
    std::vector<RecordedInput> inputs;

    void Add(double time, const PointerEvent& event);
    void Add(double time, RecordedInput::Kind kind);
};

/// Reads a recording. A malformed one is refused as a whole with the file, the JSON
/// pointer of the faulty value and what is wrong; `out` is left untouched then.
std::optional<DocumentError> ParseInputRecording(std::string_view text, const std::string& file,
                                                 InputRecording& out);

/// Reads a recording file. Anything but a regular file (a folder, a device, a pipe) and a
/// file over InputRecording::MAX_FILE_BYTES are refused unread, naming the file, as is
/// whatever ParseInputRecording refuses; `out` is left untouched then.
std::optional<DocumentError> ReadInputRecordingFile(const std::filesystem::path& file, InputRecording& out);

/// The recording as JSON text, one input per line; ParseInputRecording reads it back equal.
std::string WriteInputRecording(const InputRecording& recording);

}  // namespace engine
