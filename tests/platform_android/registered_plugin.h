#pragma once

#include <memory>

#include "platform/android/java_registry.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "platform_android/person_presenter.h"

namespace testing_support {

/// The desktop native plugin answered by a person, registered for the life of the object.
/// Boxes a test leaves unshown are dropped at the end.
class RegisteredPlugin {
public:
    RegisteredPlugin() : pluginClass(native_plugin::RegisterToviPlugin(person)) {}
    ~RegisteredPlugin() {
        pluginClass->DropPendingDialogs();
        android::JavaRegistry::Instance().Unregister(native_plugin::TOVI_PLUGIN_CLASS);
    }
    RegisteredPlugin(const RegisteredPlugin&) = delete;
    RegisteredPlugin& operator=(const RegisteredPlugin&) = delete;

    std::shared_ptr<PersonPresenter> person = std::make_shared<PersonPresenter>();
    std::shared_ptr<native_plugin::ToviPluginClass> pluginClass;
};

}  // namespace testing_support
