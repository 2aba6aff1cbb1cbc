#include <algorithm>

#include "db_state.h"
#include "runtime/codec.h"

namespace rt::db {
namespace {

using detail::Connection;

// Each piece is one packet, well under any max_allowed_packet; the server joins them, so the
// whole content may be as large as the server's max_allowed_packet.
constexpr std::size_t kPieceBytes = 1 << 20;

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
}

}  // namespace

bool writeBytes(std::int32_t connection, std::string_view table, std::string_view field,
                std::string_view condition, const Bytes& content) {
    Connection* c = detail::findConnection(connection);
    if (!c) return false;
    c->beginStatement();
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
