// Transactions on the module's connection. The table list only names what the caller means to
// change: InnoDB's row locks serve, and LOCK TABLES would end the transaction. The runtime's
// transaction commands keep a lost connection from being reopened in the middle of one.
#include <cstdint>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/refusals.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"

namespace {

std::int32_t runTransactionCommand(const char* routine, std::int32_t conn, const char* tables,
                                   bool (*command)(std::int32_t)) {
    hostsupport::journal::record(routine,
                                 {hostsupport::journalInt(conn), hostsupport::journalText(tables)});
    if (hostsupport::refusals::takeRefusal(routine)) {
        // A commit the server refuses ends the transaction as a rollback does.
        if (command == &rt::db::commit) rt::db::rollback(conn);
        return 0;
    }
    return command(conn) ? 1 : 0;
}

}  // namespace

HOST_ROUTINE std::int32_t 外部接口_开始事务(std::int32_t conn, const char* tables) {
    return runTransactionCommand("外部接口_开始事务", conn, tables, rt::db::beginTransaction);
}

HOST_ROUTINE std::int32_t 外部接口_回滚事务(std::int32_t conn, const char* tables) {
    return runTransactionCommand("外部接口_回滚事务", conn, tables, rt::db::rollback);
}

HOST_ROUTINE std::int32_t 外部接口_保存事务(std::int32_t conn, const char* tables) {
    return runTransactionCommand("外部接口_保存事务", conn, tables, rt::db::commit);
}
