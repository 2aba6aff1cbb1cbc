/*
 * Keeps scripted answers in a first-in, first-out queue behind a mutex, from which each taker
 * removes the oldest.
 */
#include "hostsupport/version_script.h"

#include <deque>
#include <mutex>

namespace hostsupport::versions {
namespace {

struct Script {
    std::mutex mutex;
    std::deque<std::int32_t> answers;
};

Script& script() {
    static Script instance;
    return instance;
}

}  // namespace

void queueAnswer(std::int32_t answer) {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    s.answers.push_back(answer);
}

void clear() {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    s.answers.clear();
}

std::optional<std::int32_t> takeAnswer() {
    Script& s = script();
    std::lock_guard lock(s.mutex);
    // An empty queue is told apart from every queued number, so 0 or a negative answer can be
    // scripted as well.
    if (s.answers.empty()) return std::nullopt;
    const std::int32_t answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

}  // namespace hostsupport::versions
