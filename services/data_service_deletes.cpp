// The cascaded deletes: a module goes with its attachments and test records, a project with its
// modules, a project type with its projects.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/db.h"
#include "services/data_service.h"

namespace testmanage {
namespace {

constexpr std::string_view kDeleteModulesCode = "001_041_1002_010";
constexpr std::string_view kDeleteProjectsCode = "001_041_1002_011";
constexpr std::string_view kDeleteProjectTypeCode = "001_041_1002_012";

constexpr std::string_view kModuleTables = "cs_fj,cs_gl,cs_mklb";
constexpr std::string_view kProjectCascadeTables = "cs_fj,cs_gl,cs_mklb,cs_item";
constexpr std::string_view kDeleteFailed = "001_037_00029";
constexpr std::string_view kDeleteSucceeded = "001_004_00008";

// One step of a module's cascade: the table, its two key columns and the audit object.
struct ModuleStep {
    std::string_view table;
    std::string_view moduleColumn;
    std::string_view projectColumn;
    std::string_view auditObject;
};

constexpr std::array<ModuleStep, 3> kModuleSteps{{
    {"cs_fj", "模块", "项目", "测试附件"},
    {"cs_gl", "模块编号", "所属项目", "测试信息"},
    {"cs_mklb", "模块编号", "所属项目", "模块信息"},
}};

void audit(std::string_view code, std::string_view action, std::string_view object) {
    host::writeLog(g_dbHandle, g_employeeNo, "041", action, object);
    reportLocation(code);
}

void message(std::string_view code, std::string_view messageCode) {
    host::showMessage(g_dbHandle, messageCode);
    reportLocation(code);
}

// A delete with its key texts as escaped literals; a text the connection cannot carry fails
// like a refused statement, without reaching the host.
bool runDelete(std::string_view code, std::string_view table,
               std::initializer_list<std::pair<std::string_view, std::string_view>> keys) {
    std::string sql = "delete from " + std::string(table) + " where ";
    bool first = true;
    for (const auto& [column, value] : keys) {
        const std::optional<std::string> literal = rt::db::quote(g_dbHandle, value);
        if (!literal) return false;
        if (!first) sql += " and ";
        first = false;
        sql.append("`").append(column).append("`=").append(*literal);
    }
    const bool deleted = host::executeStatement(g_dbHandle, sql) != 0;
    reportLocation(code);
    return deleted;
}

// Ends a failed cascade: the transaction is rolled back and the caller answers false.
void rollBack(std::string_view code, std::string_view tables) {
    host::rollbackTransaction(g_dbHandle, tables);
    reportLocation(code);
}

// A module's cascade inside the caller's transaction, pair by pair; on the first failed delete
// its "00006" entry and the message, and false: the caller rolls back.
bool deleteModuleRows(std::string_view code, const std::vector<std::string>& moduleNumbers,
                      const std::vector<std::string>& projectNumbers) {
    const std::size_t count = std::min(moduleNumbers.size(), projectNumbers.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& module = moduleNumbers[i];
        const std::string& project = projectNumbers[i];
        for (const ModuleStep& step : kModuleSteps) {
            if (runDelete(code, step.table,
                          {{step.moduleColumn, module}, {step.projectColumn, project}})) {
                continue;
            }
            audit(code, "00006", step.auditObject);
            message(code, kDeleteFailed);
            return false;
        }
        // Written before the commit, as the log has always had them.
        for (const ModuleStep& step : kModuleSteps)
            audit(code, "00005", step.auditObject);
    }
    return true;
}

// A refused commit is a failed delete: nothing of it may stay.
bool commit(std::string_view code, std::string_view tables) {
    const std::int32_t committed = host::commitTransaction(g_dbHandle, tables);
    reportLocation(code);
    if (committed != 0) return true;
    message(code, kDeleteFailed);
    rollBack(code, tables);
    return false;
}

}  // namespace

bool DataService::DeleteModules(const std::vector<std::string>& moduleNumbers,
                                const std::vector<std::string>& projectNumbers) {
    const std::string_view code = kDeleteModulesCode;
    reportLocation(code);
    // Without a transaction the rollback below could not undo the first deletes.
    const std::int32_t began = host::beginTransaction(g_dbHandle, kModuleTables);
    reportLocation(code);
    if (began == 0) {
        message(code, kDeleteFailed);
        return false;
    }
    if (!deleteModuleRows(code, moduleNumbers, projectNumbers)) {
        rollBack(code, kModuleTables);
        return false;
    }
    return commit(code, kModuleTables);
}

bool DataService::DeleteProjects(const std::vector<std::string>& projectNumbers) {
    const std::string_view code = kDeleteProjectsCode;
    reportLocation(code);
    std::vector<std::string> modules;
    std::vector<std::string> projects;
    for (const std::string& project : projectNumbers) {
        const std::optional<std::string> literal = rt::db::quote(g_dbHandle, project);
        if (!literal) return false;
        rt::db::RecordSet set(host::queryRecordSet(
            g_dbHandle, "select `模块编号` from cs_mklb where `所属项目`=" + *literal));
        reportLocation(code);
        if (!set.valid()) return false;
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
            modules.push_back(rt::db::fieldText(set.handle(), "模块编号"));
            projects.push_back(project);
        }
    }

    // One transaction for the modules and the project rows: a delete cut short leaves the
    // project whole, never a project row stripped of its modules and records.
    const std::int32_t began = host::beginTransaction(g_dbHandle, kProjectCascadeTables);
    reportLocation(code);
    if (began == 0) {
        message(code, kDeleteFailed);
        return false;
    }
    if (!deleteModuleRows(code, modules, projects)) {
        rollBack(code, kProjectCascadeTables);
        return false;
    }
    for (const std::string& project : projectNumbers) {
        if (!runDelete(code, "cs_item", {{"编号", project}})) {
            message(code, kDeleteFailed);
            rollBack(code, kProjectCascadeTables);
            return false;
        }
        audit(code, "00005", "测试项目");
    }
    if (!commit(code, kProjectCascadeTables)) return false;
    message(code, kDeleteSucceeded);
    return true;
}

void DataService::DeleteProjectType(const std::string& code) {
    const std::string_view location = kDeleteProjectTypeCode;
    reportLocation(location);
    const std::optional<std::string> literal = rt::db::quote(g_dbHandle, code);
    if (!literal) return;
    std::vector<std::string> projects;
    {
        rt::db::RecordSet set(host::queryRecordSet(
            g_dbHandle, "select `编号` from cs_item where `类型`=" + *literal));
        reportLocation(location);
        if (!set.valid()) return;
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            projects.push_back(rt::db::fieldText(set.handle(), "编号"));
    }
    const bool deleted = DeleteProjects(projects);
    reportLocation(location);
    if (!deleted) return;
    // Its child categories stay, as they always have.
    if (!runDelete(location, "personmanage_sort", {{"类别编号", code}})) {
        message(location, kDeleteFailed);
    }
}

}  // namespace testmanage
