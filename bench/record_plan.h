#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What each generated test record is, decided up front in one pass so that every record number
// is unique (模块编号_testtype_n, n counting per module and test type) and the submission
// times rise with the rows' ids. Documents are made later from this, on several threads.
namespace tmbench {

// Days counted from 1970-01-01, and back.
std::int32_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int32_t days, int& year, int& month, int& day);
std::string dateText(std::int32_t days);                       // YYYY-MM-DD
std::string dateTimeText(std::int32_t days, int secondOfDay);  // YYYY-MM-DD hh:mm:ss

struct RecordSpec {
    std::int32_t day = 0;
    std::int32_t second = 0;  // of the day
    std::int16_t module = 0;  // catalogue module index
    std::int8_t type = 0;     // index into catalogue::testTypes(), -1 for an error report
    std::int8_t staff = 0;
    std::int32_t running = 0;  // n of the record number
    bool answered = false;
    std::int32_t answerDay = 0;  // of the feedback, never after the plan's last day
    std::int32_t answerSecond = 0;
    std::int8_t attachments = 0;  // 0, 1 or 2 files
};

struct PlanSettings {
    std::int64_t records = 0;
    std::uint64_t seed = 1;
    std::int32_t firstDay = 0;  // inclusive, days from 1970-01-01
    std::int32_t lastDay = 0;   // inclusive
};

// Records over the 200 ordinary modules, in submission order; weekdays carry most of them.
std::vector<RecordSpec> planRecords(const PlanSettings& settings);
// Records of the big module only, spread over the same days.
std::vector<RecordSpec> planBigModule(const PlanSettings& settings, std::int64_t records);

// The record's number, e.g. M017_test_3_42.
std::string recordNumber(const RecordSpec& spec);
std::string testTypeCode(const RecordSpec& spec);

}  // namespace tmbench
