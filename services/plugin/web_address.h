#pragma once

#include <cstddef>
#include <string_view>

namespace ToviPlugin {

/// The schemes a web address may start with.
enum class WebSchemes { HttpsOnly, HttpOrHttps };

/// The longest web address taken, in bytes.
inline constexpr size_t MAX_WEB_ADDRESS_LENGTH = 8 * 1024;

/// Why an address is not a web address the game hands on, or null when it is one:
///
///   scheme "://" host [":" port] [path, query or fragment]
///
/// The scheme is lower-case "https" (or "http" too, when allowed). The host is a name of
/// dot-separated labels (letters, digits and inner hyphens) or a bracketed IPv6 literal;
/// nothing may come before it, so there is no user name ("https://user@host") to disguise
/// where the address leads. A port is 1 to 65535. The whole address is printable ASCII
/// without spaces, at most MAX_WEB_ADDRESS_LENGTH bytes. The reason never quotes the
/// address, which may hold anything.
const char* WebAddressProblem(std::string_view address, WebSchemes schemes);

inline bool IsWebAddress(std::string_view address, WebSchemes schemes) {
    return WebAddressProblem(address, schemes) == nullptr;
}

}  // namespace ToviPlugin
