// AttachmentListWindow on the real window, real files in a temporary folder and the stand-in
// host: files join the pending set from the open-file dialog, ticked rows leave it, the opener's
// summary box and button follow, and files that cannot be stored are refused when added.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/attachment_list_window_units.h"
#include "forms/feedback_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "main_window_pixels.h"
#include "module/register_windows.h"
#include "records/attachment_list_window.h"
#include "runtime/bytes.h"
#include "runtime/datetime.h"
#include "runtime/files.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/events.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

namespace fs = std::filesystem;
using records_session::traceCodes;
using rt::ui::ControlKind;
using rt::ui::ControlRef;
using testmanage::g_pendingAttachments;
namespace units = testmanage::forms::attachment_list_window;
namespace submit = testmanage::forms::submit_window;
namespace feedback = testmanage::forms::feedback_window;

// Tests the attachment list against a database session, real files and a small opener window. The
// list writes its summary and its button caption into the opener picked by g_attachmentOpener, so
// that window has to be loaded and the global set before the list opens. Files enter through
// choose, which queues the answer of the file dialog and clicks the add button, and leave through
// tick. After each step the tests compare three views of the same state: the rows on screen, the
// entries of g_pendingAttachments and the summary text.
constexpr int kWindow = testmanage::forms::AttachmentListWindow;
const ControlRef kList = units::超级列表框1;
const ControlRef kSubmitSummary = submit::编辑框_附件;
const ControlRef kSubmitButton = submit::超级按钮_附件;
const ControlRef kFeedbackSummary = feedback::编辑框_附件;
const ControlRef kFeedbackButton = feedback::超级按钮_附件;

// The two openers reduced to what the list touches in them.
rt::ui::WindowDef submitOpener() {
    // The units carry the numbers of the real window, so the references the list uses find these
    // two controls.
    return testsupport::windowDef(
        testmanage::forms::SubmitWindow, "SubmitWindow", "提交测试信息", {0, 0, 400, 80},
        {testsupport::unit(kSubmitSummary.unit, "编辑框_附件", ControlKind::EditBox,
                           {8, 8, 200, 22}),
         testsupport::unit(kSubmitButton.unit, "超级按钮_附件", ControlKind::SuperButton,
                           {220, 8, 120, 24}, 0, {{"caption", "打开附件列表"}})});
}

// Without the real window's handlers, which would read a chosen record and close it.
rt::ui::WindowDef feedbackOpener() {
    rt::ui::unbindWindow(testmanage::forms::FeedbackWindow);
    return testsupport::windowDef(
        testmanage::forms::FeedbackWindow, "FeedbackWindow", "提交修改信息", {0, 0, 400, 80},
        {testsupport::unit(kFeedbackSummary.unit, "编辑框_附件", ControlKind::EditBox,
                           {8, 8, 200, 22}),
         testsupport::unit(kFeedbackButton.unit, "超级按钮_附件", ControlKind::SuperButton,
                           {220, 8, 120, 24}, 0, {{"caption", "打开附件列表"}})});
}

// Every seventh byte is zero, starting with the first, so content cut at a zero byte would not
// compare equal. The other bytes vary with the position and wrap at 256: index 1 gives 36, index 9
// gives 284 - 256 = 28.
rt::Bytes patterned(std::size_t size) {
    rt::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : i * 31 + 5);
    return bytes;
}

// One column of the list from top to bottom; rows and columns count from 0.
std::vector<std::string> column(int index) {
    std::vector<std::string> texts;
    for (int row = 0; row < rt::ui::listRowCount(kList); ++row)
        texts.push_back(rt::ui::listCell(kList, row, index));
    return texts;
}

std::vector<std::string> pendingNames() {
    std::vector<std::string> names;
    for (const auto& entry : g_pendingAttachments)
        names.push_back(entry.fileName);
    return names;
}

// The row stored in each entry counts from 1, unlike the row index of the list, so list row 0
// belongs to entry row 1.
std::vector<std::int32_t> pendingRows() {
    std::vector<std::int32_t> rows;
    for (const auto& entry : g_pendingAttachments)
        rows.push_back(entry.row);
    return rows;
}

// Events are run after the click so that work put off by the handler, such as closing the window,
// is done before the test looks.
void click(const testmanage::forms::Unit& button) {
    rt::ui::raise(button, rt::ui::Event::Clicked);
    rt::ui::processEvents();
}

class RecordsAttachmentList : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        // A failed assertion inside a helper ends only that helper; the wrapper ends SetUp as
        // well.
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        std::string pattern = (fs::temp_directory_path() / "attachment-list-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the writable
        // buffer of the string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        testmanage::registerWindows();
        startSession("1001");
        // Starts each test with nothing shown and no answers left waiting, since tests count
        // messages from the first one.
        rt::ui::clearShownMessages();
        rt::ui::clearMessageQueue();
        rt::ui::clearDialogQueues();
        // Loaded before any list is opened, because the list changes the caption of the opener's
        // button as soon as it loads.
        opener_ = std::make_unique<testsupport::LoadedWindow>(submitOpener());
        ASSERT_TRUE(opener_->loaded());
        // 1 makes the submit window the opener and 0 the feedback window.
        testmanage::g_attachmentOpener = 1;
        // Last, so that the journals hold only what the test itself causes.
        records_session::clearJournals();
    }

    void TearDown() override {
        // The list goes before its opener, because closing it writes the caption back to the
        // opener's button.
        rt::ui::unload(kWindow);
        rt::ui::processEvents();
        opener_.reset();
        endSession();
        rt::ui::clearDialogQueues();
        rt::ui::clearShownMessages();
        std::error_code error;
        // dir_ is still empty if SetUp stopped early. The error code overload keeps a failed
        // removal from throwing.
        if (!dir_.empty()) fs::remove_all(dir_, error);
    }

    // Assertions need a function that returns nothing, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop when loading fails.
    static void openList() {
        ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
        rt::ui::processEvents();
    }

    // Writes the content under the temporary folder and returns the full path, in the form the
    // file dialog answers with.
    std::string file(const std::string& name, const rt::Bytes& content) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(rt::files::writeAll(path, content)) << path;
        return path;
    }

    // The answer is queued before the click, since the handler asks for it while it runs. An empty
    // list acts as a cancelled dialog.
    void choose(std::vector<std::string> paths) {
        rt::ui::queueOpenFileAnswer(std::move(paths));
        click(units::超级按钮_添加);
    }

    // Ticks the row, counted from 0, and also clicks delete, so the row is gone on return.
    static void tick(int row) {
        rt::ui::listSetRowChecked(kList, row, true);
        click(units::超级按钮_删除);
    }

    fs::path dir_;
    // Held by pointer so that TearDown can unload the opener at a fixed point, after the list and
    // before the session ends.
    std::unique_ptr<testsupport::LoadedWindow> opener_;
};

TEST_F(RecordsAttachmentList, AddsTheChosenFilesInTheirOrderWithSizeTimeAndIcon) {
    // The sizes cover a whole megabyte, half of one, and 1000 / 1048576 = 0.00095, which shows as
    // 0.001.
    const rt::Bytes first = patterned(1048576);
    const rt::Bytes second = patterned(524288);
    const rt::Bytes third = patterned(1000);
    const std::string a = file("测试报告.doc", first);
    const std::string b = file("data.bin", second);
    const std::string c = file("noextension", third);
    // A known modification time, shown as the runtime's local date-time text.
    const std::time_t stamp = 1167451503;
    // utimes takes the access time first and the modification time second; both get the same
    // value.
    const timeval times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(::utimes(b.c_str(), times), 0);
    // The expected text is worked out in local time too, so the test holds in any time zone.
    std::tm local{};
    localtime_r(&stamp, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    const std::string stampText =
        rt::datetime::dateTimeText({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                    local.tm_hour, local.tm_min, local.tm_sec});

    ASSERT_NO_FATAL_FAILURE(openList());
    EXPECT_EQ(rt::ui::text(kSubmitButton), "关闭附件列表");
    choose({a, b, c});
    // The same file again in a second choice: a second entry of its own.
    choose({a});

    const std::vector<std::string> names = {"测试报告.doc", "data.bin", "noextension",
                                            "测试报告.doc"};
    EXPECT_EQ(column(0), names);
    EXPECT_EQ(column(1), (std::vector<std::string>{"1MB", "0.5MB", "0.001MB", "1MB"}));
    EXPECT_EQ(rt::ui::listCell(kList, 1, 2), stampText);
    EXPECT_FALSE(rt::ui::listCell(kList, 0, 2).empty());
    EXPECT_EQ(pendingNames(), names);
    // The repeated file gets row 4 of its own instead of pointing back to row 1.
    EXPECT_EQ(pendingRows(), (std::vector<std::int32_t>{1, 2, 3, 4}));
    ASSERT_EQ(g_pendingAttachments.size(), 4U);
    // Whole contents are compared, so both the order of the files and their zero bytes have to
    // survive.
    EXPECT_EQ(g_pendingAttachments[0].data, first);
    EXPECT_EQ(g_pendingAttachments[1].data, second);
    EXPECT_EQ(g_pendingAttachments[2].data, third);
    EXPECT_EQ(g_pendingAttachments[3].data, first);
    // One image per lookup, also for a type met before.
    EXPECT_EQ(rt::ui::listImageCount(kList), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(rt::ui::listRowImage(kList, row), row);
    // 1 + 0.5 + 0.000954 + 1 MB
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "共有4附件，共2.501MB");
}

TEST_F(RecordsAttachmentList, ACancelledDialogChangesNothing) {
    const std::string a = file("a.txt", patterned(10));
    ASSERT_NO_FATAL_FAILURE(openList());
    choose({a});
    // A text the list would not write itself: if the cancelled choice refreshed the summary, it
    // would be replaced.
    rt::ui::setText(kSubmitSummary, "用户改过");
    choose({});
    EXPECT_EQ(pendingNames(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(rt::ui::listRowCount(kList), 1);
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "用户改过");
}

// Three files, the second deleted, then the new second; a file added afterwards takes row 2
// and deleting it removes exactly that file.
TEST_F(RecordsAttachmentList, DeletesExactlyTheTickedRowsAndRenumbers) {
    // Only this file is large enough to show in the summary; the few bytes of the others round
    // away, which is why the total stays at 1MB.
    const std::string a = file("a.txt", patterned(1048576));
    const std::string b = file("b.txt", patterned(2));
    const std::string c = file("c.txt", patterned(3));
    const std::string d = file("d.txt", patterned(4));
    ASSERT_NO_FATAL_FAILURE(openList());
    choose({a, b, c});

    // Row 1 is the second row, b.txt.
    tick(1);
    EXPECT_EQ(column(0), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(pendingNames(), (std::vector<std::string>{"a.txt", "c.txt"}));
    // The entry of c.txt moves from row 3 to row 2, so the numbers stay without gaps.
    EXPECT_EQ(pendingRows(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "共有2附件，共1MB");

    // The same index now means c.txt. If the entry had kept its old number 3, this click would
    // miss it.
    tick(1);
    EXPECT_EQ(pendingNames(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(pendingRows(), std::vector<std::int32_t>{1});

    choose({d});
    EXPECT_EQ(pendingRows(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"a.txt", "d.txt"}));
    tick(1);
    EXPECT_EQ(pendingNames(), std::vector<std::string>{"a.txt"});
    // The content is checked as well as the name, since a deletion that mixed up entries could
    // keep the right name with the wrong bytes.
    EXPECT_EQ(g_pendingAttachments.at(0).data, patterned(1048576));

    // Nothing ticked: nothing leaves, and the summary is written again with the same text.
    rt::ui::setText(kSubmitSummary, "");
    click(units::超级按钮_删除);
    EXPECT_EQ(pendingNames(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "共有1附件，共1MB");

    // Every row ticked: the set and the summary are empty.
    choose({b, c});
    // Ticks are set on all rows first and one click removes them together, so the deletion has to
    // cope with rows that shift while it works.
    for (int row = 0; row < rt::ui::listRowCount(kList); ++row)
        rt::ui::listSetRowChecked(kList, row, true);
    click(units::超级按钮_删除);
    EXPECT_TRUE(g_pendingAttachments.empty());
    EXPECT_EQ(rt::ui::listRowCount(kList), 0);
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "");
}

struct SummaryCase {
    const char* name;
    // One file size in bytes for each entry.
    std::vector<std::size_t> sizes;
    const char* text;
};

TEST_F(RecordsAttachmentList, SummaryCountsTheEntriesAndTheirBytes) {
    // The total is rounded to three decimals of a megabyte of 1048576 bytes: 524 bytes are
    // 0.0004997 and give 0, while 525 are 0.0005007 and give 0.001. 1048576 + 1000 + 1000 bytes
    // are 1.0019 and give 1.002. No entries give an empty text, but entries without bytes are
    // still counted.
    const SummaryCase cases[] = {
        {"none", {}, ""},
        {"one byte", {1}, "共有1附件，共0MB"},
        {"half a kilobyte rounds up", {524}, "共有1附件，共0MB"},
        {"a thousandth", {525}, "共有1附件，共0.001MB"},
        {"two megabytes", {1048576, 1048576}, "共有2附件，共2MB"},
        {"three decimals", {1048576, 1000, 1000}, "共有3附件，共1.002MB"},
        {"empty files count", {0, 0}, "共有2附件，共0MB"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The entries are put straight into the global and the list window is not opened, so the
        // summary has to come from the entries alone.
        g_pendingAttachments.clear();
        std::int32_t row = 0;
        for (std::size_t size : c.sizes)
            g_pendingAttachments.push_back({++row, patterned(size), "f"});
        // Old text that has to go: without it, the case with no entries could pass although
        // nothing was written.
        rt::ui::setText(kSubmitSummary, "old");
        testmanage::UpdateAttachmentSummary();
        EXPECT_EQ(rt::ui::text(kSubmitSummary), c.text);
    }
}

// Opened from FeedbackWindow, the summary and the button are the feedback window's.
TEST_F(RecordsAttachmentList, FollowsTheOpenerForSummaryAndButton) {
    // Both openers are loaded now, the submit window from SetUp, so writing to the wrong one would
    // show.
    testsupport::LoadedWindow feedbackWindow(feedbackOpener());
    ASSERT_TRUE(feedbackWindow.loaded());
    const std::string a = file("a.txt", patterned(1048576));
    // Set before the list opens, since loading already changes the opener's button.
    testmanage::g_attachmentOpener = 0;
    ASSERT_NO_FATAL_FAILURE(openList());
    EXPECT_EQ(rt::ui::text(kFeedbackButton), "关闭附件列表");
    choose({a});
    EXPECT_EQ(rt::ui::text(kFeedbackSummary), "共有1附件，共1MB");
    // The other opener keeps its empty summary and its first caption.
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "");
    EXPECT_EQ(rt::ui::text(kSubmitButton), "打开附件列表");
    click(units::超级按钮_列表);
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    EXPECT_EQ(rt::ui::text(kFeedbackButton), "打开附件列表");
}

// A feedback window whose definition has no such button keeps its caption: the list never
// takes the window itself for the button.
TEST_F(RecordsAttachmentList, AnOpenerWithoutTheButtonKeepsItsCaption) {
    rt::ui::WindowDef definition = feedbackOpener();
    // The button is the last unit of the definition, so this leaves the window with only its
    // summary box.
    definition.units.pop_back();
    testsupport::LoadedWindow feedbackWindow(definition);
    ASSERT_TRUE(feedbackWindow.loaded());
    testmanage::g_attachmentOpener = 0;
    ASSERT_NO_FATAL_FAILURE(openList());
    // Opening and closing both set a caption, so the window title is checked after both have
    // happened.
    click(units::超级按钮_列表);
    EXPECT_EQ(rt::ui::text(feedback::window), "提交修改信息");
}

// As the openers open it: modally, returning once 关闭列表 is clicked.
TEST_F(RecordsAttachmentList, OpensModallyAndReturnsWhenClosed) {
    const std::string a = file("a.txt", patterned(1048576));
    std::string captionWhileOpen;
    // Registered before loadModal, which does not return until the list is closed; the callback
    // has to click the close button itself or the test would hang.
    rt::ui::whenShown(kWindow, [&] {
        captionWhileOpen = rt::ui::text(kSubmitButton);
        choose({a});
        click(units::超级按钮_列表);
    });
    ASSERT_TRUE(rt::ui::loadModal(kWindow));
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    // Taken inside the callback, because by now the caption has changed back.
    EXPECT_EQ(captionWhileOpen, "关闭附件列表");
    EXPECT_EQ(rt::ui::text(kSubmitButton), "打开附件列表");
    // The files outlive the window, because they are kept in the global and not in the list.
    EXPECT_EQ(pendingNames(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "共有1附件，共1MB");
}

TEST_F(RecordsAttachmentList, ReopeningShowsTheSameFilesAndKeepsTheSummary) {
    const std::string a = file("a.txt", patterned(1048576));
    const std::string b = file("b.png", patterned(2048));
    ASSERT_NO_FATAL_FAILURE(openList());
    choose({a, b});
    // Kept from the first opening, to show that loading the list again leaves the text as it was.
    const std::string summary = rt::ui::text(kSubmitSummary);
    click(units::超级按钮_列表);
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    EXPECT_EQ(rt::ui::text(kSubmitButton), "打开附件列表");

    // Cleared so that the first code in the journal is the one from opening the list again.
    records_session::clearJournals();
    ASSERT_NO_FATAL_FAILURE(openList());
    EXPECT_EQ(column(0), (std::vector<std::string>{"a.txt", "b.png"}));
    // 2048 bytes are 0.00195 of a megabyte and show as 0.002.
    EXPECT_EQ(column(1), (std::vector<std::string>{"1MB", "0.002MB"}));
    // The images are built up anew with the window: one for each file, none carried over.
    EXPECT_EQ(rt::ui::listImageCount(kList), 2);
    EXPECT_EQ(rt::ui::text(kSubmitSummary), summary);
    EXPECT_EQ(rt::ui::text(kSubmitButton), "关闭附件列表");
    const std::vector<std::string> codes = traceCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), "001_041_2004_001");

    // Closed any other way, the button still reads as closed.
    rt::ui::unload(kWindow);
    rt::ui::processEvents();
    EXPECT_EQ(rt::ui::text(kSubmitButton), "打开附件列表");
    EXPECT_EQ(traceCodes().back(), "001_041_2004_002");
}

struct NameCase {
    // The name on disk, then the name expected in the list and in the entries.
    const char* file;
    const char* name;
};

// A chosen path is a path of this system; its name is what follows the last "/" or "\".
TEST_F(RecordsAttachmentList, NamesAreTheLastComponentOfThePath) {
    // A backslash is an ordinary character in file names here, so the second case is a single file
    // whose shown name starts after it. Blanks, quotes and Chinese characters pass through
    // unchanged.
    const NameCase cases[] = {
        {"plain.txt", "plain.txt"},
        {"back\\slash.txt", "slash.txt"},
        {"it's 报告.doc", "it's 报告.doc"},
    };
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (const NameCase& c : cases) {
        paths.push_back(file(c.file, patterned(5)));
        expected.push_back(c.name);
    }
    ASSERT_NO_FATAL_FAILURE(openList());
    choose(paths);
    EXPECT_EQ(pendingNames(), expected);
    EXPECT_EQ(column(0), expected);
}

// A file that cannot be read is reported and left out; the others of the same choice join.
TEST_F(RecordsAttachmentList, AFileThatCannotBeReadIsReportedAndNotAdded) {
    const std::string good = file("good.txt", patterned(8));
    // This path is never created, and the next one is a folder whose name looks like a document,
    // so two different failures to read are covered.
    const std::string missing = (dir_ / "gone.txt").string();
    const std::string folder = (dir_ / "folder.doc").string();
    fs::create_directory(folder);
    ASSERT_NO_FATAL_FAILURE(openList());
    // The readable file stands between the two others, so a failure must neither end the loop nor
    // undo what came before it.
    choose({missing, good, folder});

    EXPECT_EQ(pendingNames(), std::vector<std::string>{"good.txt"});
    // A refused file uses up no number: the good one is second in the choice but gets row 1.
    EXPECT_EQ(pendingRows(), std::vector<std::int32_t>{1});
    EXPECT_EQ(column(0), std::vector<std::string>{"good.txt"});
    EXPECT_EQ(rt::ui::text(kSubmitSummary), "共有1附件，共0MB");
    const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
    // One message for each refused file, in the order of the choice.
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_NE(shown[0].text.find(missing), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[1].text.find(folder), std::string::npos) << shown[1].text;
}

// A file larger than the server takes in one packet could never be stored: refused at once,
// with the limit named, before it is read.
TEST_F(RecordsAttachmentList, AFileLargerThanTheServerTakesIsRefusedWhenAdded) {
    // Read from the server instead of written down here, so the test follows whatever limit the
    // server is set to.
    const std::string limitText = db_.scalar("select @@max_allowed_packet");
    const std::uint64_t limit = std::stoull(limitText);
    ASSERT_GT(limit, 0U);
    const std::string small = file("small.txt", patterned(3));
    const std::string big = file("big.iso", {});
    // Sparse: the size is there without the disk space.
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(limit + 1)), 0);
    ASSERT_NO_FATAL_FAILURE(openList());
    // The large file comes first, to show that refusing it does not keep the small one out.
    choose({big, small});

    EXPECT_EQ(pendingNames(), std::vector<std::string>{"small.txt"});
    EXPECT_EQ(pendingRows(), std::vector<std::int32_t>{1});
    EXPECT_EQ(column(0), std::vector<std::string>{"small.txt"});
    const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].title, "提示");
    EXPECT_NE(shown[0].text.find("big.iso"), std::string::npos) << shown[0].text;
    // The message has to contain the limit exactly as the server gives it, digit for digit.
    EXPECT_NE(shown[0].text.find(limitText), std::string::npos) << shown[0].text;
}

// Only the caption colour changes between two calls, so pixels that differ between their pictures
// belong to the caption. The palette stays on the button afterwards.
QImage grabWithCaptionColour(QWidget& button, Qt::GlobalColor colour) {
    QPalette palette = button.palette();
    palette.setColor(QPalette::ButtonText, colour);
    button.setPalette(palette);
    return button.grab().toImage();
}

// Each button shows both its skin picture and its caption; neither may be drawn on the other.
// The caption is where two drawings in different ink differ, the picture where they agree but
// differ from the bare button.
TEST_F(RecordsAttachmentList, ButtonCaptionsStayClearOfTheirPictures) {
    ASSERT_NO_FATAL_FAILURE(openList());
    for (const auto& unit : {units::超级按钮_添加, units::超级按钮_删除, units::超级按钮_列表}) {
        SCOPED_TRACE(std::string(unit.name));
        auto* button = testsupport::childOf<QWidget>("附件列表", std::string(unit.name).c_str());
        ASSERT_NE(button, nullptr);
        const QImage red = grabWithCaptionColour(*button, Qt::red);
        const QImage blue = grabWithCaptionColour(*button, Qt::blue);
        // Caption and picture are taken away only after both coloured pictures exist, because
        // nothing puts them back.
        rt::ui::setText(unit, "");
        rt::ui::setStatePicture(unit, 0, {});
        const QImage bare = button->grab().toImage();
        // The loops use one position in all three pictures, so the sizes have to agree.
        ASSERT_EQ(red.size(), bare.size());

        // Both start empty and grow to the smallest rectangle around the pixels found.
        QRect text;
        QRect picture;
        for (int y = 0; y < red.height(); ++y) {
            for (int x = 0; x < red.width(); ++x) {
                // Caption pixels are sorted out first; a caption pixel also differs from the bare
                // button and would otherwise count as part of the picture.
                if (red.pixel(x, y) != blue.pixel(x, y)) {
                    text |= QRect(x, y, 1, 1);
                } else if (red.pixel(x, y) != bare.pixel(x, y)) {
                    picture |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_FALSE(text.isEmpty()) << "no caption drawn";
        ASSERT_FALSE(picture.isEmpty()) << "no picture drawn";
        // The surrounding rectangles are compared, which is stricter than comparing pixels: a
        // caption that runs into an empty corner of the picture's rectangle fails too.
        EXPECT_FALSE(text.intersects(picture))
            << "caption at (" << text.x() << "," << text.y() << " " << text.width() << "x"
            << text.height() << "), picture at (" << picture.x() << "," << picture.y() << " "
            << picture.width() << "x" << picture.height() << ")";
    }
}

TEST_F(RecordsAttachmentList, ScreenshotShowsReadableCaptionsAndNoControlOnAnother) {
    const std::string a = file("测试报告.doc", patterned(1048576));
    const std::string b = file("截图.png", patterned(300000));
    const std::string c = file("日志.txt", patterned(4000));
    ASSERT_NO_FATAL_FAILURE(openList());
    choose({a, b, c});
    // One row is ticked so that the picture shows a ticked box beside unticked ones.
    rt::ui::listSetRowChecked(kList, 1, true);
    rt::ui::processEvents();

    records_pixels::expectTidyWindow(
        kWindow, "AttachmentListWindow",
        testsupport::buildDir() + "/screenshots/attachment_list_window.png");
    EXPECT_EQ(rt::ui::text(units::window), "附件列表");
    QWidget* top = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "AttachmentListWindow" && widget->isVisible()) top = widget;
    }
    ASSERT_NE(top, nullptr);
    // Column headings and file names are both looked for, as the list draws them itself and they
    // are no controls with a caption of their own.
    for (const char* caption : {"文件名", "文件大小", "修改时间", "测试报告.doc", "截图.png"}) {
        auto* widget = top->findChild<QWidget*>(QString::fromUtf8("超级列表框1"));
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(records_pixels::everyGlyphIn(*widget, QString::fromUtf8(caption))) << caption;
    }
}

}  // namespace
