/*
 * Supplies the base answers for static members: each fails with the NoSuchMember text, so a
 * subclass overrides what it knows and hands other names back here. A missing method f reads "No
 * static method 'f' in class C".
 */
#include "platform/android/native_class.h"

namespace android {

JavaResult NativeClass::GetStaticField(std::string_view field) {
    return JavaResult::Fail(NoSuchMember("static field", field, JavaName()));
}

JavaResult NativeClass::SetStaticField(std::string_view field, const JavaValue&) {
    return JavaResult::Fail(NoSuchMember("static field", field, JavaName()));
}

JavaResult NativeClass::CallStaticMethod(std::string_view method, const JavaArgs&) {
    return JavaResult::Fail(NoSuchMember("static method", method, JavaName()));
}

std::string NoSuchMember(std::string_view kind, std::string_view member, std::string_view className) {
    std::string text = "No ";
    text.append(kind).append(" '").append(member).append("' in class ").append(className);
    return text;
}

}  // namespace android
