#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ToviPlugin {

/// A local date and time to the second, as the launch record stores it. The text form is
/// the invariant culture's general date and long time, "MM/dd/yyyy HH:mm:ss" with a 24-hour
/// clock ("12/23/2026 03:37:54"); it sorts by nothing but reads back exactly.
struct LocalDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// The time of the device's clock, in its time zone.
    static LocalDateTime Now();
    /// The text form above; none unless the text is exactly that form and names a real
    /// date and time.
    static std::optional<LocalDateTime> Parse(std::string_view text);

    std::string ToString() const;

    bool operator==(const LocalDateTime&) const = default;
};

}  // namespace ToviPlugin
