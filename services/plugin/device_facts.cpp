/*
 * Collects facts about the desktop machine from environment variables, the system call uname and
 * the engine. The locale gives the language name, the screen size gives the orientation, and the
 * model is a fixed word. A source that yields nothing leaves a default or "Unknown" rather than
 * failing.
 */
#include "services/plugin/device_facts.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "platform/engine/engine.h"

namespace ToviPlugin {

// Matches the code exactly, including case; "no" and "nb" share one name.
std::string DeviceFacts::LanguageName(const std::string& code) {
    static constexpr const char* NAMES[][2] = {
        {"ar", "Arabic"},   {"cs", "Czech"},    {"da", "Danish"},     {"de", "German"},    {"el", "Greek"},
        {"en", "English"},  {"es", "Spanish"},  {"fi", "Finnish"},    {"fr", "French"},    {"he", "Hebrew"},
        {"hi", "Hindi"},    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"},  {"ja", "Japanese"},
        {"ko", "Korean"},   {"nl", "Dutch"},    {"no", "Norwegian"},  {"nb", "Norwegian"}, {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"},  {"sv", "Swedish"},   {"th", "Thai"},
        {"tr", "Turkish"},  {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
    };
    for (const auto& entry : NAMES)
        if (code == entry[0]) return entry[1];
    return "Unknown";
}

DeviceFacts DeviceFacts::Desktop(const engine::Engine& engine) {
    DeviceFacts facts;
    std::string locale;
    // The first variable that is set and not empty wins; an empty one is passed over.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) {
            locale = value;
            break;
        }
    // "de_DE.UTF-8" is cut to "de" and gives "German"; "C" or no locale gives "Unknown".
    facts.language = LanguageName(locale.substr(0, locale.find_first_of("_.@")));
    facts.model = "Desktop";
    utsname system{};
    if (uname(&system) == 0) facts.operatingSystem = std::string(system.sysname) + " " + system.release;
    engine::Vector2 screen = engine.ScreenSize();
    facts.screenWidth = static_cast<int>(screen.x);
    facts.screenHeight = static_cast<int>(screen.y);
    // A square screen counts as landscape.
    facts.orientation = screen.x >= screen.y ? "LandscapeLeft" : "Portrait";
    facts.internetReachability = engine.Web().Reachability();
    return facts;
}

}  // namespace ToviPlugin
