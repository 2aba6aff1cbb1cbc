#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measurement.h"

namespace tmbench {

struct DatabaseRun {
    std::string database;
    std::int64_t records = 0;    // generated test records (N)
    std::int64_t tableRows = 0;  // rows of cs_gl, the big module's included
    std::int64_t bigModuleRows = 0;
    int runs = 0;
    std::vector<Measurement> measurements;
};

// One table per database: operation, time, floor, ratio (flagged above 2), what the step
// received and how many document or attachment cells came with it.
void printRun(const DatabaseRun& run, bool showStatements);

// One markdown table over all databases: each step's time at every N, and at the largest N its
// physical floor, the ratio, the same-SQL floor, the cold figures and the peak memory.
void printSummary(const std::vector<DatabaseRun>& runs);

// From the smallest N to the largest: how each figure and its floor grew; a figure flagged
// when it grew clearly faster than its floor.
void printGrowth(const std::vector<DatabaseRun>& runs);

}  // namespace tmbench
