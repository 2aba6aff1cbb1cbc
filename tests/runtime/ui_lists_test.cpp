/*
 * Tests combo boxes, a check list and a report list from two sides: through the rt::ui functions
 * that program code calls, and through keys and clicks sent to the Qt widgets as a user would
 * cause them. The fixture loads one window with four such controls and records the events they
 * raise in a vector. Changes made by code are expected to raise nothing, while a user's choice
 * raises an event that carries the item's index. Tests therefore count events after each step or
 * clear the vector before the next one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/png_bytes.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using rt::ui::Alignment;
using rt::ui::ControlKind;
using rt::ui::ControlRef;
using rt::ui::Event;
using rt::ui::EventArgs;
using testsupport::click;
using testsupport::mouse;
using testsupport::solidPng;
using testsupport::widgetNamed;

constexpr int kWindow = 9312;
// A plain enum, so its members convert to the int that the window definition, ControlRef and bind
// take. One set of numbers thus serves all three.
enum Unit { Combo = 1, Plain = 2, Checks = 3, Report = 4 };
const ControlRef kCombo{kWindow, Combo};
const ControlRef kPlain{kWindow, Plain};
const ControlRef kChecks{kWindow, Checks};
const ControlRef kReport{kWindow, Report};

// The first combo starts at index 1. Its "abc" has no value and differs from "ABC" only in case,
// which the tests of values and of exact search rely on. The second combo is empty for the test of
// adding, and the report list has columns but no rows until fillReport adds them.
rt::ui::WindowDef listsWindow() {
    return testsupport::windowDef(
        kWindow, "lists_test", "lists test", {0, 0, 700, 500},
        {
            {Combo,
             "lists_combo",
             ControlKind::ComboBox,
             0,
             {10, 10, 200, 24},
             {{"index", "1"}, {"items", "甲\t5\n乙\t7\nabc\nABC\t-3"}}},
            {Plain, "lists_plain", ControlKind::ComboBox, 0, {10, 40, 200, 24}, {}},
            {Checks,
             "lists_checks",
             ControlKind::CheckListBox,
             0,
             {10, 70, 200, 120},
             {{"items", "一\n二\n三"}}},
            {Report,
             "lists_report",
             ControlKind::ReportList,
             0,
             {220, 10, 460, 460},
             {{"columns", "编号\t60\n标题\t200\tright\n状态\t80\tcenter"}}},
        });
}

// sendEvent delivers straight to the widget and returns when it is handled, so the widget needs no
// focus and the result can be checked on the next line.
void key(QWidget* target, int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// Every listed event of every unit goes into one vector in the order raised, so a test also
// notices an event that comes from the wrong control or comes twice.
class UiLists : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.loaded());
        for (int unit : {Combo, Plain, Checks, Report}) {
            for (Event event : {Event::SelectionChanged, Event::CheckChanged, Event::ItemChosen,
                                Event::RightClicked, Event::DoubleClicked}) {
                // The arguments are copied into the vector, so they can be read after the handler
                // has returned.
                rt::ui::bind(kWindow, unit, event,
                             [this](EventArgs& args) { events.push_back(args); });
            }
        }
        // Handles what loading left in the event queue before a test sends anything of its own.
        rt::ui::processEvents();
        report = widgetNamed<QTreeView>("lists_report");
        ASSERT_NE(report, nullptr);
    }

    // Row 2 gets "R2", "title 2" and the value 102, so an event's value tells which row it came
    // from. The -1 gives the row no picture, and columns from 2 on stay empty. Cells are set by
    // the index that listAddRow returns.
    void fillReport(int rows) {
        for (int row = 0; row < rows; ++row) {
            int index = rt::ui::listAddRow(kReport, std::string("R").append(std::to_string(row)),
                                           -1, 100 + row);
            rt::ui::listSetCell(kReport, index, 1, "title " + std::to_string(row));
        }
    }

    // In coordinates of the viewport, so clicks must be sent to report->viewport() and not to the
    // view.
    QPoint rowCenter(int row) const {
        return report->visualRect(report->model()->index(row, 0)).center();
    }

    std::vector<EventArgs> events;
    QTreeView* report = nullptr;
    // Declared last and so destroyed first: a handler called while the window goes down still
    // finds events alive.
    testsupport::LoadedWindow window{listsWindow()};
};

TEST_F(UiLists, ComboItemsComeFromTheDefinition) {
    ASSERT_EQ(rt::ui::comboCount(kCombo), 4);
    EXPECT_EQ(rt::ui::comboIndex(kCombo), 1);
    EXPECT_EQ(rt::ui::text(kCombo), "乙");
    const struct {
        const char* text;
        std::int32_t value;
    } expected[] = {{"甲", 5}, {"乙", 7}, {"abc", 0}, {"ABC", -3}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rt::ui::comboItemText(kCombo, i), expected[i].text);
        EXPECT_EQ(rt::ui::comboItemValue(kCombo, i), expected[i].value);
    }
    // An index past either end answers with an empty text or 0 instead of failing.
    EXPECT_EQ(rt::ui::comboItemText(kCombo, 4), "");
    EXPECT_EQ(rt::ui::comboItemValue(kCombo, -1), 0);

    // The whole text has to match, case included: "ABC" finds 3 and "abc" finds 2, while "Abc",
    // two items joined and an empty text find nothing.
    const struct {
        const char* text;
        int index;
    } finds[] = {{"乙", 1}, {"ABC", 3}, {"abc", 2}, {"Abc", -1}, {"甲乙", -1}, {"", -1}};
    for (const auto& f : finds) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(rt::ui::comboFindExact(kCombo, f.text), f.index);
    }

    // Adding leaves the selection alone, also in an empty combo; removing the current clears it.
    EXPECT_EQ(rt::ui::comboAdd(kPlain, "first", 11), 0);
    EXPECT_EQ(rt::ui::comboAdd(kPlain, "second", 12), 1);
    // A bare QComboBox makes the first item added to an empty one current, and moves to a
    // neighbour when the current item is removed. The control must do neither, hence the -1 here
    // and after comboRemove.
    EXPECT_EQ(rt::ui::comboIndex(kPlain), -1);
    EXPECT_EQ(rt::ui::text(kPlain), "");
    rt::ui::comboSetIndex(kPlain, 1);
    rt::ui::comboRemove(kPlain, 1);
    EXPECT_EQ(rt::ui::comboIndex(kPlain), -1);
    EXPECT_EQ(rt::ui::comboCount(kPlain), 1);
    rt::ui::comboClear(kPlain);
    EXPECT_EQ(rt::ui::comboCount(kPlain), 0);
}

// A combo's change of index and a user's pick are different things here: the index can change
// without an event, and an event can come without a change of index.
TEST_F(UiLists, ComboRaisesSelectionChangedOnlyForUserPicks) {
    rt::ui::comboSetIndex(kCombo, 2);
    rt::ui::comboSetIndex(kCombo, 2);
    auto* combo = widgetNamed<QComboBox>("lists_combo");
    ASSERT_NE(combo, nullptr);
    // Qt's currentIndexChanged fires for this too, so that signal alone cannot tell a user's pick
    // from a change by code.
    combo->setCurrentIndex(0);  // also from code, through the widget
    EXPECT_TRUE(events.empty());

    // Picking the item already current is a pick as well.
    rt::ui::comboUserPick(kCombo, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::SelectionChanged);
    EXPECT_EQ(events[0].index, 0);
    EXPECT_EQ(events[0].value, 5);
    rt::ui::comboUserPick(kCombo, 3);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].index, 3);
    EXPECT_EQ(rt::ui::comboIndex(kCombo), 3);

    // The user's key on the widget goes the same way.
    key(combo, Qt::Key_Up);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].event, Event::SelectionChanged);
    // Item 3 was current, so the Up key moves to 2 and counts as a pick like any other.
    EXPECT_EQ(events[2].index, 2);
    EXPECT_EQ(rt::ui::comboIndex(kCombo), 2);

    rt::ui::comboDropDown(kCombo);
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    // Opening the list and closing it without a pick raises nothing.
    EXPECT_EQ(events.size(), 3u);
}

// First changes the list by code and expects silence, then repeats the same kinds of change by key
// and expects one event for each. Qt's itemChanged reports a new text and a new check state alike,
// so a renamed item is tried as well.
TEST_F(UiLists, CheckListReportsUserTogglesAndRowChanges) {
    ASSERT_EQ(rt::ui::checkListCount(kChecks), 3);
    EXPECT_EQ(rt::ui::checkListText(kChecks, 1), "二");
    EXPECT_EQ(rt::ui::checkListAdd(kChecks, "四", true), 3);
    EXPECT_TRUE(rt::ui::checkListChecked(kChecks, 3));
    rt::ui::checkListSetChecked(kChecks, 0, true);
    rt::ui::checkListSetIndex(kChecks, 1);
    EXPECT_EQ(rt::ui::checkListIndex(kChecks), 1);
    EXPECT_TRUE(events.empty());

    auto* list = widgetNamed<QListWidget>("lists_checks");
    ASSERT_NE(list, nullptr);
    // Space toggles the current row, which is 1 since the checkListSetIndex call above. That call
    // raised nothing, so this is the first event.
    key(list, Qt::Key_Space);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::CheckChanged);
    EXPECT_EQ(events[0].index, 1);
    EXPECT_TRUE(rt::ui::checkListChecked(kChecks, 1));

    key(list, Qt::Key_Down);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, Event::SelectionChanged);
    EXPECT_EQ(events[1].index, 2);

    // A text change on the widget is no toggle.
    list->item(2)->setText("三 renamed");
    rt::ui::checkListRemove(kChecks, 0);
    // Removing row 0 moves the renamed item from 2 to 1 and the current row along with it, yet
    // that is no choice by the user and raises no event.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(rt::ui::checkListCount(kChecks), 3);
    EXPECT_EQ(rt::ui::checkListText(kChecks, 1), "三 renamed");
    rt::ui::checkListClear(kChecks);
    EXPECT_EQ(rt::ui::checkListCount(kChecks), 0);
    EXPECT_EQ(rt::ui::checkListIndex(kChecks), -1);
}

TEST_F(UiLists, ReportColumnsRowsAndClear) {
    const struct {
        const char* caption;
        int width;
        Alignment alignment;
    } columns[] = {{"编号", 60, Alignment::Left},
                   {"标题", 200, Alignment::Right},
                   {"状态", 80, Alignment::Center},
                   {"日期", 120, Alignment::Right}};
    // Columns are added after those of the definition, so the new one is number 3.
    EXPECT_EQ(rt::ui::listAddColumn(kReport, "日期", 120, Alignment::Right), 3);
    ASSERT_EQ(rt::ui::listColumnCount(kReport), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rt::ui::listColumnCaption(kReport, i), columns[i].caption);
        EXPECT_EQ(rt::ui::listColumnWidth(kReport, i), columns[i].width);
        EXPECT_EQ(rt::ui::listColumnAlignment(kReport, i), columns[i].alignment);
        // The caption is also read from Qt's model, since the header on screen is drawn from
        // there.
        EXPECT_EQ(report->model()->headerData(i, Qt::Horizontal).toString().toStdString(),
                  columns[i].caption);
    }

    EXPECT_EQ(rt::ui::listCurrentRow(kReport), -1);
    fillReport(3);
    EXPECT_EQ(rt::ui::listRowCount(kReport), 3);
    EXPECT_EQ(rt::ui::listCell(kReport, 2, 0), "R2");
    EXPECT_EQ(rt::ui::listCell(kReport, 2, 1), "title 2");
    // Row 2 exists but nothing was written to column 3, while row 3 does not exist at all. Both
    // read as an empty text.
    EXPECT_EQ(rt::ui::listCell(kReport, 2, 3), "");
    EXPECT_EQ(rt::ui::listCell(kReport, 3, 0), "");
    EXPECT_EQ(rt::ui::listRowValue(kReport, 1), 101);
    rt::ui::listSetRowValue(kReport, 1, 555);
    EXPECT_EQ(rt::ui::listRowValue(kReport, 1), 555);
    EXPECT_EQ(report->model()->index(2, 1).data().toString(), "title 2");
    // The role may hold a vertical flag as well, so only the bit for right is compared.
    EXPECT_EQ(report->model()->index(2, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    // Filling the list makes no row current; only a choice or listSetCurrentRow does.
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), -1);

    rt::ui::listDeleteRow(kReport, 0);
    EXPECT_EQ(rt::ui::listCell(kReport, 0, 0), "R1");
    rt::ui::listSetCurrentRow(kReport, 1);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), 1);
    EXPECT_TRUE(events.empty());

    // Takes away the rows and the current row but keeps all four columns, including the one added
    // by code.
    rt::ui::listClear(kReport);
    EXPECT_EQ(rt::ui::listRowCount(kReport), 0);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), -1);
    EXPECT_EQ(rt::ui::listColumnCount(kReport), 4);
    EXPECT_EQ(rt::ui::listColumnCaption(kReport, 1), "标题");

    // Rows survive a new column layout.
    fillReport(2);
    // The reverse of listClear: the columns go and the two rows stay with their texts, so a new
    // column 0 shows "R1" in row 1 again.
    rt::ui::listClearColumns(kReport);
    EXPECT_EQ(rt::ui::listColumnCount(kReport), 0);
    EXPECT_EQ(rt::ui::listRowCount(kReport), 2);
    EXPECT_EQ(rt::ui::listAddColumn(kReport, "名称", 90), 0);
    EXPECT_EQ(rt::ui::listColumnWidth(kReport, 0), 90);
    EXPECT_EQ(rt::ui::listCell(kReport, 1, 0), "R1");
    rt::ui::listSetCurrentRow(kReport, 1);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), 1);
    rt::ui::listSetCurrentRow(kReport, -1);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), -1);
    EXPECT_TRUE(events.empty());
}

// Each way of choosing is tried on the shown widget, because rowCenter needs rows that are laid
// out. Moving by key counts as a choice just like a click.
TEST_F(UiLists, ReportUserChoicesRaiseTheirEvents) {
    fillReport(5);
    report->show();
    rt::ui::processEvents();

    click(report->viewport(), rowCenter(2));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::ItemChosen);
    EXPECT_EQ(events[0].index, 2);
    // fillReport gave row 2 the value 100 + 2.
    EXPECT_EQ(events[0].value, 102);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), 2);

    key(report, Qt::Key_Down);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, Event::ItemChosen);
    EXPECT_EQ(events[1].index, 3);

    // A right click chooses the row under the mouse first.
    events.clear();
    click(report->viewport(), rowCenter(1), Qt::RightButton);
    // The order matters: a handler of RightClicked that asks for the current row must already get
    // the row under the mouse.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, Event::ItemChosen);
    EXPECT_EQ(events[0].index, 1);
    EXPECT_EQ(events[1].event, Event::RightClicked);
    EXPECT_EQ(events[1].index, 1);
    // The click went in as viewport coordinates, but the event reports screen coordinates.
    QPoint onScreen = report->viewport()->mapToGlobal(rowCenter(1));
    EXPECT_EQ(events[1].x, onScreen.x());
    EXPECT_EQ(events[1].y, onScreen.y());
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), 1);

    // Below the last row: no row, and the current one stays.
    events.clear();
    // Near the bottom edge of the viewport, below the five rows. The assertion makes sure that no
    // row reaches that far.
    QPoint below(rowCenter(4).x(), report->viewport()->height() - 5);
    ASSERT_FALSE(report->indexAt(below).isValid());
    click(report->viewport(), below, Qt::RightButton);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::RightClicked);
    EXPECT_EQ(events[0].index, -1);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), 1);

    events.clear();
    // Sent without the press that comes before it in real use, so DoubleClicked is the only event.
    // Row 1 is already current.
    mouse(report->viewport(), QEvent::MouseButtonDblClick, rowCenter(1), Qt::LeftButton);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::DoubleClicked);
    EXPECT_EQ(events[0].index, 1);
}

// Qt makes the first row current, without highlighting it, when a list that has no current row
// gains the focus by any way but a click; nobody chose that row.
TEST_F(UiLists, ReportFocusWithoutAClickChoosesNoRow) {
    QWidget* top = report->window();
    top->show();
    top->activateWindow();
    rt::ui::processEvents();
    // Only a widget in the active window can have the keyboard focus, so without this the checks
    // of hasFocus() below would fail for the wrong reason.
    ASSERT_TRUE(top->isActiveWindow());
    auto* elsewhere = widgetNamed<QComboBox>("lists_plain");
    ASSERT_NE(elsewhere, nullptr);

    const auto closePopup = [top] {
        QMenu popup(top);
        popup.addAction("x");
        popup.popup(top->mapToGlobal(QPoint(40, 40)));
        rt::ui::processEvents();
        popup.close();
        rt::ui::processEvents();
    };
    // open() returns at once, unlike exec(), so the test can close the box itself.
    const auto closeMessageBox = [top] {
        QMessageBox box(QMessageBox::Information, "t", "m", QMessageBox::Ok, top);
        box.open();
        rt::ui::processEvents();
        box.done(QMessageBox::Ok);
        // The window manager's part: the window under the box is active again.
        top->activateWindow();
        rt::ui::processEvents();
    };
    // A popup or a message box gives the focus back to the widget that had it before, so in those
    // cases the list must have it first. Code that sets the focus needs the opposite, a list
    // without it.
    const struct {
        const char* path;
        bool focusFirst;  // the list has the focus before it is filled
        std::function<void()> focus;
    } paths[] = {
        {"focus from code", false, [] { rt::ui::setFocus(kReport); }},
        {"popup closed", true, closePopup},
        {"message box closed", true, closeMessageBox},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        // The order is what builds the situation: the list is emptied, takes the focus if the case
        // needs it, and is filled last. It then has rows but no current index, as the assertion
        // below confirms.
        rt::ui::listClear(kReport);
        elsewhere->setFocus(Qt::OtherFocusReason);
        if (p.focusFirst) rt::ui::setFocus(kReport);
        fillReport(3);
        ASSERT_FALSE(report->currentIndex().isValid());
        // Drops what the preparation raised, so only the return of the focus is judged.
        events.clear();

        p.focus();
        ASSERT_TRUE(report->hasFocus());
        // The fixture reaches the fault: Qt did set a current index, and highlighted nothing.
        ASSERT_TRUE(report->currentIndex().isValid());
        EXPECT_FALSE(report->selectionModel()->hasSelection());
        EXPECT_TRUE(events.empty());
        // Qt has a current index by now and the answer is still -1, so listCurrentRow cannot
        // simply pass on Qt's currentIndex().
        EXPECT_EQ(rt::ui::listCurrentRow(kReport), -1);

        // Clicking the row that Qt made current is a choice.
        const int qtCurrent = report->currentIndex().row();
        // Qt reports no change of the current index for a click on the row that already is
        // current, so the control has to notice this choice in another way.
        click(report->viewport(), rowCenter(qtCurrent));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].event, Event::ItemChosen);
        EXPECT_EQ(events[0].index, qtCurrent);
        EXPECT_EQ(rt::ui::listCurrentRow(kReport), qtCurrent);
    }

    // Code that says it is the user's choice raises it; the row is highlighted.
    events.clear();
    rt::ui::listUserChoose(kReport, 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::ItemChosen);
    EXPECT_EQ(events[0].index, 2);
    EXPECT_EQ(events[0].value, 102);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), 2);
    EXPECT_TRUE(report->selectionModel()->isRowSelected(2, QModelIndex()));
    // The list has three rows, so row 7 is ignored: no event is raised and row 2 stays chosen.
    rt::ui::listUserChoose(kReport, 7);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), 2);
}

TEST_F(UiLists, ReportCheckBoxesAndImages) {
    fillReport(4);
    // The mark on row 0 is kept although it reads as unchecked while the list shows no check
    // boxes. It appears in the result once they are switched on, which is why {0, 2} is expected
    // below.
    rt::ui::listSetRowChecked(kReport, 0, true);
    EXPECT_FALSE(rt::ui::listRowChecked(kReport, 0));  // no check boxes yet
    EXPECT_TRUE(rt::ui::listCheckedRows(kReport).empty());
    rt::ui::listSetCheckBoxes(kReport, true);
    rt::ui::listSetRowChecked(kReport, 2, true);
    EXPECT_EQ(rt::ui::listCheckedRows(kReport), (std::vector<int>{0, 2}));
    EXPECT_EQ(report->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(events.empty());

    // Space toggles the current row, so row 1 is made current first. The next Space takes the mark
    // off again and raises a second event.
    rt::ui::listSetCurrentRow(kReport, 1);
    key(report, Qt::Key_Space);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::CheckChanged);
    EXPECT_EQ(events[0].index, 1);
    EXPECT_EQ(rt::ui::listCheckedRows(kReport), (std::vector<int>{0, 1, 2}));
    key(report, Qt::Key_Space);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(rt::ui::listRowChecked(kReport, 1));

    EXPECT_EQ(rt::ui::listAddImage(kReport, solidPng(Qt::red, 32, 32)), 0);
    EXPECT_EQ(rt::ui::listAddImage(kReport, solidPng(Qt::red, 16, 8)), 1);
    // Bytes that are no picture give -1 and use up no index, so the count stays at 2.
    EXPECT_EQ(rt::ui::listAddImage(kReport, rt::bytesOf("not an image")), -1);
    EXPECT_EQ(rt::ui::listImageCount(kReport), 2);
    rt::ui::listSetRowImage(kReport, 3, 1);
    EXPECT_EQ(rt::ui::listRowImage(kReport, 3), 1);
    QIcon icon = report->model()->index(3, 0).data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    // Picture 1 is 16 by 8, but the row shows it as an icon of 16 by 16.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(16, 16));
    EXPECT_TRUE(report->model()->index(2, 0).data(Qt::DecorationRole).isNull());
    // Row 3 still had picture 1 assigned. With the pictures gone it must show none instead of
    // keeping the old icon.
    rt::ui::listClearImages(kReport);
    EXPECT_EQ(rt::ui::listImageCount(kReport), 0);
    EXPECT_TRUE(report->model()->index(3, 0).data(Qt::DecorationRole).isNull());
}

// Ten columns and 1000 rows mean 1000 calls to listAddRow and 9000 to listSetCell on a visible
// list. Work that was repeated for the whole list at each call would use up the 500 ms.
TEST_F(UiLists, ReportFillsThousandRowsFast) {
    for (int column = 3; column < 10; ++column) {
        rt::ui::listAddColumn(kReport, std::string("c").append(std::to_string(column)), 50);
    }
    report->show();
    rt::ui::processEvents();
    auto started = std::chrono::steady_clock::now();
    for (int row = 0; row < 1000; ++row) {
        int index = rt::ui::listAddRow(kReport, std::to_string(row), -1, row);
        for (int column = 1; column < 10; ++column) {
            rt::ui::listSetCell(kReport, index, column, "cell " + std::to_string(column));
        }
    }
    // Inside the measured time, so layout and painting that were put off until the event loop runs
    // count as well.
    rt::ui::processEvents();
    auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(elapsed, std::chrono::milliseconds(500));
    EXPECT_EQ(rt::ui::listRowCount(kReport), 1000);
    EXPECT_EQ(rt::ui::listCell(kReport, 999, 9), "cell 9");
    EXPECT_EQ(rt::ui::listRowValue(kReport, 999), 999);
}

// A control that is missing or of another kind answers as if it were empty: 0 for a count, -1 for
// an index, false for a check and "" for a text. Adding returns -1.
TEST_F(UiLists, UnloadedWindowAndWrongKindAnswerNeutrally) {
    // A combo is not a report list, and a report list is not a combo.
    EXPECT_EQ(rt::ui::listRowCount(kCombo), 0);
    EXPECT_EQ(rt::ui::listCurrentRow(kCombo), -1);
    EXPECT_EQ(rt::ui::comboIndex(kReport), -1);

    // From here on only the rt::ui functions are used, since the widget pointers must not be
    // relied on after the window is unloaded.
    rt::ui::unload(kWindow);
    EXPECT_EQ(rt::ui::comboCount(kCombo), 0);
    EXPECT_EQ(rt::ui::comboIndex(kCombo), -1);
    EXPECT_EQ(rt::ui::comboFindExact(kCombo, "乙"), -1);
    EXPECT_EQ(rt::ui::comboAdd(kCombo, "x"), -1);
    // Even a pick on the user's behalf raises nothing without a window, as the last check
    // confirms.
    rt::ui::comboUserPick(kCombo, 0);
    EXPECT_EQ(rt::ui::checkListCount(kChecks), 0);
    EXPECT_FALSE(rt::ui::checkListChecked(kChecks, 0));
    EXPECT_EQ(rt::ui::listAddRow(kReport, "x"), -1);
    EXPECT_EQ(rt::ui::listCurrentRow(kReport), -1);
    EXPECT_EQ(rt::ui::listColumnCount(kReport), 0);
    EXPECT_EQ(rt::ui::listCell(kReport, 0, 0), "");
    EXPECT_TRUE(rt::ui::listCheckedRows(kReport).empty());
    EXPECT_TRUE(events.empty());
}

}  // namespace
