#pragma once

#include <memory>
#include <string>

#include "platform/android/native_class.h"

namespace android {

/// The Java name of the engine's player class, which publishes the running activity in its
/// static field "currentActivity".
inline constexpr const char* GAME_PLAYER_CLASS = "org.monsterpolice.engine.GamePlayer";

/// The player class of the desktop bridge: "currentActivity" reads one activity object for
/// the life of the process, standing for the game's window. The registry always holds it.
class GamePlayerClass : public NativeClass {
public:
    GamePlayerClass();

    const std::string& JavaName() const override { return name; }
    JavaResult GetStaticField(std::string_view field) override;

private:
    std::string name = GAME_PLAYER_CLASS;
    JavaValue activity;
};

}  // namespace android
