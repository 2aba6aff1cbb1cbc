#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/datetime.h"
#include "runtime/export.h"

// The MySQL commands. Connections and record sets are 32-bit handles (0 = none) that the module
// and the host libraries share. Texts are UTF-8 here; the connection speaks GBK, and this layer
// converts at that boundary. Blobs pass as bytes, unconverted.
namespace rt::db {

struct ConnectParams {
    std::string host;    // empty with a socket
    unsigned port = 0;   // 0 = the client default
    std::string socket;  // Unix socket path; preferred when set
    std::string database;
    std::string user;
    std::string password;
    // Seconds. A server that does not answer within them (stopped, hung, gone) is unreachable
    // for that command: without these a stopped server would hold the window for good.
    unsigned connectTimeout = 5;
    unsigned readTimeout = 10;
    unsigned writeTimeout = 10;
};

// Reads the [database] section of an INI settings file (host, port, socket, database, user,
// password, connect_timeout, read_timeout, write_timeout); nullopt when the file cannot be
// read.
RT_API std::optional<ConnectParams> paramsFromSettingsFile(const std::string& path);

// A connection with charset gbk, or 0. The reason of a failure goes to *error (never the
// password).
RT_API std::int32_t connect(const ConnectParams& params, std::string* error = nullptr);
// A second connection to the same server and database as `connection`, or 0.
RT_API std::int32_t connectLike(std::int32_t connection, std::string* error = nullptr);
RT_API void disconnect(std::int32_t connection);
RT_API bool isConnection(std::int32_t connection);
// The last error text of the connection (UTF-8), empty when none.
RT_API std::string lastError(std::int32_t connection);

// A connection that the server dropped (or that timed out) keeps its handle and is opened again
// by the next command, outside a transaction only: inside one, every command fails until
// commit() or rollback() ends it, since the server has rolled back what came before. After a
// failed reopen, or a timeout, commands fail at once for a short pause instead of each waiting.
//
// Whether the last command on the connection reached the server.
RT_API bool reachable(std::int32_t connection);
// Called after each command that could not reach the server, and after the first one that
// reached it again. A watcher must not use the connection.
using ReachabilityWatcher = std::function<void(std::int32_t connection, bool reachable)>;
// A token > 0 for unwatchReachability.
RT_API int watchReachability(ReachabilityWatcher watcher);
RT_API void unwatchReachability(int token);

// Transactions, which the connection keeps track of for the reopening above.
RT_API bool beginTransaction(std::int32_t connection);
// Both end the transaction whatever they answer; both answer false when the connection was
// lost inside it, of which the server keeps nothing.
RT_API bool commit(std::int32_t connection);
RT_API bool rollback(std::int32_t connection);
RT_API bool inTransaction(std::int32_t connection);

// The text escaped for a quoted string literal, through the client library on the gbk
// connection; nullopt when the text has a character GBK lacks or the handle is not a connection.
RT_API std::optional<std::string> escape(std::int32_t connection, std::string_view text);
// As escape, wrapped in single quotes.
RT_API std::optional<std::string> quote(std::int32_t connection, std::string_view text);
// For a LIKE operand: '\', '%' and '_' are escaped first so they match only themselves, then
// the whole is escaped as by escape(). No quotes, no wildcard added.
RT_API std::optional<std::string> escapeLike(std::int32_t connection, std::string_view text);

// Runs a statement that returns no rows; false on failure.
RT_API bool execute(std::int32_t connection, std::string_view sql);
// Rows matched by the last UPDATE (found rows, not only changed ones), inserted or deleted.
RT_API std::int64_t affectedRows(std::int32_t connection);
RT_API std::int64_t lastInsertId(std::int32_t connection);

// Runs a query and keeps its whole result as a record set: a handle > 0 with the first row
// current (also when there are 0 rows), or 0 on failure.
RT_API std::int32_t query(std::int32_t connection, std::string_view sql);

// Writes `content` into `field` of the rows of `table` that `condition` (a WHERE condition
// without "where") selects, through a prepared statement; true when at least one row matched.
RT_API bool writeBytes(std::int32_t connection, std::string_view table, std::string_view field,
                       std::string_view condition, const Bytes& content);
// The same, telling `sent` the bytes sent so far after each piece.
using SendProgress = std::function<void(std::size_t sent)>;
RT_API bool writeBytes(std::int32_t connection, std::string_view table, std::string_view field,
                       std::string_view condition, const Bytes& content, const SendProgress& sent);

// Takes the bytes of a value piece by piece, in order; false stops the reading.
using PieceSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

enum class FieldRead { Read, NoRow, Failed };

// Runs a query and hands the first field of its first row to `sink` in pieces of at most 1 MiB,
// straight from the client library's row buffer: the value is held once, never copied whole
// (a record set would hold it twice). A NULL or empty field is handed as no piece. NoRow when
// the query has no row; Failed when it fails or the sink stops.
RT_API FieldRead readFirstField(std::int32_t connection, std::string_view sql,
                                const PieceSink& sink);

// Record sets. Reading a field of a set without a current row, or by an unknown name, gives
// the neutral value ("" / 0 / empty bytes / nullopt).
RT_API bool isRecordSet(std::int32_t recordSet);
RT_API int rowCount(std::int32_t recordSet);
RT_API bool atEnd(std::int32_t recordSet);  // true with no current row
RT_API bool next(std::int32_t recordSet);   // false when it moved past the last row
RT_API bool first(std::int32_t recordSet);
RT_API bool last(std::int32_t recordSet);
// The number of columns, and the name (UTF-8) of column `index` from 0 ("" outside).
RT_API int fieldCount(std::int32_t recordSet);
RT_API std::string fieldName(std::int32_t recordSet, int index);
RT_API bool hasField(std::int32_t recordSet, std::string_view name);
RT_API bool isNull(std::int32_t recordSet, std::string_view name);
RT_API std::string fieldText(std::int32_t recordSet, std::string_view name);
RT_API std::int64_t fieldInt(std::int32_t recordSet, std::string_view name);
RT_API double fieldReal(std::int32_t recordSet, std::string_view name);
RT_API Bytes fieldBytes(std::int32_t recordSet, std::string_view name);
RT_API std::optional<DateTime> fieldDateTime(std::int32_t recordSet, std::string_view name);
RT_API void release(std::int32_t recordSet);

// Owns a record-set handle and releases it on every path.
class RecordSet {
  public:
    explicit RecordSet(std::int32_t handle = 0) : handle_(handle) {}
    ~RecordSet() { reset(); }
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    RecordSet(RecordSet&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
    RecordSet& operator=(RecordSet&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.handle_;
            other.handle_ = 0;
        }
        return *this;
    }

    bool valid() const { return handle_ > 0; }
    std::int32_t handle() const { return handle_; }
    void reset() {
        if (handle_ > 0) release(handle_);
        handle_ = 0;
    }

  private:
    std::int32_t handle_;
};

}  // namespace rt::db
