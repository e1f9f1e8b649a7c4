/*
 * Judges an address by scanning it in place, from the outside in. WebAddressProblem tests the
 * length and the bytes of the whole text, then the scheme, then the authority, which it splits
 * into host and port for the small predicates to judge. The first rule broken gives the reason, so
 * the order of the tests decides which text a caller gets. Path, query and fragment meet only the
 * length and byte tests.
 */
#include "services/plugin/web_address.h"

namespace ToviPlugin {

namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Takes one label per turn. The loop also runs when start equals the size, so a trailing dot
// yields an empty last label and is refused: in "a.com." start reaches 6, the size. An empty host
// fails the same way on the first turn.
bool IsHostName(std::string_view host) {
    constexpr size_t MAX_LABEL = 63;
    size_t start = 0;
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        std::string_view label = host.substr(start, end - start);
        if (label.empty() || label.size() > MAX_LABEL || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        start = end + 1;
    }
    return true;
}

// Only the characters of an IPv6 literal; the browser reads its exact form.
bool IsIpv6Literal(std::string_view host) {
    // Four characters is the length of "[::]", the shortest form. Testing the size first also
    // means front and back are never asked of an empty view.
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
        if (!IsHex(c) && c != ':' && c != '.') return false;
    return host.find(':') != std::string_view::npos;
}

bool IsPort(std::string_view port) {
    // Five digits at most keep value at or below 99999, so the sum below cannot overflow. Leading
    // zeros are accepted: "00080" counts as 80.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

const char* WebAddressProblem(std::string_view address, WebSchemes schemes) {
    if (address.size() > MAX_WEB_ADDRESS_LENGTH) return "it is longer than 8 KiB";
    for (char c : address) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f) return "it holds a space, a control character or a non-ASCII byte";
    }

    std::string_view rest;
    // On a short address substr gives what there is, so the comparison just fails; the cuts at 8
    // and 7 run only after a match has proved the length.
    if (address.substr(0, 8) == "https://") {
        rest = address.substr(8);
    } else if (address.substr(0, 7) == "http://") {
        if (schemes == WebSchemes::HttpsOnly) return "it is not an https address";
        rest = address.substr(7);
    } else {
        return schemes == WebSchemes::HttpsOnly ? "it is not an https address" : "it is not an http or https address";
    }

    // The authority ends where the path, the query or the fragment begins.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "a user name comes before the host";
    std::string_view host = authority;
    std::string_view port;
    // In "[::1]:8080" the last colon has no "]" after it, so the host is "[::1]" and the port
    // "8080". In "[::1]" the last colon lies inside the brackets, so the whole text is the host.
    const size_t colon = authority.rfind(':');
    // An IPv6 literal holds colons of its own; a port follows only its closing bracket.
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        // Tested only when a colon was split off: no port is fine, but a bare colon, as in
        // "a.com:", leaves an empty one and is refused.
        if (!IsPort(port)) return "the port is not a number from 1 to 65535";
    }
    if (host.empty()) return "it has no host";
    if (host.front() == '[' ? !IsIpv6Literal(host) : !IsHostName(host)) return "the host is not a host name";
    return nullptr;
}

}  // namespace ToviPlugin
