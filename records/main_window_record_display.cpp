// MainWindow's display of the chosen test record: its two documents, its attachment lists, and
// the 附件 menu that saves or opens a stored attachment.
#include "records/main_window_record_display.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/attachment_files.h"
#include "records/file_type_icon.h"
#include "records/main_window_controller.h"
#include "runtime/bytes.h"
#include "runtime/db.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "services/test_record_tables.h"

namespace testmanage {
namespace {

namespace units = forms::main_window;

// Shows the record chosen in the test list and acts on its attachments. ShowTestRecord reads one
// cs_gl row, loads its two documents into the editors and refills both attachment lists from
// cs_fj, giving each list row the attachment's id as its value. A right click on either list
// remembers that list in g_attachmentMenuList and opens the menu; the menu's commands then pass it
// to SaveAttachmentAs or OpenAttachment. Both find the attachment again by the row's id, so the
// lists are the only link between display and stored data.
constexpr std::string_view kTestAttachmentKind = "测试附件";

// The id is an integer turned into digits, so it needs no escaping: 42 ends the statement with
// `id`='42'.
std::string chosenRecordStatement(std::int32_t id) {
    return "select `编号`,`格式`,`模块编号`,`测试备注`,`是否有测试附件`,`反馈备注`,"
           "`是否有反馈附件` from `cs_gl` where `id`='" +
           std::to_string(id) + "'";
}

// The current row's attachment id, or nullopt when the query failed or the attachment is gone.
// Its bytes are not read here: a record set would hold them whole, twice.
std::optional<std::int32_t> currentStoredAttachment(rt::ui::ControlRef list, const char* code) {
    // The row value is the cs_fj id that showAttachments gave the row. Looking up by id keeps two
    // attachments with the same file name apart.
    const std::int32_t id = rt::ui::listRowValue(list, rt::ui::listCurrentRow(list));
    const rt::db::RecordSet attachment(host::queryRecordSet(
        g_dbHandle, "select `id` from cs_fj where `id`=" + std::to_string(id)));
    reportLocation(code);
    // A failed query gives an invalid set, and a deleted attachment gives a valid set that is at
    // its end at once. Validity is tested first because the handle is only worth asking when the
    // query worked.
    if (!attachment.valid() || rt::db::atEnd(attachment.handle())) return std::nullopt;
    return id;
}

// Column 0 holds the name under which showAttachments added the row. showAttachmentMenu takes an
// empty result to mean that there is nothing to act on.
std::string currentFileName(rt::ui::ControlRef list) {
    return rt::ui::listCell(list, rt::ui::listCurrentRow(list), 0);
}

// The filter that the window definition gives the dialog unit.
std::string dialogFilter(rt::ui::ControlRef dialog) {
    // Finds the unit by its id in the window's definition, then its "filter" property. A missing
    // window, unit or property gives an empty filter, so the caller needs no failure path.
    const rt::ui::WindowDef* window = rt::ui::windowDefinition(dialog.window);
    if (window == nullptr) return {};
    for (const rt::ui::UnitDef& definition : window->units) {
        if (definition.id != dialog.unit) continue;
        for (const auto& [key, value] : definition.properties) {
            if (key == "filter") return value;
        }
    }
    return {};
}

// A plain-text document is shown from its file, which the editor reads as GBK.
void showAttachments(const MainWindowController& controller, const std::string& recordNumber,
                     const char* code) {
    // The record number is text placed between quotes, so it must be escaped first. Without an
    // escaped form no query runs, and the lists stay as ShowTestRecord left them, which is empty.
    const std::optional<std::string> number = rt::db::escape(g_dbHandle, recordNumber);
    if (!number) return;
    // Only the id, name and kind are selected. The contents are copied by id when the user saves
    // or opens an attachment, so showing a record stays cheap however large its attachments are.
    const rt::db::RecordSet attachments(host::queryRecordSet(
        g_dbHandle, "select `id`,`文件名`,`附件类别` from cs_fj where `编号`='" + *number + "'"));
    reportLocation(code);
    if (!attachments.valid()) return;
    const std::int32_t set = attachments.handle();
    for (; !rt::db::atEnd(set); rt::db::next(set)) {
        const auto id = static_cast<std::int32_t>(rt::db::fieldInt(set, "id"));
        const std::string kind = rt::db::fieldText(set, "附件类别");
        const std::string fileName = rt::db::fieldText(set, "文件名");
        // The icon index is obtained before the target list is chosen, with both lists passed in,
        // because the row may go to either of them.
        const int image = records::GetFileTypeIcon(
            fileName, {controller.testAttachmentList, controller.feedbackAttachmentList});
        reportLocation(code);
        // Only an exact 测试附件 goes to the test list; every other kind, an empty one included, is
        // shown as feedback.
        const rt::ui::ControlRef target = kind == kTestAttachmentKind
                                              ? controller.testAttachmentList
                                              : controller.feedbackAttachmentList;
        // The id must go in as the row value, since currentStoredAttachment reads it back from
        // there.
        rt::ui::listAddRow(target, fileName, image, id);
    }
}

void warn(const std::string& text) {
    rt::ui::messageBox("错误", text, rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Error);
}

void cannotRead(const std::string& storedName) {
    warn("无法读取附件“" + storedName + "”：它可能已被删除，或数据库暂时无法访问。");
}

// Used when the record query itself fails. The view setting is applied again after each load, in
// the same order as in ShowTestRecord.
void showNoRecord(const MainWindowController& c) {
    for (rt::ui::ControlRef view : {c.testDocument, c.feedbackDocument}) {
        rt::ui::editorLoad(view, rt::Bytes{});
        rt::ui::editorSetViewSetting(view, 1);
    }
    rt::ui::listClear(c.testAttachmentList);
    rt::ui::listClear(c.feedbackAttachmentList);
}

void showAttachmentMenu(rt::ui::ControlRef list, const char* code) {
    reportLocation(code);
    // Without a name no menu opens, and g_attachmentMenuList keeps the list of the last menu that
    // did.
    if (currentFileName(list).empty()) return;
    // Both lists share one menu and its click handlers are not told which list it was opened on,
    // so the list has to be stored before the menu pops up.
    g_attachmentMenuList = list;
    rt::ui::popupMenuAtCursor(units::附件);
}

// The member pointer lets both menu items share the controller check and the reports. The second
// report sets the location back to the handler's code after the command has reported its own.
void runMenuCommand(const char* code, void (MainWindowController::*command)(rt::ui::ControlRef)) {
    reportLocation(code);
    if (g_mainWindowController) (g_mainWindowController.get()->*command)(g_attachmentMenuList);
    reportLocation(code);
}

}  // namespace

void MainWindowController::ShowTestRecord() {
    constexpr const char* kCode = "001_041_1001_009";
    reportLocation(kCode);
    const std::int32_t id = rt::ui::listRowValue(testList, rt::ui::listCurrentRow(testList));
    // These three values are declared outside the block because they are needed after it: the
    // record set, with its two documents, is released before the attachments are queried.
    std::string number;
    std::int64_t hasTestAttachments = 0;
    std::int64_t hasFeedbackAttachments = 0;
    {
        const rt::db::RecordSet record(host::queryRecordSet(g_dbHandle, chosenRecordStatement(id)));
        reportLocation(kCode);
        if (!record.valid()) {
            // Left on show, the previous record would pass for the chosen one, and be printed
            // or saved as it.
            showNoRecord(*this);
            return;
        }
        // A record deleted meanwhile reads as empty values and empties the display.
        const std::int32_t set = record.handle();
        number = rt::db::fieldText(set, "编号");
        hasTestAttachments = rt::db::fieldInt(set, "是否有测试附件");
        hasFeedbackAttachments = rt::db::fieldInt(set, "是否有反馈附件");

        // Stored documents go to the editor packed: one too large is refused unread.
        if (rt::db::fieldText(set, "格式") == "kwd") {
            records::ShowPlainTextDocument(
                testDocument, records::ReadStoredDocument(rt::db::fieldBytes(set, "测试备注")));
        } else {
            rt::ui::editorLoadStored(testDocument, rt::db::fieldBytes(set, "测试备注"));
        }
        rt::ui::editorSetViewSetting(testDocument, 1);

        // 格式 decides only how the test document is loaded; the feedback document takes the stored
        // path whatever the format.
        rt::ui::editorLoadStored(feedbackDocument, rt::db::fieldBytes(set, "反馈备注"));
        rt::ui::editorSetViewSetting(feedbackDocument, 1);
    }

    // Both lists are emptied before the early return below. Otherwise a record without attachments
    // would keep showing those of the record before it.
    rt::ui::listClearImages(testAttachmentList);
    rt::ui::listClearImages(feedbackAttachmentList);
    rt::ui::listClear(testAttachmentList);
    rt::ui::listClear(feedbackAttachmentList);
    // One flag equal to 1 is enough, as a single query fills both lists by kind: flags 0 and 1 run
    // it, 0 and 0 do not, and a value such as 2 counts as no attachments.
    if (hasTestAttachments != 1 && hasFeedbackAttachments != 1) return;
    showAttachments(*this, number, kCode);
}

void MainWindowController::SaveAttachmentAs(rt::ui::ControlRef list) {
    constexpr const char* kCode = "001_041_1001_011";
    reportLocation(kCode);
    // The name is read before the lookup so that the message can still say which attachment could
    // not be read.
    const std::string storedName = currentFileName(list);
    const std::optional<std::int32_t> id = currentStoredAttachment(list, kCode);
    if (!id) {
        cannotRead(storedName);
        return;
    }

    rt::ui::SaveFileRequest request;
    request.filter = dialogFilter(fileDialog);
    // A stored name with directory parts must not steer the dialog elsewhere.
    request.fileName = records::AttachmentFileName(storedName).value_or("");
    const std::string path = rt::ui::saveFileDialog(request);
    // Without a path there is nowhere to write, so the command ends quietly before the
    // attachment's contents are touched.
    if (path.empty()) return;
    switch (records::CopyAttachmentToFile(*id, path)) {
        case records::AttachmentCopy::Written:
            return;
        case records::AttachmentCopy::Unread:
            // Deleted while the dialog was open, or the database is gone: nothing was written.
            cannotRead(storedName);
            return;
        case records::AttachmentCopy::NotWritten:
            rt::ui::messageBox("错误", "无法将附件保存到“" + path + "”，请检查该位置是否可以写入。",
                               rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Error);
            return;
    }
}

// Writes a copy of the attachment into the user's folder and hands that file to the shell, so what
// opens is the copy and not the stored attachment.
void MainWindowController::OpenAttachment(rt::ui::ControlRef list) {
    constexpr const char* kCode = "001_041_1001_012";
    reportLocation(kCode);
    const std::string storedName = currentFileName(list);
    const std::optional<std::int32_t> id = currentStoredAttachment(list, kCode);
    if (!id) {
        cannotRead(storedName);
        return;
    }
    // SaveAttachmentAs can offer a blank name and let the user type one. Here nobody is asked, so
    // a name that cannot serve as a file name stops the command and the message points to 另存为.
    if (!records::AttachmentFileName(storedName)) {
        warn("附件名“" + storedName + "”不能用作文件名，无法打开。请用“另存为”换一个名字保存。");
        return;
    }
    const std::optional<std::string> path = records::UserFolderPath(storedName);
    if (!path) {
        warn("无法打开附件：找不到可以写入的临时文件夹。");
        return;
    }
    // The copy never replaces a file through a link planted at the path.
    switch (records::CopyAttachmentToFile(*id, *path)) {
        // Only this case leaves the switch; the other two return, so the shell is never given a
        // path to which nothing was written.
        case records::AttachmentCopy::Written:
            break;
        case records::AttachmentCopy::Unread:
            cannotRead(storedName);
            return;
        case records::AttachmentCopy::NotWritten:
            warn("无法将附件写入“" + *path + "”，请检查该位置是否可以写入。");
            return;
    }
    if (rt::ui::shellOpen(*path)) return;
    // Otherwise the click would seem to do nothing, with the copy already written.
    rt::ui::messageBox("提示", "没有可以打开此类文件的程序。附件已保存在：" + *path,
                       rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Information);
}

// The handlers capture nothing and look up g_mainWindowController when an event arrives, so they
// can be bound before the controller exists; until then the record display and the menu commands
// do nothing.
void BindRecordDisplayEvents() {
    using rt::ui::Event;
    using rt::ui::EventArgs;
    rt::ui::bind(forms::MainWindow, units::超级列表框_BUG显示, Event::ItemChosen, [](EventArgs&) {
        constexpr const char* kCode = "001_041_2003_022";
        reportLocation(kCode);
        if (g_mainWindowController) g_mainWindowController->ShowTestRecord();
        reportLocation(kCode);
    });
    rt::ui::bind(
        forms::MainWindow, units::超级列表框_附件内容, Event::RightClicked,
        [](EventArgs&) { showAttachmentMenu(units::超级列表框_附件内容, "001_041_2003_029"); });
    rt::ui::bind(forms::MainWindow, units::超级列表框_反馈, Event::RightClicked, [](EventArgs&) {
        showAttachmentMenu(units::超级列表框_反馈, "001_041_2003_028");
    });
    rt::ui::bind(forms::MainWindow, units::另存为, Event::Clicked, [](EventArgs&) {
        runMenuCommand("001_041_2003_026", &MainWindowController::SaveAttachmentAs);
    });
    rt::ui::bind(forms::MainWindow, units::打开, Event::Clicked, [](EventArgs&) {
        runMenuCommand("001_041_2003_027", &MainWindowController::OpenAttachment);
    });
}

}  // namespace testmanage
