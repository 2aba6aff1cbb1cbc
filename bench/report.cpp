/*
 * Prints benchmark results to standard output: a detailed table for one run, a Markdown table
 * across all runs, and a growth comparison of the smallest and largest. The runs are only read,
 * and the last two functions sort pointers to them by record count. Steps are matched between runs
 * by name through find, so a step must carry the same name in each run to be compared. The small
 * formatters return "-" for a figure that wasn't taken, which keeps the columns in place.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>

namespace tmbench {
namespace {

// A ratio of exactly 2 is not marked. The closing line of printSummary states this limit as fixed
// text, so the two must change together.
constexpr double kRatioLimit = 2.0;
// Growth below this many ms is timer noise, not a trend.
constexpr double kNoiseMs = 0.5;
// Time may grow a quarter faster than the floor before it is marked: if the floor grows 4 times,
// the limit is 5.
constexpr double kGrowthSlack = 1.25;

// 1 000 000: thousands apart, as the figures are quoted.
std::string grouped(std::int64_t value) {
    // A blank goes before a digit when the digits left, itself included, are a multiple of three:
    // 1234567 becomes 1 234 567. The check on i keeps 123456 from starting with a blank.
    const std::string digits = std::to_string(value);
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) result += ' ';
        result += digits[i];
    }
    return result;
}

// Returns the first match, or null when the run lacks the step. The pointer leads into the run's
// own list, so it lasts only as long as that list is unchanged.
const Measurement* find(const DatabaseRun& run, const std::string& name) {
    for (const Measurement& m : run.measurements) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

}  // namespace

namespace {

// Two decimals below 100 and none from there up: 99.5 prints as 99.50, 123.4 as 123.
std::string figure(double ms, bool has) {
    if (!has) return "-";
    char text[32];
    std::snprintf(text, sizeof text, ms >= 100 ? "%.0f" : "%.2f", ms);
    return text;
}

// The mark goes by the unrounded ratio, so 2.004 prints as 2.00!.
std::string ratioText(double ratio, bool has) {
    if (!has) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", ratio, ratio > kRatioLimit ? "!" : "");
    return text;
}

std::string megabytes(std::int64_t kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kb) / 1024.0);
    return text;
}

}  // namespace

void printRun(const DatabaseRun& run, bool showStatements) {
    std::printf(
        "\nN = %s test records (database %s: %s rows in cs_gl, %s of them in the big "
        "module); median of %d runs\n",
        grouped(run.records).c_str(), run.database.c_str(), grouped(run.tableRows).c_str(),
        grouped(run.bigModuleRows).c_str(), run.runs);
    // The widths repeat those of the row format below; a column changed in one must be changed in
    // the other.
    std::printf("%-42s %9s %9s %6s %9s %7s %9s %9s %7s %8s %8s %6s %9s %5s\n", "operation",
                "time ms", "sql ms", "ratio", "phys ms", "ratio", "cold ms", "c.phys", "ratio",
                "peak MB", "KB recv", "blobs", "pages rd", "stmts");
    for (const Measurement& m : run.measurements) {
        const std::string name = (m.detail ? "  of which " : "") + m.name;
        // A failed step shows its problem in place of figures, and its notes and statements are
        // skipped too.
        if (!m.ok) {
            std::printf("%-42s  FAILED: %s\n", name.c_str(), m.problem.c_str());
            continue;
        }
        // A cold time of 0 means there is none to show; the cold physical figure and ratio also
        // need a physical floor.
        const bool cold = m.coldMs > 0;
        std::printf(
            "%-42s %9.2f %9s %6s %9s %7s %9s %9s %7s %8s %8.1f %6zu %9lld %5zu\n", name.c_str(),
            m.figureMs, figure(m.floorMs, m.hasFloor()).c_str(),
            ratioText(m.ratio(), m.hasFloor()).c_str(), figure(m.physicalMs, m.hasPhysical).c_str(),
            ratioText(m.physicalRatio(), m.hasPhysical).c_str(), figure(m.coldMs, cold).c_str(),
            figure(m.coldPhysicalMs, cold && m.hasPhysical).c_str(),
            ratioText(m.coldRatio(), cold && m.hasPhysical).c_str(), megabytes(m.peakKb).c_str(),
            static_cast<double>(m.bytesReceived) / 1024.0, m.blobCells,
            static_cast<long long>(m.pagesRead), m.statements.size());
        if (!m.rowsDiffer.empty())
            std::printf("    note: the physical floor's rows differ: %s\n", m.rowsDiffer.c_str());
        if (m.journalMissing > 0) {
            std::printf(
                "    note: %zu of the %zu SQL texts the module handed the host were not "
                "found in the server's log\n",
                m.journalMissing, m.journalStatements);
        }
        if (showStatements) {
            for (const std::string& statement : m.statements) {
                // Cut after 200 bytes, with dots only if something was dropped. The cut counts
                // bytes, so it can fall inside a multi-byte character.
                std::printf("    | %s%s\n", statement.substr(0, 200).c_str(),
                            statement.size() > 200 ? " ..." : "");
            }
        }
    }
}

void printSummary(const std::vector<DatabaseRun>& runs) {
    if (runs.empty()) return;
    // Pointers are sorted because the caller's list is const, and this also avoids copying whole
    // runs.
    std::vector<const DatabaseRun*> sorted;
    for (const DatabaseRun& run : runs)
        sorted.push_back(&run);
    std::sort(sorted.begin(), sorted.end(),
              [](const DatabaseRun* a, const DatabaseRun* b) { return a->records < b->records; });
    const DatabaseRun& large = *sorted.back();
    const std::string n = grouped(large.records);
    std::printf("\n| step |");
    for (const DatabaseRun* run : sorted)
        std::printf(" %s ms |", grouped(run->records).c_str());
    std::printf(
        " physical ms | ratio | same-SQL ms | cold ms | cold physical ms | cold ratio | "
        "peak MB |\n|---|");
    // One cell per run, then seven fixed ones; the count must match the header above for the
    // Markdown table to hold together.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        std::printf("---:|");
    std::printf("---:|---:|---:|---:|---:|---:|---:|\n");
    // The largest run decides which steps get a row. A step that is missing or failed in a smaller
    // run shows "-" in that run's column.
    for (const Measurement& m : large.measurements) {
        const std::string name = (m.detail ? "of which " : "") + m.name;
        std::printf("| %s |", name.c_str());
        for (const DatabaseRun* run : sorted) {
            const Measurement* at = find(*run, m.name);
            // The string made by figure lives until the printf call ends, so its c_str() can be
            // passed on directly.
            std::printf(" %s |", at && at->ok ? figure(at->figureMs, true).c_str() : "-");
        }
        // A failed step counts as not cold, so its cold cells become dashes along with the others.
        const bool cold = m.ok && m.coldMs > 0;
        std::printf(" %s | %s | %s | %s | %s | %s | %s |\n",
                    figure(m.physicalMs, m.ok && m.hasPhysical).c_str(),
                    ratioText(m.physicalRatio(), m.ok && m.hasPhysical).c_str(),
                    figure(m.floorMs, m.ok && m.hasFloor()).c_str(), figure(m.coldMs, cold).c_str(),
                    figure(m.coldPhysicalMs, cold && m.hasPhysical).c_str(),
                    ratioText(m.coldRatio(), cold && m.hasPhysical).c_str(),
                    m.ok ? megabytes(m.peakKb).c_str() : "-");
    }
    std::printf("\nratio, cold ratio: time / physical floor at N = %s; ! above 2\n", n.c_str());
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
    // The lower bound of 1 avoids dividing by zero when the smallest run has no records.
    std::printf("\nGrowth from N = %s to N = %s (%.0fx the records)\n",
                grouped(small.records).c_str(), grouped(large.records).c_str(),
                static_cast<double>(large.records) /
                    static_cast<double>(std::max<std::int64_t>(small.records, 1)));
    std::printf("%-36s %10s %10s %10s %10s %9s %9s %4s\n", "operation", "time ms", "time ms",
                "floor ms", "floor ms", "time x", "floor x", "");
    for (const Measurement& big : large.measurements) {
        const Measurement* little = find(small, big.name);
        // Growth needs a good result at both sizes, so other steps are left out instead of shown
        // with dashes.
        if (!little || !little->ok || !big.ok) continue;
        const std::string name = (big.detail ? "  of which " : "") + big.name;
        const double timeGrowth = big.figureMs / std::max(little->figureMs, 1e-6);
        // Without a floor at both sizes there is nothing to judge the growth by, so the row shows
        // the times and carries no mark.
        if (!big.hasFloor() || !little->hasFloor()) {
            std::printf("%-36s %10.2f %10.2f %10s %10s %9.2f %9s\n", name.c_str(), little->figureMs,
                        big.figureMs, "-", "-", timeGrowth, "-");
            continue;
        }
        // Example: time 10 to 60 ms over a floor of 8 to 32 ms grows 6 times against 4, past the
        // limit of 5, and the gap widens from 2 to 28 ms, so it is marked. Time 0.2 to 0.6 over
        // 0.1 to 0.2 also grows too fast, but its gap widens by only 0.3 ms and stays unmarked.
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
