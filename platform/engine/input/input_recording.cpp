/*
 * Reads and writes recordings of timed input as JSON. ReadInputRecordingFile loads the bytes
 * within a size limit, ParseInputRecording checks the document, and ReadInput checks each entry.
 * Reading is strict: an unknown key, a missing required member or a time that runs backwards ends
 * it with a DocumentError, which names the place by JSON pointer. WriteInputRecording goes the
 * other way and leaves out what the reader would refuse.
 */
#include "platform/engine/input/input_recording.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/data/document_reader.h"
#include "platform/engine/data/json_field_reader.h"

namespace engine {

namespace {

struct TypeName {
    const char* name;
    RecordedInput::Kind kind;
    PointerEvent::Type pointerType;
};

// Used in both directions, so reader and writer agree on the words. The pointer type in the last
// three rows is filler that neither side looks at. A new word must also go into the message in
// ReadInput, which spells the list out.
constexpr TypeName TYPE_NAMES[] = {
    {"down", RecordedInput::Kind::Pointer, PointerEvent::Type::Down},
    {"move", RecordedInput::Kind::Pointer, PointerEvent::Type::Move},
    {"up", RecordedInput::Kind::Pointer, PointerEvent::Type::Up},
    {"back", RecordedInput::Kind::BackKey, PointerEvent::Type::Down},
    {"pause", RecordedInput::Kind::Pause, PointerEvent::Type::Down},
    {"resume", RecordedInput::Kind::Resume, PointerEvent::Type::Down},
};

const char* TypeNameOf(const RecordedInput& input) {
    for (const TypeName& t : TYPE_NAMES) {
        // The three pointer rows share one kind and are told apart by the event type; for the
        // other rows the kind alone decides.
        if (t.kind == input.kind && (t.kind != RecordedInput::Kind::Pointer || t.pointerType == input.pointer.type)) {
            return t.name;
        }
    }
    return "down";
}

// Reads one entry of "inputs"; reports the fault and its JSON pointer on failure.
bool ReadInput(const DocumentJson& entry, const std::string& path, RecordedInput& out, std::string& where,
               std::string& fault) {
    where = path;
    if (!entry.is_object()) {
        fault = std::string("expected an object, got ") + JsonTypeName(entry);
        return false;
    }
    // Refusing unknown keys turns a misspelt member into an error at its own place instead of a
    // value silently ignored.
    for (const auto& [key, value] : entry.items()) {
        if (key != "time" && key != "type" && key != "pointer" && key != "x" && key != "y") {
            where = JsonPointer(path, key);
            fault = "unknown key";
            return false;
        }
    }
    // Sets the place before looking the key up, so a fault found later in the value is reported
    // there too. For the third entry's time it is "/inputs/2/time".
    auto member = [&](const char* key) -> const DocumentJson* {
        where = JsonPointer(path, key);
        auto it = entry.find(key);
        if (it == entry.end()) fault = "missing";
        return it == entry.end() ? nullptr : &*it;
    };

    const DocumentJson* time = member("time");
    if (!time) return false;
    // The type test comes first because the conversions after it suit numbers only.
    if (!time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() < 0.0) {
        fault = "expected a number of seconds, 0 or more, got " + time->dump();
        return false;
    }
    const DocumentJson* type = member("type");
    if (!type) return false;
    const TypeName* named = nullptr;
    if (type->is_string()) {
        for (const TypeName& t : TYPE_NAMES) {
            if (type->get<std::string>() == t.name) named = &t;
        }
    }
    if (!named) {
        fault = "expected one of \"down\", \"move\", \"up\", \"back\", \"pause\", \"resume\", got " + type->dump();
        return false;
    }

    // Built in a local and copied to the caller at the end, so a fault halfway through leaves out
    // unchanged.
    RecordedInput input;
    input.time = time->get<double>();
    input.kind = named->kind;
    if (input.kind == RecordedInput::Kind::Pointer) {
        input.pointer.type = named->pointerType;
        const DocumentJson* pointer = member("pointer");
        if (!pointer || !JsonFieldReader::ReadInt(*pointer, input.pointer.pointerId, fault)) return false;
        const DocumentJson* x = member("x");
        if (!x || !JsonFieldReader::ReadFloat(*x, input.pointer.screenPosition.x, fault)) return false;
        const DocumentJson* y = member("y");
        if (!y || !JsonFieldReader::ReadFloat(*y, input.pointer.screenPosition.y, fault)) return false;
    } else {
        // Members without meaning for the kind are refused rather than dropped: a "back" entry
        // with an "x" fails at that "x".
        for (const char* key : {"pointer", "x", "y"}) {
            if (entry.contains(key)) {
                where = JsonPointer(path, key);
                fault = std::string("not used by a \"") + named->name + "\" input";
                return false;
            }
        }
    }
    out = input;
    return true;
}

}  // namespace

// Neither Add checks the order of times. Callers must add inputs in time order, or the written
// recording will be refused when it is read back.
void InputRecording::Add(double time, const PointerEvent& event) {
    RecordedInput input;
    input.time = time;
    input.pointer = event;
    inputs.push_back(input);
}

void InputRecording::Add(double time, RecordedInput::Kind kind) {
    RecordedInput input;
    input.time = time;
    input.kind = kind;
    inputs.push_back(input);
}

// Returns nothing on success, otherwise the first fault found.
std::optional<DocumentError> ParseInputRecording(std::string_view text, const std::string& file,
                                                 InputRecording& out) {
    std::optional<DocumentError> error;
    std::optional<DocumentJson> parsed = DocumentReader::Parse(std::string(text), file, error);
    if (!parsed) return error;
    const DocumentJson& root = *parsed;
    // The path is a JSON pointer, so an empty one means the document as a whole.
    auto fail = [&](std::string path, std::string message) {
        return DocumentError{file, std::move(path), std::move(message)};
    };
    if (!root.is_object()) return fail("", std::string("expected an object, got ") + JsonTypeName(root));
    for (const auto& [key, value] : root.items()) {
        if (key != "version" && key != "screen" && key != "screenSize" && key != "inputs") {
            return fail(JsonPointer("", key), "unknown key");
        }
    }

    auto version = root.find("version");
    if (version == root.end()) return fail("/version", "missing");
    // The integer test runs before the comparison, so a string or a fraction is refused without
    // being converted.
    if (!version->is_number_integer() || version->get<int64_t>() != InputRecording::VERSION) {
        return fail("/version", "this program reads version " + std::to_string(InputRecording::VERSION) + ", got " +
                                    version->dump());
    }

    // Filled on the side and moved to the caller only when every check has passed, so a failed
    // read leaves the caller's recording as it was.
    InputRecording recording;
    if (auto screen = root.find("screen"); screen != root.end()) {
        if (!screen->is_string()) return fail("/screen", std::string("expected a string, got ") + JsonTypeName(*screen));
        recording.screen = screen->get<std::string>();
    }
    if (auto size = root.find("screenSize"); size != root.end()) {
        std::string fault;
        if (!JsonFieldReader::ReadVector2(*size, recording.screenSize, fault)) return fail("/screenSize", fault);
        const float most = InputRecording::MAX_SCREEN_SIDE;
        // Written as the negation of what must hold, so a NaN, for which every comparison is
        // false, is refused as well. A size of 0 by 600 fails on its width.
        if (!(recording.screenSize.x > 0.0f && recording.screenSize.y > 0.0f && recording.screenSize.x <= most &&
              recording.screenSize.y <= most)) {
            return fail("/screenSize", "width and height must be above 0 and at most " +
                                           std::to_string(static_cast<int>(most)) + " pixels, got " + size->dump());
        }
    }

    auto inputs = root.find("inputs");
    if (inputs == root.end()) return fail("/inputs", "missing");
    if (!inputs->is_array()) return fail("/inputs", std::string("expected an array, got ") + JsonTypeName(*inputs));
    recording.inputs.reserve(inputs->size());
    for (size_t i = 0; i < inputs->size(); ++i) {
        std::string path = JsonPointer("/inputs", i);
        std::string where, fault;
        RecordedInput input;
        if (!ReadInput((*inputs)[i], path, input, where, fault)) return fail(where, fault);
        // Equal times are allowed, as two pointers may act at once: 1.0, 1.0, 2.0 passes, while
        // 1.0, 0.5 fails at the second entry's time.
        if (!recording.inputs.empty() && input.time < recording.inputs.back().time) {
            return fail(JsonPointer(path, "time"), "earlier than the input before it");
        }
        recording.inputs.push_back(input);
    }
    out = std::move(recording);
    return std::nullopt;
}

std::optional<DocumentError> ReadInputRecordingFile(const std::filesystem::path& file, InputRecording& out) {
    const std::string name = file.string();
    auto fail = [&](const std::string& message) { return DocumentError{name, "", message}; };
    // The checks are made on the opened file, so what is read is what was checked. Without
    // O_NONBLOCK, opening a pipe would wait for a writer before it could be refused.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(std::string("cannot open the recording: ") + std::strerror(errno));
    // Closes the descriptor on every return below, including the error paths.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(std::string("cannot read the recording: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) {
        return fail(S_ISDIR(info.st_mode) ? "a folder, not a recording file" : "not a regular file, so not a recording");
    }
    const std::string limit = std::to_string(InputRecording::MAX_FILE_BYTES / (1024 * 1024)) + " MiB";
    // Checked before the reserve below, so the reported size cannot ask for more memory than the
    // limit.
    if (static_cast<std::uintmax_t>(info.st_size) > InputRecording::MAX_FILE_BYTES) {
        return fail("the recording is " + std::to_string(info.st_size) + " bytes, more than the " + limit +
                    " a recording may be");
    }
    // The file may grow after fstat: read at most one byte past the limit to tell.
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    while (text.size() <= InputRecording::MAX_FILE_BYTES) {
        // Always at least 1 inside the loop, so a read returning 0 can only mean the end of the
        // file. With 10 bytes left to the limit the room is 11, and that extra byte shows that the
        // file is too long.
        const size_t room = InputRecording::MAX_FILE_BYTES + 1 - text.size();
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, room));
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(std::string("cannot read the recording: ") + std::strerror(errno));
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
    }
    // A file of exactly the limit passes; one more byte is refused instead of being parsed cut
    // short.
    if (text.size() > InputRecording::MAX_FILE_BYTES) {
        return fail("the recording grew past the " + limit + " a recording may be");
    }
    return ParseInputRecording(text, name, out);
}

std::string WriteInputRecording(const InputRecording& recording) {
    DocumentJson head = DocumentJson::object();
    head["version"] = InputRecording::VERSION;
    if (!recording.screen.empty()) head["screen"] = recording.screen;
    // A size that is not positive is left out, because the reader accepts a missing size but not a
    // zero one.
    if (recording.screenSize.x > 0.0f && recording.screenSize.y > 0.0f) {
        head["screenSize"] = {recording.screenSize.x, recording.screenSize.y};
    }
    // The head without its closing brace, then one input per line so that a recording
    // reads and diffs well.
    std::string text = head.dump();
    // The head holds at least the version, so the comma added next always follows a member.
    text.pop_back();
    text += ",\n \"inputs\": [";
    for (size_t i = 0; i < recording.inputs.size(); ++i) {
        const RecordedInput& input = recording.inputs[i];
        DocumentJson entry = DocumentJson::object();
        entry["time"] = input.time;
        entry["type"] = TypeNameOf(input);
        // The other kinds get no pointer members, since ReadInput refuses them there.
        if (input.kind == RecordedInput::Kind::Pointer) {
            entry["pointer"] = input.pointer.pointerId;
            entry["x"] = input.pointer.screenPosition.x;
            entry["y"] = input.pointer.screenPosition.y;
        }
        // The comma goes in front of every entry but the first, so none is left hanging after the
        // last, which JSON does not allow.
        text += i == 0 ? "\n  " : ",\n  ";
        text += entry.dump();
    }
    // Without inputs the brackets close on the same line as an empty array; otherwise they get a
    // line of their own.
    text += recording.inputs.empty() ? "]}\n" : "\n]}\n";
    return text;
}

}  // namespace engine
