#pragma once

#include <memory>
#include <optional>

#include "platform/android/java_class.h"
#include "platform/android/java_object.h"

namespace engine {
class Log;
}

namespace ToviPlugin {

/// Finds the native platform plugin's class and its one object, once, and keeps both for
/// the rest of the run (the dialogs bridge owns one for the run).
class NativePluginManager {
public:
    static constexpr const char* packageName = "com.tovi.plugin";
    static constexpr const char* pluginName = "com.tovi.plugin.ToviPlugin";

    explicit NativePluginManager(engine::Log& log);

    /// On first use opens the plugin class and hands it the app's current activity, which
    /// the engine's player publishes as "currentActivity", in its static field
    /// "mainActivity". Null, with an Error line, while the class cannot be opened.
    android::JavaClass* PluginClass();
    /// On first use calls the class's static "getInstance". Null, with an Error line, while
    /// that fails.
    android::JavaObject* PluginInstance();

private:
    engine::Log& log;
    std::optional<android::JavaClass> _pluginClass;
    std::shared_ptr<android::JavaObject> _pluginInstance;
};

}  // namespace ToviPlugin
