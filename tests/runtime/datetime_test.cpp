/*
 * Checks how the rt::datetime functions read, write and validate moments, using tables of inputs
 * and expected results. Server text goes through parseMysql into a DateTime of six fields or into
 * nothing, and toMysql, dateText and dateTimeText turn a DateTime back into text. daysInMonth and
 * isValid are tested on their own for the calendar rules that the parsing cases also touch. The
 * tests share no state, and only the last one depends on the real clock.
 */
#include "runtime/datetime.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <string>
#include <vector>

namespace {

using rt::DateTime;
namespace datetime = rt::datetime;

TEST(DateTime, ParsesServerTexts) {
    // Digits after the seconds are dropped, not rounded: 23:59:59.999999 stays 23:59:59 and does
    // not roll into the next day. A date alone means midnight.
    const std::vector<std::pair<std::string, DateTime>> cases = {
        {"2006-12-30", {2006, 12, 30, 0, 0, 0}},
        {"2006-12-30 12:05:03", {2006, 12, 30, 12, 5, 3}},
        {"2006-12-30T12:05:03", {2006, 12, 30, 12, 5, 3}},
        {"2006-12-30 23:59:59.999999", {2006, 12, 30, 23, 59, 59}},
        {"2006-12-30 00:00:00.5", {2006, 12, 30, 0, 0, 0}},
        {"2008-02-29", {2008, 2, 29, 0, 0, 0}},
        {"2000-02-29 01:02:03", {2000, 2, 29, 1, 2, 3}},
        {"0001-01-01", {1, 1, 1, 0, 0, 0}},
        {"9999-12-31 23:59:59", {9999, 12, 31, 23, 59, 59}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The result is an optional, and an empty one never equals a DateTime, so a refused text
        // fails here without being dereferenced.
        EXPECT_EQ(datetime::parseMysql(text), expected);
    }
}

TEST(DateTime, RejectsWhatNamesNoRealMoment) {
    // The shape is as strict as the calendar: two digits for month and day, seconds required once
    // a time is given, one to six digits after a point, nothing before or after.
    const std::vector<std::string> texts = {
        "",
        "{wrong}",
        "2007-02-29",
        "1900-02-29",
        "2006-13-01",
        "2006-00-10",
        "2006-04-31",
        "2006-12-00",
        "0000-00-00 00:00:00",
        "2006-12-30 24:00:00",
        "2006-12-30 12:60:00",
        "2006-12-30 12:05:60",
        "2006-12-30 12:05",
        "2006-12-30 12:05:03.",
        "2006-12-30 12:05:03.1234567",
        "2006-12-30 12:05:03x",
        "2006-12-30 ",
        " 2006-12-30",
        "2006-1-5",
        "2006/12/30",
        "20061230",
        "2006-12-3a",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(datetime::parseMysql(text), std::nullopt);
    }
}

TEST(DateTime, FormatsForServerAndReader) {
    struct Case {
        DateTime value;
        std::string mysql, date, dateTime;
    };
    // dateTimeText leaves the time out at exact midnight, yet one second later it prints all three
    // parts, zeros included. The reader's texts have no leading zeros, the server's do.
    const std::vector<Case> cases = {
        {{2006, 12, 30, 0, 0, 0}, "2006-12-30 00:00:00", "2006年12月30日", "2006年12月30日"},
        {{2006, 1, 5, 12, 5, 3}, "2006-01-05 12:05:03", "2006年1月5日", "2006年1月5日12时5分3秒"},
        {{2008, 2, 29, 0, 0, 1}, "2008-02-29 00:00:01", "2008年2月29日", "2008年2月29日0时0分1秒"},
        {{2010, 10, 10, 23, 0, 0},
         "2010-10-10 23:00:00",
         "2010年10月10日",
         "2010年10月10日23时0分0秒"},
    };
    for (const auto& [value, mysql, date, dateTime] : cases) {
        SCOPED_TRACE(mysql);
        EXPECT_EQ(datetime::toMysql(value), mysql);
        EXPECT_EQ(datetime::dateText(value), date);
        EXPECT_EQ(datetime::dateTimeText(value), dateTime);
        EXPECT_EQ(datetime::parseMysql(mysql), value);
    }
}

TEST(DateTime, KnowsTheDaysOfEachMonth) {
    struct Case {
        int year, month, days;
    };
    // A century year is a leap year only if 400 divides it, so February has 29 days in 2000 but 28
    // in 1900 and 2100. A month outside 1 to 12 gives 0 days.
    const std::vector<Case> cases = {
        {2008, 2, 29}, {2007, 2, 28},  {2000, 2, 29}, {1900, 2, 28}, {2100, 2, 28},
        {2004, 2, 29}, {2007, 1, 31},  {2007, 4, 30}, {2007, 7, 31}, {2007, 8, 31},
        {2007, 9, 30}, {2007, 12, 31}, {2007, 0, 0},  {2007, 13, 0}, {2007, -1, 0},
    };
    for (const auto& [year, month, days] : cases) {
        SCOPED_TRACE(std::to_string(year) + "-" + std::to_string(month));
        EXPECT_EQ(datetime::daysInMonth(year, month), days);
    }
}

TEST(DateTime, ValidityCoversEveryField) {
    EXPECT_TRUE(datetime::isValid({2008, 2, 29, 23, 59, 59}));
    EXPECT_FALSE(datetime::isValid({2007, 2, 29, 0, 0, 0}));
    EXPECT_FALSE(datetime::isValid({2007, 1, 1, -1, 0, 0}));
    EXPECT_FALSE(datetime::isValid({2007, 1, 1, 0, -1, 0}));
    EXPECT_FALSE(datetime::isValid({2007, 1, 1, 0, 0, 60}));
    // A DateTime left at its defaults is not a valid moment.
    EXPECT_FALSE(datetime::isValid({}));
}

TEST(DateTime, NowIsTheLocalClock) {
    // Compared with Qt's reading of the local clock, retried if a second ticks over between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QDateTime before = QDateTime::currentDateTime();
        const DateTime now = datetime::now();
        const QDateTime after = QDateTime::currentDateTime();
        // The same second on both sides is taken to mean that now() read that second too, so its
        // fields can be compared with before.
        if (before.time().second() != after.time().second()) continue;
        EXPECT_TRUE(datetime::isValid(now));
        EXPECT_EQ(now,
                  (DateTime{before.date().year(), before.date().month(), before.date().day(),
                            before.time().hour(), before.time().minute(), before.time().second()}));
        return;
    }
    FAIL() << "the clock never held still for a second";
}

}  // namespace
