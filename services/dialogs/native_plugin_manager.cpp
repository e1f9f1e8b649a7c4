/*
 * Looks up the Java plugin in two cached steps: PluginInstance needs PluginClass, which in turn
 * needs the player's current activity. A result is stored only after its whole step has succeeded,
 * so a failure leaves that cache empty and the next call tries the step again. The returned
 * pointers refer to what the manager holds, so callers must not delete them.
 */
#include "services/dialogs/native_plugin_manager.h"

#include "platform/android/game_player.h"
#include "platform/engine/core/log.h"

namespace ToviPlugin {

NativePluginManager::NativePluginManager(engine::Log& log) : log(log) {}

android::JavaClass* NativePluginManager::PluginClass() {
    if (_pluginClass) return &*_pluginClass;
    android::JavaClass pluginClass(pluginName);
    if (!pluginClass.IsValid()) {
        log.Error("Native plugin: class not found: " + std::string(pluginName));
        return nullptr;
    }
    android::JavaClass player(android::GAME_PLAYER_CLASS);
    android::JavaResult activity = player.GetStatic("currentActivity");
    if (!activity.Ok()) {
        log.Error("Native plugin: " + activity.error);
        return nullptr;
    }
    // The activity is set before the class is cached, and so before PluginInstance can reach
    // getInstance.
    android::JavaResult set = pluginClass.SetStatic("mainActivity", activity.value);
    if (!set.Ok()) {
        log.Error("Native plugin: " + set.error);
        return nullptr;
    }
    _pluginClass = std::move(pluginClass);
    return &*_pluginClass;
}

android::JavaObject* NativePluginManager::PluginInstance() {
    if (_pluginInstance) return _pluginInstance.get();
    android::JavaClass* pluginClass = PluginClass();
    if (!pluginClass) return nullptr;
    android::JavaResult result = pluginClass->CallStatic("getInstance");
    std::shared_ptr<android::JavaObject> instance = android::AsObject(result);
    // A call can succeed and still give no object; the error text may then be empty, and the log
    // line leaves out the colon.
    if (!result.Ok() || !instance) {
        log.Error("Native plugin: getInstance failed" + (result.error.empty() ? std::string() : ": " + result.error));
        return nullptr;
    }
    _pluginInstance = std::move(instance);
    return _pluginInstance.get();
}

}  // namespace ToviPlugin
