// Sending a feedback: the record's feedback columns, its feedback document and the pending
// attachments, in one transaction that either stores all of them or none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/staff_name.h"
#include "frame/trace.h"
#include "records/feedback_window_controller.h"
#include "records/nothing_saved.h"
#include "runtime/bytes.h"
#include "runtime/db.h"
#include "runtime/text.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/test_record_tables.h"

namespace testmanage {

namespace {

// Reported again after host calls and by tell and log, so the reported location returns to this
// method once a callee has returned.
constexpr std::string_view kCode = "001_041_1007_002";
// Begin, commit and rollback receive this same list, so a table added to the writes below has to
// be added here too.
constexpr std::string_view kTables = "cs_gl,cs_fj";
constexpr std::string_view kFeedbackObject = "反馈信息";
constexpr std::string_view kAttachmentObject = "反馈附件";
constexpr std::string_view kAttachmentKind = "反馈附件";

constexpr std::string_view kAddSucceeded = "00001";
constexpr std::string_view kModifySucceeded = "00003";
constexpr std::string_view kModifyFailed = "00004";

constexpr std::string_view kRollbackFailed = "001_041_00016";
constexpr std::string_view kDocumentNotWritten = "001_041_00017";
constexpr std::string_view kAttachmentRowNotFound = "001_041_00018";
constexpr std::string_view kAttachmentNotWritten = "001_041_00019";
constexpr std::string_view kCommitFailed = "001_041_00021";
constexpr std::string_view kNotBegun = "001_041_00040";
constexpr std::string_view kRecordUnreadable = "001_041_00053";
constexpr std::string_view kAlreadyAnswered = "001_041_00054";
constexpr std::string_view kNoNumber = "001_041_00055";
constexpr std::string_view kNotStored = "001_041_00056";
constexpr std::string_view kStored = "001_041_00057";

void tell(std::string_view messageCode) {
    host::showMessage(g_dbHandle, messageCode);
    reportLocation(kCode);
}

void log(std::string_view action, std::string_view object) {
    host::writeLog(g_dbHandle, g_employeeNo, "041", action, object);
    reportLocation(kCode);
}

// A result other than 0 means the rollback worked and nothing is shown. On 0 the user gets a
// message of its own, in addition to the one about the original failure, and the caller simply
// returns.
void rollBack() {
    if (host::rollbackTransaction(g_dbHandle, kTables) != 0) return;
    reportLocation(kCode);
    tell(kRollbackFailed);
}

// The keys the record's attachment rows repeat, as stored with the record itself.
struct RecordKeys {
    std::string number;
    std::string module;
    std::string project;
};

// A failed query and a record that no longer exists both give nullopt, so the caller needs one
// check only. The values are copied into strings before the record set goes out of scope.
std::optional<RecordKeys> readRecordKeys(std::int32_t recordId) {
    const rt::db::RecordSet set(host::queryRecordSet(
        g_dbHandle,
        "select `编号`,`模块编号`,`所属项目` from cs_gl where `id`=" + std::to_string(recordId)));
    reportLocation(kCode);
    if (!set.valid() || rt::db::atEnd(set.handle())) return std::nullopt;
    return RecordKeys{rt::db::fieldText(set.handle(), "编号"),
                      rt::db::fieldText(set.handle(), "模块编号"),
                      rt::db::fieldText(set.handle(), "所属项目")};
}

struct FeedbackColumns {
    std::string staffName;
    std::string serverTime;
    int hasAttachments = 0;
    std::string fileNames;
    std::string sizeText;
};

// Only a record not yet answered is answered: a second feedback, also one sent at the same time
// from elsewhere, finds 修改情况 already 1 and changes no row. nullopt when a text cannot be
// sent on the connection.
std::optional<std::string> updateStatement(std::int32_t recordId, const FeedbackColumns& c) {
    // The quoted texts go into the statement without further quote marks, so quote has to supply
    // them. The numbers need no quoting because they come from integer types.
    const std::optional<std::string> staff = rt::db::quote(g_dbHandle, c.staffName);
    const std::optional<std::string> time = rt::db::quote(g_dbHandle, c.serverTime);
    const std::optional<std::string> names = rt::db::quote(g_dbHandle, c.fileNames);
    const std::optional<std::string> size = rt::db::quote(g_dbHandle, c.sizeText);
    if (!staff || !time || !names || !size) return std::nullopt;
    // For record 57 with two attachments the flag part reads `修改情况`=1,`是否有反馈附件`=1 and the end
    // reads where `id`=57 and `修改情况`<>1. The same statement thus tests the state and sets it,
    // which leaves no gap between the two.
    return "update cs_gl set `修改人员`=" + *staff + ",`修改时间`=" + *time +
           ",`修改情况`=1,`是否有反馈附件`=" + std::to_string(c.hasAttachments) +
           ",`反馈附件文件名`=" + *names + ",`反馈附件大小`=" + *size +
           " where `id`=" + std::to_string(recordId) + " and `修改情况`<>1";
}

// The helper that fails only names the order. SubmitFeedback shows the message and rolls back, so
// the helper must not do either itself.
enum class Order { MessageThenRollback, RollbackThenMessage };

struct Failure {
    std::string_view messageCode;
    Order order;
};

// The writes after the record's row, under the busy cursor, which is gone again on every way out.
std::optional<Failure> writeDocumentAndAttachments(std::int32_t recordId, const rt::Bytes& document,
                                                   const RecordKeys& keys, bool withAttachments,
                                                   records::SaveProgress& progress) {
    const rt::ui::BusyCursor busy;
    if (!records::WriteByteColumn("cs_gl", "反馈备注", "`id`=" + std::to_string(recordId), document,
                                  progress)) {
        return Failure{kDocumentNotWritten, Order::MessageThenRollback};
    }
    if (!withAttachments) return std::nullopt;
    // The row goes in first, because the content is written to an existing row found by its id.
    // The first failure ends the loop, and the caller's rollback takes back the entries already
    // written.
    for (const PendingAttachment& entry : g_pendingAttachments) {
        const records::AttachmentRow row{keys.number, std::string(kAttachmentKind), entry.fileName,
                                         keys.project, keys.module};
        // Without its row the file would be lost from the feedback unnoticed.
        if (!records::InsertAttachmentRow(row, records::AttachmentColumnOrder::ModuleThenProject)) {
            return Failure{kAttachmentNotWritten, Order::RollbackThenMessage};
        }
        // Asked straight after the insert and before log, because the call does not name the row
        // it means and log works on the same database handle.
        const std::int64_t attachmentId = records::InsertedAttachmentId();
        reportLocation(kCode);
        log(kAddSucceeded, kAttachmentObject);
        // Without a positive id there is no row to write the content to, so the send fails here
        // instead of leaving a row without its file.
        if (attachmentId <= 0) return Failure{kAttachmentRowNotFound, Order::MessageThenRollback};
        if (!records::WriteAttachmentContent(attachmentId, entry.data, progress)) {
            return Failure{kAttachmentNotWritten, Order::RollbackThenMessage};
        }
    }
    // An empty result means success here; a value describes what went wrong.
    return std::nullopt;
}

// Keeps the order of the pending set: a.txt and b.png give "a.txt,b.png".
std::string joinedFileNames() {
    std::vector<std::string> names;
    names.reserve(g_pendingAttachments.size());
    for (const PendingAttachment& entry : g_pendingAttachments)
        names.push_back(entry.fileName);
    return rt::text::join(names, ",");
}

}  // namespace

void FeedbackWindowController::SubmitFeedback() {
    reportLocation(kCode);
    // LoadFeedbackRecord fills this box only after it has accepted a record, and a successful send
    // empties it, so an empty box means there is nothing to answer.
    if (rt::ui::text(numberBox).empty()) {
        tell(kNoNumber);
        return;
    }
    FeedbackColumns columns;
    // Taken once and used for the flag, the file names and the attachment loop, so the record's
    // columns agree with the rows written.
    const bool withAttachments = !g_pendingAttachments.empty();
    columns.hasAttachments = withAttachments ? 1 : 0;
    columns.fileNames = withAttachments ? joinedFileNames() : "";
    const rt::Bytes content = rt::ui::editorContent(editor);
    const rt::Bytes document = records::StoredDocument(content);
    // The check gets both the editor's content and the form to be stored. Nothing has been written
    // yet, so returning leaves the window and the pending set as they were.
    if (records::DocumentTooLarge(content, document)) return;
    // Built from the stored form of the document plus the attachments, since those are the bytes
    // the writes below report to it.
    records::SaveProgress progress("提交修改信息",
                                   records::SaveBytes(document, g_pendingAttachments));
    columns.sizeText = records::AttachmentSizeText(g_pendingAttachments, progress);

    // The time comes from the database server, so feedback sent from different computers is
    // stamped by one clock. A failed query answers host::kWrong, which must not reach the time
    // column.
    columns.serverTime = host::querySingle(g_dbHandle, "select now()", "now()");
    reportLocation(kCode);
    if (columns.serverTime == host::kWrong) {
        records::TellNothingSaved();
        return;
    }

    // Attachment rows without their record's keys would belong to no record.
    const std::optional<RecordKeys> keys = readRecordKeys(recordId);
    if (!keys) {
        tell(kRecordUnreadable);
        return;
    }
    columns.staffName = GetStaffName(g_employeeNo);

    // Everything that can be read or checked beforehand is done by now, so the exits above need no
    // rollback. Once the transaction has begun, a failing exit has to roll back before it returns.
    const std::int32_t began = host::beginTransaction(g_dbHandle, kTables);
    reportLocation(kCode);
    if (began == 0) {
        tell(kNotBegun);
        return;
    }

    const std::optional<std::string> update = updateStatement(recordId, columns);
    // The && keeps an absent statement from being dereferenced. A text that cannot be quoted
    // therefore ends in the same message as a statement the server refused.
    const bool ran = update && host::executeStatement(g_dbHandle, *update) != 0;
    if (!ran) {
        reportLocation(kCode);
        log(kModifyFailed, kFeedbackObject);
        tell(kNotStored);
        rollBack();
        return;
    }
    // Read before log or rollBack uses the handle again. A matching row has 修改情况 other than 1 and
    // gets 1, so it really changes and counts as 1; a count of 0 means the condition found no row.
    if (rt::db::affectedRows(g_dbHandle) != 1) {
        // Answered meanwhile (or gone): refused as a second feedback, without holding its lock
        // while the message is read.
        rollBack();
        log(kModifyFailed, kFeedbackObject);
        tell(kAlreadyAnswered);
        return;
    }
    log(kModifySucceeded, kFeedbackObject);

    if (const std::optional<Failure> failure =
            writeDocumentAndAttachments(recordId, document, *keys, withAttachments, progress)) {
        if (failure->order == Order::RollbackThenMessage) {
            rollBack();
            tell(failure->messageCode);
        } else {
            tell(failure->messageCode);
            rollBack();
        }
        return;
    }

    // Only what the server has kept may leave the window; otherwise the user still has it all.
    if (host::commitTransaction(g_dbHandle, kTables) == 0) {
        tell(kCommitFailed);
        rollBack();
        return;
    }
    reportLocation(kCode);
    tell(kStored);
    // Reached only after the commit. The failing exits above leave the fields untouched, so the
    // user can try again without typing the feedback anew.
    rt::ui::setText(moduleBox, "");
    rt::ui::setText(attachmentBox, "");
    rt::ui::setText(testTypeBox, "");
    rt::ui::setText(numberBox, "");
    rt::ui::editorClear(editor);
    rt::ui::editorSetViewSetting(editor, 1);
    if (g_dataService) g_dataService->RefreshMainLists();
    reportLocation(kCode);
    // Comes last because unloading raises the window's Destroying event, whose handler empties the
    // pending attachments.
    rt::ui::unload(ownWindow.window);
}

}  // namespace testmanage
