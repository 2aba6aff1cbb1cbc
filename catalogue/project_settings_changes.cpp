// Adding, modifying and deleting a project from ProjectSettingsWindow.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/modify_transaction.h"
#include "catalogue/project_settings_controller.h"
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

constexpr std::string_view kAddCode = "001_041_1004_005";
constexpr std::string_view kModifyCode = "001_041_1004_006";
constexpr std::string_view kDeleteCode = "001_041_1004_007";
constexpr std::string_view kObject = "项目资料";

// The rows that name a project by its number, in the order a renumbering moves them.
struct Reference {
    // One column of one table that holds project numbers, with the object name under which its
    // change is audited.
    std::string_view table;
    std::string_view column;
    std::string_view auditObject;
};
// ModifyProject walks this table twice: inside the transaction to move the numbers, and after the
// commit to write the audit entries. A new table that stores project numbers needs a row here, and
// its name in the table lists given to ModifyTransaction.
constexpr std::array<Reference, 3> kReferences{{
    {"cs_mklb", "所属项目", "模块所属项目"},
    {"cs_gl", "所属项目", "测试信息"},
    {"cs_fj", "项目", "附件信息"},
}};

// Number, type and name must hold more than blanks; the first empty one is named.
bool requiredFilled(const ProjectSettingsController& c, std::string_view code) {
    // The array's order decides which message appears when several boxes are blank: number first,
    // then type, then name.
    return catalogue::RequiredFilled(code, {{{c.numberBox, "001_041_00032"},
                                             {c.typeBox, "001_041_00033"},
                                             {c.nameBox, "001_041_00034"}}});
}

// The texts as typed; the type is the code kept beside its name.
catalogue::ProjectRow rowOfForm(const ProjectSettingsController& c) {
    // The type is taken from the box's tag, not its text, because the text is the category name
    // and the row stores the code. Both the insert and the update are built from this row.
    catalogue::ProjectRow row;
    row.name = rt::ui::text(c.nameBox);
    row.customer = rt::ui::text(c.customerBox);
    row.typeCode = rt::ui::tag(c.typeBox);
    row.number = rt::ui::text(c.numberBox);
    row.manager = rt::ui::text(c.managerBox);
    row.cost = rt::ui::text(c.costBox);
    row.startDate = catalogue::FormatCatalogueDate(c.startDateBox);
    row.endDate = catalogue::FormatCatalogueDate(c.endDateBox);
    row.remark = rt::ui::text(c.remarkBox);
    return row;
}

// Treats a statement that could not be built like one that failed to run, so callers have a single
// failure to handle. A result of 0 from the host counts as failure.
bool runStatement(std::string_view code, const std::optional<std::string>& sql) {
    if (!sql) return false;
    const bool ran = host::executeStatement(g_dbHandle, *sql) != 0;
    reportLocation(code);
    return ran;
}

// Whether a project other than `id` holds the number; nullopt when that cannot be told.
std::optional<bool> numberTakenByAnother(std::string_view number, std::int64_t id) {
    // The three answers need different handling: with id 5, rows {5} give false, rows {5, 9} give
    // true, and a failed query gives nullopt, which the caller must not read as free.
    const std::optional<std::string> sql = catalogue::ProjectsWithNumber(g_dbHandle, number);
    if (!sql) return std::nullopt;
    rt::db::RecordSet set(host::queryRecordSet(g_dbHandle, *sql));
    reportLocation(kModifyCode);
    if (!set.valid()) return std::nullopt;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        // The project's own row is expected when the number was not changed, so it is no conflict.
        if (rt::db::fieldInt(set.handle(), "id") != id) return true;
    }
    return false;
}

// Builds the update that moves one table from the old number to the new one. For the cs_fj entry,
// from A1 to B2, it sets `项目` to the quoted B2 where it equals the quoted A1. Table and column
// come from kReferences and go in as they are; both numbers come from data and are quoted. If
// either cannot be quoted there is no statement.
std::optional<std::string> moveReference(const Reference& reference, std::string_view from,
                                         std::string_view to) {
    const std::optional<std::string> oldLiteral = rt::db::quote(g_dbHandle, from);
    const std::optional<std::string> newLiteral = rt::db::quote(g_dbHandle, to);
    if (!oldLiteral || !newLiteral) return std::nullopt;
    // Appended piece by piece: GCC 12 at -O3 misreads chains of + on short literals.
    std::string column = "`";
    column.append(reference.column).append("`");
    std::string sql = "update ";
    sql.append(reference.table).append(" set ").append(column).append("=").append(*newLiteral);
    sql.append(" where ").append(column).append("=").append(*oldLiteral);
    return sql;
}

// After a change: the form closed, the lists reloaded here and in the main window.
void finishChange(const ProjectSettingsController& c, std::string_view code) {
    // The helper works on the whole form descriptor, which includes the pointer to the mode; the
    // mode is set to view again below, after the list reload.
    catalogue::ShowViewState(c.form());
    ReloadProjectList(code);
    g_projectWindowMode = catalogue::kViewMode;
    // The main window's lists are refreshed only when the data service exists; this window's own
    // list is reloaded either way.
    if (g_dataService) {
        g_dataService->RefreshMainLists();
        reportLocation(code);
    }
}

}  // namespace

// Checks the required boxes, then looks for the number among existing projects, then inserts. Each
// refusal returns before finishChange, so the form keeps its texts and mode and the user can
// correct the entry and try again.
void ProjectSettingsController::AddProject() {
    reportLocation(kAddCode);
    if (!requiredFilled(*this, kAddCode)) return;
    const catalogue::ProjectRow row = rowOfForm(*this);
    const std::optional<std::string> existsSql =
        catalogue::ProjectNumberExists(g_dbHandle, row.number);
    if (existsSql) {
        const std::int32_t exists = host::recordExists(g_dbHandle, *existsSql);
        reportLocation(kAddCode);
        if (exists > 0) {
            ShowCatalogueMessage(kAddCode, "001_041_00035");
            return;
        }
    }
    // Success and failure are both audited, with different codes, before the message is shown.
    if (!runStatement(kAddCode, catalogue::InsertProject(g_dbHandle, row))) {
        WriteCatalogueAudit(kAddCode, "00002", kObject);
        ShowCatalogueMessage(kAddCode, "001_041_00036");
        return;
    }
    WriteCatalogueAudit(kAddCode, "00001", kObject);
    ShowCatalogueMessage(kAddCode, "001_041_00037");
    finishChange(*this, kAddCode);
}

// Changes the project of the current row and, if its number changed, the rows in other tables that
// refer to it. The checks that need no lock come first, then a transaction covers the update and
// all moves, and the audit and screen refresh follow the commit. A failure at any step returns
// early and leaves the form as typed.
void ProjectSettingsController::ModifyProject() {
    reportLocation(kModifyCode);
    // The id identifies the project throughout, since the number on the form may be the new one.
    const std::optional<std::int64_t> id = catalogue::CurrentRowId(projectList);
    if (!id) {
        ShowCatalogueMessage(kModifyCode, "001_041_00009");
        return;
    }
    if (!requiredFilled(*this, kModifyCode)) return;
    const catalogue::ProjectRow row = rowOfForm(*this);
    // Asked before the transaction begins, so the user gets this answer without tables being
    // involved. An unknown answer stops the change just as a conflict does, but with its own
    // message.
    const std::optional<bool> taken = numberTakenByAnother(row.number, *id);
    if (!taken) {
        ShowCatalogueMessage(kModifyCode, "001_041_00038");
        return;
    }
    if (*taken) {
        ShowCatalogueMessage(kModifyCode, "001_041_00039");
        return;
    }

    // The three lists name the same four tables in different orders. Three of them are the tables
    // of kReferences.
    catalogue::ModifyTransaction transaction(
        kModifyCode, {"cs_gl,cs_fj,cs_mklb,cs_item", "cs_gl,cs_item,cs_fj,cs_mklb",
                      "cs_item,cs_gl,cs_fj,cs_mklb"});
    if (!transaction.Begin()) return;
    // Read under a lock: the row may have gone since the list was filled, and no other writer
    // may renumber it before the commit.
    const std::string oldNumber =
        host::querySingle(g_dbHandle, catalogue::ProjectNumberById(*id) + " for update", "编号");
    reportLocation(kModifyCode);
    // The old number is needed to find the referring rows, so the change cannot go on without it.
    if (oldNumber == host::kWrong) {
        transaction.Fail("001_041_00038");
        return;
    }
    const std::optional<std::string> update = catalogue::UpdateProject(g_dbHandle, *id, row);
    // An update that could not be built ends like one that failed: audited, then the transaction
    // is failed.
    if (!update || !transaction.Run(*update)) {
        WriteCatalogueAudit(kModifyCode, "00004", kObject);
        transaction.Fail("001_041_00041");
        return;
    }
    // Compared with the number read under the lock, not with the list's text. P1 to P1 skips the
    // moves; P1 to P2 runs one update for each entry of kReferences.
    const bool renumbered = oldNumber != row.number;
    if (renumbered) {
        for (const Reference& reference : kReferences) {
            const std::optional<std::string> move = moveReference(reference, oldNumber, row.number);
            // The first move that cannot be built or run fails the whole transaction, so that the
            // project and its references do not end up with different numbers. The audit entry
            // names the table at which it stopped.
            if (move && transaction.Run(*move)) continue;
            WriteCatalogueAudit(kModifyCode, "00004", reference.auditObject);
            transaction.Fail("001_041_00043");
            return;
        }
    }
    if (!transaction.Commit()) {
        WriteCatalogueAudit(kModifyCode, "00004", kObject);
        return;
    }
    // Only now is the change there to be logged.
    WriteCatalogueAudit(kModifyCode, "00003", kObject);
    if (renumbered) {
        for (const Reference& reference : kReferences)
            WriteCatalogueAudit(kModifyCode, "00003", reference.auditObject);
    }
    ShowCatalogueMessage(kModifyCode, "001_1000_00022");
    finishChange(*this, kModifyCode);
}

// Deletes the project of the current row through the data service. With no current row it stops at
// once and changes nothing on screen; after that point each path ends in finishChange.
void ProjectSettingsController::DeleteProject() {
    reportLocation(kDeleteCode);
    const std::optional<std::int64_t> id = catalogue::CurrentRowId(projectList);
    if (!id) {
        ShowCatalogueMessage(kDeleteCode, "001_041_00009");
        return;
    }
    // The project of the chosen row, whatever the form still shows.
    const std::string number =
        host::querySingle(g_dbHandle, catalogue::ProjectNumberById(*id), "编号");
    reportLocation(kDeleteCode);
    // The row may have gone since the list was filled. The user is told, and the reload below then
    // brings the list up to date.
    if (number == host::kWrong) {
        ShowCatalogueMessage(kDeleteCode, "001_041_00009");
    } else if (g_dataService) {
        // The service takes a list of numbers; here it holds exactly one.
        g_dataService->DeleteProjects({number});
        reportLocation(kDeleteCode);
    }
    finishChange(*this, kDeleteCode);
}

}  // namespace testmanage
