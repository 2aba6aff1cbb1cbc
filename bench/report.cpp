#include "report.h"

#include <algorithm>
#include <cstdio>

namespace tmbench {
namespace {

constexpr double kRatioLimit = 2.0;
// Growth below this many ms is timer noise, not a trend.
constexpr double kNoiseMs = 0.5;
constexpr double kGrowthSlack = 1.25;

// 1 000 000: thousands apart, as the figures are quoted.
std::string grouped(std::int64_t value) {
    const std::string digits = std::to_string(value);
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) result += ' ';
        result += digits[i];
    }
    return result;
}

const Measurement* find(const DatabaseRun& run, const std::string& name) {
    for (const Measurement& m : run.measurements) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

}  // namespace

void printRun(const DatabaseRun& run, bool showStatements) {
    std::printf(
        "\nN = %s test records (database %s: %s rows in cs_gl, %s of them in the big "
        "module); median of %d runs\n",
        grouped(run.records).c_str(), run.database.c_str(), grouped(run.tableRows).c_str(),
        grouped(run.bigModuleRows).c_str(), run.runs);
    std::printf("%-36s %10s %10s %7s %4s %9s %9s %6s %9s %5s\n", "operation", "time ms", "floor ms",
                "ratio", "", "KB recv", "floor KB", "blobs", "pages rd", "stmts");
    for (const Measurement& m : run.measurements) {
        const std::string name = (m.detail ? "  of which " : "") + m.name;
        if (!m.ok) {
            std::printf("%-36s  FAILED: %s\n", name.c_str(), m.problem.c_str());
            continue;
        }
        char floor[32] = "-";
        char ratio[32] = "-";
        if (m.hasFloor()) {
            std::snprintf(floor, sizeof floor, "%.2f", m.floorMs);
            std::snprintf(ratio, sizeof ratio, "%.2f", m.ratio());
        }
        const bool flagged = m.hasFloor() && m.ratio() > kRatioLimit;
        std::printf("%-36s %10.2f %10s %7s %4s %9.1f %9.1f %6zu %9lld %5zu\n", name.c_str(),
                    m.figureMs, floor, ratio, flagged ? ">2!" : "",
                    static_cast<double>(m.bytesReceived) / 1024.0,
                    static_cast<double>(m.floorBytesReceived) / 1024.0, m.blobCells,
                    static_cast<long long>(m.pagesRead), m.statements.size());
        if (m.journalMissing > 0) {
            std::printf(
                "    note: %zu of the %zu SQL texts the module handed the host were not "
                "found in the server's log\n",
                m.journalMissing, m.journalStatements);
        }
        if (showStatements) {
            for (const std::string& statement : m.statements) {
                std::printf("    | %s%s\n", statement.substr(0, 200).c_str(),
                            statement.size() > 200 ? " ..." : "");
            }
        }
    }
}

void printGrowth(const std::vector<DatabaseRun>& runs) {
    if (runs.size() < 2) return;
    std::vector<const DatabaseRun*> sorted;
    for (const DatabaseRun& run : runs)
        sorted.push_back(&run);
    std::sort(sorted.begin(), sorted.end(),
              [](const DatabaseRun* a, const DatabaseRun* b) { return a->records < b->records; });
    const DatabaseRun& small = *sorted.front();
    const DatabaseRun& large = *sorted.back();
    std::printf("\nGrowth from N = %s to N = %s (%.0fx the records)\n",
                grouped(small.records).c_str(), grouped(large.records).c_str(),
                static_cast<double>(large.records) /
                    static_cast<double>(std::max<std::int64_t>(small.records, 1)));
    std::printf("%-36s %10s %10s %10s %10s %9s %9s %4s\n", "operation", "time ms", "time ms",
                "floor ms", "floor ms", "time x", "floor x", "");
    for (const Measurement& big : large.measurements) {
        const Measurement* little = find(small, big.name);
        if (!little || !little->ok || !big.ok) continue;
        const std::string name = (big.detail ? "  of which " : "") + big.name;
        const double timeGrowth = big.figureMs / std::max(little->figureMs, 1e-6);
        if (!big.hasFloor() || !little->hasFloor()) {
            std::printf("%-36s %10.2f %10.2f %10s %10s %9.2f %9s\n", name.c_str(), little->figureMs,
                        big.figureMs, "-", "-", timeGrowth, "-");
            continue;
        }
        const double floorGrowth = big.floorMs / std::max(little->floorMs, 1e-6);
        // Faster growth counts when it is more than noise: the extra time must also be real.
        const bool flagged =
            timeGrowth > floorGrowth * kGrowthSlack &&
            (big.figureMs - big.floorMs) - (little->figureMs - little->floorMs) > kNoiseMs;
        std::printf("%-36s %10.2f %10.2f %10.2f %10.2f %9.2f %9.2f %4s\n", name.c_str(),
                    little->figureMs, big.figureMs, little->floorMs, big.floorMs, timeGrowth,
                    floorGrowth, flagged ? "!" : "");
    }
}

}  // namespace tmbench
