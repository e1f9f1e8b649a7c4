/*
 * Looks the class up in the registry once, at construction, and forwards static reads, writes and
 * calls to what it found. A failed lookup leaves a null pointer, which each operation turns into
 * the NotFound error instead.
 */
#include "platform/android/java_class.h"

#include "platform/android/java_registry.h"

namespace android {

JavaClass::JavaClass(std::string_view javaName) : name(javaName), nativeClass(JavaRegistry::Instance().Find(javaName)) {}

JavaResult JavaClass::NotFound() const { return JavaResult::Fail("Class not found: " + name); }

JavaResult JavaClass::GetStatic(std::string_view field) const {
    return nativeClass ? nativeClass->GetStaticField(field) : NotFound();
}

JavaResult JavaClass::SetStatic(std::string_view field, JavaValue value) {
    return nativeClass ? nativeClass->SetStaticField(field, value) : NotFound();
}

JavaResult JavaClass::CallStatic(std::string_view method, JavaArgs args) {
    return nativeClass ? nativeClass->CallStaticMethod(method, args) : NotFound();
}

}  // namespace android
