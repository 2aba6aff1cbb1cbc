#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "statement_capture.h"

namespace tmbench {

// What a physical floor found: the ids of the rows it would show, in the order shown, and the
// number of rows of the whole answer where the step counts them.
struct FloorAnswer {
    std::vector<std::int64_t> ids;
    std::optional<std::int64_t> count;
};

// One benchmarked step: the module's path, and what must hold before each of its runs.
struct Operation {
    std::string name;
    std::function<bool()> prepare;  // untimed, before every run of the step and of its floors
    std::function<bool()> run;      // the timed step; false when it did not do its job
    bool detail = false;            // a part of the step above, shown for where the time goes
    // False for a step whose statements carry their blobs as long data: the general log cannot
    // give those back, so there is no same-SQL floor to replay.
    bool captureStatements = true;
    // The physical floor: hand-written statements that give the same rows as fast as the
    // server can, whatever the module sends. None for a step without SQL.
    std::function<bool(FloorAnswer&)> physical;
    // After a run of the step and one of its physical floor: "" when the module showed what the
    // floor found, else what differs.
    std::function<std::string(const FloorAnswer&)> sameRows;
};

inline Operation makeStep(std::string name, std::function<bool()> prepare,
                          std::function<bool()> run, bool detail = false) {
    Operation step;
    step.name = std::move(name);
    step.prepare = std::move(prepare);
    step.run = std::move(run);
    step.detail = detail;
    return step;
}

struct Measurement {
    std::string name;
    bool detail = false;
    bool ok = false;
    std::string problem;
    double figureMs = 0;
    double floorMs = 0;  // 0 when the step sends no statement
    std::int64_t bytesReceived = 0;
    std::int64_t floorBytesReceived = 0;
    std::int64_t pagesRead = 0;  // InnoDB pages (16 KB) the server looked at for the step
    std::vector<std::string> statements;
    std::size_t blobCells = 0;  // document and attachment cells in the step's results
    std::int64_t blobBytes = 0;
    std::size_t journalStatements = 0;  // SQL texts the module handed the host
    std::size_t journalMissing = 0;     // of those, not found among the captured statements
    bool hasPhysical = false;
    double physicalMs = 0;
    std::string rowsDiffer;  // the physical floor's rows were not the module's
    // Peak resident memory of the step's first run above what the process held before it.
    std::int64_t peakKb = 0;
    // First run after the server was restarted (0: not measured).
    double coldMs = 0;
    double coldPhysicalMs = 0;
    std::int64_t coldPeakKb = 0;

    bool hasFloor() const { return !statements.empty(); }
    double ratio() const { return floorMs > 0 ? figureMs / floorMs : 0; }
    double physicalRatio() const { return physicalMs > 0 ? figureMs / physicalMs : 0; }
    double coldRatio() const { return coldPhysicalMs > 0 ? coldMs / coldPhysicalMs : 0; }
};

// Resident memory of this process: the peak since the last resetPeakMemory, and now (KB).
std::int64_t peakMemoryKb();
std::int64_t residentMemoryKb();
void resetPeakMemory();

// One run of the step, and one of its physical floor, each with the server just restarted by
// `restart`, which also hands over new connections. Fills the cold figures of `m`.
using Restart = std::function<bool()>;
bool measureCold(const Operation& operation, const Restart& restart, Measurement& m);

// Runs a step once with the general log on to learn its statements and what it received,
// then `runs` times against `runs` replays of those statements on the same connection (the
// same-SQL floor: the client library alone) and `runs` runs of its physical floor, in turns,
// and keeps the medians. Steps under 50 ms get at least 21 rounds.
class Measurer {
  public:
    Measurer(std::int32_t connection, std::int32_t admin, int runs);

    bool ready() const { return ready_; }
    Measurement measure(const Operation& operation);

  private:
    bool replay(const std::vector<std::string>& statements);
    void checkPhysical(const Operation& operation, Measurement& m);
    void inspectResults(Measurement& m);
    void checkJournal(Measurement& m);
    std::int64_t received(const std::function<bool()>& step, bool* ok);

    std::int32_t connection_;
    std::int32_t admin_;
    int runs_;
    StatementCapture capture_;
    std::int64_t thread_ = 0;
    std::int64_t statusOverhead_ = 0;
    bool ready_ = false;
};

double median(std::vector<double> values);

}  // namespace tmbench
