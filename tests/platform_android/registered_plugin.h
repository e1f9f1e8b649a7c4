#pragma once

#include <memory>

#include "platform/android/java_registry.h"
#include "platform/native_plugin/tovi_plugin.h"
#include "platform_android/person_presenter.h"

namespace testing_support {

/// The desktop native plugin answered by a person, registered for the life of the object.
/// At the end the person closes whatever box is still open, so that a test that stops
/// part-way fails instead of waiting for an answer forever.
class RegisteredPlugin {
public:
    RegisteredPlugin() : pluginClass(native_plugin::RegisterToviPlugin(person)) {}
    ~RegisteredPlugin() {
        person->CloseAll();
        pluginClass->WaitForDialogs();
        android::JavaRegistry::Instance().Unregister(native_plugin::TOVI_PLUGIN_CLASS);
    }
    RegisteredPlugin(const RegisteredPlugin&) = delete;
    RegisteredPlugin& operator=(const RegisteredPlugin&) = delete;

    std::shared_ptr<PersonPresenter> person = std::make_shared<PersonPresenter>();
    std::shared_ptr<native_plugin::ToviPluginClass> pluginClass;
};

}  // namespace testing_support
