// The query routines on the shared connection. Record sets and connections are the runtime's
// handles, so the module reads and releases what 外部接口_多项查询 hands it.
#include <cstdint>
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "runtime/datetime.h"
#include "runtime/db.h"

using hostsupport::journalInt;
using hostsupport::journalText;
using hostsupport::kWrong;

HOST_ROUTINE const char* 外部接口_单项查询(std::int32_t conn, const char* sql, const char* column) {
    thread_local std::string slot;
    hostsupport::journal::record("外部接口_单项查询",
                                 {journalInt(conn), journalText(sql), journalText(column)});
    const std::optional<std::string> statement = hostsupport::utf8Argument(sql);
    const std::optional<std::string> name = hostsupport::utf8Argument(column);
    if (!statement || !name) return hostsupport::gbkResult(slot, kWrong);

    rt::db::RecordSet set(rt::db::query(conn, *statement));
    if (!set.valid() || rt::db::atEnd(set.handle()) || !rt::db::hasField(set.handle(), *name)) {
        return hostsupport::gbkResult(slot, kWrong);
    }
    // A NULL is no value: "select max(id)" over an empty table must not hand a caller that tests
    // for "{wrong}" an empty text to take for a number.
    if (rt::db::isNull(set.handle(), *name)) return hostsupport::gbkResult(slot, kWrong);
    return hostsupport::gbkResult(slot, rt::db::fieldText(set.handle(), *name), kWrong);
}

HOST_ROUTINE std::int32_t 外部接口_多项查询(std::int32_t conn, const char* sql) {
    hostsupport::journal::record("外部接口_多项查询", {journalInt(conn), journalText(sql)});
    const std::optional<std::string> statement = hostsupport::utf8Argument(sql);
    if (!statement) return 0;
    const std::int32_t set = rt::db::query(conn, *statement);
    return set > 0 ? set : 0;
}

HOST_ROUTINE std::int32_t 外部接口_执行语句(std::int32_t conn, const char* sql) {
    hostsupport::journal::record("外部接口_执行语句", {journalInt(conn), journalText(sql)});
    const std::optional<std::string> statement = hostsupport::utf8Argument(sql);
    if (!statement) return 0;
    return rt::db::execute(conn, *statement) ? 1 : 0;
}

HOST_ROUTINE std::int32_t 外部接口_记录是否存在(std::int32_t conn, const char* sql) {
    hostsupport::journal::record("外部接口_记录是否存在", {journalInt(conn), journalText(sql)});
    const std::optional<std::string> statement = hostsupport::utf8Argument(sql);
    if (!statement) return 0;
    rt::db::RecordSet set(rt::db::query(conn, *statement));
    if (!set.valid()) return 0;
    return rt::db::rowCount(set.handle()) > 0 ? 1 : 0;
}

HOST_ROUTINE const char* 外部接口_取服务器时间(std::int32_t conn) {
    thread_local std::string slot;
    hostsupport::journal::record("外部接口_取服务器时间", {journalInt(conn)});
    rt::db::RecordSet set(rt::db::query(conn, "select now() as server_time"));
    if (!set.valid() || rt::db::atEnd(set.handle())) return hostsupport::gbkResult(slot, kWrong);
    // Normalised so that the callers always get 'YYYY-MM-DD hh:mm:ss', without a fraction.
    const std::optional<rt::DateTime> now =
        rt::datetime::parseMysql(rt::db::fieldText(set.handle(), "server_time"));
    if (!now) return hostsupport::gbkResult(slot, kWrong);
    return hostsupport::gbkResult(slot, rt::datetime::toMysql(*now));
}
