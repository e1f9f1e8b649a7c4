/*
 * Converts between calendar fields and the launch record's 19-character text. Parse checks length
 * and separators before it reads digits at fixed positions, then checks the ranges, so a rejected
 * text never yields a half-filled value. ToString writes the same layout, which lets a valid date
 * with a four-digit year read back equal.
 */
#include "services/plugin/local_date_time.h"

#include <cstdio>
#include <ctime>

namespace ToviPlugin {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : DAYS[month - 1];
}

// Reads exactly `width` decimal digits at `pos`.
bool Digits(std::string_view text, size_t pos, size_t width, int& out) {
    if (pos + width > text.size()) return false;
    int value = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

}  // namespace

LocalDateTime LocalDateTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C fields count years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    // "MM/dd/yyyy HH:mm:ss"
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    LocalDateTime t;
    if (!Digits(text, 0, 2, t.month) || !Digits(text, 3, 2, t.day) || !Digits(text, 6, 4, t.year) ||
        !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) || !Digits(text, 17, 2, t.second))
        return std::nullopt;
    // The month test must stay ahead of DaysIn, which indexes its table with month - 1. With it,
    // 02/29/2024 passes and 02/29/1900 fails. Digits accepts no sign, so the time fields need no
    // lower bound.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string LocalDateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return text;
}

}  // namespace ToviPlugin
