#pragma once

#include <mysql.h>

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

    // Starts a command: the error of the previous one no longer applies.
    void begin() { error.clear(); }
    // Starts a statement: its counts replace those of the previous one, 0 until it succeeds.
    void beginStatement() {
        error.clear();
        affectedRows = 0;
        insertId = 0;
    }
    void fail(std::string text) { error = std::move(text); }
    // The client library's error of this connection, in UTF-8.
    void failFromClient(std::string_view context);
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
