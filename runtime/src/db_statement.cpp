/*
 * Runs SQL text on a registered connection, either for its effect or for rows that are stored
 * under a new result-set handle. Both ways hold a ServerCommand for the length of the command,
 * convert and send the text, copy the counts, and then read past further results so that the
 * connection can take its next command. Failure comes back as false or 0, with the reason left on
 * the connection if there is one. The count getters answer from the copied numbers without talking
 * to the server.
 */
#include <algorithm>
#include <limits>

#include "db_state.h"
#include "runtime/codec.h"

namespace rt::db {
namespace {

using detail::Connection;

// Sends a statement in GBK; false with the reason kept on the connection.
bool run(Connection& c, std::string_view sql) {
    const auto gbkSql = gbk::fromUtf8(sql);
    if (!gbkSql) {
        c.fail("the statement holds a character that GBK lacks");
        return false;
    }
    // The length goes along with the text, so a zero byte inside the statement does not end it
    // early.
    if (mysql_real_query(c.mysql.get(), gbkSql->data(), gbkSql->size()) != 0) {
        c.failFromClient("the statement failed");
        return false;
    }
    return true;
}

// Results beyond the first (a procedure call) would leave the connection out of step.
void discardFurtherResults(MYSQL* mysql) {
    // mysql_next_result gives 0 only when another result was reached, so both the end and an error
    // stop the loop.
    while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0) {
        detail::ResultPtr extra(mysql_store_result(mysql));
    }
}

void keepCounts(Connection& c) {
    const my_ulonglong affected = mysql_affected_rows(c.mysql.get());
    // The client library reports an error as all bits set, which would turn into -1 here; it is
    // kept as 0.
    c.affectedRows =
        affected == static_cast<my_ulonglong>(-1) ? 0 : static_cast<std::int64_t>(affected);
    c.insertId = static_cast<std::int64_t>(mysql_insert_id(c.mysql.get()));
}

}  // namespace

bool execute(std::int32_t connection, std::string_view sql) {
    const detail::ServerCommand command(connection);
    Connection* c = command.connection();
    if (!c) return false;
    if (!run(*c, sql)) return false;
    MYSQL* mysql = c->mysql.get();
    if (mysql_field_count(mysql) > 0) {
        // A statement with rows run as a command: read and drop them to keep the protocol in step.
        detail::ResultPtr rows(mysql_store_result(mysql));
        if (!rows) {
            c->failFromClient("cannot read the result of the statement");
            return false;
        }
    }
    keepCounts(*c);
    discardFurtherResults(mysql);
    return true;
}

std::int64_t affectedRows(std::int32_t connection) {
    const Connection* c = detail::findConnection(connection);
    return c ? c->affectedRows : 0;
}

std::int64_t lastInsertId(std::int32_t connection) {
    const Connection* c = detail::findConnection(connection);
    return c ? c->insertId : 0;
}

std::int32_t query(std::int32_t connection, std::string_view sql) {
    const detail::ServerCommand command(connection);
    Connection* c = command.connection();
    if (!c) return 0;
    if (!run(*c, sql)) return 0;
    MYSQL* mysql = c->mysql.get();
    auto set = std::make_unique<detail::ResultSet>();
    set->result.reset(mysql_store_result(mysql));
    if (!set->result) {
        // No stored result has two meanings: with a field count of 0 the statement ran but yields
        // no columns, as an INSERT does; otherwise reading its rows failed.
        if (mysql_field_count(mysql) == 0) {
            c->fail("the statement returns no result set");
        } else {
            c->failFromClient("cannot read the result of the statement");
        }
        discardFurtherResults(mysql);
        return 0;
    }
    // The counts must be copied first, because moving on to a further result replaces them in the
    // client library.
    keepCounts(*c);
    discardFurtherResults(mysql);

    MYSQL_RES* result = set->result.get();
    const unsigned columns = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    set->names.reserve(columns);
    for (unsigned i = 0; i < columns; ++i) {
        set->names.push_back(
            gbk::toUtf8Lenient(std::string_view(fields[i].name, fields[i].name_length)));
    }
    const my_ulonglong rows = mysql_num_rows(result);
    set->rows = static_cast<std::int64_t>(
        std::min<my_ulonglong>(rows, std::numeric_limits<std::int64_t>::max()));
    set->row = mysql_fetch_row(result);
    set->lengths = set->row ? mysql_fetch_lengths(result) : nullptr;
    // An empty set starts with index 0 and rows 0, which already means that there is no current
    // row.
    set->index = set->row ? 0 : set->rows;
    const std::int32_t handle = detail::addResultSet(std::move(set));
    if (handle == 0) c->fail("the MySQL commands have ended");
    return handle;
}

}  // namespace rt::db
