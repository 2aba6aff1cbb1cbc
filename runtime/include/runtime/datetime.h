#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/export.h"

namespace rt {

struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;
};

namespace datetime {

// "YYYY-MM-DD", "YYYY-MM-DD hh:mm:ss" (also with a fraction, and with "T"); nullopt when the
// text is not such a date-time or names no real day.
RT_API std::optional<DateTime> parseMysql(std::string_view text);
// "YYYY-MM-DD hh:mm:ss"
RT_API std::string toMysql(const DateTime& value);
// "2006年12月30日": numbers in decimal without leading zeros.
RT_API std::string dateText(const DateTime& value);
// dateText, followed by "12时5分3秒" when the time of day is not midnight.
RT_API std::string dateTimeText(const DateTime& value);
// 1..12 -> 28..31; 0 for a month outside 1..12.
RT_API int daysInMonth(int year, int month);
RT_API bool isValid(const DateTime& value);
// The local time of this machine.
RT_API DateTime now();

}  // namespace datetime
}  // namespace rt
