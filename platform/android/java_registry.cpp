#include "platform/android/java_registry.h"

#include <utility>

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

// A class that is replaced or forgotten is let go after the lock: its destructor may wait
// for threads of its own that open classes too.
void JavaRegistry::Register(std::shared_ptr<NativeClass> nativeClass) {
    if (!nativeClass) return;
    std::shared_ptr<NativeClass> replaced;
    std::lock_guard lock(mutex);
    std::shared_ptr<NativeClass>& slot = classes[nativeClass->JavaName()];
    replaced = std::exchange(slot, std::move(nativeClass));
}

bool JavaRegistry::Unregister(std::string_view javaName) {
    std::shared_ptr<NativeClass> forgotten;
    std::lock_guard lock(mutex);
    auto it = classes.find(std::string(javaName));
    if (it == classes.end()) return false;
    forgotten = std::move(it->second);
    classes.erase(it);
    return true;
}

std::shared_ptr<NativeClass> JavaRegistry::Find(std::string_view javaName) const {
    std::lock_guard lock(mutex);
    auto it = classes.find(std::string(javaName));
    return it == classes.end() ? nullptr : it->second;
}

}  // namespace android
