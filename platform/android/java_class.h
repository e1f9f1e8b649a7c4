#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/android/java_value.h"

namespace android {

class NativeClass;

/// A handle to a class on the native side, opened by its Java name. A class that is not
/// registered gives an invalid handle whose every call fails with "Class not found"; the
/// handle keeps the class it found even if the registry later replaces it.
class JavaClass {
public:
    explicit JavaClass(std::string_view javaName);

    bool IsValid() const { return nativeClass != nullptr; }
    const std::string& Name() const { return name; }

    JavaResult GetStatic(std::string_view field) const;
    JavaResult SetStatic(std::string_view field, JavaValue value);
    JavaResult CallStatic(std::string_view method, JavaArgs args = {});

private:
    JavaResult NotFound() const;

    std::string name;
    std::shared_ptr<NativeClass> nativeClass;
};

}  // namespace android
