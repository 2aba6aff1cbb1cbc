#pragma once

#include <mysql.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db.h"

// What the MySQL commands keep per connection and per record set. Only runtime/src/db_*.cpp
// include this; it is the one place that sees the client library's types.
namespace rt::db::detail {

struct MysqlCloser {
    void operator()(MYSQL* mysql) const noexcept { mysql_close(mysql); }
};
struct ResultFreer {
    void operator()(MYSQL_RES* result) const noexcept { mysql_free_result(result); }
};
struct StatementCloser {
    void operator()(MYSQL_STMT* statement) const noexcept { mysql_stmt_close(statement); }
};
using MysqlPtr = std::unique_ptr<MYSQL, MysqlCloser>;
using ResultPtr = std::unique_ptr<MYSQL_RES, ResultFreer>;
using StatementPtr = std::unique_ptr<MYSQL_STMT, StatementCloser>;

// A connection is used from one thread at a time; the registry lock guards only the lookup.
struct Connection {
    MysqlPtr mysql;
    ConnectParams params;  // kept for connectLike; the password never leaves this struct
    std::string error;
    std::int64_t affectedRows = 0;
    std::int64_t insertId = 0;

    bool lost = false;      // the server dropped it, or it timed out: reopen before use
    bool reachable = true;  // the last command reached the server
    bool inTransaction = false;
    bool transactionLost = false;  // lost with the connection: its commit and rollback fail
    std::chrono::steady_clock::time_point retryAfter{};  // no reopen before this
    std::string lossReason;

    // Starts a command: the error of the previous one no longer applies.
    void begin() { error.clear(); }
    // Starts a statement: its counts replace those of the previous one, 0 until it succeeds.
    void beginStatement() {
        error.clear();
        affectedRows = 0;
        insertId = 0;
    }
    void fail(std::string text) { error = std::move(text); }
    // The client library's error of this connection, in UTF-8; notes a lost connection.
    void failFromClient(std::string_view context);
    // Takes note when `clientErrorNumber` says that the server is out of reach.
    void noteError(unsigned clientErrorNumber);
    // Before a command that talks to the server: reopens a dropped connection where it may;
    // false (with the reason kept) when the command cannot be sent.
    bool prepareForServer();
};

// Opens a client connection with the module's options; nullptr with the reason in *error.
MysqlPtr openMysql(const ConnectParams& params, std::string* error);

// Brackets one command that talks to the server: clears the previous command's outcome, makes
// the connection ready, and after the command tells the watchers when reachability changed.
class ServerCommand {
  public:
    explicit ServerCommand(std::int32_t handle);
    ~ServerCommand();
    ServerCommand(const ServerCommand&) = delete;
    ServerCommand& operator=(const ServerCommand&) = delete;

    // The connection when the command may go to the server; nullptr otherwise.
    Connection* connection() const { return ready_ ? connection_ : nullptr; }

  private:
    std::int32_t handle_;
    Connection* connection_;
    bool wasReachable_ = true;
    bool ready_ = false;
};

struct ResultSet {
    ResultPtr result;
    std::vector<std::string> names;  // UTF-8 column names
    std::int64_t rows = 0;
    std::int64_t index = 0;  // == rows when there is no current row
    MYSQL_ROW row = nullptr;
    unsigned long* lengths = nullptr;
};

// The registries; nullptr / 0 once the process is ending and they are gone.
Connection* findConnection(std::int32_t handle);
std::int32_t addConnection(std::unique_ptr<Connection> connection);
std::unique_ptr<Connection> takeConnection(std::int32_t handle);
ResultSet* findResultSet(std::int32_t handle);
std::int32_t addResultSet(std::unique_ptr<ResultSet> resultSet);
std::unique_ptr<ResultSet> takeResultSet(std::int32_t handle);

// A GBK text from the client library or the server, for an error text or a field name.
std::string clientText(const char* gbk);

inline constexpr std::string_view kNotGbk = "the text holds a character that GBK lacks";

}  // namespace rt::db::detail
