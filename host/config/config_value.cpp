// 外部接口_取配置: configuration values by group and key.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"

namespace {

// "" for a key without a value: the callers then take their own default.
std::string configuredValue(std::int32_t conn, const std::string& group, const std::string& key) {
    // Both values are quoted for this connection before they enter the statement; if either cannot
    // be, the answer is "" and nothing is queried.
    const std::optional<std::string> quotedGroup = rt::db::quote(conn, group);
    const std::optional<std::string> quotedKey = rt::db::quote(conn, key);
    if (!quotedGroup || !quotedKey) return {};
    rt::db::RecordSet set(rt::db::query(
        conn, "select `config_value` from `host_config` where `config_group` = " + *quotedGroup +
                  " and `config_key` = " + *quotedKey));
    // A failed read also answers "", so only the line on the error stream tells it from a key
    // without a value.
    if (!set.valid()) {
        std::cerr << "hostconfig: configuration could not be read: " << rt::db::lastError(conn)
                  << '\n';
        return {};
    }
    if (rt::db::atEnd(set.handle())) return {};
    // Only the first row is read, should the group and key occur more than once.
    return rt::db::fieldText(set.handle(), "config_value");
}

}  // namespace

HOST_ROUTINE const char* 外部接口_取配置(std::int32_t conn, const char* key, const char* group) {
    // Outlives the call and exists once per thread, so another thread's lookup cannot overwrite
    // this buffer.
    thread_local std::string slot;
    hostsupport::journal::record("外部接口_取配置",
                                 {hostsupport::journalInt(conn), hostsupport::journalText(key),
                                  hostsupport::journalText(group)});
    const std::optional<std::string> name = hostsupport::utf8Argument(key);
    const std::optional<std::string> groupName = hostsupport::utf8Argument(group);
    if (!name || !groupName) return hostsupport::gbkResult(slot, "");
    // The routine takes key before group, but configuredValue takes group before key.
    return hostsupport::gbkResult(slot, configuredValue(conn, *groupName, *name));
}
