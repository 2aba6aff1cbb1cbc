/*
 * Converts between MySQL's text form of a date and time and a DateTime of plain integer fields,
 * renders Chinese display text, and reads the local clock. parseMysql walks the text with one
 * position that digits and expect move forward, then lets isValid judge the numbers, which asks
 * daysInMonth for the month's length. The functions that write text print the fields as given and
 * check no range.
 */
#include "runtime/datetime.h"

#include <cstdio>
#include <ctime>

namespace rt::datetime {
namespace {

// Reads exactly `width` digits at `at` and moves past them.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t width) {
    // The length is tested before any character is read, and `at` moves only on success.
    if (text.size() < at + width) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return std::nullopt;
        // For "2024" the value runs 2, 20, 202, 2024.
        value = value * 10 + (c - '0');
    }
    at += width;
    return value;
}

bool expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

bool isLeapYear(int year) {
    // 2024 and 2000 are leap years; 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

std::optional<DateTime> parseMysql(std::string_view text) {
    DateTime value;
    std::size_t at = 0;
    const auto year = digits(text, at, 4);
    if (!year || !expect(text, at, '-')) return std::nullopt;
    const auto month = digits(text, at, 2);
    if (!month || !expect(text, at, '-')) return std::nullopt;
    const auto day = digits(text, at, 2);
    if (!day) return std::nullopt;
    value.year = *year;
    value.month = *month;
    value.day = *day;
    // A date alone is accepted; the time fields then keep the values a new DateTime starts with.
    if (at < text.size()) {
        if (text[at] != ' ' && text[at] != 'T') return std::nullopt;
        ++at;
        const auto hour = digits(text, at, 2);
        if (!hour || !expect(text, at, ':')) return std::nullopt;
        const auto minute = digits(text, at, 2);
        if (!minute || !expect(text, at, ':')) return std::nullopt;
        const auto second = digits(text, at, 2);
        if (!second) return std::nullopt;
        value.hour = *hour;
        value.minute = *minute;
        value.second = *second;
        // The server gives up to six fraction digits; the fraction is below our precision.
        if (at < text.size()) {
            if (!expect(text, at, '.')) return std::nullopt;
            const std::size_t first = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            // Refuses a bare point, a seventh digit and trailing text. The fraction is cut, not
            // rounded: 45.999999 stays second 45.
            if (at == first || at - first > 6 || at != text.size()) return std::nullopt;
        }
    }
    // Digits alone prove little: "0000-00-00" and "2023-02-29" get this far and are refused here.
    if (!isValid(value)) return std::nullopt;
    return value;
}

std::string toMysql(const DateTime& value) {
    // Six ints of at most 11 characters, five separators and the terminator need 72 bytes.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", value.year, value.month,
                  value.day, value.hour, value.minute, value.second);
    return buffer;
}

std::string dateText(const DateTime& value) {
    return std::to_string(value.year) + "年" + std::to_string(value.month) + "月" +
           std::to_string(value.day) + "日";
}

std::string dateTimeText(const DateTime& value) {
    std::string text = dateText(value);
    // Exact midnight shows as a date alone; one second later adds 0时0分1秒.
    if (value.hour != 0 || value.minute != 0 || value.second != 0) {
        text += std::to_string(value.hour) + "时" + std::to_string(value.minute) + "分" +
                std::to_string(value.second) + "秒";
    }
    return text;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index; the 0 also makes isValid refuse such a month, since no day is both
    // at least 1 and at most 0.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kDays[month - 1];
}

bool isValid(const DateTime& value) {
    return value.year >= 1 && value.year <= 9999 && value.day >= 1 &&
           value.day <= daysInMonth(value.year, value.month) && value.hour >= 0 &&
           value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
           value.second <= 59;
}

DateTime now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace rt::datetime
