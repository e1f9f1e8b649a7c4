#include "tools/soak/recording_file.h"

namespace soak {

namespace {
constexpr const char* INPUTS_OPEN = "\"inputs\": [";
}

RecordingFile::RecordingFile(const std::filesystem::path& path, const std::string& screen,
                             engine::Vector2 screenSize)
    : out(path, std::ios::binary | std::ios::trunc) {
    chunk.screen = screen;
    chunk.screenSize = screenSize;
    chunk.inputs.reserve(CHUNK_INPUTS);
    // The head is the text of an empty recording up to its list of inputs.
    const std::string empty = engine::WriteInputRecording(chunk);
    Write(empty.substr(0, empty.find(INPUTS_OPEN) + std::char_traits<char>::length(INPUTS_OPEN)));
}

void RecordingFile::Add(double time, const engine::PointerEvent& event) {
    chunk.Add(time, event);
    if (chunk.inputs.size() >= CHUNK_INPUTS) Flush();
}

void RecordingFile::Flush() {
    if (chunk.inputs.empty()) return;
    // The chunk's own text holds its inputs between the list's opening and "\n]}\n", the
    // first starting on a new line: after earlier ones it takes the comma that joins them.
    text = engine::WriteInputRecording(chunk);
    const size_t from = text.find(INPUTS_OPEN) + std::char_traits<char>::length(INPUTS_OPEN);
    const size_t to = text.size() - std::char_traits<char>::length("\n]}\n");
    if (anyWritten) Write(",");
    Write(text.substr(from, to - from));
    anyWritten = true;
    chunk.inputs.clear();
}

void RecordingFile::Write(const std::string& part) {
    out << part;
    bytes += part.size();
}

bool RecordingFile::Finish() {
    if (!finished) {
        Flush();
        Write(anyWritten ? "\n]}\n" : "]}\n");
        out.close();
        finished = true;
    }
    return static_cast<bool>(out);
}

}  // namespace soak
