// 立即提交: the new test record, its document and its attachments in one transaction.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/staff_name.h"
#include "frame/trace.h"
#include "records/nothing_saved.h"
#include "records/submit_window_controller.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/test_record_tables.h"

namespace testmanage {

namespace {

constexpr std::string_view kCode = "001_041_1003_002";
// Begin, commit and rollback get the same list: the record's table and the attachments' table.
constexpr std::string_view kTables = "cs_gl,cs_fj";
constexpr std::string_view kModuleNo = "041";

void message(std::string_view messageCode) {
    host::showMessage(g_dbHandle, messageCode);
    reportLocation(kCode);
}

void audit(std::string_view action, std::string_view object) {
    host::writeLog(g_dbHandle, g_employeeNo, kModuleNo, action, object);
    reportLocation(kCode);
}

void rollBack() {
    const std::int32_t rolledBack = host::rollbackTransaction(g_dbHandle, kTables);
    reportLocation(kCode);
    if (rolledBack == 0) message("001_041_00016");
}

// What the record is saved with, read before the transaction begins.
struct RecordValues {
    std::string number;
    std::string tester;
    std::string moduleCode;
    std::string project;
    std::string time;
    std::string testTypeCode;
    // Empty when there are no attachments; otherwise the names joined with commas.
    std::string fileNames;
    std::string sizeText;
    bool hasAttachments = false;
};

// Builds nine values in the order of the column list: four texts, the bare attachment flag, four
// more texts. A new column needs its value at the matching place. One text that cannot be quoted
// gives up the whole statement.
std::optional<std::string> insertStatement(const RecordValues& v) {
    std::string sql =
        "insert into `cs_gl`(`编号`,`测试人员`,`模块编号`,`测试提交时间`,`是否有测试附件`,"
        "`测试附件文件名`,`测试类型`,`测试附件大小`,`所属项目`) values (";
    const std::string* const texts[] = {&v.number, &v.tester, &v.moduleCode, &v.time};
    for (const std::string* text : texts) {
        // The quoted literal brings its own quotes, so only the commas are added here.
        const std::optional<std::string> literal = rt::db::quote(g_dbHandle, *text);
        if (!literal) return std::nullopt;
        sql += *literal + ",";
    }
    // The loop above leaves a comma behind, and the one below puts a comma before each text, so
    // the flag needs none: 'n','t','m','d',1,'a.doc' and so on.
    sql += v.hasAttachments ? "1" : "0";
    for (const std::string* text : {&v.fileNames, &v.testTypeCode, &v.sizeText, &v.project}) {
        const std::optional<std::string> literal = rt::db::quote(g_dbHandle, *text);
        if (!literal) return std::nullopt;
        sql += "," + *literal;
    }
    return sql + ")";
}

std::string joinedFileNames() {
    std::string names;
    // The comma goes in only once there is something before it: "a.doc" and "b.png" give
    // "a.doc,b.png", and an empty list gives an empty text.
    for (const PendingAttachment& entry : g_pendingAttachments) {
        if (!names.empty()) names += ",";
        names += entry.fileName;
    }
    return names;
}

// The module's code and project, or nullopt after its message when its row is gone: a record
// with empty keys would belong to no module.
std::optional<std::pair<std::string, std::string>> moduleOf(std::int32_t moduleId) {
    rt::db::RecordSet set(host::queryRecordSet(
        g_dbHandle,
        "select `模块编号`,`所属项目` from `cs_mklb` where `id`=" + std::to_string(moduleId)));
    reportLocation(kCode);
    // A failed query gets the general notice and a missing row its own message, so the caller just
    // returns on nullopt.
    if (!set.valid()) {
        records::TellNothingSaved();
        return std::nullopt;
    }
    if (rt::db::rowCount(set.handle()) <= 0) {
        set.reset();
        message("001_041_00011");
        return std::nullopt;
    }
    return std::make_pair(rt::db::fieldText(set.handle(), "模块编号"),
                          rt::db::fieldText(set.handle(), "所属项目"));
}

bool numberTaken(const std::string& number) {
    const std::optional<std::string> literal = rt::db::quote(g_dbHandle, number);
    // A number that cannot be quoted, or a lookup that fails, counts as not taken: the box is
    // given a new number only when the old one was really found.
    if (!literal) return false;
    const bool taken =
        host::recordExists(g_dbHandle, "select id from cs_gl where `编号`=" + *literal) > 0;
    reportLocation(kCode);
    return taken;
}

// InsertRefused is kept apart from No because only a refused insert can mean that the number is
// already in use; the caller looks that up before it replaces the number.
enum class Stored { Yes, InsertRefused, No };

// Inside the transaction: the row, its document, the attachments. On any failure the message
// is shown and everything rolled back; the caller keeps the window as it is.
Stored storeInTransaction(const RecordValues& values, const std::string& insert,
                          const rt::Bytes& document, records::SaveProgress& progress) {
    const bool inserted = host::executeStatement(g_dbHandle, insert) != 0;
    // Before the audit entry, which may run a statement of its own on the connection.
    const std::int64_t recordId = inserted ? rt::db::lastInsertId(g_dbHandle) : 0;
    reportLocation(kCode);
    if (!inserted) {
        message("001_041_00015");
        audit("00002", "测试报告");
        rollBack();
        return Stored::InsertRefused;
    }
    audit("00001", "测试报告");
    const rt::ui::BusyCursor busy;

    // The insert carries no document, so it is written here into the row just made. The id is
    // tested first, and without a valid one no write is tried.
    if (recordId <= 0 ||
        !records::WriteByteColumn("cs_gl", "测试备注", "id=" + std::to_string(recordId), document,
                                  progress)) {
        message("001_041_00017");
        rollBack();
        return Stored::No;
    }
    if (values.hasAttachments) {
        for (const PendingAttachment& entry : g_pendingAttachments) {
            // The attachment row repeats the record's number, project and module code;
            // LoadRecordForEdit later finds the attachments by that number.
            const records::AttachmentRow row{values.number, "测试附件", entry.fileName,
                                             values.project, values.moduleCode};
            const bool rowInserted = records::InsertAttachmentRow(
                row, records::AttachmentColumnOrder::ProjectThenModule);
            const std::int64_t attachmentId = rowInserted ? records::InsertedAttachmentId() : 0;
            reportLocation(kCode);
            // A record must not be committed listing a file it does not hold.
            if (!rowInserted || attachmentId <= 0) {
                message("001_041_00018");
                rollBack();
                return Stored::No;
            }
            audit("00001", "测试附件");
            if (!records::WriteAttachmentContent(attachmentId, entry.data, progress)) {
                message("001_041_00019");
                rollBack();
                return Stored::No;
            }
        }
    }
    // The transaction is still open at this point; the caller has to commit it.
    return Stored::Yes;
}

}  // namespace

// Stores a new record from the window. The number, document, module, type and finished insert
// statement are gathered first, so a refusal up to there needs no rollback. Then the transaction
// runs, and only a successful commit clears and closes the window. Each failure returns with the
// window open for another try.
void SubmitWindowController::SubmitTestRecord() {
    reportLocation(kCode);
    RecordValues values;
    values.number = rt::ui::text(numberBox);
    if (values.number.empty()) {
        message("001_041_00013");
        return;
    }
    values.hasAttachments = !g_pendingAttachments.empty();
    values.fileNames = values.hasAttachments ? joinedFileNames() : std::string();
    const rt::Bytes content = rt::ui::editorContent(editor);
    const rt::Bytes document = records::StoredDocument(content);
    if (records::DocumentTooLarge(content, document)) return;
    // One progress object serves the whole save: the size text, the document and the attachment
    // contents all report to it.
    records::SaveProgress progress("提交测试信息",
                                   records::SaveBytes(document, g_pendingAttachments));
    values.sizeText = records::AttachmentSizeText(g_pendingAttachments, progress);

    // The submission time is the database's own, not this machine's clock, so records sent from
    // different machines are stamped alike.
    values.time = host::querySingle(g_dbHandle, "select now()", "now()");
    reportLocation(kCode);
    if (values.time == host::kWrong) {
        records::TellNothingSaved();
        return;
    }
    // moduleOf has already told the user why when it returns nothing.
    const auto module = moduleOf(chosenModuleId);
    if (!module) return;
    values.moduleCode = module->first;
    values.project = module->second;
    // The record stores the type's code, while the picker left its row id. LoadRecordForEdit goes
    // the other way and finds the type's name by that code.
    values.testTypeCode = host::querySingle(
        g_dbHandle,
        "select `类别编号` from `personmanage_sort` where `id`=" + std::to_string(chosenTestTypeId),
        "类别编号");
    reportLocation(kCode);
    if (values.testTypeCode == host::kWrong) {
        message("001_041_00012");
        return;
    }
    values.tester = GetStaffName(g_employeeNo);
    reportLocation(kCode);
    const std::optional<std::string> insert = insertStatement(values);
    if (!insert) {
        message("001_041_00015");
        return;
    }

    const std::int32_t began = host::beginTransaction(g_dbHandle, kTables);
    reportLocation(kCode);
    if (began == 0) {
        message("001_041_00014");
        return;
    }
    const Stored stored = storeInTransaction(values, *insert, document, progress);
    // The message and the rollback are already done when storeInTransaction fails; what is left is
    // the number. It is replaced only if the insert was refused and a row with that number exists,
    // and the user then has to submit again.
    if (stored != Stored::Yes) {
        // Someone saved this number first: the next 立即提交 gets a free one.
        if (stored == Stored::InsertRefused && numberTaken(values.number) && g_dataService) {
            rt::ui::setText(numberBox,
                            g_dataService->NextTestRecordNumber(chosenModuleId, chosenTestTypeId));
            reportLocation(kCode);
        }
        return;
    }
    // storeInTransaction has written everything but committed nothing, so the record becomes
    // lasting only here.
    const std::int32_t committed = host::commitTransaction(g_dbHandle, kTables);
    reportLocation(kCode);
    if (committed == 0) {
        // Nothing is lost: the window keeps what was typed and collected.
        message("001_041_00021");
        rollBack();
        return;
    }
    message("001_041_00020");

    clearAndClose(kCode);
}

}  // namespace testmanage
