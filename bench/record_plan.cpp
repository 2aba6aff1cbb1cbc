/*
 * Decides what each generated record is and converts between day counts, dates and record numbers.
 * planRecords and planBigModule both run the plan template, with different random streams and
 * different ways of choosing the module. The template walks days and records forward together in
 * one pass, and its generator and counters carry over from record to record, so records can't be
 * planned independently or out of order. Record numbers are later put together from the module,
 * type and counter stored in each spec.
 */
#include "record_plan.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "bench_catalogue.h"
#include "rng.h"

namespace tmbench {
namespace {

// 08:30 is second 30600; with ten hours added, the working day ends at 66600, which is 18:30.
constexpr int kWorkStart = 8 * 3600 + 30 * 60;
constexpr int kWorkSeconds = 10 * 3600;

// Weight of each day: weekends see a few records, weekdays the rest.
std::vector<double> cumulativeDayWeights(std::int32_t firstDay, std::int32_t lastDay) {
    std::vector<double> cumulative;
    double sum = 0;
    for (std::int32_t day = firstDay; day <= lastDay; ++day) {
        // Day 0, a Thursday, gives 3. Adding 10 keeps days before 1970 from going negative: day -1
        // gives 9 % 7 = 2, a Wednesday.
        const int weekday = static_cast<int>(((day % 7) + 10) % 7);  // 0 = Monday
        sum += weekday >= 5 ? 0.1 : 1.0;
        cumulative.push_back(sum);
    }
    // Scales the last entry to 1. In a week from Monday to Sunday the sum is 5.2, so Monday ends
    // at about 0.19.
    for (double& value : cumulative)
        value /= sum;
    return cumulative;
}

// Walks down the weights, subtracting each one passed: with weights 40 and 30, a roll of 55
// becomes 15 and lands on the second type. Type 0 is the fallback when the weights add up to less
// than the roll.
int pickType(Rng& rng) {
    int roll = rng.below(100);
    const auto& types = catalogue::testTypes();
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (roll < types[i].weight) return static_cast<int>(i);
        roll -= types[i].weight;
    }
    return 0;
}

// Records spread over the days in rising time order: record i of `count` falls where the
// cumulative weight passes (i + 0.5) / count.
template <typename ChooseModule>
std::vector<RecordSpec> plan(const PlanSettings& settings, std::int64_t count, std::uint64_t stream,
                             ChooseModule chooseModule) {
    std::vector<RecordSpec> specs;
    if (count <= 0 || settings.lastDay < settings.firstDay) return specs;
    specs.reserve(static_cast<std::size_t>(count));
    const std::vector<double> cumulative =
        cumulativeDayWeights(settings.firstDay, settings.lastDay);
    // One counter per module and type slot (slot 0: error reports).
    std::vector<std::array<std::int32_t, 8>> counters(catalogue::kModuleCount + 1);
    for (auto& slots : counters)
        slots.fill(0);
    Rng rng(settings.seed, stream);
    std::size_t dayIndex = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        // The half step keeps positions off both ends: four records fall at 0.125, 0.375, 0.625
        // and 0.875.
        const double position = (static_cast<double>(i) + 0.5) / static_cast<double>(count);
        // Positions only rise, so the day index never has to go back. The size check holds it on
        // the last day.
        while (dayIndex + 1 < cumulative.size() && cumulative[dayIndex] <= position)
            ++dayIndex;
        const double dayStart = dayIndex == 0 ? 0.0 : cumulative[dayIndex - 1];
        // The share of the day's weight already used sets the time: 0.5 gives 30600 + 18000
        // seconds, or 13:30.
        const double within = (position - dayStart) / (cumulative[dayIndex] - dayStart);
        RecordSpec spec;
        spec.day = settings.firstDay + static_cast<std::int32_t>(dayIndex);
        spec.second = kWorkStart + static_cast<std::int32_t>(within * kWorkSeconds);
        spec.module = static_cast<std::int16_t>(chooseModule(rng));
        const bool errorReport = rng.chance(0.02);
        spec.type = static_cast<std::int8_t>(errorReport ? -1 : pickType(rng));
        spec.staff = static_cast<std::int8_t>(rng.below(catalogue::kStaffCount));
        // Type -1 goes to slot 0 and type 0 to slot 1, so eight slots allow at most seven test
        // types. Counting up before the read makes the first number 1.
        spec.running = ++counters[static_cast<std::size_t>(spec.module)]
                                 [static_cast<std::size_t>(spec.type + 1)];
        spec.answered = rng.chance(1.0 / 3.0);
        if (spec.answered) {
            // An answer on the day of submission comes ten minutes to four hours later, capped at
            // 23:59:59 so it stays on that day. On a later day any working time will do. The cap
            // on the day can pull a late answer back to the submission day.
            spec.answerDay = std::min(spec.day + rng.between(0, 14), settings.lastDay);
            spec.answerSecond = spec.answerDay == spec.day
                                    ? std::min(spec.second + rng.between(600, 4 * 3600), 86399)
                                    : kWorkStart + rng.below(kWorkSeconds);
        }
        // About one in ten test records gets files, and one in five of those gets two. Error
        // reports skip these draws altogether.
        if (!errorReport && rng.chance(0.1)) spec.attachments = rng.chance(0.2) ? 2 : 1;
        specs.push_back(spec);
    }
    return specs;
}

}  // namespace

// Counts years from March, so the leap day comes last and month lengths follow one formula. An era
// is 400 years, or 146097 days. 1970-01-01 becomes year 1969, era 4, day 135080 of the era: 584388
// + 135080 - 719468 = 0.
std::int32_t daysFromCivil(int year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int32_t days, int& year, int& month, int& day) {
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = days - era * 146097;
    // The corrections take out leap days before dividing. On the last day of an era, 146096, they
    // leave 145999, which gives year 399; plain division would give 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

std::string dateText(std::int32_t days) {
    int year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year % 10000, month, day);
    return text;
}

std::string dateTimeText(std::int32_t days, int secondOfDay) {
    char clock[40];
    std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", (secondOfDay / 3600) % 24,
                  (secondOfDay / 60) % 60, secondOfDay % 60);
    return dateText(days) + clock;
}

std::vector<RecordSpec> planRecords(const PlanSettings& settings) {
    return plan(settings, settings.records, 1, [](Rng& rng) {
        // Some modules see far more defects than others: weights 1 to 5.
        for (;;) {
            const int module = rng.below(catalogue::kModuleCount);
            // Modules 0 to 4 get weights 1, 3, 5, 2 and 4, and the pattern repeats. A drawn module
            // is kept in weight out of five cases, else both draws are repeated; as no weight is
            // below 1, each module can be chosen.
            const int weight = 1 + (module * 7) % 5;
            if (rng.below(5) < weight) return module;
        }
    });
}

std::vector<RecordSpec> planBigModule(const PlanSettings& settings, std::int64_t records) {
    // Stream 2 keeps these draws apart from those of planRecords under the same seed.
    return plan(settings, records, 2, [](Rng&) { return catalogue::kBigModule; });
}

std::string testTypeCode(const RecordSpec& spec) {
    return spec.type < 0 ? std::string("test_1")
                         : catalogue::testTypes()[static_cast<std::size_t>(spec.type)].code;
}

std::string recordNumber(const RecordSpec& spec) {
    return catalogue::moduleCode(spec.module) + "_" + testTypeCode(spec) + "_" +
           std::to_string(spec.running);
}

}  // namespace tmbench
