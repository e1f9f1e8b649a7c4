#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/input/input_recording.h"

namespace soak {

/// A recording written to its file as it is made, in the text WriteInputRecording gives
/// for the whole session (the same bytes), a chunk of CHUNK_INPUTS inputs at a time: the
/// memory it needs stays the same however long the session runs.
class RecordingFile {
public:
    static constexpr size_t CHUNK_INPUTS = 4096;

    /// Opens (truncates) `path` and writes the head naming the screen and its size.
    RecordingFile(const std::filesystem::path& path, const std::string& screen, engine::Vector2 screenSize);
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    void Add(double time, const engine::PointerEvent& event);
    /// Writes what is left and the closing; true when every write succeeded.
    bool Finish();
    /// Bytes written so far.
    std::uintmax_t Bytes() const { return bytes; }

private:
    void Flush();
    void Write(const std::string& text);

    std::ofstream out;
    /// The inputs not written yet, with the screen and its size for the head.
    engine::InputRecording chunk;
    std::string text;
    bool anyWritten = false;
    bool finished = false;
    std::uintmax_t bytes = 0;
};

}  // namespace soak
