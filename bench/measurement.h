#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "statement_capture.h"

namespace tmbench {

// One benchmarked step: the module's path, and what must hold before each of its runs.
struct Operation {
    std::string name;
    std::function<bool()> prepare;  // untimed, before every run of the step and of its floor
    std::function<bool()> run;      // the timed step; false when it did not do its job
    bool detail = false;            // a part of the step above, shown for where the time goes
};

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

    bool hasFloor() const { return !statements.empty(); }
    double ratio() const { return floorMs > 0 ? figureMs / floorMs : 0; }
};

// Runs a step once with the general log on to learn its statements and what it received,
// then `runs` times against `runs` replays of those statements on the same connection (the
// floor: the client library alone), alternating, and keeps the medians. Steps under 50 ms get
// at least 21 rounds.
class Measurer {
  public:
    Measurer(std::int32_t connection, std::int32_t admin, int runs);

    bool ready() const { return ready_; }
    Measurement measure(const Operation& operation);

  private:
    bool replay(const std::vector<std::string>& statements);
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
