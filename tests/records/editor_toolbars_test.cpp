// The editor support of SubmitWindow and FeedbackWindow on windows built here with those windows'
// editor units: the toolbar index -> command tables, the toggles and pressed looks, the table
// toolbar's states after the caret moves, and the two font pickers.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "forms/feedback_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "records/editor_toolbars.h"
#include "runtime/bytes.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/module_session.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using records_session::clearJournals;
using records_session::traceCodes;
using rt::ui::ControlKind;
using rt::ui::ControlRef;
using testsupport::unit;
namespace submit = testmanage::forms::submit_window;
namespace feedback = testmanage::forms::feedback_window;

// The two captions must differ: both windows name their controls alike, so childOf finds the right
// QTextEdit by caption plus control name.
constexpr const char* kSubmitCaption = "提交测试信息 编辑测试";
constexpr const char* kFeedbackCaption = "提交修改信息 编辑测试";
const ControlRef kFeedbackFormat = feedback::工具条_介面;

// Toolbar buttons as the "buttons" property writes them; "-" a separator.
std::string buttons(const std::vector<const char*>& hints) {
    std::string lines;
    for (const char* hint : hints) {
        // The hint is wrapped in std::string so that == compares characters; two const char* would
        // compare addresses.
        lines += std::string(hint) == "-" ? std::string("-\t-1\t2") : std::string(hint) + "\t-1\t0";
        lines += "\n";
    }
    return lines;
}

// Positions are what the tests click: 0, 4, 7, 10 and 16 are separators, 11 to 14 the style
// toggles, 17 to 20 the alignments, 20 the last. Adding or removing an entry shifts every index
// used below.
const std::vector<const char*> kFormatHints = {
    "-",        "剪切",     "复制",     "粘贴",   "-",    "撤销",   "恢复",
    "-",        "插入表格", "插入图像", "-",      "加粗", "倾斜",   "下划线",
    "字符底纹", "字符颜色", "-",        "左对齐", "居中", "右对齐", "均匀"};
// 27 entries, 0 to 26, with separators at 4, 9, 13, 17, 21 and 24. The table tests and the sets of
// disabled buttons rely on these positions.
const std::vector<const char*> kTableHints = {"绘制表格",
                                              "擦表格线",
                                              "合并表元",
                                              "分解表元",
                                              "-",
                                              "水平分割表格",
                                              "水平合并表格",
                                              "垂直分割表格",
                                              "垂直合并表格",
                                              "-",
                                              "前插一行",
                                              "后插一行",
                                              "删除当前行",
                                              "-",
                                              "前插一列",
                                              "后插一列",
                                              "删除当前列",
                                              "-",
                                              "顶端对齐",
                                              "垂直居中",
                                              "底端对齐",
                                              "-",
                                              "各列等高",
                                              "各列等宽",
                                              "-",
                                              "表格公式计算",
                                              "表格外观格式"};

// The unit ids are parameters because the submit and the feedback window have ids of their own,
// while names, kinds and layout are the same for both.
std::vector<rt::ui::UnitDef> editorUnits(int format, int table, int names, int sizes, int editor) {
    return {
        unit(format, "工具条_介面", ControlKind::Toolbar, {0, 0, 760, 28}, 0,
             {{"buttons", buttons(kFormatHints)}}),
        unit(table, "工具条_表格", ControlKind::Toolbar, {0, 30, 760, 28}, 0,
             {{"buttons", buttons(kTableHints)}}),
        unit(names, "组合框_字体", ControlKind::ComboBox, {0, 60, 200, 24}),
        unit(sizes, "组合框_字体大小", ControlKind::ComboBox, {210, 60, 100, 24}),
        unit(editor, "办公组件_发送", ControlKind::DocumentEditor, {0, 90, 760, 400}),
    };
}

// Fixture with a loaded submit window whose events are bound and whose document and table objects
// sit in the module's globals, as the commands under test expect. The feedback window is opened
// just by the test that compares the two.
class RecordsEditorToolbars : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        startSession("0001");
        // Answers left queued by an earlier test would otherwise be taken by the first dialog of
        // this one; TearDown clears them again for the same reason.
        rt::ui::clearDialogQueues();
        rt::ui::clearTableDialogQueues();
        submitWindow_.emplace(testsupport::windowDef(
            testmanage::forms::SubmitWindow, "SubmitWindow", kSubmitCaption, {0, 0, 780, 520},
            editorUnits(submit::工具条_介面, submit::工具条_表格, submit::组合框_字体,
                        submit::组合框_字体大小, submit::办公组件_发送)));
        // Binding and the object lookups below need the window's controls, so a failed load ends
        // the set-up here.
        ASSERT_TRUE(submitWindow_->loaded());
        testmanage::BindEditorEvents(testmanage::forms::SubmitWindow);
        // What the window's created handler does.
        testmanage::g_submitDocument = rt::ui::editorDocumentObject(submit::办公组件_发送);
        testmanage::g_submitTable = rt::ui::editorTableObject(submit::办公组件_发送);
        edit_ = testsupport::childOf<QTextEdit>(kSubmitCaption, "办公组件_发送");
        ASSERT_NE(edit_, nullptr);
        // Drops whatever loading and binding traced, so that a test starts with an empty journal.
        clearJournals();
    }
    // The windows go before endSession, while the session they were loaded in still exists. Left
    // to the optionals' own destructors, they would outlive it, as members are destroyed after
    // TearDown. Resetting feedbackWindow_ does nothing when it was never opened.
    void TearDown() override {
        feedbackWindow_.reset();
        submitWindow_.reset();
        rt::ui::clearDialogQueues();
        rt::ui::clearTableDialogQueues();
        endSession();
    }

    // Repeats SetUp's steps with the feedback ids and globals. The ASSERT returns from this
    // function alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void openFeedbackWindow() {
        feedbackWindow_.emplace(testsupport::windowDef(
            testmanage::forms::FeedbackWindow, "FeedbackWindow", kFeedbackCaption, {0, 0, 780, 520},
            editorUnits(feedback::工具条_介面, feedback::工具条_表格, feedback::组合框_字体,
                        feedback::组合框_字体大小, feedback::办公组件_发送)));
        ASSERT_TRUE(feedbackWindow_->loaded());
        testmanage::BindEditorEvents(testmanage::forms::FeedbackWindow);
        testmanage::g_feedbackDocument = rt::ui::editorDocumentObject(feedback::办公组件_发送);
        testmanage::g_feedbackTable = rt::ui::editorTableObject(feedback::办公组件_发送);
    }

  public:
    // Public for the tables of cases, whose rows act on the fixture.
    // Text typed into the editor and selected whole.
    void typeSelected(const char* text) const {
        QTextCursor cursor(edit_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString::fromUtf8(text));
        // Selects the whole document and not just the new text, so earlier content is selected too
        // unless the editor was cleared first.
        cursor.select(QTextCursor::Document);
        // Edits through a separate QTextCursor leave the widget's selection alone; handing the
        // cursor back is what makes the selection the editor's own and lets the caret handlers
        // run.
        edit_->setTextCursor(cursor);
    }

    // A 3x3 table after a paragraph, then a 3x3 table after it; the caret in cell 1,1.
    QTextTable* twoTables() const {
        QTextCursor cursor(edit_->document());
        cursor.insertText(QString::fromUtf8("前"));
        QTextTable* first = cursor.insertTable(3, 3);
        // Fills each cell with its row and column, so cell 1,2 reads "12" and cell 2,2 reads "22".
        // Moved, merged or deleted cells thus show up in the content.
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                first->cellAt(r, c).firstCursorPosition().insertText(QString("%1%2").arg(r).arg(c));
        }
        // insertTable leaves its cursor inside the new table, so going on with it would nest the
        // second table in the first. A fresh cursor one past the first table's last position lands
        // in the paragraph behind it.
        QTextCursor after(edit_->document());
        after.setPosition(first->lastPosition() + 1);
        after.insertTable(3, 3);
        // The middle cell has a neighbour on all four sides, which lets the split, merge, insert
        // and delete commands act without further preparation.
        edit_->setTextCursor(first->cellAt(1, 1).firstCursorPosition());
        return first;
    }

    // The serialized document, compared before and after a click to see whether a command changed
    // anything. The copy into a std::string is made within the same expression, while the bytes
    // behind the view still exist.
    std::string content() const {
        return std::string(rt::viewOf(rt::ui::editorContent(submit::办公组件_发送)));
    }

    // Collects indexes over the toolbar's own button count, separators included, so comparing the
    // set with an expected one also proves that no other button is disabled.
    static std::set<int> disabledButtons(ControlRef toolbar) {
        std::set<int> disabled;
        for (int i = 0; i < rt::ui::toolbarButtonCount(toolbar); ++i) {
            if (rt::ui::toolbarDisabled(toolbar, i)) disabled.insert(i);
        }
        return disabled;
    }

    std::optional<testsupport::LoadedWindow> submitWindow_;
    std::optional<testsupport::LoadedWindow> feedbackWindow_;
    // Points into the submit window's widgets, so it must not be used once submitWindow_ is reset.
    QTextEdit* edit_ = nullptr;
};

bool contains(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Each row prepares the editor, clicks one index and checks the effect on the document; the trace
// tells which operation ran. Both are needed: 11 to 14 share the code 001_041_1006_009 and differ
// just in their effect.
TEST_F(RecordsEditorToolbars, FormatToolbarIndexRunsItsCommand) {
    struct Case {
        int index;
        const char* operationCode;  // nullptr: the click runs no operation of its own
        std::function<void(RecordsEditorToolbars&)> prepare;
        std::function<void(RecordsEditorToolbars&)> check;
    };
    const auto text = [](RecordsEditorToolbars& t) { return t.edit_->toPlainText().toStdString(); };
    const std::vector<Case> cases = {
        {1, "001_041_1006_002", [](auto& t) { t.typeSelected("剪"); },
         [&](auto& t) { EXPECT_EQ(text(t), ""); }},
        {2, "001_041_1006_003", [](auto& t) { t.typeSelected("复"); },
         [&](auto& t) {
             // Copying changes nothing in the document, so the check pastes to see the clipboard.
             // Moving to the end first drops the selection; otherwise the paste would replace 复
             // and the text would stay a single 复.
             t.edit_->moveCursor(QTextCursor::End);
             t.edit_->paste();
             EXPECT_EQ(text(t), "复复");
         }},
        {3, "001_041_1006_004",
         [](auto& t) {
             // The clipboard is filled by Qt's own copy, so this row tests the paste button
             // without relying on the copy button of row 2.
             t.typeSelected("粘");
             t.edit_->copy();
             t.edit_->moveCursor(QTextCursor::End);
         },
         [&](auto& t) { EXPECT_EQ(text(t), "粘粘"); }},
        {5, "001_041_1006_005", [](auto& t) { t.edit_->insertPlainText("撤"); },
         [&](auto& t) { EXPECT_EQ(text(t), ""); }},
        {6, "001_041_1006_006",
         [](auto& t) {
             t.edit_->insertPlainText("恢");
             // The undo empties the editor again and leaves one step for the button to redo.
             t.edit_->undo();
         },
         [&](auto& t) { EXPECT_EQ(text(t), "恢"); }},
        {8, "001_041_1006_007",
         [](auto&) {
             // The answer has to be queued before the click, since the command asks for the size
             // while the click is being handled. Unequal numbers let the column check of 5 notice
             // swapped rows and columns.
             rt::ui::queueTableSizeAnswer(rt::ui::TableSize{2, 5});
         },
         [](auto& t) {
             // An ASSERT in a lambda leaves the lambda alone: it guards the dereference below, and
             // the loop then goes on with the next row.
             ASSERT_NE(t.edit_->textCursor().currentTable(), nullptr);
             EXPECT_EQ(t.edit_->textCursor().currentTable()->columns(), 5);
         }},
        {11, "001_041_1006_009", [](auto& t) { t.typeSelected("粗"); },
         [](auto&) { EXPECT_TRUE(rt::ui::editorSelectionFont(submit::办公组件_发送).bold); }},
        {12, "001_041_1006_009", [](auto& t) { t.typeSelected("斜"); },
         [](auto&) { EXPECT_TRUE(rt::ui::editorSelectionFont(submit::办公组件_发送).italic); }},
        {13, "001_041_1006_009", [](auto& t) { t.typeSelected("线"); },
         [](auto&) { EXPECT_TRUE(rt::ui::editorSelectionFont(submit::办公组件_发送).underline); }},
        {14, "001_041_1006_009", [](auto& t) { t.typeSelected("纹"); },
         [](auto&) { EXPECT_TRUE(rt::ui::editorSelectionShaded(submit::办公组件_发送)); }},
        {15, nullptr,
         [](auto& t) {
             t.typeSelected("色");
             rt::ui::queueColorAnswer(0x00ff00);
         },
         [](auto&) { EXPECT_EQ(rt::ui::editorSelectionColor(submit::办公组件_发送), 0x00ff00); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starting empty keeps one row's text and formats out of the next; the exact text
        // comparisons depend on it.
        rt::ui::editorClear(submit::办公组件_发送);
        c.prepare(*this);
        // Comes after prepare, whose typing and caret moves leave traces of their own that would
        // spoil the checks of the first and last code.
        clearJournals();
        rt::ui::toolbarUserClick(submit::工具条_介面, c.index);
        // Taken before check runs, because some checks move the caret or paste and so may add
        // traces.
        const std::vector<std::string> codes = traceCodes();
        c.check(*this);
        // Guards the indexing below. The handler's code 001_041_2002_008 stands at both ends and
        // 001_041_1006_001 second, which also holds for index 15, where no operation code is
        // expected.
        ASSERT_GE(codes.size(), 3U);
        EXPECT_EQ(codes.front(), "001_041_2002_008");
        EXPECT_EQ(codes[1], "001_041_1006_001");
        EXPECT_EQ(codes.back(), "001_041_2002_008");
        if (c.operationCode != nullptr) {
            EXPECT_TRUE(contains(codes, c.operationCode));
        }
    }

    // Image and alignments, and the indexes that hold no command.
    rt::ui::editorClear(submit::办公组件_发送);
    typeSelected("段落");
    // The alignment value is the index less 17: 18 gives 1, 19 gives 2, 20 gives 3. Index 17 comes
    // last so that its 0 has to replace the 3 and cannot simply be the value the paragraph started
    // with.
    for (int index : {18, 19, 20, 17}) {
        rt::ui::toolbarUserClick(submit::工具条_介面, index);
        EXPECT_EQ(rt::ui::editorParagraphAlignment(submit::办公组件_发送), index - 17);
    }
    const std::string before = content();
    // The separators, then 21 as the first index past the last button, a far one and a negative
    // one. They must leave the content alone and trace nothing beyond the two codes of the click
    // handling itself.
    for (int index : {0, 4, 7, 10, 16, 21, 99, -1}) {
        SCOPED_TRACE(index);
        clearJournals();
        rt::ui::toolbarUserClick(submit::工具条_介面, index);
        EXPECT_EQ(content(), before);
        for (const std::string& code : traceCodes())
            EXPECT_TRUE(code == "001_041_2002_008" || code == "001_041_1006_001") << code;
    }
    // For the image button the trace of the operation is all that is checked; the answer is queued
    // first so that the file dialog finds one.
    rt::ui::queueOpenFileAnswer({});
    clearJournals();
    rt::ui::toolbarUserClick(submit::工具条_介面, 9);
    EXPECT_TRUE(contains(traceCodes(), "001_041_1006_008"));
}

// Runs each table command on a fresh pair of tables and requires a changed document plus the exact
// start and end of the trace. A row whose prepare is `none` works from the caret that twoTables
// leaves in cell 1,1.
TEST_F(RecordsEditorToolbars, TableToolbarIndexRunsItsCommand) {
    struct Case {
        int index;
        const char* operationCode;
        std::function<void(RecordsEditorToolbars&, QTextTable*)> prepare;
    };
    const auto none = [](RecordsEditorToolbars&, QTextTable*) {};
    const std::vector<Case> cases = {
        {0, "001_041_1006_011",
         [](auto&, QTextTable* t) {
             QTextTableFormat f = t->format();
             // Takes the border away first, so that drawing the lines has something to change; a
             // table that already has them could come out the same and fail the content
             // comparison.
             f.setBorder(0);
             t->setFormat(f);
         }},
        {1, "001_041_1006_010", none},
        {2, "001_041_1006_012",
         [](auto& f, QTextTable* t) {
             // Merging needs a selection across cells: the anchor stays in cell 0,0 while the
             // position moves to cell 0,1.
             QTextCursor c = t->cellAt(0, 0).firstCursorPosition();
             c.setPosition(t->cellAt(0, 1).firstCursorPosition().position(),
                           QTextCursor::KeepAnchor);
             f.edit_->setTextCursor(c);
         }},
        {3, "001_041_1006_013",
         [](auto& f, QTextTable* t) {
             // Splitting needs a merged cell, so 0,0 is first spread over two columns and the
             // caret put into it.
             t->mergeCells(0, 0, 1, 2);
             f.edit_->setTextCursor(t->cellAt(0, 0).firstCursorPosition());
         }},
        {5, "001_041_1006_014", none},
        {6, "001_041_1006_016", none},
        {7, "001_041_1006_015", none},
        {8, "001_041_1006_017", none},
        {10, "001_041_1006_018", none},
        {11, "001_041_1006_019", none},
        {12, "001_041_1006_022", none},
        {14, "001_041_1006_020", none},
        {15, "001_041_1006_021", none},
        {16, "001_041_1006_023", none},
        {18, "001_041_1006_027", none},
        {19, "001_041_1006_028", none},
        {20, "001_041_1006_029", none},
        {22, "001_041_1006_024",
         [](auto&, QTextTable* t) { t->cellAt(2, 2).lastCursorPosition().insertText("\n二\n三"); }},
        {23, "001_041_1006_025", none},
        {25, "001_041_1006_030",
         [](auto&, QTextTable* t) {
             // Selects the cell's "22" so that insertText replaces it and the cell holds nothing
             // but the formula. This cursor is separate from the editor's, whose caret stays in
             // cell 1,1.
             QTextCursor c = t->cellAt(2, 2).firstCursorPosition();
             c.setPosition(t->cellAt(2, 2).lastCursorPosition().position(),
                           QTextCursor::KeepAnchor);
             c.insertText("=1+1");
         }},
        {26, "001_041_1006_026",
         [](auto&, QTextTable*) {
             rt::ui::queueTableAppearanceAnswer(rt::ui::TableAppearance{2, 0xff, 4, 0xffffff});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        rt::ui::editorClear(submit::办公组件_发送);
        QTextTable* first = twoTables();
        c.prepare(*this, first);
        // Taken after prepare, so the difference found below comes from the click and not from the
        // preparation.
        const std::string before = content();
        clearJournals();
        rt::ui::toolbarUserClick(submit::工具条_表格, c.index);
        EXPECT_NE(content(), before) << "the command changed the document";
        const std::vector<std::string> codes = traceCodes();
        // Five codes are the least that fit: handler, dispatcher, operation, dispatcher, handler.
        // The check also keeps codes[2] and codes[size - 2] within the vector and apart from each
        // other.
        ASSERT_GE(codes.size(), 5U);
        EXPECT_EQ(codes.front(), "001_041_2002_018");
        EXPECT_EQ(codes[1], "001_041_1006_031");
        EXPECT_EQ(codes[2], c.operationCode);
        EXPECT_EQ(codes.back(), "001_041_2002_018");
        EXPECT_EQ(codes[codes.size() - 2], "001_041_1006_031");
    }
    rt::ui::editorClear(submit::办公组件_发送);
    twoTables();
    const std::string before = content();
    // The six separators, 27 as the first index past the end, and a negative index. Here just the
    // content is compared, not the trace.
    for (int index : {4, 9, 13, 17, 21, 24, 27, -1}) {
        SCOPED_TRACE(index);
        rt::ui::toolbarUserClick(submit::工具条_表格, index);
        EXPECT_EQ(content(), before);
    }
}

// The editor window is application-modal: the main window stays blocked without being disabled,
// and so is usable again once the editor window closes.
TEST_F(RecordsEditorToolbars, DialogCommandsLeaveTheMainWindowEnabled) {
    testsupport::LoadedWindow main(testsupport::windowDef(testmanage::forms::MainWindow,
                                                          "MainWindow", "处理测试信息 编辑测试",
                                                          {0, 0, 300, 200}, {}));
    ASSERT_TRUE(main.loaded());
    // Taken while the main window is loaded; unit 0 in the reference addresses the window itself.
    const std::int32_t mainHandle = rt::ui::handleOf({testmanage::forms::MainWindow, 0});
    QTextTable* table = twoTables();
    table->mergeCells(0, 0, 1, 2);
    edit_->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    // Both answers are queued ahead of the clicks: the size is for the insert-table button 8, and
    // nullopt stands for an appearance dialog that gives no choice.
    rt::ui::queueTableSizeAnswer(rt::ui::TableSize{1, 1});
    rt::ui::queueTableAppearanceAnswer(std::nullopt);
    rt::ui::toolbarUserClick(submit::工具条_表格, 3);
    rt::ui::toolbarUserClick(submit::工具条_表格, 25);
    rt::ui::toolbarUserClick(submit::工具条_表格, 26);
    rt::ui::toolbarUserClick(submit::工具条_介面, 8);
    // While 0,0 spans two columns, cellAt(0, 1) returns that same cell and its column is 0. A
    // column of 1 therefore shows that the split took place.
    EXPECT_EQ(table->cellAt(0, 1).column(), 1) << "the cell was split";
    EXPECT_TRUE(rt::ui::isWindowEnabled(mainHandle));
}

TEST_F(RecordsEditorToolbars, StyleButtonsToggleAndShowThePressedLook) {
    typeSelected("样式");
    // Set after typeSelected, because a caret move rewrites the record from the editor and would
    // wipe it out. It is written to the record alone, so italic text in the selection later proves
    // that the record was applied as a whole.
    testmanage::g_submitFont->italic = 1;
    rt::ui::toolbarUserClick(submit::工具条_介面, 13);
    // The first click sets the underline and the second takes it back, so record, button and
    // selection must all read off again.
    rt::ui::toolbarUserClick(submit::工具条_介面, 13);
    EXPECT_EQ(testmanage::g_submitFont->underline, 0);
    EXPECT_EQ(testmanage::g_submitFont->italic, 1) << "untouched";
    EXPECT_FALSE(rt::ui::toolbarPressed(submit::工具条_介面, 13));
    EXPECT_FALSE(rt::ui::editorSelectionFont(submit::办公组件_发送).underline);
    EXPECT_TRUE(rt::ui::editorSelectionFont(submit::办公组件_发送).italic)
        << "the whole record went to the selection";

    rt::ui::toolbarUserClick(submit::工具条_介面, 11);
    EXPECT_EQ(testmanage::g_submitFont->bold, 1);
    EXPECT_TRUE(rt::ui::toolbarPressed(submit::工具条_介面, 11));

    // Shading is checked in the selection and on the button, with no field of the font record
    // involved, unlike bold, italic and underline.
    rt::ui::toolbarUserClick(submit::工具条_介面, 14);
    EXPECT_TRUE(rt::ui::editorSelectionShaded(submit::办公组件_发送));
    EXPECT_TRUE(rt::ui::toolbarPressed(submit::工具条_介面, 14));
    rt::ui::toolbarUserClick(submit::工具条_介面, 14);
    EXPECT_FALSE(rt::ui::editorSelectionShaded(submit::办公组件_发送));
    EXPECT_FALSE(rt::ui::toolbarPressed(submit::工具条_介面, 14));
}

// Puts the caret into three differently formatted stretches and checks that the font record, the
// pressed buttons and the trace follow.
TEST_F(RecordsEditorToolbars, CaretMovesReportTheFontAndThePressedLooks) {
    rt::ui::editorLoad(
        submit::办公组件_发送,
        rt::bytesOf("<p>plain <b><i>both</i></b> <span style=\"font-size:28pt; "
                    "background-color:#c0c0c0; font-family:'宋体'\">big</span></p>"));
    struct Case {
        int position;  // the caret after this character
        int bold;
        int italic;
        int size;
        bool shaded;
    };
    // The text is "plain both big". Position 9 follows the t of "both", 3 the a of "plain" and 13
    // the i of "big", so the caret is inside the stretch meant each time. All three differ, so
    // every step really moves the caret.
    for (const Case& c :
         {Case{9, 1, 1, 9, false}, Case{3, 0, 0, 9, false}, Case{13, 0, 0, 28, true}}) {
        SCOPED_TRACE(c.position);
        clearJournals();
        QTextCursor cursor(edit_->document());
        cursor.setPosition(c.position);
        edit_->setTextCursor(cursor);
        const testmanage::FontRecord& font = *testmanage::g_submitFont;
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, 0);
        EXPECT_EQ(font.size, c.size);
        EXPECT_EQ(font.faceName, "宋体");
        EXPECT_EQ(rt::ui::toolbarPressed(submit::工具条_介面, 11), c.bold == 1);
        EXPECT_EQ(rt::ui::toolbarPressed(submit::工具条_介面, 12), c.italic == 1);
        EXPECT_FALSE(rt::ui::toolbarPressed(submit::工具条_介面, 13));
        EXPECT_EQ(rt::ui::toolbarPressed(submit::工具条_介面, 14), c.shaded);
        // The whole sequence is compared, so an extra or missing handler run fails too.
        // 001_041_2003_020 and, within it, 001_041_2007_008 appear as pairs around
        // 001_041_2002_009, the code that a pick in the size list also traces.
        EXPECT_EQ(traceCodes(), (std::vector<std::string>{"001_041_2003_019", "001_041_2003_020",
                                                          "001_041_2007_008", "001_041_2002_009",
                                                          "001_041_2007_008", "001_041_2003_020"}));
    }
    // The record is the editor's font: set back, it reads back the same.
    testmanage::g_submitFont->underline = 1;
    testmanage::g_submitFont->faceName = "WenQuanYi Micro Hei";
    // A copy and not a reference, since the caret moves below overwrite the record it is compared
    // with.
    const testmanage::FontRecord chosen = *testmanage::g_submitFont;
    rt::ui::editorSetSelectionFont(submit::办公组件_发送, testmanage::ToEditorFont(chosen));
    // With nothing selected, the font applies to what is typed next. The x carries it, and going
    // left and right again brings the caret back behind the x, so the record is read anew from
    // that character.
    edit_->insertPlainText("x");
    edit_->moveCursor(QTextCursor::Left);
    edit_->moveCursor(QTextCursor::Right);
    const testmanage::FontRecord reported = *testmanage::g_submitFont;
    EXPECT_EQ(testmanage::ToEditorFont(reported), testmanage::ToEditorFont(chosen));
}

// Compares the complete set of disabled table buttons for a caret outside a table, in its corner
// cell and in its middle cell, then for an inactive state.
TEST_F(RecordsEditorToolbars, TableButtonsFollowTheCaret) {
    // These depend just on whether the caret is in a table; the other commands are also asked of
    // the table itself.
    const std::set<int> caretButtons = {0, 1, 18, 19, 20, 25, 26};
    const std::set<int> separators = {4, 9, 13, 17, 21, 24};
    // What a lone 3x3 table allows at its cell 0,0: inserts, deletes and equalizing.
    const std::set<int> askedNo = {2, 3, 5, 6, 7, 8};
    std::set<int> allAsked(std::begin(testmanage::kTableAskedButtons),
                           std::end(testmanage::kTableAskedButtons));
    struct Case {
        const char* what;
        std::function<void(RecordsEditorToolbars&, QTextTable*)> place;
        std::set<int> disabled;
    };
    // Outside a table both groups are disabled, so the expected set is their union; the separators
    // are in neither.
    std::set<int> outside = caretButtons;
    outside.insert(allAsked.begin(), allAsked.end());
    std::set<int> inCell = askedNo;
    // Compared with cell 0,0, the two split buttons 5 and 7 are available here, while merging and
    // splitting cells (2, 3) and joining tables (6, 8) are not.
    std::set<int> atCell11 = {2, 3, 6, 8};  // row 1 and column 1 split clean
    const std::vector<Case> cases = {
        {"outside", [](auto& t, QTextTable*) { t.edit_->moveCursor(QTextCursor::Start); }, outside},
        {"cell 0,0",
         [](auto& t, QTextTable* table) {
             t.edit_->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
         },
         inCell},
        {"cell 1,1",
         [](auto& t, QTextTable* table) {
             t.edit_->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
         },
         atCell11},
    };
    QTextCursor cursor(edit_->document());
    cursor.insertText(QString::fromUtf8("前"));
    QTextTable* table = cursor.insertTable(3, 3);
    // The order matters: the last row leaves the caret in cell 1,1, and the sets expected after
    // the loop build on atCell11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.place(*this, table);
        EXPECT_EQ(disabledButtons(submit::工具条_表格), c.disabled);
    }
    for (int separator : separators)
        EXPECT_FALSE(rt::ui::toolbarDisabled(submit::工具条_表格, separator));

    // A state other than 2 disables the caret's buttons whatever the table says of the others.
    testmanage::SetTableToolbarStates(submit::工具条_表格, testmanage::g_submitTable, false);
    // Adds up to 0, 1, 2, 3, 6, 8, 18, 19, 20, 25 and 26: the caret's buttons go off, and the rest
    // keep what the table allows at cell 1,1.
    std::set<int> stale = caretButtons;
    stale.insert(atCell11.begin(), atCell11.end());
    EXPECT_EQ(disabledButtons(submit::工具条_表格), stale);
    // The same result has to come out when the document state, here 0, goes through
    // RefreshTableToolbar instead of being passed as false directly.
    testmanage::g_submitDocumentState = 0;
    testmanage::RefreshTableToolbar(submit::工具条_表格, testmanage::g_submitDocumentState,
                                    testmanage::g_submitTable);
    EXPECT_EQ(disabledButtons(submit::工具条_表格), stale);
}

// Checks how both lists are filled and preselected, and that a pick reaches the font record and
// the selection.
TEST_F(RecordsEditorToolbars, FontPickersFillAndApply) {
    testmanage::FillFontSizeCombo(submit::组合框_字体大小);
    ASSERT_EQ(rt::ui::comboCount(submit::组合框_字体大小), 34);
    EXPECT_EQ(rt::ui::comboIndex(submit::组合框_字体大小), 10);
    EXPECT_EQ(rt::ui::comboItemText(submit::组合框_字体大小, 10), "五号");
    EXPECT_EQ(rt::ui::comboItemValue(submit::组合框_字体大小, 10), 11);
    // The spots cover both ends and the seam of the list: 15 is the last named size, 16 the first
    // numeric one, and 33 the last of the 34 entries.
    const std::vector<std::pair<int, std::pair<const char*, int>>> spots = {
        {0, {"初号", 42}}, {9, {"小四号", 12}}, {15, {"小七号", 5}},
        {16, {"6", 6}},    {21, {"13", 13}},    {33, {"524", 524}}};
    for (const auto& [index, item] : spots) {
        EXPECT_EQ(rt::ui::comboItemText(submit::组合框_字体大小, index), item.first);
        EXPECT_EQ(rt::ui::comboItemValue(submit::组合框_字体大小, index), item.second);
    }

    typeSelected("大小");
    // 524 comes last on purpose for the check further down, which expects this size to survive the
    // change of face.
    for (const auto& [index, size] : {std::pair{9, 12}, std::pair{33, 524}}) {
        SCOPED_TRACE(size);
        clearJournals();
        rt::ui::comboUserPick(submit::组合框_字体大小, index);
        EXPECT_EQ(testmanage::g_submitFont->size, size);
        EXPECT_EQ(rt::ui::editorSelectionFont(submit::办公组件_发送).size, size);
        EXPECT_EQ(traceCodes(), std::vector<std::string>{"001_041_2002_009"});
    }

    testmanage::FillFontNameCombo(submit::办公组件_发送, submit::组合框_字体);
    const std::vector<std::string> faces = rt::ui::editorFontFaces(submit::办公组件_发送);
    // The cast avoids comparing a signed count with an unsigned size.
    ASSERT_EQ(rt::ui::comboCount(submit::组合框_字体), static_cast<int>(faces.size()));
    EXPECT_EQ(rt::ui::comboItemText(submit::组合框_字体, rt::ui::comboIndex(submit::组合框_字体)),
              "宋体");
    const int other = rt::ui::comboFindExact(submit::组合框_字体, "WenQuanYi Micro Hei");
    // A negative index means the face is not in the list. The test thus needs this font among the
    // editor's faces and stops here without it.
    ASSERT_GE(other, 0);
    rt::ui::comboUserPick(submit::组合框_字体, other);
    EXPECT_EQ(testmanage::g_submitFont->faceName, "WenQuanYi Micro Hei");
    EXPECT_EQ(testmanage::g_submitFont->size, 524) << "the rest of the record stays";
    EXPECT_EQ(rt::ui::editorSelectionFont(submit::办公组件_发送).faceName, "WenQuanYi Micro Hei");
}

// With both windows open, a style set in one must not reach the font record or the toolbar of the
// other, in either direction.
TEST_F(RecordsEditorToolbars, EachWindowKeepsItsOwnFont) {
    ASSERT_NO_FATAL_FAILURE(openFeedbackWindow());
    typeSelected("提交");
    rt::ui::toolbarUserClick(submit::工具条_介面, 11);
    EXPECT_EQ(testmanage::g_submitFont->bold, 1);
    EXPECT_EQ(testmanage::g_feedbackFont->bold, 0);
    EXPECT_FALSE(rt::ui::toolbarPressed(kFeedbackFormat, 11));

    auto* feedbackEdit = testsupport::childOf<QTextEdit>(kFeedbackCaption, "办公组件_发送");
    ASSERT_NE(feedbackEdit, nullptr);
    clearJournals();
    // Typing fires the feedback editor's events, whose handlers must report into g_feedbackFont
    // and leave the bold of g_submitFont at 1.
    feedbackEdit->insertPlainText("反馈");
    EXPECT_EQ(testmanage::g_feedbackFont->bold, 0);
    EXPECT_EQ(testmanage::g_submitFont->bold, 1);
    const std::vector<std::string> codes = traceCodes();
    // Stops before front() and back(), which are undefined on an empty vector.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), "001_041_2006_011");
    EXPECT_EQ(codes.back(), "001_041_2006_012");
    rt::ui::toolbarUserClick(kFeedbackFormat, 12);
    EXPECT_EQ(testmanage::g_feedbackFont->italic, 1);
    EXPECT_EQ(testmanage::g_submitFont->italic, 0);
}

}  // namespace
