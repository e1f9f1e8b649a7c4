/*
 * Forwards instance calls to the native object behind a handle and turns a null one into a failed
 * result.
 */
#include "platform/android/java_object.h"

#include "platform/android/native_class.h"

namespace android {

JavaObject::JavaObject(std::shared_ptr<NativeObject> object) : object(std::move(object)) {}

const std::string& JavaObject::ClassName() const {
    // Static because a reference is returned, which must outlive the call.
    static const std::string none;
    return object ? object->JavaClassName() : none;
}

JavaResult JavaObject::Call(std::string_view method, JavaArgs args) {
    if (!object) return JavaResult::Fail("Call of '" + std::string(method) + "' on a null object");
    return object->CallMethod(method, args);
}

std::shared_ptr<JavaObject> AsObject(const JavaResult& result) {
    if (auto* o = std::get_if<std::shared_ptr<JavaObject>>(&result.value)) return *o;
    return nullptr;
}

}  // namespace android
