// The audit log in host_audit_log. Entries go through a connection of their own, opened once per
// module connection, so that a rollback on the module's connection never erases one.
#include <cstdint>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"

namespace {

struct AuditEntry {
    std::string employeeNo;
    std::string moduleNo;
    std::string action;
    std::string object;
};

class AuditLog {
  public:
    AuditLog() = default;
    AuditLog(const AuditLog&) = delete;
    AuditLog& operator=(const AuditLog&) = delete;
    ~AuditLog() {
        for (const auto& [module, audit] : byModule_)
            rt::db::disconnect(audit);
    }

    // The lock also covers the insert: a connection serves one thread at a time.
    void add(std::int32_t module, const AuditEntry& entry) {
        std::lock_guard lock(mutex_);
        const std::int32_t audit = connectionFor(module);
        if (audit == 0) return;
        const std::optional<std::string> employee = rt::db::quote(audit, entry.employeeNo);
        const std::optional<std::string> moduleNo = rt::db::quote(audit, entry.moduleNo);
        const std::optional<std::string> action = rt::db::quote(audit, entry.action);
        const std::optional<std::string> object = rt::db::quote(audit, entry.object);
        if (!employee || !moduleNo || !action || !object) return;
        const std::string sql =
            "insert into host_audit_log (logged_at, employee_no, module_no, action, object) "
            "values (now(), " +
            *employee + ", " + *moduleNo + ", " + *action + ", " + *object + ")";
        if (!rt::db::execute(audit, sql)) {
            std::cerr << "hostbase: audit entry not written: " << rt::db::lastError(audit) << '\n';
        }
    }

  private:
    // Opened when first needed; 0 when none can be opened.
    std::int32_t connectionFor(std::int32_t module) {
        for (auto it = byModule_.begin(); it != byModule_.end(); ++it) {
            if (it->first != module) continue;
            if (rt::db::isConnection(it->second)) return it->second;
            byModule_.erase(it);
            break;
        }
        if (!rt::db::isConnection(module)) return 0;
        std::string error;
        const std::int32_t audit = rt::db::connectLike(module, &error);
        if (audit == 0) {
            std::cerr << "hostbase: no connection for the audit log: " << error << '\n';
            return 0;
        }
        byModule_.emplace_back(module, audit);
        return audit;
    }

    std::mutex mutex_;
    // Few module connections exist at a time; a list serves.
    std::vector<std::pair<std::int32_t, std::int32_t>> byModule_;
};

AuditLog& auditLog() {
    static AuditLog instance;
    return instance;
}

bool isAction(std::string_view action) {
    return action.size() == 5 && action >= "00001" && action <= "00006";
}

// The first `count` characters of a UTF-8 text, so a long object name still leaves an entry.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

}  // namespace

HOST_ROUTINE void 外部接口_日志报告(std::int32_t conn, const char* employeeNo, const char* moduleNo,
                                    const char* action, const char* object) {
    hostsupport::journal::record(
        "外部接口_日志报告", {hostsupport::journalInt(conn), hostsupport::journalText(employeeNo),
                              hostsupport::journalText(moduleNo), hostsupport::journalText(action),
                              hostsupport::journalText(object)});
    const std::optional<std::string> employee = hostsupport::utf8Argument(employeeNo);
    const std::optional<std::string> module = hostsupport::utf8Argument(moduleNo);
    const std::optional<std::string> code = hostsupport::utf8Argument(action);
    const std::optional<std::string> what = hostsupport::utf8Argument(object);
    if (!employee || !module || !code || !what || !isAction(*code)) return;
    auditLog().add(conn, {*employee, *module, *code, firstCharacters(*what, 100)});
}
