// A combo box whose items are a range of numbers, as a pager's page choice: the same items as
// added one by one, at no cost per number.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using rt::ui::ControlKind;
using rt::ui::ControlRef;
using rt::ui::Event;
using rt::ui::EventArgs;

constexpr int kWindow = 9313;
constexpr int kUnit = 1;
const ControlRef kCombo{kWindow, kUnit};

// Starts with two ordinary items and the second one selected, so setting a number range has both
// old items and a selection to replace.
rt::ui::WindowDef numbersWindow() {
    return testsupport::windowDef(kWindow, "combo_numbers_test", "combo numbers", {0, 0, 300, 200},
                                  {{kUnit,
                                    "numbers_combo",
                                    ControlKind::ComboBox,
                                    0,
                                    {10, 10, 120, 24},
                                    {{"index", "1"}, {"items", "甲\t5\n乙\t7"}}}});
}

// Reads the items through the rt::ui calls, which lets a test compare them with the widget's own
// answers.
std::vector<std::string> itemTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < rt::ui::comboCount(kCombo); ++i)
        texts.push_back(rt::ui::comboItemText(kCombo, i));
    return texts;
}

// glibc counts large blocks taken straight from the system in hblkhd, apart from uordblks. Both
// are added so that one big array for the items would not go unnoticed.
std::size_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The handler writes to events, which must outlive window and is therefore declared first. The
// combo pointer is borrowed from the window and is not deleted here.
class UiComboNumbers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.loaded());
        rt::ui::bind(kWindow, kUnit, Event::SelectionChanged,
                     [this](EventArgs& args) { events.push_back(args); });
        combo = testsupport::widgetNamed<QComboBox>("numbers_combo");
        ASSERT_NE(combo, nullptr);
    }

    std::vector<EventArgs> events;
    QComboBox* combo = nullptr;
    testsupport::LoadedWindow window{numbersWindow()};
};

TEST_F(UiComboNumbers, EachNumberIsAnItemWithItsTextAndValue) {
    // Item i stands for the first number plus i, so index 3 in the range from -2 to 2 is the
    // number 1.
    rt::ui::comboSetNumberRange(kCombo, -2, 2);
    EXPECT_EQ(itemTexts(), (std::vector<std::string>{"-2", "-1", "0", "1", "2"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rt::ui::comboItemValue(kCombo, i), i - 2);
    EXPECT_EQ(rt::ui::comboIndex(kCombo), -1) << "the range selects none, as adding items";
    EXPECT_EQ(rt::ui::text(kCombo), "");
    // Indexes outside the range give empty text and the value 0.
    EXPECT_EQ(rt::ui::comboItemText(kCombo, 5), "");
    EXPECT_EQ(rt::ui::comboItemValue(kCombo, -1), 0);
    // The widget lists what the calls answer.
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(4).toStdString(), "2");

    // Finding must accept just the text an item shows. Forms that a number parser would let
    // through, such as "02", "+2", "-0" or " 1", are not items, and a number too large for a
    // 32-bit int must not wrap round into the range.
    const struct {
        const char* text;
        int index;
    } finds[] = {{"-2", 0},   {"0", 2},   {"2", 4},   {"3", -1},          {"-3", -1},
                 {"-0", -1},  {"02", -1}, {"+2", -1}, {" 1", -1},         {"1 ", -1},
                 {"1.0", -1}, {"", -1},   {"乙", -1}, {"99999999999", -1}};
    for (const auto& f : finds) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(rt::ui::comboFindExact(kCombo, f.text), f.index);
    }

    rt::ui::comboSetIndex(kCombo, 3);
    EXPECT_EQ(rt::ui::text(kCombo), "1");
    // Setting the text selects the item that shows it: "-1" is the second item, index 1.
    rt::ui::setText(kCombo, "-1");
    EXPECT_EQ(rt::ui::comboIndex(kCombo), 1);
    rt::ui::setText(kCombo, "7");
    EXPECT_EQ(rt::ui::comboIndex(kCombo), 1) << "no such item: the selection stays";
    EXPECT_TRUE(events.empty()) << "selecting from code raises nothing";

    // A first number above the last means an empty list, not an error, and an empty list does not
    // drop open.
    rt::ui::comboSetNumberRange(kCombo, 3, 2);
    EXPECT_EQ(rt::ui::comboCount(kCombo), 0);
    EXPECT_EQ(rt::ui::comboFindExact(kCombo, "3"), -1);
    rt::ui::comboDropDown(kCombo);
    EXPECT_FALSE(combo->view()->isVisible());
}

TEST_F(UiComboNumbers, UserPicksRaiseTheNumber) {
    rt::ui::comboSetNumberRange(kCombo, 1, 50251);
    rt::ui::comboSetIndex(kCombo, rt::ui::comboFindExact(kCombo, "2"));
    // Qt signals a changed index for changes from code as well, so the event has to depend on a
    // user's action and not on that signal alone.
    combo->setCurrentIndex(5);  // also from code, through the widget
    EXPECT_TRUE(events.empty());

    // Index 49999 in a range that starts at 1 is the number 50000; the event carries both, and the
    // text.
    rt::ui::comboUserPick(kCombo, 49999);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::SelectionChanged);
    EXPECT_EQ(events[0].index, 49999);
    EXPECT_EQ(events[0].value, 50000);
    EXPECT_EQ(events[0].text, "50000");

    // The Down key counts as a user's choice: it goes one row on, to index 50000 and number 50001.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &press);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].value, 50001);
    EXPECT_EQ(rt::ui::text(kCombo), "50001");

    rt::ui::comboDropDown(kCombo);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->view()->currentIndex().row(), 50000);
    combo->hidePopup();
    // Opening and closing the list without a choice adds no event.
    EXPECT_EQ(events.size(), 2u);
}

// Adding or removing an item makes the numbers ordinary items; clearing empties them.
TEST_F(UiComboNumbers, ChangedNumbersBecomeItems) {
    rt::ui::comboSetNumberRange(kCombo, 1, 3);
    rt::ui::comboSetIndex(kCombo, 1);
    // The new item goes after the three numbers, at index 3, and both the selection and the
    // numbers' values must survive the conversion.
    EXPECT_EQ(rt::ui::comboAdd(kCombo, "x", 9), 3);
    EXPECT_EQ(itemTexts(), (std::vector<std::string>{"1", "2", "3", "x"}));
    EXPECT_EQ(rt::ui::comboIndex(kCombo), 1);
    EXPECT_EQ(rt::ui::comboItemValue(kCombo, 2), 3);
    EXPECT_EQ(rt::ui::comboFindExact(kCombo, "x"), 3);
    rt::ui::comboRemove(kCombo, 0);
    EXPECT_EQ(itemTexts(), (std::vector<std::string>{"2", "3", "x"}));

    rt::ui::comboSetNumberRange(kCombo, 1, 2);
    rt::ui::comboSetIndex(kCombo, 0);
    // Here the removed item is the selected one, so the selection is dropped instead of passing to
    // the item that takes its place.
    rt::ui::comboRemove(kCombo, 0);
    EXPECT_EQ(itemTexts(), std::vector<std::string>{"2"});
    EXPECT_EQ(rt::ui::comboIndex(kCombo), -1) << "the current item went";

    rt::ui::comboSetNumberRange(kCombo, 1, 4);
    rt::ui::comboClear(kCombo);
    EXPECT_EQ(rt::ui::comboCount(kCombo), 0);
    // After a clear the combo takes ordinary items again; the first gets index 0, which is
    // selected at once.
    rt::ui::comboSetIndex(kCombo, rt::ui::comboAdd(kCombo, "0", 0));
    EXPECT_EQ(itemTexts(), std::vector<std::string>{"0"});
    EXPECT_EQ(rt::ui::text(kCombo), "0");
    // A new range replaces ordinary items just as it replaces an earlier range.
    rt::ui::comboSetNumberRange(kCombo, 1, 2);
    EXPECT_EQ(itemTexts(), (std::vector<std::string>{"1", "2"}));
}

// A million records are 50 251 pages of 20: the combo offers them all at once, and the
// widget holds no item for any of them.
TEST_F(UiComboNumbers, FiftyThousandNumbersCostNothingEach) {
    using Clock = std::chrono::steady_clock;
    const std::size_t heapBefore = heapInUse();
    const Clock::time_point start = Clock::now();
    rt::ui::comboSetNumberRange(kCombo, 1, 50251);
    // The time and memory measured include a search near the end of the range, so a search through
    // the items one by one would count too.
    rt::ui::comboSetIndex(kCombo, rt::ui::comboFindExact(kCombo, "50000"));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::size_t heapAfter = heapInUse();

    EXPECT_EQ(rt::ui::comboCount(kCombo), 50251);
    EXPECT_EQ(rt::ui::text(kCombo), "50000");
    EXPECT_LT(ms, 50.0);
    // The sizes are unsigned: taking the smaller one gives 0 when the heap has shrunk, where a
    // plain subtraction would wrap to a huge number. The limit is 65536 bytes, little more than
    // one byte for each of the 50251 numbers, so storing even one int for each would exceed it.
    EXPECT_LT(heapAfter - std::min(heapBefore, heapAfter), std::size_t{64} << 10) << "bytes";

    // The list drops open on the chosen number without measuring every other one. A first
    // opening of a short list takes what a popup costs once per process.
    rt::ui::comboSetNumberRange(kCombo, 1, 3);
    rt::ui::comboDropDown(kCombo);
    combo->hidePopup();
    rt::ui::comboSetNumberRange(kCombo, 1, 50251);
    rt::ui::comboSetIndex(kCombo, 49999);
    // The clock starts after the range and selection are set, so this limit covers the opening
    // alone.
    const Clock::time_point opening = Clock::now();
    rt::ui::comboDropDown(kCombo);
    const double openMs = std::chrono::duration<double, std::milli>(Clock::now() - opening).count();
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->view()->currentIndex().row(), 49999);
    EXPECT_LT(openMs, 50.0);
    combo->hidePopup();
}

}  // namespace
