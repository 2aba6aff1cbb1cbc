/*
 * Builds one window with a toolbar, a status bar, a tab control and three splitters, then checks
 * what the rt::ui calls report against the Qt widgets behind them. Controls are addressed by
 * window and unit number, while the widgets are found by object name. The fixture collects raised
 * events in one list, and tests clear it between steps. The rule running through the tests is that
 * changes made from code stay silent, while user actions, by mouse or through the user calls,
 * raise an event.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/png_bytes.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using rt::ui::ControlKind;
using rt::ui::ControlRef;
using rt::ui::Event;
using rt::ui::EventArgs;
using rt::ui::ToolButtonStyle;
using testsupport::click;
using testsupport::mouse;
using testsupport::solidPng;
using testsupport::widgetNamed;

constexpr int kWindow = 9301;
// These numbers tie the window definition to the calls and bindings below, so both sides must use
// the same ones.
enum Unit { Toolbar = 1, Status = 2, Tabs = 3, PageBar = 4, VerticalBar = 5, HorizontalBar = 6 };

// Lists are packed into one property, a line for each entry with tabs between its fields. A
// toolbar line holds caption, picture index and style, so "打开\t1\t1" is picture 1 with a drop-down
// arrow, and "\t-1\t2" is a separator without a picture. A panel line holds text and width. The
// page bar names Tabs as its parent and page 1, which counts from 0 and so means the second page.
rt::ui::WindowDef barsWindow() {
    return testsupport::windowDef(
        kWindow, "bars_test", "bars test", {0, 0, 600, 400},
        {
            {Toolbar,
             "bars_toolbar",
             ControlKind::Toolbar,
             0,
             {0, 0, 600, 64},
             {{"buttons", "新建\t0\t0\n\t-1\t2\n打开\t1\t1\n保存\t2\t0"}}},
            {Status,
             "bars_status",
             ControlKind::StatusBar,
             0,
             {0, 376, 600, 24},
             {{"panels", "就绪\t120\n用户\t80\n\t0"}}},
            {Tabs,
             "bars_tabs",
             ControlKind::TabControl,
             0,
             {10, 70, 400, 200},
             {{"pages", "常规\n高级\n其他"}}},
            {PageBar,
             "bars_page_bar",
             ControlKind::Splitter,
             Tabs,
             {50, 10, 4, 100},
             {{"page", "1"}, {"orientation", "vertical"}}},
            {VerticalBar,
             "bars_vertical",
             ControlKind::Splitter,
             0,
             {450, 70, 4, 300},
             {{"orientation", "vertical"}}},
            {HorizontalBar,
             "bars_horizontal",
             ControlKind::Splitter,
             0,
             {0, 300, 440, 4},
             {{"orientation", "horizontal"}}},
        });
}

// Finds a button by its caption, giving null when the bar or the caption is missing. The pointer
// belongs to the bar, so look it up again after the bar has been rebuilt.
QToolButton* toolButton(const QString& caption) {
    auto* bar = widgetNamed<QToolBar>("bars_toolbar");
    if (bar == nullptr) return nullptr;
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        if (button->text() == caption) return button;
    }
    return nullptr;
}

// The window is a member and so is loaded before SetUp runs. The handlers capture this and append
// to events, which is declared before window and therefore destroyed after it; keep that order.
class UiBars : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.loaded());
        // The status bar is left out, as its test looks at no events.
        for (int unit : {Toolbar, Tabs, PageBar, VerticalBar, HorizontalBar}) {
            for (Event event :
                 {Event::Clicked, Event::ArrowClicked, Event::SelectionChanged, Event::Moved}) {
                rt::ui::bind(kWindow, unit, event,
                             [this](EventArgs& args) { events.push_back(args); });
            }
        }
        // Delivers what loading the window left in the queue, before a test reads positions or
        // clicks.
        rt::ui::processEvents();
    }

    static ControlRef ref(int unit) { return {kWindow, unit}; }

    std::vector<EventArgs> events;
    testsupport::LoadedWindow window{barsWindow()};
};

TEST_F(UiBars, ToolbarButtonsComeFromThePropertyAndKeepTheirStates) {
    const ControlRef bar = ref(Toolbar);
    // The separator takes an index of its own, so three buttons and one separator make four.
    ASSERT_EQ(rt::ui::toolbarButtonCount(bar), 4);
    const struct {
        const char* caption;
        int picture;
        ToolButtonStyle style;
    } expected[] = {{"新建", 0, ToolButtonStyle::Button},
                    {"", -1, ToolButtonStyle::Separator},
                    {"打开", 1, ToolButtonStyle::DropDown},
                    {"保存", 2, ToolButtonStyle::Button}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rt::ui::toolbarCaption(bar, i), expected[i].caption);
        EXPECT_EQ(rt::ui::toolbarPicture(bar, i), expected[i].picture);
        EXPECT_EQ(rt::ui::toolbarStyle(bar, i), expected[i].style);
    }
    QToolButton* open = toolButton("打开");
    QToolButton* save = toolButton("保存");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(save, nullptr);
    // In this mode Qt gives the arrow its own click area beside the button's main part.
    EXPECT_EQ(open->popupMode(), QToolButton::MenuButtonPopup);

    // Each state on its own button: setting one must not touch the others.
    rt::ui::toolbarSetPressed(bar, 0, true);
    rt::ui::toolbarSetDisabled(bar, 2, true);
    rt::ui::toolbarSetHidden(bar, 3, true);
    // Index 1 is the separator, which has no such states to compare.
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rt::ui::toolbarPressed(bar, i), i == 0);
        EXPECT_EQ(rt::ui::toolbarDisabled(bar, i), i == 2);
        EXPECT_EQ(rt::ui::toolbarHidden(bar, i), i == 3);
    }
    EXPECT_TRUE(toolButton("新建")->isChecked());
    EXPECT_FALSE(open->isEnabled());
    // isVisibleTo asks whether the button itself is hidden relative to its parent, whatever the
    // state of the window around it.
    EXPECT_FALSE(save->isVisibleTo(save->parentWidget()));
    rt::ui::toolbarSetHidden(bar, 3, false);
    EXPECT_TRUE(save->isVisibleTo(save->parentWidget()));

    EXPECT_FALSE(rt::ui::toolbarListStyle(bar));
    EXPECT_EQ(save->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    rt::ui::toolbarSetListStyle(bar, true);
    EXPECT_TRUE(rt::ui::toolbarListStyle(bar));
    EXPECT_EQ(save->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    // The result is the new button's index: with 0 to 3 taken, it is 4.
    EXPECT_EQ(rt::ui::toolbarAddButton(bar, "打印", 5), 4);
    EXPECT_EQ(rt::ui::toolbarButtonCount(bar), 5);
    rt::ui::toolbarClear(bar);
    EXPECT_EQ(rt::ui::toolbarButtonCount(bar), 0);
    // An index past the end gives an empty caption rather than a failure.
    EXPECT_EQ(rt::ui::toolbarCaption(bar, 0), "");
}

// The group has one solid colour per cell, and the buttons use pictures 0, 1 and 2. A wrong cell
// offset therefore shows as a wrong colour.
TEST_F(UiBars, ToolbarPicturesAreCellsOfTheGroup) {
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
    rt::ui::toolbarSetPictureGroup(
        ref(Toolbar), rt::ui::makePictureGroup(
                          {solidPng(colors[0]), solidPng(colors[1]), solidPng(colors[2])}, 16, 16));
    const QString captions[] = {"新建", "打开", "保存"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QToolButton* button = toolButton(captions[i]);
        ASSERT_NE(button, nullptr);
        // A pixel ratio of 1 keeps the image at 16 by 16, so that pixel (8, 8) lies in the middle,
        // away from the edges.
        const QImage icon = button->icon().pixmap(QSize(16, 16), 1.0).toImage();
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.pixelColor(8, 8), colors[i]);
    }
}

TEST_F(UiBars, ClicksOnReachableButtonsRaiseTheirIndex) {
    const ControlRef bar = ref(Toolbar);
    QToolButton* save = toolButton("保存");
    ASSERT_NE(save, nullptr);
    // Qt flips a checkable button on each click. Pressing it from code first shows that the click
    // leaves the state as the program set it.
    rt::ui::toolbarSetPressed(bar, 3, true);
    click(save, save->rect().center());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::Clicked);
    EXPECT_EQ(events[0].source, bar);
    EXPECT_EQ(events[0].index, 3);  // the separator counts
    // The pressed look belongs to the program, not to the click.
    EXPECT_TRUE(rt::ui::toolbarPressed(bar, 3));
    EXPECT_TRUE(save->isChecked());

    events.clear();
    rt::ui::toolbarUserClick(bar, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].index, 0);

    events.clear();
    // None of the following actions may raise an event: they hit a disabled button, a hidden one,
    // the separator, an index past the end and a missing arrow.
    rt::ui::toolbarSetDisabled(bar, 3, true);
    click(save, save->rect().center());
    rt::ui::toolbarUserClick(bar, 3);
    // Enabled again so that the arrow call below is refused for the button's plain style and not
    // for being disabled.
    rt::ui::toolbarSetDisabled(bar, 3, false);
    rt::ui::toolbarSetHidden(bar, 0, true);
    rt::ui::toolbarUserClick(bar, 0);
    rt::ui::toolbarUserClick(bar, 1);  // separator
    rt::ui::toolbarUserClick(bar, 9);
    rt::ui::toolbarUserArrow(bar, 3);  // no arrow on a plain button
    EXPECT_TRUE(events.empty());
}

// The handler removes the very button whose click is still being handled. Deleting the widget on
// the spot would leave Qt working on freed memory, so the bar must survive this and end up with
// the new button alone.
TEST_F(UiBars, ClickHandlerMayRebuildTheBar) {
    const ControlRef bar = ref(Toolbar);
    rt::ui::bind(kWindow, Toolbar, Event::Clicked, [bar](EventArgs&) {
        rt::ui::toolbarClear(bar);
        rt::ui::toolbarAddButton(bar, "返回", 0);
    });
    QToolButton* save = toolButton("保存");
    ASSERT_NE(save, nullptr);
    click(save, save->rect().center());
    // Lets any deletion put off until after the click take place before the bar is inspected.
    rt::ui::processEvents();
    ASSERT_EQ(rt::ui::toolbarButtonCount(bar), 1);
    EXPECT_EQ(rt::ui::toolbarCaption(bar, 0), "返回");
    EXPECT_EQ(toolButton("保存"), nullptr);
    ASSERT_NE(toolButton("返回"), nullptr);
}

TEST_F(UiBars, DropDownArrowRaisesArrowClickedUnderTheButton) {
    const ControlRef bar = ref(Toolbar);
    QToolButton* open = toolButton("打开");
    ASSERT_NE(open, nullptr);
    // The button's bottom left corner in screen coordinates, the place where a menu would open.
    const QPoint under = open->mapToGlobal(QPoint(0, open->height()));

    // Three pixels from the right edge falls on the arrow; the click four pixels from the left
    // edge further down falls on the main part and must raise Clicked instead.
    click(open, QPoint(open->width() - 3, open->height() / 2));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::ArrowClicked);
    EXPECT_EQ(events[0].index, 2);
    EXPECT_EQ(QPoint(events[0].x, events[0].y), under);

    events.clear();
    click(open, QPoint(4, open->height() / 2));
    // The arrow call must report the same point as a real click, although it has no mouse
    // position.
    rt::ui::toolbarUserArrow(bar, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, Event::Clicked);
    EXPECT_EQ(events[0].index, 2);
    EXPECT_EQ(events[1].event, Event::ArrowClicked);
    EXPECT_EQ(QPoint(events[1].x, events[1].y), under);

    events.clear();
    rt::ui::toolbarSetDisabled(bar, 2, true);
    rt::ui::toolbarUserArrow(bar, 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(UiBars, StatusPanelsKeepTheirOrderTextAndWidth) {
    const ControlRef status = ref(Status);
    ASSERT_EQ(rt::ui::statusPanelCount(status), 3);
    // Adding returns the new panel's index, so the fourth panel is 3.
    EXPECT_EQ(rt::ui::statusAddPanel(status, "第四", 60), 3);
    rt::ui::statusSetPanelText(status, 1, "张三");
    rt::ui::statusSetPanelWidth(status, 0, 150);
    const struct {
        const char* text;
        int width;
    } expected[] = {{"就绪", 150}, {"张三", 80}, {"", 0}, {"第四", 60}};
    auto* bar = widgetNamed<QStatusBar>("bars_status");
    ASSERT_NE(bar, nullptr);
    // A changed width only marks the layout as outdated. Activating it now brings the label
    // positions and widths up to date before they are read.
    bar->layout()->activate();
    std::vector<QLabel*> labels;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        if (label->isVisibleTo(bar)) labels.push_back(label);
    }
    // findChildren does not promise the order on screen, so the labels are sorted by x to match
    // panel numbers.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    ASSERT_EQ(labels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rt::ui::statusPanelText(status, i), expected[i].text);
        EXPECT_EQ(rt::ui::statusPanelWidth(status, i), expected[i].width);
        EXPECT_EQ(labels[i]->text(), QString::fromUtf8(expected[i].text));
        // A panel with width 0 has no pixel width to compare with its label.
        if (expected[i].width > 0) {
            EXPECT_EQ(labels[i]->width(), expected[i].width);
        }
    }
    rt::ui::statusClear(status);
    EXPECT_EQ(rt::ui::statusPanelCount(status), 0);
    EXPECT_EQ(rt::ui::statusPanelText(status, 0), "");
}

TEST_F(UiBars, TabChildrenSitOnTheirPageAndOnlyUserChangesRaise) {
    const ControlRef tabs = ref(Tabs);
    ASSERT_EQ(rt::ui::tabCount(tabs), 3);
    EXPECT_EQ(rt::ui::tabCaption(tabs, 1), "高级");
    EXPECT_EQ(rt::ui::tabIndex(tabs), 0);
    auto* widget = widgetNamed<QTabWidget>("bars_tabs");
    QWidget* child = widgetNamed<QWidget>("bars_page_bar");
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(child, nullptr);
    // The child's parent must be the page's own widget, so that it shows and hides with the page
    // and its position counts from the page's corner.
    EXPECT_EQ(child->parentWidget(), widget->widget(1));
    EXPECT_EQ(child->pos(), QPoint(50, 10));

    // Selecting from code moves the widget too but raises nothing. It also leaves tab 2 current,
    // so the click on tab 1 below is a real change.
    rt::ui::tabSetIndex(tabs, 2);
    EXPECT_EQ(rt::ui::tabIndex(tabs), 2);
    EXPECT_EQ(widget->currentIndex(), 2);
    EXPECT_TRUE(events.empty());

    QTabBar* tabBar = widget->tabBar();
    click(tabBar, tabBar->tabRect(1).center());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::SelectionChanged);
    EXPECT_EQ(events[0].source, tabs);
    EXPECT_EQ(events[0].index, 1);
    EXPECT_EQ(rt::ui::tabIndex(tabs), 1);
}

// Colour numbers hold red in the lowest byte and blue in the highest, the reverse of the usual web
// notation. Part 0 colours the left edge and part 1 the right and bottom edges.
TEST_F(UiBars, TabFrameColoursLightAndShadeThePane) {
    auto* widget = widgetNamed<QTabWidget>("bars_tabs");
    ASSERT_NE(widget, nullptr);
    rt::ui::setFrameColor(ref(Tabs), 0x0000FF, 0);  // red
    rt::ui::setFrameColor(ref(Tabs), 0xFF0000, 1);  // blue
    const QImage shot = widget->grab().toImage();
    // Two thirds of the way down is well below the row of tabs, so the sampled row crosses the
    // pane's side edges.
    const int middle = shot.height() * 2 / 3;
    EXPECT_EQ(shot.pixelColor(0, middle), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, middle), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 1), QColor(0, 0, 255));
}

TEST_F(UiBars, SplittersReportUserMovesOnly) {
    QWidget* vertical = widgetNamed<QWidget>("bars_vertical");
    ASSERT_NE(vertical, nullptr);
    // A vertical bar moves sideways and so shows the horizontal resize cursor; the horizontal bar
    // is the other way round.
    EXPECT_EQ(vertical->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(widgetNamed<QWidget>("bars_horizontal")->cursor().shape(), Qt::SplitVCursor);

    // A drag of 10 then 20 pixels to the left: the bar follows the mouse and reports where it
    // stopped (event points are relative to the bar where it is at the time).
    const QPoint grab(2, 100);
    mouse(vertical, QEvent::MouseButtonPress, grab);
    // A move event has no button of its own, but the left one must be listed as held down, or the
    // bar would not see a drag.
    QMouseEvent drag(QEvent::MouseMove, grab - QPoint(10, 0),
                     vertical->mapToGlobal(grab - QPoint(10, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(vertical, &drag);
    // The bar started at 450 and has followed the mouse by 10; the event waits for the release.
    EXPECT_EQ(vertical->x(), 440);
    EXPECT_TRUE(events.empty());
    // The bar now stands at 440, so a point 20 to the left of the grab means 440 - 20 = 420. The 5
    // pixels upwards must be ignored, which leaves the top at 70.
    mouse(vertical, QEvent::MouseButtonRelease, grab - QPoint(20, 5));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, Event::Moved);
    EXPECT_EQ(events[0].source, ref(VerticalBar));
    EXPECT_EQ(events[0].value, 420);
    EXPECT_EQ(rt::ui::left(ref(VerticalBar)), 420);
    EXPECT_EQ(rt::ui::top(ref(VerticalBar)), 70);

    const struct {
        Unit unit;
        int position;
    } moves[] = {{VerticalBar, 200}, {HorizontalBar, 150}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.unit);
        events.clear();
        // The position is a left edge for a vertical bar and a top edge for a horizontal one. The
        // call moves the bar and raises the event together, as a finished drag does.
        rt::ui::splitterUserMove(ref(move.unit), move.position);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].event, Event::Moved);
        EXPECT_EQ(events[0].value, move.position);
        EXPECT_EQ(
            move.unit == VerticalBar ? rt::ui::left(ref(move.unit)) : rt::ui::top(ref(move.unit)),
            move.position);
    }

    events.clear();
    // Moving a bar through its ordinary position calls is the program's doing and stays silent.
    rt::ui::setLeft(ref(VerticalBar), 80);
    rt::ui::setTop(ref(HorizontalBar), 90);
    EXPECT_EQ(rt::ui::left(ref(VerticalBar)), 80);
    EXPECT_EQ(rt::ui::top(ref(HorizontalBar)), 90);
    EXPECT_TRUE(events.empty());
}

}  // namespace
