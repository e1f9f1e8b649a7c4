// Reads arbitrary bytes as a recorded session, as text and as a file, and checks that a
// recording that is accepted holds together and writes back to the same recording; one
// that is refused leaves the caller's recording as it was.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/engine/input/input_recording.h"

namespace {
namespace fs = std::filesystem;

using fuzz::Check;
using engine::InputRecording;
using engine::RecordedInput;

bool SameInput(const RecordedInput& a, const RecordedInput& b) {
    if (a.time != b.time || a.kind != b.kind) return false;
    if (a.kind != RecordedInput::Kind::Pointer) return true;
    return a.pointer.type == b.pointer.type && a.pointer.pointerId == b.pointer.pointerId &&
           a.pointer.screenPosition == b.pointer.screenPosition;
}

bool SameRecording(const InputRecording& a, const InputRecording& b) {
    if (a.screen != b.screen || !(a.screenSize == b.screenSize) || a.inputs.size() != b.inputs.size()) return false;
    for (size_t i = 0; i < a.inputs.size(); ++i) {
        if (!SameInput(a.inputs[i], b.inputs[i])) return false;
    }
    return true;
}

// What the reader promises of every recording it accepts.
void CheckSound(const InputRecording& r) {
    const bool noSize = r.screenSize.x == 0.0f && r.screenSize.y == 0.0f;
    const float most = InputRecording::MAX_SCREEN_SIDE;
    Check(noSize || (r.screenSize.x > 0.0f && r.screenSize.y > 0.0f && r.screenSize.x <= most &&
                     r.screenSize.y <= most));
    double last = 0.0;
    for (const RecordedInput& input : r.inputs) {
        Check(std::isfinite(input.time) && input.time >= last);
        last = input.time;
        if (input.kind == RecordedInput::Kind::Pointer) {
            Check(std::isfinite(input.pointer.screenPosition.x) && std::isfinite(input.pointer.screenPosition.y));
        }
    }
}

// A recording no input can produce, to tell that a refusal left it alone.
InputRecording Sentinel() {
    InputRecording r;
    r.screen = "\x01sentinel";
    r.Add(-1.0, RecordedInput::Kind::Pause);
    return r;
}

const fs::path& File() {
    static const fs::path file = fuzz::FreshScratchFolder("replay") / "session.json";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    InputRecording read = Sentinel();
    std::optional<engine::DocumentError> error = engine::ParseInputRecording(bytes, "session.json", read);

    // The file reader reads the same bytes to the same answer.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    InputRecording fromFile = Sentinel();
    std::optional<engine::DocumentError> fileError = engine::ReadInputRecordingFile(File(), fromFile);
    Check(error.has_value() == fileError.has_value());

    if (error) {
        Check(error->file == "session.json" && !error->message.empty());
        Check(SameRecording(read, Sentinel()) && SameRecording(fromFile, Sentinel()));
        Check(fileError->file == File().string() && fileError->jsonPath == error->jsonPath &&
              fileError->message == error->message);
        return 0;
    }
    CheckSound(read);
    Check(SameRecording(read, fromFile));

    // Written and read back it is the same recording, and the writer reaches a fixed point.
    const std::string written = engine::WriteInputRecording(read);
    InputRecording again;
    std::optional<engine::DocumentError> againError = engine::ParseInputRecording(written, "written.json", again);
    Check(!againError);
    Check(SameRecording(read, again));
    Check(engine::WriteInputRecording(again) == written);
    return 0;
}
