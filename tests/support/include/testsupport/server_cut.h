#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/db.h"

namespace testsupport {

// The test server's socket as the module sees it, one step removed: every byte passes through
// and every command a client sends is counted. Armed at n, it cuts every connection at the nth
// command and refuses new ones until restart(): what a client sees when the server dies at that
// statement, while the server rolls back whatever the dead connections left open, as its crash
// recovery would. The suite shares one server, which stays up; a test with a server of its own
// can kill that one at the cut as well (setAtCut).
class ServerCut {
  public:
    // Before: the nth command never reaches the server. After: the server gets it and runs it,
    // but its answer is lost.
    enum class Moment { Before, After };

    explicit ServerCut(const rt::db::ConnectParams& server);
    ~ServerCut();
    ServerCut(const ServerCut&) = delete;
    ServerCut& operator=(const ServerCut&) = delete;

    bool ready() const { return listener_ >= 0; }
    // The server's parameters with the socket of the cut.
    const rt::db::ConnectParams& params() const { return params_; }

    // Counting starts again from the next command; n = 0 only counts.
    void arm(int n, Moment moment);
    int commands() const;
    // The commands counted since arm(), as short texts ("query: select …", "execute", …).
    std::vector<std::string> commandTexts() const;
    bool hasCut() const;
    // Runs at each cut before the connections close: a test that kills the server itself there.
    void setAtCut(std::function<void()> action);
    // Accepts connections again once the server has ended every session of the cut ones, so
    // that what the test reads next is what the server kept. False when it did not end them in
    // time.
    bool restart();

  private:
    struct Link;
    void serve();
    void accept();
    void fromClient(Link& link);
    void fromServer(Link& link);
    void cutAll();
    void wake();

    rt::db::ConnectParams server_;
    rt::db::ConnectParams params_;
    std::string dir_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    mutable std::mutex mutex_;
    std::vector<Link*> links_;
    std::vector<std::int64_t> cutSessions_;
    std::vector<std::string> texts_;
    std::function<void()> atCut_;
    int armedAt_ = 0;
    Moment moment_ = Moment::Before;
    bool refusing_ = false;
    bool cut_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace testsupport
