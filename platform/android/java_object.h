#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/android/java_value.h"

namespace android {

class NativeObject;

/// A handle to an object on the native side, as static methods and fields hand them out.
class JavaObject {
public:
    explicit JavaObject(std::shared_ptr<NativeObject> object);

    /// The Java name of the object's class; empty for a null handle.
    const std::string& ClassName() const;
    /// Calls an instance method with the arguments in order.
    JavaResult Call(std::string_view method, JavaArgs args = {});

    NativeObject* Native() const { return object.get(); }

private:
    std::shared_ptr<NativeObject> object;
};

/// The object of a call's result, or null when the result holds something else.
std::shared_ptr<JavaObject> AsObject(const JavaResult& result);

}  // namespace android
