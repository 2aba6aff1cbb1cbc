#include "measurement.h"

#include <algorithm>
#include <chrono>
#include <set>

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

template <typename Step>
double timedMs(Step step, bool* ok) {
    const Clock::time_point start = Clock::now();
    const bool done = step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!done) *ok = false;
    return ms;
}

}  // namespace

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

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

std::int64_t Measurer::received(const std::function<bool()>& step, bool* ok) {
    const auto before = bytesSent(connection_);
    if (!step()) *ok = false;
    const auto after = bytesSent(connection_);
    if (!before || !after) return 0;
    return std::max<std::int64_t>(0, *after - *before - statusOverhead_);
}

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
    hostsupport::journal::clear();
    const auto pagesBefore = pageReads(admin_);
    double firstRunMs = 0;
    m.bytesReceived = received(
        [&] {
            if (!capture_.start()) return false;
            const Clock::time_point start = Clock::now();
            const bool done = operation.run();
            firstRunMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            const auto statements = capture_.stop(thread_);
            if (!statements) return false;
            m.statements = *statements;
            return done;
        },
        &ok);
    const auto pagesAfter = pageReads(admin_);
    if (pagesBefore && pagesAfter) m.pagesRead = *pagesAfter - *pagesBefore;
    checkJournal(m);
    rt::ui::processEvents();
    if (!ok) {
        m.problem = "the step failed on its first run";
        return m;
    }
    if (m.hasFloor()) {
        ok = prepare();
        inspectResults(m);
        ok = ok && prepare();
        m.floorBytesReceived = received([&] { return replay(m.statements); }, &ok);
    }

    std::vector<double> figures;
    std::vector<double> floors;
    // Short steps get more rounds: a few runs of a millisecond say little about their median.
    const bool quick = firstRunMs < kQuickStepMs;
    const int rounds = quick ? std::max(runs_, kQuickRounds) : runs_;
    for (int i = 0; i < rounds && ok; ++i) {
        // Alternating the order keeps a warm-up or a flush from favouring either side.
        for (int half = 0; half < 2; ++half) {
            const bool floorFirst = i % 2 == 0;
            const bool floorTurn = (half == 0) == floorFirst;
            if (floorTurn && !m.hasFloor()) continue;
            ok = ok && prepare();
            if (floorTurn) {
                floors.push_back(timedMs([&] { return replay(m.statements); }, &ok));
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
    m.figureMs = median(figures);
    m.floorMs = median(floors);
    m.ok = true;
    return m;
}

}  // namespace tmbench
