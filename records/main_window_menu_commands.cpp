// The commands of MainWindow's menus that act here: the category settings, deleting the chosen
// test record, handing a list to the print settings and printing the shown documents.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/main_window_commands.h"
#include "records/submit_window.h"
#include "runtime/db.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/category_settings.h"
#include "services/data_service.h"
#include "services/print_settings_opening.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

constexpr std::string_view kDeleteCode = "001_041_2003_033";
// Begin, commit and rollback all get this same list, which names the two tables the deletes touch.
constexpr std::string_view kDeleteTables = "cs_fj,cs_gl";

constexpr std::string_view kNoRowChosen = "001_022_00011";
constexpr std::string_view kConfirmDelete = "001_035_00041";
constexpr std::string_view kHasFeedback = "001_041_00006";
constexpr std::string_view kAttachmentsDeleteFailed = "001_041_00007";
constexpr std::string_view kDeleted = "001_004_00008";
constexpr std::string_view kDeleteFailed = "001_037_00029";

void message(std::string_view messageCode) {
    host::showMessage(g_dbHandle, messageCode);
    reportLocation(kDeleteCode);
}

// The chosen record as read again from the database.
struct ChosenRecord {
    std::int64_t id = 0;
    std::string number;
    std::int64_t changeState = 0;
};

// A failed query and a missing row both give nullopt, so the caller cannot tell them apart. The
// values come from the database and not from the list row, which may be older.
std::optional<ChosenRecord> readRecord(std::int32_t id) {
    rt::db::RecordSet set(
        host::queryRecordSet(g_dbHandle, "select * from cs_gl where id=" + std::to_string(id)));
    reportLocation(kDeleteCode);
    if (!set.valid() || rt::db::rowCount(set.handle()) <= 0) return std::nullopt;
    ChosenRecord record;
    record.id = rt::db::fieldInt(set.handle(), "id");
    record.number = rt::db::fieldText(set.handle(), "编号");
    record.changeState = rt::db::fieldInt(set.handle(), "修改情况");
    return record;
}

// Whether a record other than this one carries the same 编号 (its attachments are theirs too).
// nullopt when the question could not be asked.
std::optional<bool> numberShared(const ChosenRecord& record, const std::string& numberLiteral) {
    // numberLiteral arrives already quoted, so no quotes are added here. One other record settles
    // the question, hence the limit of 1.
    rt::db::RecordSet set(
        host::queryRecordSet(g_dbHandle, "select id from cs_gl where `编号`=" + numberLiteral +
                                             " and id<>" + std::to_string(record.id) + " limit 1"));
    reportLocation(kDeleteCode);
    if (!set.valid()) return std::nullopt;
    return rt::db::rowCount(set.handle()) > 0;
}

// A result of 0 from the host counts as failure. The result is kept in a variable so that the
// location can be reported before returning.
bool runStatement(const std::string& sql) {
    const bool ran = host::executeStatement(g_dbHandle, sql) != 0;
    reportLocation(kDeleteCode);
    return ran;
}

// Rolled back before the message, so no lock is held while the user reads it.
void failInTransaction(std::string_view messageCode) {
    host::rollbackTransaction(g_dbHandle, kDeleteTables);
    reportLocation(kDeleteCode);
    message(messageCode);
}

// The attachments (unless another record shares the 编号) and the record, both or neither.
void deleteRecordAndAttachments(const ChosenRecord& record) {
    // Quoting comes before the transaction begins, so a failure here has nothing to roll back.
    const std::optional<std::string> numberLiteral = rt::db::quote(g_dbHandle, record.number);
    if (!numberLiteral) {
        message(kDeleteFailed);
        return;
    }
    const std::int32_t began = host::beginTransaction(g_dbHandle, kDeleteTables);
    reportLocation(kDeleteCode);
    if (began == 0) {
        message(kDeleteFailed);
        return;
    }
    // An unanswered question ends the deletion: taking it for "not shared" could remove
    // attachments that another record still uses.
    const std::optional<bool> shared = numberShared(record, *numberLiteral);
    if (!shared) {
        failInTransaction(kDeleteFailed);
        return;
    }
    // When the number is shared, the && skips the attachment delete and the record alone goes. For
    // example, if records 12 and 15 carry the same 编号, deleting 12 leaves the cs_fj rows in place;
    // deleting 15 later finds no other record and removes them too.
    if (!*shared && !runStatement("delete from cs_fj where `编号`=" + *numberLiteral)) {
        failInTransaction(kAttachmentsDeleteFailed);
        return;
    }
    // The record is deleted by id, not by 编号, so others with the same number stay.
    if (!runStatement("delete from cs_gl where id=" + std::to_string(record.id))) {
        failInTransaction(kDeleteFailed);
        return;
    }
    // A commit that returns 0 takes the same rollback path as a failed statement, and the success
    // message waits until the commit has gone through.
    const std::int32_t committed = host::commitTransaction(g_dbHandle, kDeleteTables);
    reportLocation(kDeleteCode);
    if (committed == 0) {
        failInTransaction(kDeleteFailed);
        return;
    }
    message(kDeleted);
}

void printDocument(std::string_view code, rt::ui::ControlRef view) {
    reportLocation(code);
    rt::ui::editorPrint(view);
}

}  // namespace

// Checks run from cheap to costly: a chosen row, the user's consent, then the record read afresh.
// Only a record that passes them all reaches the transaction in deleteRecordAndAttachments.
void DeleteTestRecord() {
    reportLocation(kDeleteCode);
    const rt::ui::ControlRef list = units::超级列表框_BUG显示;
    const int row = rt::ui::listCurrentRow(list);
    if (row < 0) {
        message(kNoRowChosen);
        return;
    }
    // Only the answer 0 goes on to delete; every other result leaves the record alone.
    if (host::showMessage(g_dbHandle, kConfirmDelete) != 0) return;
    reportLocation(kDeleteCode);

    // A record deleted meanwhile, or one without a 编号, leaves nothing to delete.
    const std::optional<ChosenRecord> record = readRecord(rt::ui::listRowValue(list, row));
    if (!record) return;
    // This is tested on the value just read, so a change made after the list was filled still
    // stops the deletion.
    if (record->changeState == 1) {
        message(kHasFeedback);
        return;
    }
    // Attachments are found by 编号 alone, so an empty one would match any cs_fj rows whose number
    // is empty as well.
    if (record->number.empty()) {
        message(kDeleteFailed);
        return;
    }
    deleteRecordAndAttachments(*record);
    // deleteRecordAndAttachments returns no result, so the lists are refreshed after a failed
    // deletion too.
    if (g_dataService) g_dataService->RefreshMainLists();
    reportLocation(kDeleteCode);
}

// The settings windows are the catalogue's; the module library binds their handlers.
void OpenProjectSettings() {
    constexpr std::string_view kCode = "001_041_2003_024";
    reportLocation(kCode);
    rt::ui::loadModal(forms::ProjectSettingsWindow);
    reportLocation(kCode);
}

void OpenModuleSettings() {
    constexpr std::string_view kCode = "001_041_2003_025";
    reportLocation(kCode);
    rt::ui::loadModal(forms::ModuleSettingsWindow);
    reportLocation(kCode);
}

void PrintModuleList() {
    reportLocation("001_041_2003_045");
    OpenPrintSettings(units::超级列表框_模块, "", "", "", "");
}

void PrintTestList() {
    reportLocation("001_041_2003_046");
    OpenPrintSettings(units::超级列表框_BUG显示, "", "", "", "");
}

void PrintTestDocument() {
    printDocument("001_041_2003_047", units::办公组件_BUG内容);
}

void PrintFeedbackDocument() {
    printDocument("001_041_2003_048", units::办公组件_反馈);
}

void BindMenuCommandEvents() {
    // The menu commands take no arguments, so a small handler drops the event arguments. It
    // captures the function pointer by value because it is called after this function has
    // returned.
    const auto bindItem = [](int item, void (*command)()) {
        rt::ui::bind(forms::MainWindow, item, rt::ui::Event::Clicked,
                     [command](rt::ui::EventArgs&) { command(); });
    };
    bindItem(units::项目类型设置, OpenProjectTypeSettings);
    bindItem(units::测试类型设置, OpenTestTypeSettings);
    bindItem(units::提交, OpenSubmitWindow);
    bindItem(units::修改, OpenModifyWindow);
    bindItem(units::项目设置, OpenProjectSettings);
    bindItem(units::模块设置, OpenModuleSettings);
    bindItem(units::删除, DeleteTestRecord);
    bindItem(units::打印模块表, PrintModuleList);
    bindItem(units::打印测试表, PrintTestList);
    bindItem(units::打印测试内容, PrintTestDocument);
    bindItem(units::打印反馈信息, PrintFeedbackDocument);
}

}  // namespace testmanage
