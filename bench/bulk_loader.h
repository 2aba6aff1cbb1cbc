#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "record_plan.h"

namespace tmbench {

struct LoadSettings {
    std::size_t batchRows = 500;
    std::size_t batchesPerTransaction = 20;
    int threads = 4;
    std::uint64_t seed = 1;
    std::uint64_t serialBase = 0;
    std::string label = "records";
};

struct LoadResult {
    bool ok = false;
    std::size_t rows = 0;
    std::size_t attachmentRows = 0;
    std::size_t blobBytes = 0;
    double seconds = 0;
};

// Builds the batches of `specs` on worker threads and sends them in order on the connection:
// ids follow the plan's order, so they rise with the submission times. Commits every few
// batches and prints progress on stderr.
LoadResult loadRecords(std::int32_t connection, const std::vector<RecordSpec>& specs,
                       const LoadSettings& settings);

}  // namespace tmbench
