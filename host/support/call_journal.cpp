#include "hostsupport/call_journal.h"

#include <deque>
#include <mutex>
#include <utility>

namespace hostsupport::journal {
namespace {

struct Journal {
    std::mutex mutex;
    std::deque<JournalEntry> entries;
};

Journal& journal() {
    static Journal instance;
    return instance;
}

}  // namespace

void record(std::string routine, std::vector<std::string> arguments) {
    Journal& j = journal();
    std::lock_guard lock(j.mutex);
    j.entries.push_back({std::move(routine), std::move(arguments)});
    while (j.entries.size() > kCapacity)
        j.entries.pop_front();
}

std::vector<JournalEntry> entries() {
    Journal& j = journal();
    std::lock_guard lock(j.mutex);
    return {j.entries.begin(), j.entries.end()};
}

std::vector<JournalEntry> entriesOf(std::string_view routine) {
    Journal& j = journal();
    std::lock_guard lock(j.mutex);
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : j.entries) {
        if (entry.routine == routine) found.push_back(entry);
    }
    return found;
}

void clear() {
    Journal& j = journal();
    std::lock_guard lock(j.mutex);
    j.entries.clear();
}

}  // namespace hostsupport::journal
