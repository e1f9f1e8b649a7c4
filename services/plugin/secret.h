#pragma once

#include <string>
#include <string_view>

namespace ToviPlugin {

/// A setting that must never reach a log, a screen or a file: an API key. It has no
/// conversion to text; the one place that hands it to its service calls Reveal.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value(std::move(value)) {}

    bool Empty() const { return value.empty(); }
    size_t Length() const { return value.size(); }
    /// The value itself, for the service it is meant for.
    const std::string& Reveal() const { return value; }

    bool operator==(const Secret& other) const = default;

private:
    std::string value;
};

}  // namespace ToviPlugin
