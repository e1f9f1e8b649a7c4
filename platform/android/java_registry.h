#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/android/native_class.h"

namespace android {

/// The native classes the bridge can open, by Java name. Stands where the class loader
/// stands on a phone: a platform layer registers its classes at start-up, and JavaClass
/// finds them by name. Safe to use from any thread.
class JavaRegistry {
public:
    static JavaRegistry& Instance();

    /// Registers a class under its JavaName, replacing an earlier one of that name. Handles
    /// opened before keep the class they found.
    void Register(std::shared_ptr<NativeClass> nativeClass);
    /// Forgets a class; false when none had that name.
    bool Unregister(std::string_view javaName);
    /// The class of that name, or null.
    std::shared_ptr<NativeClass> Find(std::string_view javaName) const;

private:
    mutable std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<NativeClass>> classes;
};

}  // namespace android
