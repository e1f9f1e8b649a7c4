#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace android {

class JavaObject;
class JavaProxy;

/// One argument or result of a call across the bridge: nothing (Java's void or null), a
/// boolean, an int, a string, a string array, an object of a native class, or a game-side
/// proxy that implements one of the native side's interfaces.
using JavaValue = std::variant<std::monostate, bool, int32_t, std::string, std::vector<std::string>,
                               std::shared_ptr<JavaObject>, std::shared_ptr<JavaProxy>>;

/// The arguments of one call, in order.
using JavaArgs = std::vector<JavaValue>;

/// What a call across the bridge gave: its value, or why it failed (an unknown class,
/// field or method, or arguments of the wrong kind). The error text is what JNI would put
/// in the exception it raises.
struct JavaResult {
    JavaValue value;
    std::string error;

    bool Ok() const { return error.empty(); }
    static JavaResult Fail(std::string why) { return JavaResult{std::monostate{}, std::move(why)}; }
};

}  // namespace android
