#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hostsupport/export.h"

// Every call of a stand-in routine, in order: the routine's name and its arguments as UTF-8
// texts (ints in decimal). Tests read it to see what the module asked of the host.
namespace hostsupport::journal {

struct JournalEntry {
    std::string routine;
    std::vector<std::string> arguments;
};

// The journal keeps the most recent entries only, so a long session does not grow without end.
inline constexpr std::size_t kCapacity = 10000;

HOSTSUPPORT_API void record(std::string routine, std::vector<std::string> arguments);
HOSTSUPPORT_API std::vector<JournalEntry> entries();
HOSTSUPPORT_API std::vector<JournalEntry> entriesOf(std::string_view routine);
HOSTSUPPORT_API void clear();

// Runs once an entry is recorded, before the routine does its work, so that a test can make the
// server fail that work (a connection killed just before its commit). Empty: none.
using Observer = std::function<void(const JournalEntry&)>;
HOSTSUPPORT_API void setObserver(Observer observer);

}  // namespace hostsupport::journal
