#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tmbench {

// What one connection sent to the server while an operation ran, read from the server's general
// log (output to the mysql.general_log table), switched on only for that run. It holds the
// host's own statements too (list schemes, counts, pages), which the module's call journal does
// not show.
class StatementCapture {
  public:
    // `admin` switches the log; it must be another connection than the one watched.
    explicit StatementCapture(std::int32_t admin);
    ~StatementCapture();
    StatementCapture(const StatementCapture&) = delete;
    StatementCapture& operator=(const StatementCapture&) = delete;

    bool ready() const { return ready_; }
    bool start();
    // Stops the log and answers the statements of the connection with server thread id `thread`,
    // in order, as UTF-8 texts; nullopt when the log could not be read.
    std::optional<std::vector<std::string>> stop(std::int64_t thread);

  private:
    std::int32_t admin_;
    bool ready_ = false;
    std::string savedOutput_;
    std::string savedGeneralLog_;
};

// The log keeps bytes that are no UTF-8 as "\xHH"; the module's connection speaks GBK, so
// those escapes are its bytes. Answers the statement as the client sent it (GBK bytes).
std::string unescapeLogged(const std::string& logged);

// The server thread id of a connection.
std::optional<std::int64_t> threadId(std::int32_t connection);
// Bytes the server has sent on this connection so far.
std::optional<std::int64_t> bytesSent(std::int32_t connection);
// Pages InnoDB has looked at so far, on the whole server (logical reads, cached or not).
std::optional<std::int64_t> pageReads(std::int32_t connection);

// Whether the statement gives rows back (it is replayed with query, not execute).
bool returnsRows(const std::string& statement);

}  // namespace tmbench
