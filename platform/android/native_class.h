#pragma once

#include <string>
#include <string_view>

#include "platform/android/java_value.h"

namespace android {

/// The native side of a class that the bridge can open by its Java name: its static fields
/// and static methods. On a phone this is the Java class reached through JNI; on desktop a
/// C++ class registers itself under the same name (see JavaRegistry).
///
/// Calls may come from any thread; an implementation guards its own state.
class NativeClass {
public:
    virtual ~NativeClass() = default;

    /// The fully qualified Java name, e.g. "com.tovi.plugin.ToviPlugin".
    virtual const std::string& JavaName() const = 0;

    /// Reads a static field; the default knows none.
    virtual JavaResult GetStaticField(std::string_view field);
    /// Writes a static field; the default knows none.
    virtual JavaResult SetStaticField(std::string_view field, const JavaValue& value);
    /// Calls a static method; the default knows none.
    virtual JavaResult CallStaticMethod(std::string_view method, const JavaArgs& args);
};

/// The native side of one object of a native class: its instance methods.
class NativeObject {
public:
    virtual ~NativeObject() = default;

    /// The Java name of the object's class.
    virtual const std::string& JavaClassName() const = 0;
    /// Calls an instance method; unknown methods and wrong arguments fail with a reason.
    virtual JavaResult CallMethod(std::string_view method, const JavaArgs& args) = 0;
};

/// "No static field F in class C" and the like, worded as the bridge reports them.
std::string NoSuchMember(std::string_view kind, std::string_view member, std::string_view className);

}  // namespace android
