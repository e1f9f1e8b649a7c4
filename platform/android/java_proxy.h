#pragma once

#include <string>
#include <string_view>

#include "platform/android/java_value.h"

namespace android {

/// A game-side object that implements an interface of the native side, such as
/// "com.tovi.plugin.AlertViewCallback". The native side calls its methods by name through
/// Invoke, on a thread of its own: an implementation only stores what it is told and lets
/// the main thread act on it.
class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    /// The fully qualified name of the implemented interface.
    const std::string& InterfaceName() const { return interfaceName; }

    /// Called by the native side. Unknown methods fail with a reason.
    virtual JavaResult Invoke(std::string_view method, const JavaArgs& args) = 0;

private:
    std::string interfaceName;
};

}  // namespace android
