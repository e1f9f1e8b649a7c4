#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
class Resources;
}  // namespace engine

namespace ToviPlugin {

/// The host of an http or https address that passes WebAddressProblem, in lower case; none
/// for anything else. "https://x.example/?play.google.com" has the host "x.example".
std::optional<std::string> WebAddressHost(std::string_view address);

/// The host names of the app stores that a promoted page may lead to. They are settings:
/// "STORE_HOSTS" in the settings file "Config/CrossPromotion", host names separated by
/// spaces; without the file or the setting, Defaults().
struct StoreHosts {
    static constexpr const char* RESOURCE_PATH = "Config/CrossPromotion";

    /// Lower-case host names, each matched exactly.
    std::vector<std::string> names;

    /// The Google Play store, Apple's iTunes and App Store, and Amazon's store.
    static StoreHosts Defaults();
    /// Reads the settings file. A host name that is not one is left out with an Error line;
    /// a missing file is not an error (the defaults stand).
    static StoreHosts Load(engine::Resources& resources, engine::Log& log);

    /// The store hosts in force: the defaults until SetCurrent. Any thread; a reader keeps
    /// the list it took even if it is replaced meanwhile.
    static std::shared_ptr<const StoreHosts> Current();
    static void SetCurrent(StoreHosts hosts);

    bool Contains(std::string_view host) const;
};

/// True when `address` is an http or https address whose host is exactly one of `hosts`
/// (letter case aside). A store name anywhere else in the address (path, query, a longer
/// host such as "play.google.com.x.example") does not make it a store link.
bool IsStoreLink(std::string_view address, const StoreHosts& hosts);
/// The same against StoreHosts::Current().
bool IsStoreLink(std::string_view address);

}  // namespace ToviPlugin
