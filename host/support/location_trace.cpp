/*
 * Stamps each report with the current time, writes it to an optional log file and then to a
 * bounded queue in memory. File and queue are both written under one mutex, so they agree on the
 * order. Clearing empties the queue only; lines already in the file stay.
 */
#include "hostsupport/location_trace.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <utility>

namespace hostsupport::trace {
namespace {

struct Trace {
    std::mutex mutex;
    std::deque<TraceEntry> entries;
    // The log stays open between reports; it is reopened when TM_TRACE_LOG names another file.
    std::string logPath;
    std::ofstream log;
};

Trace& trace() {
    static Trace instance;
    return instance;
}

void appendToLog(Trace& t, const TraceEntry& entry) {
    // Read anew at each report, so a changed or unset variable takes effect with the next one.
    const char* path = std::getenv("TM_TRACE_LOG");
    if (path == nullptr || *path == '\0') {
        if (t.log.is_open()) t.log.close();
        t.logPath.clear();
        return;
    }
    if (!t.log.is_open() || t.logPath != path) {
        if (t.log.is_open()) t.log.close();
        t.logPath = path;
        t.log.open(t.logPath, std::ios::out | std::ios::app | std::ios::binary);
    }
    // A log that failed to open is skipped without an error, and the next report tries to open it
    // again.
    if (!t.log) return;
    t.log << rt::datetime::toMysql(entry.time) << '\t' << entry.locationCode << '\t'
          << entry.employeeNo << '\t' << entry.version << '\n';
    t.log.flush();
}

}  // namespace

void report(std::string locationCode, std::string employeeNo, std::string version) {
    // The time is taken before the lock, so entries of competing threads can stand slightly out of
    // time order.
    TraceEntry entry{std::move(locationCode), std::move(employeeNo), std::move(version),
                     rt::datetime::now()};
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    appendToLog(t, entry);
    t.entries.push_back(std::move(entry));
    while (t.entries.size() > kCapacity)
        t.entries.pop_front();
}

std::vector<TraceEntry> entries() {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    return {t.entries.begin(), t.entries.end()};
}

void clear() {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    t.entries.clear();
}

}  // namespace hostsupport::trace
