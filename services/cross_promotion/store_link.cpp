/*
 * Decides whether a web address leads to a known app store. WebAddressHost cuts out the host in
 * lower case, and IsStoreLink looks for it among the names of a StoreHosts; Load passes configured
 * names through the same function, so both sides compare in one form. The list in force is an
 * immutable shared object, read by Current and swapped by SetCurrent under one mutex.
 */
#include "services/cross_promotion/store_link.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/core/log.h"
#include "platform/engine/device/resources.h"
#include "services/plugin/settings_file.h"
#include "services/plugin/web_address.h"

namespace ToviPlugin {

namespace {

// Changes ASCII letters only, whatever the locale; other bytes pass as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

// The hosts are replaced whole, so a reader on another thread keeps the list it took.
std::shared_ptr<const StoreHosts>& CurrentHosts() {
    // Handed out by reference, so callers must hold CurrentMutex while they copy or replace it.
    static std::shared_ptr<const StoreHosts> hosts = std::make_shared<const StoreHosts>(StoreHosts::Defaults());
    return hosts;
}

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::optional<std::string> WebAddressHost(std::string_view address) {
    if (!IsWebAddress(address, WebSchemes::HttpOrHttps)) return std::nullopt;
    std::string_view rest = address.substr(address.find("://") + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host = authority;
    // WebAddressProblem has checked the form: a port follows the last colon unless that
    // colon is inside an IPv6 literal's brackets.
    const size_t colon = authority.rfind(':');
    // In "[::1]:80" no bracket follows the last colon, so the port is cut off; in "[::1]" one
    // does, and the host stays whole.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos)
        host = authority.substr(0, colon);
    return Lowered(host);
}

StoreHosts StoreHosts::Defaults() {
    return StoreHosts{{"play.google.com", "itunes.apple.com", "apps.apple.com", "www.amazon.com", "amazon.com"}};
}

StoreHosts StoreHosts::Load(engine::Resources& resources, engine::Log& log) {
    StoreHosts hosts = Defaults();
    // The file is optional: look before reading, so that its absence is no Error line.
    if (!resources.Find(RESOURCE_PATH, engine::ResourceKind::Document)) return hosts;
    std::optional<SettingsFile> file = SettingsFile::Read(resources, log, RESOURCE_PATH);
    if (!file) return hosts;
    file->WarnUnknown({"STORE_HOSTS"}, log);
    std::optional<std::string> names = file->Get("STORE_HOSTS");
    if (!names) return hosts;
    // The setting replaces the defaults instead of adding to them. If none of its names is usable,
    // the list stays empty and no address counts as a store link.
    hosts.names.clear();
    std::string_view rest = *names;
    size_t index = 0;
    while (!rest.empty()) {
        const size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest = rest.substr(start);
        // The last name has no space after it; min turns npos into the remaining length.
        const size_t end = std::min(rest.find(' '), rest.size());
        std::string_view name = rest.substr(0, end);
        rest = rest.substr(end);
        // Counts rejected names too, so the number in the Error line is the name's place in the
        // setting, from 1.
        ++index;
        std::optional<std::string> host = WebAddressHost("https://" + std::string(name));
        // "a.example/x" would pass as an address with host "a.example", so the raw name is also
        // searched for port, path, query and fragment marks.
        if (!host || host->front() == '[' || name.find_first_of(":/?#") != std::string_view::npos) {
            log.Error(file->Path() + ": STORE_HOSTS: host " + std::to_string(index) + " is not a host name");
            continue;
        }
        hosts.names.push_back(std::move(*host));
    }
    return hosts;
}

std::shared_ptr<const StoreHosts> StoreHosts::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentHosts();
}

void StoreHosts::SetCurrent(StoreHosts hosts) {
    // Built before the lock is taken, which keeps the allocation out of the locked section.
    auto replaced = std::make_shared<const StoreHosts>(std::move(hosts));
    std::lock_guard lock(CurrentMutex());
    CurrentHosts() = std::move(replaced);
}

bool StoreHosts::Contains(std::string_view host) const {
    const std::string lowered = Lowered(host);
    return std::find(names.begin(), names.end(), lowered) != names.end();
}

bool IsStoreLink(std::string_view address, const StoreHosts& hosts) {
    std::optional<std::string> host = WebAddressHost(address);
    return host && hosts.Contains(*host);
}

// The temporary shared pointer lives to the end of the full expression, so the list cannot vanish
// during the check.
bool IsStoreLink(std::string_view address) { return IsStoreLink(address, *StoreHosts::Current()); }

}  // namespace ToviPlugin
