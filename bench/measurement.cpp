/*
 * Measures one step at a time and sets its time beside two yardsticks: a replay of the SQL it
 * sent, and hand-written statements for the same answer. A first, observed run gathers statements,
 * bytes, page reads and memory, and its results decide which of the two comparisons can follow.
 * Rounds of timed runs then go into separate lists that end as medians. The cold measurement
 * stands apart from this and restarts the server before either side. Failures travel through a
 * shared ok flag that is cleared but not set again by the timing helpers.
 */
#include "measurement.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

#include "hostsupport/call_journal.h"
#include "runtime/db.h"
#include "runtime/ui/windows.h"

namespace tmbench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kQuickStepMs = 50;
constexpr int kQuickRounds = 21;

const std::set<std::string>& blobColumns() {
    static const std::set<std::string> names = {"测试备注", "反馈备注", "附件"};
    return names;
}

// The host routines whose second argument is an SQL text.
const std::set<std::string>& sqlRoutines() {
    static const std::set<std::string> names = {"外部接口_单项查询", "外部接口_多项查询",
                                                "外部接口_执行语句", "外部接口_记录是否存在"};
    return names;
}

// Clears `*ok` on failure but leaves it alone on success, so the caller starts it at true and can
// pass the same flag to several runs. The time comes back either way.
template <typename Step>
double timedMs(Step step, bool* ok) {
    const Clock::time_point start = Clock::now();
    const bool done = step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!done) *ok = false;
    return ms;
}

// For "VmHWM:   1234 kB" the text after the colon is parsed, leading blanks are skipped and
// reading stops before the unit, giving 1234. A field that is not found, or a file that does not
// open, gives 0.
std::int64_t statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The length test comes before the colon test, so the index stays inside the line. Asking
        // for the colon rejects longer names that merely begin with `field`.
        if (line.compare(0, field.size(), field) != 0 || line.size() <= field.size() ||
            line[field.size()] != ':') {
            continue;
        }
        std::istringstream value(line.substr(field.size() + 1));
        std::int64_t kb = 0;
        value >> kb;
        return kb;
    }
    return 0;
}

}  // namespace

std::int64_t peakMemoryKb() {
    return statusKb("VmHWM");
}

std::int64_t residentMemoryKb() {
    return statusKb("VmRSS");
}

void resetPeakMemory() {
    // Freed heap the allocator still holds would hide what the next step takes anew.
    ::malloc_trim(0);
    // "5" sets the peak back to what the process holds now (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The second restart keeps the physical floor from profiting from pages the step has just brought
// into the server's cache. Preparation follows each restart because it needs the new connections.
// A false return can leave `coldMs` filled without its counterpart.
bool measureCold(const Operation& operation, const Restart& restart, Measurement& m) {
    const auto prepare = [&] { return !operation.prepare || operation.prepare(); };
    if (!restart() || !prepare()) return false;
    resetPeakMemory();
    const std::int64_t before = residentMemoryKb();
    bool ok = true;
    m.coldMs = timedMs(operation.run, &ok);
    m.coldPeakKb = std::max<std::int64_t>(0, peakMemoryKb() - before);
    rt::ui::processEvents();
    if (!ok || !operation.physical) return ok;
    if (!restart() || !prepare()) return false;
    FloorAnswer answer;
    m.coldPhysicalMs = timedMs([&] { return operation.physical(answer); }, &ok);
    return ok;
}

// Takes a copy, so sorting leaves the caller's order alone. {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
// An empty list gives 0, which the ratio methods of `Measurement` read as having no floor.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `ready_` turns true only after the capture, the thread id and both counter readings have worked.
// A run count below 1 is raised to 1, so at least one round takes place.
Measurer::Measurer(std::int32_t connection, std::int32_t admin, int runs)
    : connection_(connection), admin_(admin), runs_(runs < 1 ? 1 : runs), capture_(admin) {
    const auto thread = threadId(connection_);
    const auto first = bytesSent(connection_);
    const auto second = bytesSent(connection_);
    if (!capture_.ready() || !thread || !first || !second) return;
    thread_ = *thread;
    // Reading the counter costs one small result, which the next reading includes.
    statusOverhead_ = *second - *first;
    ready_ = true;
}

// With 5000 before, 9180 after and an overhead of 180, the step received 4000 bytes. A counter
// that cannot be read gives 0 without failing the step; only the step itself clears `*ok`.
std::int64_t Measurer::received(const std::function<bool()>& step, bool* ok) {
    const auto before = bytesSent(connection_);
    if (!step()) *ok = false;
    const auto after = bytesSent(connection_);
    if (!before || !after) return 0;
    return std::max<std::int64_t>(0, *after - *before - statusOverhead_);
}

// Stops at the first statement that fails. Each record set goes out of scope before the next
// statement is sent on the same connection.
bool Measurer::replay(const std::vector<std::string>& statements) {
    for (const std::string& statement : statements) {
        if (returnsRows(statement)) {
            rt::db::RecordSet set(rt::db::query(connection_, statement));
            if (!set.valid()) return false;
        } else if (!rt::db::execute(connection_, statement)) {
            return false;
        }
    }
    return true;
}

// Runs the row-returning statements once more, outside any timing, and reads every row only where
// a result has a blob column. A query that fails here is skipped and does not fail the
// measurement.
void Measurer::inspectResults(Measurement& m) {
    for (const std::string& statement : m.statements) {
        if (!returnsRows(statement)) continue;
        rt::db::RecordSet set(rt::db::query(connection_, statement));
        if (!set.valid()) continue;
        std::vector<std::string> blobs;
        for (int i = 0; i < rt::db::fieldCount(set.handle()); ++i) {
            const std::string name = rt::db::fieldName(set.handle(), i);
            if (blobColumns().count(name) != 0) blobs.push_back(name);
        }
        if (blobs.empty()) continue;
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
            for (const std::string& name : blobs) {
                ++m.blobCells;
                m.blobBytes +=
                    static_cast<std::int64_t>(rt::db::fieldBytes(set.handle(), name).size());
            }
        }
    }
}

// Right after the step's first run, while its list still shows what it found.
void Measurer::checkPhysical(const Operation& operation, Measurement& m) {
    // A failing floor sets `problem`, which makes `measure` return before its rounds. Differing
    // rows are only recorded, and timing goes on.
    if (!operation.physical) return;
    FloorAnswer answer;
    if (!operation.physical(answer)) {
        m.problem = "the physical floor failed";
        return;
    }
    m.hasPhysical = true;
    if (operation.sameRows) m.rowsDiffer = operation.sameRows(answer);
}

// Texts must match exactly. Journal entries are counted per call, so one uncaptured text handed
// over twice adds 2 to `journalMissing`.
void Measurer::checkJournal(Measurement& m) {
    const std::set<std::string> sent(m.statements.begin(), m.statements.end());
    for (const auto& entry : hostsupport::journal::entries()) {
        if (sqlRoutines().count(entry.routine) == 0 || entry.arguments.size() < 2) continue;
        ++m.journalStatements;
        if (sent.count(entry.arguments[1]) == 0) ++m.journalMissing;
    }
}

Measurement Measurer::measure(const Operation& operation) {
    Measurement m;
    m.name = operation.name;
    m.detail = operation.detail;
    const auto prepare = [&] { return !operation.prepare || operation.prepare(); };

    bool ok = prepare();
    // Cleared after the preparation, so that `checkJournal` sees only calls made from the step
    // onwards.
    hostsupport::journal::clear();
    const auto pagesBefore = pageReads(admin_);
    double firstRunMs = 0;
    m.bytesReceived = received(
        [&] {
            const bool capture = operation.captureStatements;
            if (capture && !capture_.start()) return false;
            resetPeakMemory();
            const std::int64_t before = residentMemoryKb();
            const Clock::time_point start = Clock::now();
            const bool done = operation.run();
            firstRunMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            m.peakKb = std::max<std::int64_t>(0, peakMemoryKb() - before);
            // `done` is returned only after the capture has been stopped, so a failed step does
            // not leave it running. Without a capture `statements` stays empty, and `hasFloor`
            // then leaves out the same-SQL side.
            if (!capture) return done;
            const auto statements = capture_.stop(thread_);
            if (!statements) return false;
            m.statements = *statements;
            return done;
        },
        &ok);
    const auto pagesAfter = pageReads(admin_);
    if (pagesBefore && pagesAfter) m.pagesRead = *pagesAfter - *pagesBefore;
    if (operation.captureStatements) checkJournal(m);
    if (ok) checkPhysical(operation, m);
    rt::ui::processEvents();
    if (!ok) {
        m.problem = "the step failed on its first run";
        return m;
    }
    if (!m.problem.empty()) return m;
    if (m.hasFloor()) {
        // The first preparation brings back the data the step started from, since a delete would
        // leave nothing to inspect. The second one gives the replay the same start as the step.
        ok = prepare();
        inspectResults(m);
        ok = ok && prepare();
        m.floorBytesReceived = received([&] { return replay(m.statements); }, &ok);
    }

    std::vector<double> figures;
    std::vector<double> floors;
    std::vector<double> physicals;
    // Short steps get more rounds: a few runs of a millisecond say little about their median.
    const bool quick = firstRunMs < kQuickStepMs;
    // With `runs_` at 5, a first run of 3 ms leads to 21 rounds and one of 80 ms to 5. A larger
    // `runs_` is kept.
    const int rounds = quick ? std::max(runs_, kQuickRounds) : runs_;
    enum Side { Step, SameSql, Physical };
    for (int i = 0; i < rounds && ok; ++i) {
        // Rotating the order keeps a warm-up or a flush from favouring any side.
        for (int turn = 0; turn < 3; ++turn) {
            // Round 0 goes Step, SameSql, Physical; round 1 SameSql, Physical, Step; round 2
            // Physical, Step, SameSql.
            const auto side = static_cast<Side>((turn + i) % 3);
            if (side == SameSql && !m.hasFloor()) continue;
            if (side == Physical && !m.hasPhysical) continue;
            ok = ok && prepare();
            if (side == SameSql) {
                floors.push_back(timedMs([&] { return replay(m.statements); }, &ok));
            } else if (side == Physical) {
                FloorAnswer answer;
                physicals.push_back(timedMs([&] { return operation.physical(answer); }, &ok));
            } else {
                figures.push_back(timedMs(operation.run, &ok));
            }
            rt::ui::processEvents();
        }
    }
    if (!ok) {
        m.problem = "a later run failed";
        return m;
    }
    // Sides that were left out have empty lists and so a median of 0. `ok` is set only here, so
    // every earlier return leaves it false.
    m.figureMs = median(figures);
    m.floorMs = median(floors);
    m.physicalMs = median(physicals);
    m.ok = true;
    return m;
}

}  // namespace tmbench
