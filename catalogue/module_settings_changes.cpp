// Adding, modifying and deleting a module from ModuleSettingsWindow.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/modify_transaction.h"
#include "catalogue/module_settings_controller.h"
#include "catalogue/settings_form.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/db.h"
#include "runtime/text.h"
#include "runtime/ui/controls.h"
#include "services/catalogue_tables.h"
#include "services/data_service.h"

namespace testmanage {
namespace {

using catalogue::ShowCatalogueMessage;
using catalogue::WriteCatalogueAudit;

constexpr std::string_view kAddCode = "001_041_1005_001";
constexpr std::string_view kModifyCode = "001_041_1005_002";
constexpr std::string_view kDeleteCode = "001_041_1005_005";
constexpr std::string_view kObject = "模块资料";
// Serves as begin, commit and rollback list alike in ModifyModule. It has to name both tables of
// kReferences besides the module table itself, because one transaction covers them all.
constexpr std::string_view kTables = "cs_gl,cs_fj,cs_mklb";

// A module named by (模块编号, 所属项目).
struct ModuleKey {
    std::string module;
    std::string project;

    // Compares both texts exactly, so a number changed only in letter case already counts as a new
    // key when ModifyModule decides whether to move the references.
    bool operator==(const ModuleKey&) const = default;
};

// The rows that name a module by its pair, in the order a renumbering moves them.
struct Reference {
    std::string_view table;
    std::string_view moduleColumn;
    std::string_view projectColumn;
    std::string_view auditObject;
};
constexpr std::array<Reference, 2> kReferences{{
    {"cs_gl", "模块编号", "所属项目", "测试信息"},
    {"cs_fj", "模块", "项目", "附件信息"},
}};

// The order of the entries decides which message appears when several boxes are blank: number,
// then project, then name.
bool requiredFilled(const ModuleSettingsController& c, std::string_view code) {
    return catalogue::RequiredFilled(code, {{{c.numberBox, "001_041_00047"},
                                             {c.projectBox, "001_041_00048"},
                                             {c.nameBox, "001_041_00049"}}});
}

catalogue::ModuleRow rowOfForm(const ModuleSettingsController& c) {
    catalogue::ModuleRow row;
    row.name = rt::ui::text(c.nameBox);
    row.tester = rt::ui::text(c.testerBox);
    // The tag, not the text: the box displays the project's name, while the row and the pair check
    // need its number.
    row.projectNumber = rt::ui::tag(c.projectBox);
    row.number = rt::ui::text(c.numberBox);
    row.manager = rt::ui::text(c.managerBox);
    row.version = rt::ui::text(c.versionBox);
    row.startDate = catalogue::FormatCatalogueDate(c.startDateBox);
    row.endDate = catalogue::FormatCatalogueDate(c.endDateBox);
    row.remark = rt::ui::text(c.remarkBox);
    return row;
}

// Whether a module other than `id` (0: any module) holds the pair; nullopt when that cannot
// be told.
std::optional<bool> pairTakenByAnother(std::string_view code, const catalogue::ModuleRow& row,
                                       std::int64_t id) {
    const std::optional<std::string> sql =
        catalogue::ModulesWithPair(g_dbHandle, row.number, row.projectNumber);
    // A statement that could not be built and a query that failed both end as nullopt, so that
    // callers never mistake "unknown" for "free".
    if (!sql) return std::nullopt;
    rt::db::RecordSet set(host::queryRecordSet(g_dbHandle, *sql));
    reportLocation(code);
    if (!set.valid()) return std::nullopt;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        // With id 7, a result holding only row 7 is the module itself and gives false; rows 7 and
        // 12 give true at 12. With id 0 no row is exempt, provided that real ids are not 0.
        if (rt::db::fieldInt(set.handle(), "id") != id) return true;
    }
    return false;
}

// The pair of the module row `id`; nullopt when the row is gone. `suffix` may lock it.
std::optional<ModuleKey> keyOfModule(std::string_view code, std::int64_t id,
                                     std::string_view suffix = {}) {
    rt::db::RecordSet set(
        host::queryRecordSet(g_dbHandle, catalogue::ModulePairById(id) + std::string(suffix)));
    reportLocation(code);
    // A failed query and a vanished row look the same to the caller; both mean there is no key to
    // work with.
    if (!set.valid() || rt::db::atEnd(set.handle())) return std::nullopt;
    return ModuleKey{rt::db::fieldText(set.handle(), "模块编号"),
                     rt::db::fieldText(set.handle(), "所属项目")};
}

// Builds the update that carries one table's rows from the old pair to the new one. For cs_gl,
// going from M1 in P1 to M2 in P1 sets both columns to M2 and P1 where they hold M1 and P1. Table
// and column names come from kReferences and go in unquoted by the database; the four values pass
// through quote, and if one of them fails there is no statement at all.
std::optional<std::string> moveReference(const Reference& reference, const ModuleKey& from,
                                         const ModuleKey& to) {
    const std::optional<std::string> oldModule = rt::db::quote(g_dbHandle, from.module);
    const std::optional<std::string> oldProject = rt::db::quote(g_dbHandle, from.project);
    const std::optional<std::string> newModule = rt::db::quote(g_dbHandle, to.module);
    const std::optional<std::string> newProject = rt::db::quote(g_dbHandle, to.project);
    if (!oldModule || !oldProject || !newModule || !newProject) return std::nullopt;
    // Appended piece by piece: GCC 12 at -O3 misreads chains of + on short literals.
    std::string m = "`";
    m.append(reference.moduleColumn).append("`");
    std::string p = "`";
    p.append(reference.projectColumn).append("`");
    std::string sql = "update ";
    sql.append(reference.table).append(" set ").append(m).append("=").append(*newModule);
    sql.append(",").append(p).append("=").append(*newProject);
    sql.append(" where ").append(m).append("=").append(*oldModule);
    sql.append(" and ").append(p).append("=").append(*oldProject);
    return sql;
}

// The common end of all three actions. ReloadModuleList takes over the module pager for this
// window's list, so RefreshMainLists has to come after it.
void finishChange(const ModuleSettingsController& c, std::string_view code) {
    catalogue::ShowViewState(c.form());
    ReloadModuleList(code, catalogue::kModuleListStatement);
    g_moduleWindowMode = catalogue::kViewMode;
    // Also gives the module pager back to the main window's list.
    if (g_dataService) {
        g_dataService->RefreshMainLists();
        reportLocation(code);
    }
}

}  // namespace

// Checks, inserts, audits and reloads. Each early return skips finishChange, so the window stays
// in its mode and the typed values remain for another try.
void ModuleSettingsController::AddModule() {
    reportLocation(kAddCode);
    if (!requiredFilled(*this, kAddCode)) return;
    const catalogue::ModuleRow row = rowOfForm(*this);
    const std::optional<bool> taken = pairTakenByAnother(kAddCode, row, 0);
    if (taken && *taken) {
        ShowCatalogueMessage(kAddCode, "001_041_00039");
        return;
    }
    const std::optional<std::string> insert = catalogue::InsertModule(g_dbHandle, row);
    bool inserted = false;
    // An undecided pair check must not lead to an insert: it falls through to the failure branch
    // below, just like a statement that could not be built or was refused.
    if (taken && insert) {
        inserted = host::executeStatement(g_dbHandle, *insert) != 0;
        reportLocation(kAddCode);
    }
    if (!inserted) {
        WriteCatalogueAudit(kAddCode, "00002", kObject);
        ShowCatalogueMessage(kAddCode, "001_041_00050");
        return;
    }
    WriteCatalogueAudit(kAddCode, "00001", kObject);
    ShowCatalogueMessage(kAddCode, "001_041_00037");
    finishChange(*this, kAddCode);
}

// Everything that can be refused from the form alone, and the search for a duplicate pair, comes
// before the transaction, so that those messages appear with no row locked.
void ModuleSettingsController::ModifyModule() {
    reportLocation(kModifyCode);
    const std::optional<std::int64_t> id = catalogue::CurrentRowId(moduleList);
    if (!id) {
        ShowCatalogueMessage(kModifyCode, "001_041_00009");
        return;
    }
    if (!requiredFilled(*this, kModifyCode)) return;
    const catalogue::ModuleRow row = rowOfForm(*this);
    // The row's own id is exempt, otherwise saving a module without changing its number would be
    // refused as a duplicate.
    const std::optional<bool> taken = pairTakenByAnother(kModifyCode, row, *id);
    if (!taken) {
        ShowCatalogueMessage(kModifyCode, "001_041_00038");
        return;
    }
    if (*taken) {
        ShowCatalogueMessage(kModifyCode, "001_041_00039");
        return;
    }

    catalogue::ModifyTransaction transaction(kModifyCode, {kTables, kTables, kTables});
    if (!transaction.Begin()) return;
    // Read under a lock: the row may have gone since the list was filled.
    const std::optional<ModuleKey> oldKey = keyOfModule(kModifyCode, *id, " for update");
    if (!oldKey) {
        transaction.Fail("001_041_00038");
        return;
    }
    const std::optional<std::string> update = catalogue::UpdateModule(g_dbHandle, *id, row);
    if (!update || !transaction.Run(*update)) {
        WriteCatalogueAudit(kModifyCode, "00004", kObject);
        transaction.Fail("001_041_00041");
        return;
    }
    const ModuleKey newKey{row.number, row.projectNumber};
    // The old pair comes from the locked row, not from the list or the form. Changing only the
    // name or the remark leaves the pair equal, and the records and attachments are not touched.
    const bool rekeyed = !(*oldKey == newKey);
    if (rekeyed) {
        // The module row has been updated by now; cs_gl and then cs_fj follow in the same
        // transaction, so a failure at either one takes back the module row too.
        for (const Reference& reference : kReferences) {
            const std::optional<std::string> move = moveReference(reference, *oldKey, newKey);
            if (move && transaction.Run(*move)) continue;
            WriteCatalogueAudit(kModifyCode, "00004", reference.auditObject);
            transaction.Fail("001_041_00041");
            return;
        }
    }
    // Commit has already rolled back and shown its message when it returns false, so only the
    // audit entry is left to write; calling Fail here would roll back and report twice.
    if (!transaction.Commit()) {
        WriteCatalogueAudit(kModifyCode, "00004", kObject);
        return;
    }
    // Only now is the change there to be logged.
    WriteCatalogueAudit(kModifyCode, "00003", kObject);
    if (rekeyed) {
        for (const Reference& reference : kReferences)
            WriteCatalogueAudit(kModifyCode, "00003", reference.auditObject);
    }
    ShowCatalogueMessage(kModifyCode, "001_1000_00022");
    finishChange(*this, kModifyCode);
}

void ModuleSettingsController::DeleteModule() {
    reportLocation(kDeleteCode);
    const std::optional<std::int64_t> id = catalogue::CurrentRowId(moduleList);
    if (!id) {
        ShowCatalogueMessage(kDeleteCode, "001_041_00009");
        return;
    }
    // The module of the chosen row, whatever the form still shows.
    const std::optional<ModuleKey> key = keyOfModule(kDeleteCode, *id);
    // A row that has gone gets the same message as no row chosen, but it does not return:
    // finishChange still runs, and the reload brings the list up to date.
    if (!key) {
        ShowCatalogueMessage(kDeleteCode, "001_041_00009");
    } else if (g_dataService) {
        // The two lists belong together by position; here each has one entry, the number and the
        // project of the same module.
        g_dataService->DeleteModules({key->module}, {key->project});
        reportLocation(kDeleteCode);
    }
    // Reached whether or not anything was deleted, as the outcome of DeleteModules is not looked
    // at here.
    finishChange(*this, kDeleteCode);
}

}  // namespace testmanage
