#include <algorithm>

#include "db_state.h"
#include "runtime/codec.h"

namespace rt::db {
namespace {

using detail::Connection;

// Each piece is one packet, well under any max_allowed_packet; the server joins them, so the
// whole content may be as large as the server's max_allowed_packet.
constexpr std::size_t kPieceBytes = 1 << 20;
// What the sink of a read takes at a time: few calls, and a piece of any size it can hold.
constexpr std::size_t kReadPieceBytes = 1 << 20;

// A name goes between back quotes; one that holds a back quote could close them.
bool isQuotableName(std::string_view name) {
    return !name.empty() && name.find('`') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

void failFromStatement(Connection& c, MYSQL_STMT* statement, std::string_view context) {
    std::string text(context);
    text += ": ";
    text += detail::clientText(mysql_stmt_error(statement));
    c.fail(std::move(text));
    c.noteError(mysql_stmt_errno(statement));
}

// Results beyond the first (a procedure call) would leave the connection out of step.
void discardFurtherResults(MYSQL* mysql) {
    while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0) {
        detail::ResultPtr extra(mysql_store_result(mysql));
    }
}

}  // namespace

FieldRead readFirstField(std::int32_t connection, std::string_view sql, const PieceSink& sink) {
    const detail::ServerCommand command(connection);
    Connection* c = command.connection();
    if (!c) return FieldRead::Failed;
    const auto gbkSql = gbk::fromUtf8(sql);
    if (!gbkSql) {
        c->fail(std::string(detail::kNotGbk));
        return FieldRead::Failed;
    }
    MYSQL* mysql = c->mysql.get();
    if (mysql_real_query(mysql, gbkSql->data(), gbkSql->size()) != 0) {
        c->failFromClient("the query failed");
        return FieldRead::Failed;
    }
    // Unbuffered: each row is read into the library's buffer and not copied again.
    detail::ResultPtr result(mysql_use_result(mysql));
    if (!result) {
        if (mysql_field_count(mysql) == 0) {
            c->fail("the statement returns no result set");
        } else {
            c->failFromClient("cannot read the result of the query");
        }
        discardFurtherResults(mysql);
        return FieldRead::Failed;
    }
    FieldRead outcome = FieldRead::NoRow;
    if (MYSQL_ROW row = mysql_fetch_row(result.get()); row && mysql_num_fields(result.get()) > 0) {
        outcome = FieldRead::Read;
        const unsigned long length = mysql_fetch_lengths(result.get())[0];
        const auto* data = reinterpret_cast<const std::uint8_t*>(row[0]);
        for (unsigned long done = 0; data && done < length;) {
            const std::size_t piece = std::min<std::size_t>(kReadPieceBytes, length - done);
            if (!sink(data + done, piece)) {
                c->fail("the value was not taken whole");
                outcome = FieldRead::Failed;
                break;
            }
            done += piece;
        }
    } else if (mysql_errno(mysql) != 0) {
        c->failFromClient("cannot read the result of the query");
        outcome = FieldRead::Failed;
    }
    // The connection takes no other statement before every row has been read.
    while (mysql_fetch_row(result.get()) != nullptr) {
    }
    result.reset();
    discardFurtherResults(mysql);
    return outcome;
}

bool writeBytes(std::int32_t connection, std::string_view table, std::string_view field,
                std::string_view condition, const Bytes& content) {
    return writeBytes(connection, table, field, condition, content, SendProgress());
}

bool writeBytes(std::int32_t connection, std::string_view table, std::string_view field,
                std::string_view condition, const Bytes& content, const SendProgress& progress) {
    const detail::ServerCommand command(connection);
    Connection* c = command.connection();
    if (!c) return false;
    if (!isQuotableName(table) || !isQuotableName(field)) {
        c->fail("not a table and field name that can be quoted: " + std::string(table) + "." +
                std::string(field));
        return false;
    }
    std::string sql = "UPDATE `";
    sql += table;
    sql += "` SET `";
    sql += field;
    sql += "`=? WHERE ";
    sql += condition;
    const auto gbkSql = gbk::fromUtf8(sql);
    if (!gbkSql) {
        c->fail("the statement holds a character that GBK lacks");
        return false;
    }

    detail::StatementPtr statement(mysql_stmt_init(c->mysql.get()));
    if (!statement) {
        c->failFromClient("cannot make a prepared statement");
        return false;
    }
    MYSQL_STMT* stmt = statement.get();
    if (mysql_stmt_prepare(stmt, gbkSql->data(), gbkSql->size()) != 0) {
        failFromStatement(*c, stmt, "cannot prepare the blob write");
        return false;
    }
    if (mysql_stmt_param_count(stmt) != 1) {
        c->fail("the condition of a blob write must not hold a parameter marker");
        return false;
    }

    // Empty content goes inline as an empty value (not NULL); any other is sent in pieces.
    char none = 0;
    unsigned long inlineLength = 0;
    MYSQL_BIND parameter{};
    parameter.buffer_type = MYSQL_TYPE_LONG_BLOB;
    parameter.buffer = &none;
    parameter.buffer_length = 0;
    parameter.length = &inlineLength;
    if (mysql_stmt_bind_param(stmt, &parameter) != 0) {
        failFromStatement(*c, stmt, "cannot bind the blob");
        return false;
    }
    const char* data = reinterpret_cast<const char*>(content.data());
    for (std::size_t sent = 0; sent < content.size();) {
        const std::size_t piece = std::min(kPieceBytes, content.size() - sent);
        if (mysql_stmt_send_long_data(stmt, 0, data + sent, static_cast<unsigned long>(piece)) !=
            0) {
            failFromStatement(*c, stmt, "cannot send the blob");
            return false;
        }
        sent += piece;
        if (progress) progress(sent);
    }
    if (mysql_stmt_execute(stmt) != 0) {
        failFromStatement(*c, stmt, "the blob write failed");
        return false;
    }
    const my_ulonglong matched = mysql_stmt_affected_rows(stmt);
    c->affectedRows =
        matched == static_cast<my_ulonglong>(-1) ? 0 : static_cast<std::int64_t>(matched);
    if (c->affectedRows == 0) {
        c->error = "the condition selects no row: " + std::string(condition);
        return false;
    }
    return true;
}

}  // namespace rt::db
