/*
 * Stores a KeptWorldData as one JSON document in the persistent data folder and reads it back.
 * Save passes the text from Encode to a whole-file replacement; Load hands the file's text to
 * Decode and moves a rejected file aside, after which the caller gets no data. Decode is all or
 * nothing: Reader keeps the first problem it meets, and any problem discards everything read so
 * far. Encode leaves out optional members that hold nothing, so the member names and defaults on
 * the writing and reading sides have to change together.
 */
#include "game_flow/kept_world/kept_world_file.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/engine/core/log.h"
#include "platform/engine/device/atomic_file.h"
#include "platform/engine/device/json_text.h"
#include "platform/engine/engine.h"

namespace GameFlow::KeptWorldFile {

namespace fs = std::filesystem;
using Json = engine::DocumentJson;

namespace {

// The order of the components is part of the file format: ReadObject takes them back by index, as
// x, y, z here and r, g, b, a for a colour.
Json Array(engine::Vector3 v) { return Json::array({v.x, v.y, v.z}); }
Json Array(engine::Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

/// Reads the members of one object of the file, remembering the first problem with the
/// JSON pointer of its place.
class Reader {
public:
    // Empty means nothing has failed yet; Decode's loops test it to stop at the first bad entry.
    std::string problem;

    // Returns false in every case so that a reader can fail and return in one statement. Later
    // problems do not replace the first, and the root's empty pointer is shown as "/".
    bool Fail(const std::string& at, const std::string& what) {
        if (problem.empty()) problem = (at.empty() ? std::string("/") : at) + ": " + what;
        return false;
    }
    // Null means the key is absent, which is a problem only if it was required. The pointer leads
    // into `object` and lasts no longer than the parsed document.
    const Json* Member(const Json& object, const std::string& at, const char* key, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(at, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    }
    bool String(const Json& object, const std::string& at, const char* key, std::string& out, bool required = true) {
        const Json* value = Member(object, at, key, required);
        // An absent optional string counts as success and leaves `out` at its default.
        if (!value) return !required;
        if (!value->is_string()) return Fail(engine::JsonPointer(at, key), "expected a string");
        out = value->get<std::string>();
        return true;
    }
    bool Bool(const Json& value, const std::string& at, bool& out) {
        if (!value.is_boolean()) return Fail(at, "expected true or false");
        out = value.get<bool>();
        return true;
    }
    // The length must match exactly. On failure `out` may be partly written, so callers use it
    // only after true.
    bool Numbers(const Json& value, const std::string& at, float* out, size_t count) {
        if (!value.is_array() || value.size() != count)
            return Fail(at, "expected an array of " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i) {
            if (!value[i].is_number()) return Fail(engine::JsonPointer(at, i), "expected a number");
            out[i] = value[i].get<float>();
            // Checked after the conversion to float, so a number that fits only a double, such as
            // 1e300, is refused once it has turned infinite.
            if (!std::isfinite(out[i])) return Fail(engine::JsonPointer(at, i), "expected a finite number");
        }
        return true;
    }
};

// May leave `out` half filled when it returns false; Decode adds it to the list only on true.
bool ReadObject(Reader& r, const Json& value, const std::string& at, KeptObject& out) {
    if (!value.is_object()) return r.Fail(at, "expected an object");
    // The room is optional at this point because palette entries are written without one; the
    // check at the end demands one or the other.
    if (!r.String(value, at, "path", out.path) || !r.String(value, at, "room", out.room, false)) return false;
    if (const Json* palette = r.Member(value, at, "palette", false);
        palette && !r.Bool(*palette, engine::JsonPointer(at, "palette"), out.inPalette))
        return false;
    const Json* position = r.Member(value, at, "position", true);
    float xyz[3];
    if (!position || !r.Numbers(*position, engine::JsonPointer(at, "position"), xyz, 3)) return false;
    out.position = {xyz[0], xyz[1], xyz[2]};
    // An explicit null means the same as no holder at all.
    if (const Json* holder = r.Member(value, at, "holder", false); holder && !holder->is_null()) {
        const std::string here = engine::JsonPointer(at, "holder");
        if (!holder->is_object()) return r.Fail(here, "expected an object or null");
        KeptHolder h;
        // The kind may be missing because restoring finds the holder by its path alone.
        if (!r.String(*holder, here, "path", h.path) || !r.String(*holder, here, "kind", h.kind, false)) return false;
        out.holder = std::move(h);
    }
    if (const Json* drop = r.Member(value, at, "drop", false); drop && !r.Bool(*drop, engine::JsonPointer(at, "drop"), out.drop))
        return false;
    if (const Json* liquid = r.Member(value, at, "liquid", false)) {
        float rgba[4];
        if (!r.Numbers(*liquid, engine::JsonPointer(at, "liquid"), rgba, 4)) return false;
        out.liquid = engine::Color{rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    // An entry with only a path and a position fails here, as no restore pass would pick it up.
    // One with both a room and "palette": true passes and is treated as a palette entry.
    if (out.room.empty() && !out.inPalette) return r.Fail(at, "an object needs a \"room\" or \"palette\": true");
    return true;
}

bool ReadSwitch(Reader& r, const Json& value, const std::string& at, KeptSwitch& out) {
    if (!value.is_object()) return r.Fail(at, "expected an object");
    // Unlike an object, a switch has no palette form, so its room is required.
    if (!r.String(value, at, "path", out.path) || !r.String(value, at, "room", out.room)) return false;
    if (const Json* open = r.Member(value, at, "open", false)) {
        bool flag = false;
        if (!r.Bool(*open, engine::JsonPointer(at, "open"), flag)) return false;
        out.open = flag;
    }
    if (const Json* step = r.Member(value, at, "step", false)) {
        // The range is tested at 64 bits before narrowing to int, so a huge value cannot wrap into
        // range. 0 and 1000 pass; -1, 1001 and 2.0, which is not stored as an integer, are
        // refused.
        if (!step->is_number_integer() || step->get<int64_t>() < 0 || step->get<int64_t>() > 1000)
            return r.Fail(engine::JsonPointer(at, "step"), "expected a whole number from 0 to 1000");
        out.step = step->get<int>();
    }
    // An entry with neither "open" nor "step" is accepted; RestoreSwitch then matches no branch
    // and reports it.
    return true;
}

/// Moves the unusable file out of the way and says so.
void SetAside(engine::Log& log, const fs::path& file, const std::string& problem) {
    std::error_code ec;
    // Moving the file keeps its content from being overwritten by the next save. An empty result
    // means the move failed, with the reason in `ec`.
    const std::optional<fs::path> target = engine::MoveAside(file, ".broken-", ec);
    if (!target) {
        log.Warning("Kept world " + file.string() + " is not usable (" + problem + ") and could not be moved aside (" +
                    ec.message() + "); the authored rooms load");
        return;
    }
    log.Warning("Kept world " + file.string() + " is not usable (" + problem + "); moved it to " + target->string() +
                " and the authored rooms load");
}

}  // namespace

// An empty path stands for "no storage on this device". Save then returns false, Load finds
// nothing and Remove reports success, all without a warning.
fs::path PathOf(engine::Engine& engine) {
    const fs::path folder = engine.PersistentDataPath();
    return folder.empty() ? fs::path() : folder / FILE_NAME;
}

std::string Encode(const KeptWorldData& data) {
    Json objects = Json::array();
    for (const KeptObject& o : data.objects) {
        Json entry = Json::object();
        entry["path"] = o.path;
        // Writes either the palette flag or the room, never both.
        if (o.inPalette)
            entry["palette"] = true;
        else
            entry["room"] = o.room;
        entry["position"] = Array(o.position);
        if (o.holder) entry["holder"] = Json{{"path", o.holder->path}, {"kind", o.holder->kind}};
        // False is the default on reading, so it is left out.
        if (o.drop) entry["drop"] = true;
        if (o.liquid) entry["liquid"] = Array(*o.liquid);
        objects.push_back(std::move(entry));
    }
    Json switches = Json::array();
    for (const KeptSwitch& s : data.switches) {
        Json entry = Json::object();
        entry["path"] = s.path;
        entry["room"] = s.room;
        if (s.open) entry["open"] = *s.open;
        if (s.step) entry["step"] = *s.step;
        switches.push_back(std::move(entry));
    }
    Json cameras = Json::object();
    // Room names become keys here, so if two cameras share a name the later one wins.
    for (const auto& [room, x] : data.cameras) cameras[room] = x;
    Json out = Json::object();
    out["format"] = FORMAT;
    out["game"] = data.game;
    out["currentRoom"] = data.currentRoom;
    out["objects"] = std::move(objects);
    out["switches"] = std::move(switches);
    out["cameras"] = std::move(cameras);
    return out.dump() + "\n";
}

std::optional<KeptWorldData> Decode(const std::string& text, std::string& problem) {
    // With exceptions switched off, bad text gives a discarded value instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    // Needs the raw text, because the parsed document holds a single value for each key and no
    // longer shows that one was repeated.
    if (std::optional<std::string> repeated = engine::FindRepeatedKey(text)) {
        problem = *repeated + ": key appears more than once in the same object";
        return std::nullopt;
    }
    Reader r;
    KeptWorldData data;
    // The format is settled before any other member is read, so a file of another format is
    // reported as such and not by some later mismatch.
    if (!doc.is_object()) {
        r.Fail("", "expected an object");
    } else if (const Json* format = r.Member(doc, "", "format", true)) {
        if (!format->is_number_integer())
            r.Fail("/format", "expected a whole number");
        else if (format->get<int64_t>() != FORMAT)
            r.Fail("/format", "format " + format->dump() + " is not " + std::to_string(FORMAT) +
                                  ", the one this game reads");
    }
    if (r.problem.empty() && r.String(doc, "", "game", data.game, false) &&
        r.String(doc, "", "currentRoom", data.currentRoom, false)) {
        const Json* objects = r.Member(doc, "", "objects", true);
        if (objects && !objects->is_array()) r.Fail("/objects", "expected an array");
        // A problem in one entry ends this loop and keeps the later sections from being read.
        // Indexes count from 0, so the third entry is reported under "/objects/2".
        for (size_t i = 0; r.problem.empty() && objects && i < objects->size(); ++i) {
            KeptObject o;
            if (ReadObject(r, (*objects)[i], engine::JsonPointer("/objects", i), o)) data.objects.push_back(std::move(o));
        }
        const Json* switches = r.Member(doc, "", "switches", false);
        if (r.problem.empty() && switches && !switches->is_array()) r.Fail("/switches", "expected an array");
        for (size_t i = 0; r.problem.empty() && switches && i < switches->size(); ++i) {
            KeptSwitch s;
            if (ReadSwitch(r, (*switches)[i], engine::JsonPointer("/switches", i), s)) data.switches.push_back(std::move(s));
        }
        const Json* cameras = r.Member(doc, "", "cameras", false);
        if (r.problem.empty() && cameras && !cameras->is_object()) r.Fail("/cameras", "expected an object");
        if (r.problem.empty() && cameras) {
            for (auto it = cameras->begin(); r.problem.empty() && it != cameras->end(); ++it) {
                // NaN takes the place of a value that is not a number, so one finiteness test
                // refuses both kinds.
                const float x = it.value().is_number() ? it.value().get<float>() : NAN;
                if (!std::isfinite(x))
                    r.Fail(engine::JsonPointer("/cameras", it.key()), "expected a finite number");
                else
                    data.cameras.emplace_back(it.key(), x);
            }
        }
    }
    // The one exit for every problem noted by the Reader; entries already added to `data` are
    // dropped with it.
    if (!r.problem.empty()) {
        problem = r.problem;
        return std::nullopt;
    }
    return data;
}

bool Save(engine::Engine& engine, const KeptWorldData& data) {
    const fs::path file = PathOf(engine);
    if (file.empty()) return false;
    // The error comes back as text, and an empty one means the file was replaced.
    const std::string error = engine::ReplaceFile(file, Encode(data));
    if (!error.empty()) {
        engine.GetLog().Warning("Kept world not saved: " + error);
        return false;
    }
    return true;
}

std::optional<KeptWorldData> Load(engine::Engine& engine) {
    const fs::path file = PathOf(engine);
    std::error_code ec;
    // No file is the ordinary state before the first save, so nothing is logged.
    if (file.empty() || !fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has the fail bit set without end of file. Without this test
    // its empty text would go to Decode, be called invalid JSON and have the file moved aside.
    if (!in && !in.eof()) {
        // Left in place: the next save replaces it whole.
        engine.GetLog().Warning("Kept world " + file.string() + " cannot be read; the authored rooms load");
        return std::nullopt;
    }
    std::string problem;
    std::optional<KeptWorldData> data = Decode(text, problem);
    if (!data) SetAside(engine.GetLog(), file, problem);
    return data;
}

bool Remove(engine::Engine& engine) {
    const fs::path file = PathOf(engine);
    if (file.empty()) return true;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so calling this twice succeeds both
    // times.
    fs::remove(file, ec);
    if (ec) {
        engine.GetLog().Warning("Kept world " + file.string() + " could not be removed: " + ec.message());
        return false;
    }
    return true;
}

}  // namespace GameFlow::KeptWorldFile
