// Loads arbitrary bytes as the preference file and checks that nothing the player saved
// is lost: a file that loads is still there and loads back the same after Save; a file
// that is refused is kept, byte for byte, under a ".corrupt-" name. Every warning quotes
// the file short (no more than a few quoted pieces of MAX_QUOTED_CHARS each), and a save
// leaves no temporary file behind.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"

namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using fuzz::Check;

const fs::path& Folder() {
    static const fs::path folder = fs::temp_directory_path() / ("mps-fuzz-prefs-" + std::to_string(::getpid()));
    return folder;
}

// Every key of `a` reads the same from `b`, as every type (a key holds one type, so
// reading it as another gives the default in both).
bool SameValues(const engine::Preferences& a, const engine::Preferences& b, const std::string& key) {
    if (a.GetInt(key, -7) != b.GetInt(key, -7)) return false;
    const float fa = a.GetFloat(key, -7.0f);
    const float fb = b.GetFloat(key, -7.0f);
    if (!(fa == fb || (std::isnan(fa) && std::isnan(fb)))) return false;
    return a.GetString(key, "\x01") == b.GetString(key, "\x01");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path& folder = Folder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    std::ofstream(file, std::ios::binary) << bytes;

    engine::Log log;
    // Two paths, two quoted pieces of the input at six bytes an escape at most, and words.
    const size_t longestWarning = 2 * file.string().size() + 2 * 6 * engine::MAX_QUOTED_CHARS + 400;
    log.AddSink([&](const engine::LogEntry& entry) { Check(entry.message.size() <= longestWarning); });
    engine::Preferences first(log);
    if (first.Load(file)) {
        Check(fs::exists(file) && ReadFile(file) == bytes);
        Check(first.Save());
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            Check(e.path().filename() == "prefs.json");
        }
        engine::Preferences second(log);
        Check(second.Load(file));
        Check(second.Count() == first.Count());
        // The store cannot list its keys; the saved file names them.
        const nlohmann::json saved = nlohmann::json::parse(ReadFile(file), nullptr, false);
        Check(saved.is_object() && saved.contains("values") && saved["values"].is_object());
        Check(saved["values"].size() == first.Count());
        for (const auto& entry : saved["values"].items()) {
            Check(SameValues(first, second, entry.key()));
        }
    } else {
        Check(!fs::exists(file));
        bool kept = false;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
                kept = kept || ReadFile(e.path()) == bytes;
            }
        }
        Check(kept);
    }
    return 0;
}
