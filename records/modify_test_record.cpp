// 测试 > 修改: the chosen record loaded into SubmitWindow, and 修改 storing it again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/staff_name.h"
#include "frame/trace.h"
#include "records/attachment_files.h"
#include "records/nothing_saved.h"
#include "records/submit_window_controller.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/test_record_tables.h"

namespace testmanage {

namespace {

constexpr std::string_view kLoadCode = "001_041_1003_009";
constexpr std::string_view kSaveCode = "001_041_1003_010";
// A save writes these two tables, and the same list is handed to begin, commit and rollback.
constexpr std::string_view kTables = "cs_gl,cs_fj";

void message(std::string_view code, std::string_view messageCode) {
    host::showMessage(g_dbHandle, messageCode);
    reportLocation(code);
}

// The statement with each text escaped into its quotes; nullopt when a text cannot be sent.
std::optional<std::string> withLiterals(std::initializer_list<std::string_view> parts) {
    // The parts alternate, starting with SQL: even positions are copied as they stand, odd ones
    // are escaped. With {"... where `编号`='", number, "'"} the first and third part pass unchanged
    // and the number is escaped between them. The quotes belong to the SQL parts.
    std::string sql;
    bool literal = false;
    for (const std::string_view part : parts) {
        if (literal) {
            const std::optional<std::string> escaped = rt::db::escape(g_dbHandle, part);
            // One text that cannot be escaped gives up the whole statement, so callers test the
            // result before they send anything.
            if (!escaped) return std::nullopt;
            sql += *escaped;
        } else {
            sql += part;
        }
        // The role flips after each part, so neighbouring pieces of SQL have to be joined with +
        // into one part, as the update in SaveRecordChanges does; passed separately, the second
        // would be escaped as a text.
        literal = !literal;
    }
    return sql;
}

struct LoadedRecord {
    std::string number;
    std::string moduleCode;
    std::string testType;
    std::string project;
    std::string sizeText;
    std::string format;
    // 1 means the record has been answered: loading closes the window on it, and the update passes
    // it over.
    std::int64_t changeState = 0;
    rt::Bytes document;
};

std::optional<LoadedRecord> readRecord(std::int32_t id) {
    rt::db::RecordSet set(
        host::queryRecordSet(g_dbHandle, "select * from cs_gl where `id`=" + std::to_string(id)));
    reportLocation(kLoadCode);
    // A failed query and a missing row look the same to the caller, which then stops with no
    // record loaded.
    if (!set.valid() || rt::db::atEnd(set.handle())) return std::nullopt;
    const std::int32_t h = set.handle();
    return LoadedRecord{rt::db::fieldText(h, "编号"),         rt::db::fieldText(h, "模块编号"),
                        rt::db::fieldText(h, "测试类型"),     rt::db::fieldText(h, "所属项目"),
                        rt::db::fieldText(h, "测试附件大小"), rt::db::fieldText(h, "格式"),
                        rt::db::fieldInt(h, "修改情况"),      rt::db::fieldBytes(h, "测试备注")};
}

// What a save by another window changes in a record: its document, tester and attachment
// columns, and the ids of its attachment rows, which every save inserts anew.
constexpr std::string_view kVersionExpression =
    "md5(concat_ws(char(1),md5(g.`测试备注`),g.`测试人员`,g.`测试附件文件名`,g.`测试附件大小`,"
    "(select group_concat(f.id order by f.id) from cs_fj f where f.`编号`=g.`编号`)))";

// The loaded record's version, or "" when it cannot be read (the save then refuses).
std::string recordVersion(std::int32_t id) {
    // The update in SaveRecordChanges evaluates this same expression, so both statements must name
    // cs_gl as g. A null column does not turn the result null, because concat_ws skips it.
    const std::string version =
        host::querySingle(g_dbHandle,
                          "select " + std::string(kVersionExpression) +
                              " as v from cs_gl g where g.id=" + std::to_string(id),
                          "v");
    reportLocation(kLoadCode);
    // An md5 text has 32 characters, so an empty version equals none of them and the update's
    // where clause finds no row.
    return version == host::kWrong ? std::string() : version;
}

void rollBack() {
    // Speaks up only when the rollback itself fails; the reason for rolling back is told by the
    // caller.
    const std::int32_t rolledBack = host::rollbackTransaction(g_dbHandle, kTables);
    reportLocation(kSaveCode);
    if (rolledBack == 0) message(kSaveCode, "001_041_00016");
}

// The record was answered or saved elsewhere since it was loaded: the user's changes are not
// written over it, and stay in the window.
void tellWhyNotSaved(std::int32_t id) {
    // The update that matched nothing does not say why, so the state is read once more. "1" gets
    // the message for an answered record; any other result, a failed lookup included, gets the
    // general notice below.
    const std::string state = host::querySingle(
        g_dbHandle, "select `修改情况` from cs_gl where id=" + std::to_string(id), "修改情况");
    reportLocation(kSaveCode);
    if (state == "1") {
        message(kSaveCode, "001_041_00023");
        return;
    }
    rt::ui::messageBox("提示",
                       "这条测试记录在您打开之后已被别人修改或删除，本次修改没有保存。"
                       "您写的内容仍在窗口中；请复制需要的内容，关闭窗口后重新打开再修改。",
                       rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Warning);
}

}  // namespace

// Fills the window from the row selected in the main list: the record first, then its type name,
// module, attachments and document. A lookup that fails once the record has been read tells the
// user and closes the window.
void SubmitWindowController::LoadRecordForEdit() {
    reportLocation(kLoadCode);
    // Zero blocks SaveRecordChanges. The real id is set in the last line, so a load that stops
    // early leaves nothing that could be saved.
    loadedRecordId = 0;
    const rt::ui::ControlRef list = forms::main_window::超级列表框_BUG显示;
    const int row = rt::ui::listCurrentRow(list);
    if (row < 0) return;
    const std::int32_t id = rt::ui::listRowValue(list, row);
    const std::optional<LoadedRecord> record = readRecord(id);
    if (!record) return;
    // Ends a load that cannot go on. Its callers return at once, so nothing here touches the
    // controls after the unload.
    const auto close = [this](std::string_view messageCode) {
        message(kLoadCode, messageCode);
        rt::ui::unload(ownWindow.window);
    };
    if (record->changeState == 1) return close("001_041_00023");

    const std::optional<std::string> typeSql = withLiterals(
        {"select * from  personmanage_sort where `类别编号`='", record->testType, "'"});
    // A statement that could not be built gets the same value as a failed lookup, so one test
    // covers both.
    const std::string typeName =
        typeSql ? host::querySingle(g_dbHandle, *typeSql, "类别名称") : std::string(host::kWrong);
    reportLocation(kLoadCode);
    if (typeName == host::kWrong) return close("001_041_00024");

    const std::optional<std::string> moduleSql =
        withLiterals({"select * from  cs_mklb where `模块编号`='", record->moduleCode,
                      "' and `所属项目`='", record->project, "'"});
    rt::db::RecordSet module(moduleSql ? host::queryRecordSet(g_dbHandle, *moduleSql) : 0);
    reportLocation(kLoadCode);
    // The record holds the module's code and project, not its id, so the row is searched by both.
    // The save reads the module again by the id taken from this row.
    if (!module.valid() || rt::db::atEnd(module.handle())) return close("001_041_00025");
    const std::string moduleName = rt::db::fieldText(module.handle(), "模块名称");
    chosenModuleId = static_cast<std::int32_t>(rt::db::fieldInt(module.handle(), "id"));
    module.reset();
    // Shown, not picked: no numbering runs, the record keeps its own number.
    rt::ui::setText(testTypeBox, typeName);
    rt::ui::setText(moduleBox, moduleName);

    const std::optional<std::string> attachmentSql =
        withLiterals({"select * from  cs_fj where `编号`='", record->number, "'"});
    rt::db::RecordSet attachments(attachmentSql ? host::queryRecordSet(g_dbHandle, *attachmentSql)
                                                : 0);
    reportLocation(kLoadCode);
    if (!attachments.valid()) return close("001_041_00026");
    // Cleared only once the query has succeeded, then filled with the stored attachments, contents
    // included: the save deletes the stored rows and inserts this list in their place.
    g_pendingAttachments.clear();
    for (; !rt::db::atEnd(attachments.handle()); rt::db::next(attachments.handle())) {
        PendingAttachment entry;
        // Counted before the entry is added: the first gets 0 + 1 = 1, the second 2.
        entry.row = static_cast<std::int32_t>(g_pendingAttachments.size() + 1);
        entry.data = rt::db::fieldBytes(attachments.handle(), "附件");
        entry.fileName = rt::db::fieldText(attachments.handle(), "文件名");
        g_pendingAttachments.push_back(std::move(entry));
    }
    attachments.reset();

    // The count comes from the rows just read, the size text from the record as stored: two rows
    // give "共2个文件，" followed by that text.
    rt::ui::setText(attachmentBox, "共" + std::to_string(g_pendingAttachments.size()) + "个文件，" +
                                       record->sizeText);
    rt::ui::setText(numberBox, record->number);
    // An error report's text is no editor content; shown as text, it is saved as content.
    if (record->format == "kwd") {
        records::ShowPlainTextDocument(editor, records::ReadStoredDocument(record->document));
    } else {
        rt::ui::editorLoadStored(editor, record->document);
    }
    loadedVersion = recordVersion(id);
    loadedRecordId = id;
}

// Stores the loaded record again. Checks, lookups and the building of the update come before the
// transaction, so a refusal there has nothing to roll back. Inside it the order is the row, its
// document, the old attachments out, the new ones in. The window closes only after the commit.
void SubmitWindowController::SaveRecordChanges() {
    reportLocation(kSaveCode);
    const std::string number = rt::ui::text(numberBox);
    if (number.empty()) {
        message(kSaveCode, "001_041_00013");
        return;
    }
    if (loadedRecordId <= 0) return;
    // A document too large to be shown was never read: saving would store an empty one.
    if (rt::ui::editorShowsRefusal(editor) && rt::ui::editorContent(editor).empty()) {
        records::TellDocumentNotSaved("这条测试记录的测试内容太大，没有读入窗口");
        return;
    }
    const bool hasAttachments = !g_pendingAttachments.empty();
    std::string fileNames;
    // The first name goes in bare and later ones follow a comma: "a.doc" and "b.png" give
    // "a.doc,b.png".
    for (const PendingAttachment& entry : g_pendingAttachments)
        fileNames += (fileNames.empty() ? "" : ",") + entry.fileName;

    rt::db::RecordSet module(
        host::queryRecordSet(g_dbHandle, "select `模块编号`,`所属项目` from `cs_mklb` where `id`=" +
                                             std::to_string(chosenModuleId)));
    reportLocation(kSaveCode);
    // A query that failed is told apart from one that found no row: the first gets the general
    // notice, the second the message about the module.
    if (!module.valid()) {
        records::TellNothingSaved();
        return;
    }
    // Attachments stored under no module would be found by no cascade.
    if (rt::db::atEnd(module.handle())) {
        module.reset();
        message(kSaveCode, "001_041_00025");
        return;
    }
    // Both go into the attachment rows; the update leaves the record's own module columns alone.
    const std::string moduleCode = rt::db::fieldText(module.handle(), "模块编号");
    const std::string project = rt::db::fieldText(module.handle(), "所属项目");
    module.reset();

    const rt::Bytes content = rt::ui::editorContent(editor);
    const rt::Bytes document = records::StoredDocument(content);
    if (records::DocumentTooLarge(content, document)) return;
    records::SaveProgress progress("提交测试信息",
                                   records::SaveBytes(document, g_pendingAttachments));
    const std::string sizeText = records::AttachmentSizeText(g_pendingAttachments, progress);
    const std::string tester = GetStaffName(g_employeeNo);
    reportLocation(kSaveCode);
    // By the loaded row's id, and only while nobody has answered it: a fed-back record is
    // frozen. Its document is editor content from now on.
    const std::optional<std::string> update = withLiterals(
        {"update cs_gl g set `测试人员`='", tester,
         "', `是否有测试附件`=" + std::string(hasAttachments ? "1" : "0") + ", `测试附件文件名`='",
         fileNames, "', `测试附件大小`='", sizeText,
         "', `格式`=NULL  where `id`=" + std::to_string(loadedRecordId) +
             " and coalesce(`修改情况`,0)<>1 and " + std::string(kVersionExpression) + "='",
         loadedVersion, "'"});
    if (!update) {
        message(kSaveCode, "001_041_00027");
        return;
    }

    const std::int32_t began = host::beginTransaction(g_dbHandle, kTables);
    reportLocation(kSaveCode);
    if (began == 0) {
        message(kSaveCode, "001_041_00014");
        return;
    }
    const auto fail = [](std::string_view messageCode) {
        message(kSaveCode, messageCode);
        rollBack();
    };
    const bool updated = host::executeStatement(g_dbHandle, *update) != 0;
    // Affected rows describe the latest statement on the connection, so they are read before
    // anything else runs on it.
    const std::int64_t matched = updated ? rt::db::affectedRows(g_dbHandle) : 0;
    reportLocation(kSaveCode);
    if (!updated) return fail("001_041_00027");
    // The row must carry the loaded id, a state other than 1 (null counts as 0) and the loaded
    // version, or the save stops here. The reason is looked up after the rollback, outside the
    // abandoned transaction.
    if (matched != 1) {
        rollBack();
        tellWhyNotSaved(loadedRecordId);
        return;
    }
    {
        const rt::ui::BusyCursor busy;
        const std::string row = "id=" + std::to_string(loadedRecordId);
        // The document must follow the update: its md5 is part of the version in the where clause,
        // and so are the attachment ids. Changing either first would make the record look altered
        // by someone else, and the update would find no row.
        if (!records::WriteByteColumn("cs_gl", "测试备注", row, document, progress)) {
            return fail("001_041_00028");
        }
        const std::optional<std::string> removeOld =
            withLiterals({"delete from cs_fj where `编号`='", number, "'"});
        const bool removed = removeOld && host::executeStatement(g_dbHandle, *removeOld) != 0;
        reportLocation(kSaveCode);
        if (!removed) return fail("001_041_00029");
        for (const PendingAttachment& entry : g_pendingAttachments) {
            const records::AttachmentRow attachment{number, "测试附件", entry.fileName, project,
                                                    moduleCode};
            const bool inserted = records::InsertAttachmentRow(
                attachment, records::AttachmentColumnOrder::ProjectThenModule);
            // The id is asked for right after its insert and stays 0 when the insert failed, so
            // the test below covers both failures.
            const std::int64_t attachmentId = inserted ? records::InsertedAttachmentId() : 0;
            reportLocation(kSaveCode);
            if (attachmentId <= 0) return fail("001_041_00018");
            if (!records::WriteAttachmentContent(attachmentId, entry.data, progress)) {
                return fail("001_041_00019");
            }
        }
    }
    const std::int32_t committed = host::commitTransaction(g_dbHandle, kTables);
    reportLocation(kSaveCode);
    // Nothing is lost: the window keeps what was typed and collected.
    if (committed == 0) return fail("001_041_00021");
    message(kSaveCode, "001_041_00030");

    // Must stay behind the commit, because it empties the window and unloads it.
    clearAndClose(kSaveCode);
}

}  // namespace testmanage
