/*
 * Keeps the recorded calls in one process-wide queue behind a mutex and hands each new entry to an
 * optional observer. Readers get copies, so what they hold stays valid while other threads go on
 * recording or clear the queue.
 */
#include "hostsupport/call_journal.h"

#include <deque>
#include <mutex>
#include <utility>

namespace hostsupport::journal {
namespace {

struct Journal {
    std::mutex mutex;
    std::deque<JournalEntry> entries;
    Observer observer;
};

Journal& journal() {
    static Journal instance;
    return instance;
}

}  // namespace

void record(std::string routine, std::vector<std::string> arguments) {
    Journal& j = journal();
    Observer observer;
    // Kept as a local besides the copy in the queue, so that the observer gets an entry that a
    // concurrent trim or clear cannot destroy.
    JournalEntry entry{std::move(routine), std::move(arguments)};
    {
        std::lock_guard lock(j.mutex);
        j.entries.push_back(entry);
        while (j.entries.size() > kCapacity)
            j.entries.pop_front();
        // Copied under the lock, so that a concurrent setObserver cannot replace the function
        // while it is being called.
        observer = j.observer;
    }
    // Outside the lock: the observer may call routines that record again.
    if (observer) observer(entry);
}

void setObserver(Observer observer) {
    Journal& j = journal();
    std::lock_guard lock(j.mutex);
    j.observer = std::move(observer);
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
