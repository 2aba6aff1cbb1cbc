#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testsupport/private_server.h"
#include "testsupport/server_cut.h"
#include "testsupport/test_database.h"

namespace testsupport {

// One run of a save path with the server cut at one of its statements.
struct KillPoint {
    int statement = 0;  // from 1, in the order the path sends them
    ServerCut::Moment moment = ServerCut::Moment::Before;
    std::string command;  // what the whole run sent there
    std::string outcome;  // "as before", "as saved", or the tables left in between
};

// The kill-point table of one save path on a test database: the path runs once whole, counting
// the statements it sends; then, for every statement and both moments, the tables are put back,
// the path runs again with the server cut at that statement, and every table of the database
// (but the host's audit log) is compared with the state before and with the state the whole run
// left. Times (typed, or as the text of a time) compare only as set or unset, and auto-increment
// ids not at all: both differ from run to run.
class KillPointTable {
  public:
    // Sets the scene of a run on the module's connection, opened afresh through the cut for
    // each run; false fails the run.
    using Prepare = std::function<bool(std::int32_t connection)>;
    using Path = std::function<void()>;

    // The tables as they are now are the state every run starts from.
    explicit KillPointTable(TestDatabase& db);
    ~KillPointTable();
    KillPointTable(const KillPointTable&) = delete;
    KillPointTable& operator=(const KillPointTable&) = delete;

    bool ready() const { return ready_; }
    // Why it is not ready, for the failure message.
    const std::string& why() const { return why_; }
    ServerCut& cut() { return cut_; }

    // Which rows to run; all without one.
    using Rows =
        std::function<bool(int statement, ServerCut::Moment moment, const std::string& command)>;

    // At each cut the server itself dies by SIGKILL, and is started again after the run: for
    // the few rows a test can afford at a restart's cost. `server` is the one of `db`.
    void dieWith(PrivateServer& server);

    // Empty, with the test failed, when the whole run changes nothing or a run cannot be set.
    std::vector<KillPoint> run(const Prepare& prepare, const Path& path, const Rows& rows = {});

  private:
    std::map<std::string, std::string> digests();
    bool restore();
    bool runOnce(const Prepare& prepare, const Path& path, int cutAt, ServerCut::Moment moment);

    TestDatabase& db_;
    ServerCut cut_;
    std::vector<std::string> tables_;
    std::string digestQuery_;
    std::map<std::string, std::string> scene_;
    std::int32_t module_ = 0;
    PrivateServer* server_ = nullptr;
    bool ready_ = false;
    std::string why_;
};

// Fails the current test for every row left in between, and prints the table.
void expectAllOrNothing(const std::string& path, const std::vector<KillPoint>& table);

}  // namespace testsupport
