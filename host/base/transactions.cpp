// Transactions on the module's connection. The table list only names what the caller means to
// change: InnoDB's row locks serve, and LOCK TABLES would end the transaction.
#include <cstdint>
#include <string_view>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/refusals.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"

namespace {

std::int32_t runTransactionStatement(const char* routine, std::int32_t conn, const char* tables,
                                     std::string_view statement) {
    hostsupport::journal::record(routine,
                                 {hostsupport::journalInt(conn), hostsupport::journalText(tables)});
    if (hostsupport::refusals::takeRefusal(routine)) {
        // A commit the server refuses ends the transaction as a rollback does.
        if (statement == "COMMIT") rt::db::execute(conn, "ROLLBACK");
        return 0;
    }
    return rt::db::execute(conn, statement) ? 1 : 0;
}

}  // namespace

HOST_ROUTINE std::int32_t 外部接口_开始事务(std::int32_t conn, const char* tables) {
    return runTransactionStatement("外部接口_开始事务", conn, tables, "START TRANSACTION");
}

HOST_ROUTINE std::int32_t 外部接口_回滚事务(std::int32_t conn, const char* tables) {
    return runTransactionStatement("外部接口_回滚事务", conn, tables, "ROLLBACK");
}

HOST_ROUTINE std::int32_t 外部接口_保存事务(std::int32_t conn, const char* tables) {
    return runTransactionStatement("外部接口_保存事务", conn, tables, "COMMIT");
}
