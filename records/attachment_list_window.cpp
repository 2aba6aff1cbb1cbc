/*
 * Keeps the list of files on screen in step with g_pendingAttachments, which holds the files'
 * bytes in memory. Opening the window fills the list from that set, adding and deleting change
 * both together, and each change ends in UpdateAttachmentSummary, which writes the count and total
 * size into the window that opened the list. g_attachmentOpener decides which window that is. Rows
 * and entries are matched by position, so their order must stay the same.
 */
#include "records/attachment_list_window.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "forms/attachment_list_window_units.h"
#include "forms/feedback_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/skin_pictures.h"
#include "frame/trace.h"
#include "records/attachment_files.h"
#include "records/file_type_icon.h"
#include "rules/attachment_size.h"
#include "runtime/bytes.h"
#include "runtime/datetime.h"
#include "runtime/file_info.h"
#include "runtime/files.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/events.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {
namespace {

namespace units = forms::attachment_list_window;

constexpr int kSizeColumn = 1;
constexpr int kTimeColumn = 2;
constexpr int kSizeDecimals = 3;

// The value 1 selects the submit window and any other value the feedback window. openerSummaryBox
// has to choose the same way, or the button and the summary would belong to different windows.
rt::ui::ControlRef openerButton() {
    return g_attachmentOpener == 1 ? rt::ui::ControlRef(forms::submit_window::超级按钮_附件)
                                   : rt::ui::ControlRef(forms::feedback_window::超级按钮_附件);
}

rt::ui::ControlRef openerSummaryBox() {
    return g_attachmentOpener == 1 ? rt::ui::ControlRef(forms::submit_window::编辑框_附件)
                                   : rt::ui::ControlRef(forms::feedback_window::编辑框_附件);
}

// The largest attachment the server takes: its max_allowed_packet, which bounds one value sent
// in pieces as well. nullopt when it cannot be asked; the save then reports what fails.
std::optional<std::uint64_t> packetLimit(const char* code) {
    const std::string answer =
        host::querySingle(g_dbHandle, "select @@max_allowed_packet", "@@max_allowed_packet");
    // Reported again after the query, so that the caller's code is once more the latest location.
    reportLocation(code);
    std::uint64_t limit = 0;
    const char* end = answer.data() + answer.size();
    const auto [at, error] = std::from_chars(answer.data(), end, limit);
    // The whole answer has to be digits: "67108864" is accepted, while "64M", an empty answer and
    // a number too large for 64 bits give nullopt. Zero is refused too, because as a limit it
    // would turn away every file that has content.
    if (error != std::errc() || at != end || limit == 0) return std::nullopt;
    return limit;
}

std::string tooLargeText(const std::string& name, std::uint64_t size, std::uint64_t limit) {
    return "文件“" + name + "”有" + std::to_string(size) + "字节，超过数据库服务器一次可以接收的" +
           std::to_string(limit) + "字节（" + rules::megabyteText(limit, kSizeDecimals) +
           "），未添加为附件。";
}

// One file that passed the checks in readChosenFile, with its name already cut to the last part of
// the path.
struct ReadFile {
    std::string name;
    rt::Bytes content;
    rt::DateTime modified;
};

// The file whole, or nullopt with the reason it cannot join in *refusal: a pending entry
// without its bytes would be stored as an empty file, and one over the limit would fail the save.
std::optional<ReadFile> readChosenFile(const std::string& path,
                                       const std::optional<std::uint64_t>& limit,
                                       std::string* refusal) {
    // A path without a usable last part is refused with the same message as a file that cannot be
    // measured.
    const std::optional<std::string> name = records::AttachmentFileName(path);
    const std::optional<rt::files::FileInfo> info = rt::files::fileInfo(path);
    if (!name || !info) {
        *refusal = "无法读取文件“" + path + "”，未添加为附件。";
        return std::nullopt;
    }
    // Tested on the measured size first, so an oversized file is refused before its bytes are
    // loaded. A file of exactly the limit passes, and without a known limit the size is not
    // tested.
    if (limit && info->size > *limit) {
        *refusal = tooLargeText(*name, info->size, *limit);
        return std::nullopt;
    }
    std::optional<rt::Bytes> content = rt::files::readAll(path);
    if (!content) {
        *refusal = "无法读取文件“" + path + "”，未添加为附件。";
        return std::nullopt;
    }
    // It may have grown since it was measured.
    if (limit && content->size() > *limit) {
        *refusal = tooLargeText(*name, content->size(), *limit);
        return std::nullopt;
    }
    // The time comes from the measurement made before the read.
    return ReadFile{*name, std::move(*content), info->modified};
}

}  // namespace

// Rebuilds the rows from the pending set when the window is created, so files added during an
// earlier opening appear again. Rows are added in the order of the set, which is what lets
// entry.row still point at the right one.
void ShowAttachmentList() {
    constexpr const char* kCode = "001_041_2004_001";
    reportLocation(kCode);
    rt::ui::setBackground(units::window, host::backgroundColor());
    reportLocation(kCode);
    ApplySuperButtonPictures(forms::AttachmentListWindow, units::超级按钮_添加, 135, 136, 137);
    reportLocation(kCode);
    ApplySuperButtonPictures(forms::AttachmentListWindow, units::超级按钮_删除, 126, 127, 128);
    reportLocation(kCode);
    ApplySuperButtonPictures(forms::AttachmentListWindow, units::超级按钮_列表, 96, 97, 98);
    reportLocation(kCode);

    // Kept in a global because the Destroying handler needs the same button later to put its text
    // back.
    g_attachmentButton = openerButton();
    rt::ui::setText(g_attachmentButton, "关闭附件列表");

    rt::ui::listClearImages(units::超级列表框1);
    for (const PendingAttachment& entry : g_pendingAttachments) {
        const int icon = records::GetFileTypeIcon(entry.fileName, {units::超级列表框1});
        reportLocation(kCode);
        const int row = rt::ui::listAddRow(units::超级列表框1, entry.fileName, icon);
        rt::ui::listSetCell(units::超级列表框1, row, kSizeColumn,
                            rules::megabyteText(entry.data.size(), kSizeDecimals));
        // The set keeps neither the chosen path nor the time; a lookup under the bare name
        // would show another file's time, so the cell stays empty.
    }
}

// Each chosen file succeeds or fails by itself: a refused one only adds a message, and the others
// still join the list and the set.
void AddAttachments() {
    constexpr const char* kCode = "001_041_2004_004";
    reportLocation(kCode);
    rt::ui::OpenFileRequest request;
    request.title = "选择上传文件";
    request.filter = "*.*|*.*";
    request.multiple = true;
    const std::vector<std::string> paths = rt::ui::openFileDialog(request);
    // With no file chosen, the list, the set and the summary stay as they are.
    if (paths.empty()) return;

    std::vector<std::string> refusals;
    {
        const rt::ui::BusyCursor busy;
        // Asked once for the whole selection, so one limit applies to each file in it.
        const std::optional<std::uint64_t> limit = packetLimit(kCode);
        for (const std::string& path : paths) {
            std::string refusal;
            std::optional<ReadFile> chosen = readChosenFile(path, limit, &refusal);
            if (!chosen) {
                refusals.push_back(std::move(refusal));
                continue;
            }
            const int icon = records::GetFileTypeIcon(path, {units::超级列表框1});
            reportLocation(kCode);
            const int row = rt::ui::listAddRow(units::超级列表框1, chosen->name, icon);
            rt::ui::listSetCell(units::超级列表框1, row, kSizeColumn,
                                rules::megabyteText(chosen->content.size(), kSizeDecimals));
            rt::ui::listSetCell(units::超级列表框1, row, kTimeColumn,
                                rt::datetime::dateTimeText(chosen->modified));
            PendingAttachment entry;
            // The row count after the new row is in, which makes this a position counted from 1:
            // the third file gets 3 although its list index is 2. DeleteTickedAttachments relies
            // on this numbering.
            entry.row = rt::ui::listRowCount(units::超级列表框1);
            // The moves empty chosen, so the cells that show its name and size have to be filled
            // before this point.
            entry.data = std::move(chosen->content);
            entry.fileName = std::move(chosen->name);
            g_pendingAttachments.push_back(std::move(entry));
        }
    }
    // Told once the busy cursor is gone, in the order the files were chosen.
    for (const std::string& refusal : refusals)
        rt::ui::messageBox("提示", refusal, rt::ui::MessageButtons::Ok,
                           rt::ui::MessageIcon::Warning);
    UpdateAttachmentSummary();
    reportLocation(kCode);
}

// Removes ticked rows from the list and the entries with the same positions from the set, then
// renumbers what is left. With three files and the first and third ticked, tickedRows becomes 3
// and 1, those two entries go, and the entry that had row 2 gets row 1.
void DeleteTickedAttachments() {
    constexpr const char* kCode = "001_041_2004_005";
    reportLocation(kCode);
    std::vector<std::int32_t> tickedRows;
    // Runs from the bottom up, because deleting a row moves the ones below it and would shift
    // indexes still to be visited.
    for (int row = rt::ui::listRowCount(units::超级列表框1) - 1; row >= 0; --row) {
        if (!rt::ui::listRowChecked(units::超级列表框1, row)) continue;
        tickedRows.push_back(row + 1);
        rt::ui::listDeleteRow(units::超级列表框1, row);
    }
    // Must compare against the old numbers, so it comes before the renumbering.
    std::erase_if(g_pendingAttachments, [&](const PendingAttachment& entry) {
        return std::find(tickedRows.begin(), tickedRows.end(), entry.row) != tickedRows.end();
    });
    // Closes the gaps, so that positions in the set match the list rows again for the next
    // addition or deletion.
    std::int32_t row = 0;
    for (PendingAttachment& entry : g_pendingAttachments)
        entry.row = ++row;
    UpdateAttachmentSummary();
    reportLocation(kCode);
}

// Adds up bytes and converts once at the end, so the total is rounded a single time and can differ
// in the last decimal from the sum of the sizes shown in the rows.
void UpdateAttachmentSummary() {
    reportLocation("001_041_2007_004");
    g_attachmentSummaryBox = openerSummaryBox();
    // An empty set leaves the box blank instead of showing a count of zero.
    if (g_pendingAttachments.empty()) {
        rt::ui::setText(g_attachmentSummaryBox, "");
        return;
    }
    std::uint64_t total = 0;
    for (const PendingAttachment& entry : g_pendingAttachments)
        total += entry.data.size();
    rt::ui::setText(g_attachmentSummaryBox, "共有" + std::to_string(g_pendingAttachments.size()) +
                                                "附件，共" +
                                                rules::megabyteText(total, kSizeDecimals));
}

// Unit 0 stands for the window itself. The Destroying handler uses the button that
// ShowAttachmentList stored, so Created has to have run before it.
void BindAttachmentListWindowEvents() {
    using rt::ui::Event;
    using rt::ui::EventArgs;
    constexpr int kWindow = forms::AttachmentListWindow;
    rt::ui::bind(kWindow, 0, Event::Created, [](EventArgs&) { ShowAttachmentList(); });
    // However the window closes, the opener's button reads as closed again.
    rt::ui::bind(kWindow, 0, Event::Destroying, [](EventArgs&) {
        reportLocation("001_041_2004_002");
        rt::ui::setText(g_attachmentButton, "打开附件列表");
    });
    rt::ui::bind(kWindow, units::超级按钮_列表, Event::Clicked, [](EventArgs&) {
        reportLocation("001_041_2004_003");
        // Only unloads; the button text is left to the Destroying handler.
        rt::ui::unload(forms::AttachmentListWindow);
    });
    rt::ui::bind(kWindow, units::超级按钮_添加, Event::Clicked,
                 [](EventArgs&) { AddAttachments(); });
    rt::ui::bind(kWindow, units::超级按钮_删除, Event::Clicked,
                 [](EventArgs&) { DeleteTickedAttachments(); });
}

}  // namespace testmanage
