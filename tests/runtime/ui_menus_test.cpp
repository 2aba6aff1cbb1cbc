/*
 * Checks the popup menus of a loaded window in two ways: with choices queued beforehand, and with
 * a real Qt popup driven by a timer. The fixture loads a window with two menus and binds one click
 * handler to units 1 to 9, which records the raised unit in a list that the tests compare. A
 * scripted choice has to be queued before the popup call that takes it. The real popup blocks its
 * caller, so a timer started earlier inspects it and presses a key from inside.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <string>
#include <vector>

#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/presence.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/ui_window.h"

namespace {

using rt::ui::ControlKind;
using rt::ui::ControlRef;
using rt::ui::Event;
using rt::ui::EventArgs;
using testsupport::InteractiveScope;

constexpr int kWindow = 9302;
enum Unit {
    FileMenu = 1,
    Open = 2,
    Line = 3,
    Close = 4,
    Recent = 5,
    RecentFirst = 6,
    Hidden = 7,
    EditMenu = 8,
    Copy = 9,
};

// Unit ids double as parent links: 0 puts a menu at the top level, and RecentFirst sits two levels
// down, under Recent inside FileMenu. Close starts disabled and Hidden starts invisible, and the
// tests below rely on both.
rt::ui::WindowDef menuWindow() {
    auto unit = [](int id, ControlKind kind, int parent, const char* caption,
                   rt::ui::Properties more = {}) {
        rt::ui::Properties properties{{"caption", caption}};
        properties.insert(properties.end(), more.begin(), more.end());
        return rt::ui::UnitDef{id, "menu_unit_" + std::to_string(id), kind, parent, {}, properties};
    };
    return testsupport::windowDef(
        kWindow, "menus_test", "menus test", {0, 0, 300, 200},
        {
            unit(FileMenu, ControlKind::Menu, 0, "文件"),
            unit(Open, ControlKind::MenuItem, FileMenu, "打开"),
            unit(Line, ControlKind::MenuItem, FileMenu, "-"),
            unit(Close, ControlKind::MenuItem, FileMenu, "关闭", {{"enabled", "0"}}),
            unit(Recent, ControlKind::Menu, FileMenu, "最近"),
            unit(RecentFirst, ControlKind::MenuItem, Recent, "a.txt"),
            unit(Hidden, ControlKind::MenuItem, FileMenu, "隐藏", {{"visible", "0"}}),
            unit(EditMenu, ControlKind::Menu, 0, "编辑"),
            unit(Copy, ControlKind::MenuItem, EditMenu, "复制"),
        });
}

class UiMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(window.loaded());
        // Relies on the unit ids running from 1 to Copy without a gap. Menus, the separator and
        // the hidden item are bound as well, so a click raised on the wrong unit lands in the list
        // and fails the comparison.
        for (int unit = 1; unit <= Copy; ++unit) {
            rt::ui::bind(kWindow, unit, Event::Clicked, [this](EventArgs& args) {
                clicked.push_back(args.source.unit);
                // Sampled inside the handler, the moment that tells whether the click came before
                // or after the popup closed. A later click overwrites it.
                popupOpenAtClick = QApplication::activePopupWidget() != nullptr;
            });
        }
    }

    static ControlRef ref(int unit) { return {kWindow, unit}; }

    std::vector<int> clicked;
    bool popupOpenAtClick = false;
    // Declared last, so it is destroyed first: the handlers capture the fixture, and the list they
    // write to outlives the window.
    testsupport::LoadedWindow window{menuWindow()};
};

TEST_F(UiMenus, ScriptedChoicesRaiseClickedOnlyOnChoosableItems) {
    // Without it the unscripted popup at the end would wait for a person.
    ASSERT_FALSE(rt::ui::personPresent());
    const struct {
        const char* name;
        int menu;
        // 0 is no unit's id and stands for closing the menu without a choice.
        int choice;
        std::vector<int> raised;
    } cases[] = {
        {"plain item", FileMenu, Open, {Open}},
        {"item of a submenu", FileMenu, RecentFirst, {RecentFirst}},
        {"disabled item", FileMenu, Close, {}},
        {"separator", FileMenu, Line, {}},
        {"hidden item", FileMenu, Hidden, {}},
        {"item of another menu", FileMenu, Copy, {}},
        {"the submenu itself", FileMenu, Recent, {}},
        {"dismissed", FileMenu, 0, {}},
        {"other menu", EditMenu, Copy, {Copy}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicked.clear();
        // Queued first, because the popup takes its answer from here. Example: choice 9 on
        // EditMenu leaves {9} in the list, while on FileMenu the list stays empty, since Copy
        // belongs to the other menu.
        rt::ui::queueMenuChoice(c.choice);
        rt::ui::popupMenu(ref(c.menu), 10, 10);
        EXPECT_EQ(clicked, c.raised);
        // Holds even where nothing was raised: a refused choice still counts as a popup of that
        // menu.
        EXPECT_EQ(rt::ui::lastPoppedMenu(), ref(c.menu));
    }

    // The states at the moment of the popup count, as the generic setters leave them.
    clicked.clear();
    rt::ui::setEnabled(ref(Close), true);
    // Disabling the submenu blocks what lies in it: RecentFirst itself is still enabled, yet the
    // second popup raises nothing and the list ends as Close alone.
    rt::ui::setEnabled(ref(Recent), false);
    rt::ui::queueMenuChoice(Close);
    rt::ui::popupMenu(ref(FileMenu), 0, 0);
    rt::ui::queueMenuChoice(RecentFirst);
    rt::ui::popupMenu(ref(FileMenu), 0, 0);
    EXPECT_EQ(clicked, std::vector<int>{Close});

    // Unscripted and without a person: nothing shows, nothing is chosen, nothing blocks.
    clicked.clear();
    rt::ui::popupMenuAtCursor(ref(FileMenu));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(UiMenus, ItemsKeepCaptionEnabledCheckedAndVisibleWithoutWidgets) {
    EXPECT_EQ(rt::ui::text(ref(Open)), "打开");
    rt::ui::setText(ref(Open), "打开…");
    EXPECT_EQ(rt::ui::text(ref(Open)), "打开…");
    EXPECT_FALSE(rt::ui::isEnabled(ref(Close)));
    EXPECT_FALSE(rt::ui::isVisible(ref(Hidden)));
    EXPECT_FALSE(rt::ui::isChecked(ref(Open)));
    rt::ui::setChecked(ref(Open), true);
    EXPECT_TRUE(rt::ui::isChecked(ref(Open)));
    rt::ui::setVisible(ref(Hidden), true);
    EXPECT_TRUE(rt::ui::isVisible(ref(Hidden)));
}

TEST_F(UiMenus, RealPopupShowsTheItemsAndRaisesAfterClosing) {
    rt::ui::setChecked(ref(Open), true);
    struct Seen {
        QStringList entries;
        // Both flags start at the opposite of what is expected, so an entry that the loop fails to
        // find cannot pass by default.
        bool closeEnabled = true;
        bool openChecked = false;
        QPoint at;
    } seen;
    bool found = false;
    QTimer poll;
    // Runs inside the popup's own event loop, while popupMenu below has not yet returned. A tick
    // before the popup appears returns early, and the next one tries again 10 ms later.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        // Stopped before the key goes out, so that no further tick handles the popup a second
        // time.
        poll.stop();
        found = true;
        seen.at = popup->pos();
        QAction* open = nullptr;
        for (QAction* action : popup->actions()) {
            seen.entries << (action->isSeparator() ? QString("-") : action->text());
            if (action->text() == QString::fromUtf8("关闭"))
                seen.closeEnabled = action->isEnabled();
            if (action->text() == QString::fromUtf8("打开")) open = action;
        }
        if (open != nullptr) {
            seen.openChecked = open->isChecked();
            // Return triggers the active entry, so Open has to be active before the key is sent.
            popup->setActiveAction(open);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, which is why the event can live
        // on the stack.
        QCoreApplication::sendEvent(popup, &enter);
    });
    poll.start(10);
    // Ends a popup that the poll failed to find, so that a fault cannot hang the run.
    QTimer::singleShot(5000, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    {
        const InteractiveScope interactive;
        rt::ui::popupMenu(ref(FileMenu), 40, 30);
    }
    ASSERT_TRUE(found);
    // Hidden has no entry at all, and a.txt is absent because it belongs to the submenu, which
    // shows here as one entry.
    EXPECT_EQ(seen.entries, (QStringList{"打开", "-", "关闭", "最近"}));
    EXPECT_FALSE(seen.closeEnabled);
    EXPECT_TRUE(seen.openChecked);
    EXPECT_EQ(seen.at, QPoint(40, 30));
    EXPECT_EQ(clicked, std::vector<int>{Open});
    EXPECT_FALSE(popupOpenAtClick);
}

}  // namespace
