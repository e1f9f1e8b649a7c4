#include "platform/android/java_registry.h"

#include "platform/android/game_player.h"

namespace android {

JavaRegistry& JavaRegistry::Instance() {
    static JavaRegistry& registry = [] () -> JavaRegistry& {
        static JavaRegistry made;
        made.Register(std::make_shared<GamePlayerClass>());
        return made;
    }();
    return registry;
}

void JavaRegistry::Register(std::shared_ptr<NativeClass> nativeClass) {
    if (!nativeClass) return;
    std::lock_guard lock(mutex);
    classes[nativeClass->JavaName()] = std::move(nativeClass);
}

bool JavaRegistry::Unregister(std::string_view javaName) {
    std::lock_guard lock(mutex);
    return classes.erase(std::string(javaName)) > 0;
}

std::shared_ptr<NativeClass> JavaRegistry::Find(std::string_view javaName) const {
    std::lock_guard lock(mutex);
    auto it = classes.find(std::string(javaName));
    return it == classes.end() ? nullptr : it->second;
}

}  // namespace android
