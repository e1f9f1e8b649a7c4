#pragma once

#include <string>

#include "platform/engine/web/web_request.h"

namespace engine {
class Engine;
}

namespace ToviPlugin {

/// What the device tells about itself, for the player-data form.
struct DeviceFacts {
    /// The system language's name ("English").
    std::string language;
    std::string model;
    /// The platform's unique device identifier; the desktop has none to give, and leaves
    /// it empty rather than make one up.
    std::string uniqueIdentifier;
    std::string operatingSystem;
    /// "Portrait" or "LandscapeLeft".
    std::string orientation;
    int screenWidth = 0;
    int screenHeight = 0;
    /// How the device reaches the internet (the engine's web requests tell).
    engine::NetworkReachability internetReachability = engine::NetworkReachability::NotReachable;

    /// The desktop's facts: the language of the locale ($LC_ALL, $LC_MESSAGES, $LANG), the
    /// system's name and release, the orientation and size of the engine's screen, and
    /// the engine's reachability.
    static DeviceFacts Desktop(const engine::Engine& engine);
    /// The English name of an ISO 639-1 language code ("en" → "English"); "Unknown" for
    /// codes not in the table.
    static std::string LanguageName(const std::string& code);
};

}  // namespace ToviPlugin
