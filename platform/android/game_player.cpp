/*
 * Serves one activity object through the static field "currentActivity". That object can tell its
 * class name but fails each method call with the NoSuchMember text, and other static fields fall
 * through to NativeClass, which fails them likewise.
 */
#include "platform/android/game_player.h"

#include "platform/android/java_object.h"

namespace android {

namespace {

class Activity : public NativeObject {
public:
    const std::string& JavaClassName() const override { return name; }
    JavaResult CallMethod(std::string_view method, const JavaArgs&) override {
        return JavaResult::Fail(NoSuchMember("method", method, name));
    }

private:
    std::string name = "android.app.Activity";
};

}  // namespace

GamePlayerClass::GamePlayerClass() : activity(std::make_shared<JavaObject>(std::make_shared<Activity>())) {}

JavaResult GamePlayerClass::GetStaticField(std::string_view field) {
    if (field == "currentActivity") return JavaResult{activity, {}};
    return NativeClass::GetStaticField(field);
}

}  // namespace android
