// Takes arbitrary bytes as the body of the cross-promotion version file. A text the button
// keeps holds only printable ASCII, tabs and line breaks, at most 64 bytes, so that stored
// under "version" it saves into the preference file and loads back byte for byte, and the
// log line quoting it shows it whole with nothing that could fake a line or an escape.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/engine/core/log.h"
#include "platform/engine/device/preferences.h"
#include "services/cross_promotion/version_text.h"

namespace {

using fuzz::Check;

const std::filesystem::path& PreferenceFile() {
    static const std::filesystem::path file = fuzz::FreshScratchFolder("version-text") / "prefs.json";
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (ToviPlugin::VersionTextProblem(text)) return 0;

    Check(!text.empty() && text.size() <= ToviPlugin::MAX_VERSION_TEXT_BYTES);
    for (char c : text) Check((c >= 0x20 && c < 0x7f) || c == '\t' || c == '\r' || c == '\n');

    engine::Log log;
    engine::MemoryLogSink sink(log);
    {
        engine::Preferences prefs(log, PreferenceFile());
        prefs.SetString("version", text);
        Check(prefs.Save());
    }
    engine::Preferences loaded(log, PreferenceFile());
    Check(loaded.GetString("version", "none") == text);
    Check(sink.CountLevel(engine::LogLevel::Warning) == 0 && sink.CountLevel(engine::LogLevel::Error) == 0);

    // The log line keeps every character, with the line breaks and tabs spelled out.
    const std::string shown = engine::EscapeForLog(text);
    Check(shown.find('\n') == std::string::npos && shown.find('\r') == std::string::npos);
    Check(shown.size() >= text.size());
    return 0;
}
