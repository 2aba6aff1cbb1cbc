// The window services: handles, windows found by caption, activation, the busy cursor and the
// mouse capture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"
#include "ui_window_fixture.h"

namespace {

using namespace rt::ui;

using testsupport::childOf;
using testsupport::unit;
using window_tests::UiWindowTest;
using window_tests::window;

// The same window is loaded twice. The three handles from the first load must go dead at unload,
// and the handles of the second load must differ from all of them, so a handle kept across an
// unload finds nothing instead of the new control with the same id.
TEST_F(UiWindowTest, HandlesNameLiveControlsOnlyAndAreNeverReused) {
    use(window(7105, "句柄 7105",
               {unit(1, "list", ControlKind::Label, {0, 0, 10, 10}),
                unit(2, "tick", ControlKind::Timer, {}, 0, {{"interval", "0"}}),
                unit(3, "edit", ControlKind::EditBox, {0, 20, 10, 10})}));
    ASSERT_TRUE(loadNonModal(7105));
    const std::int32_t windowHandle = handleOf({7105, 0});
    const std::int32_t labelHandle = handleOf({7105, 1});
    const std::int32_t editHandle = handleOf({7105, 3});
    EXPECT_NE(windowHandle, 0);
    EXPECT_NE(labelHandle, 0);
    EXPECT_NE(editHandle, 0);
    EXPECT_NE(windowHandle, labelHandle);
    EXPECT_NE(labelHandle, editHandle);
    EXPECT_EQ(handleOf({7105, 2}), 0) << "a timer has no widget";
    // Unit 99 is not in the definition; it gets 0, the same answer as the timer.
    EXPECT_EQ(handleOf({7105, 99}), 0);
    // Unit 0 refers to the window itself, so its handle maps back to {7105, 0}.
    EXPECT_EQ(refOfHandle(windowHandle), (ControlRef{7105, 0}));
    EXPECT_EQ(refOfHandle(labelHandle), (ControlRef{7105, 1}));
    EXPECT_EQ(refOfHandle(editHandle), (ControlRef{7105, 3}));
    EXPECT_EQ(refOfHandle(0), std::nullopt);
    EXPECT_EQ(windowCaption(windowHandle), "句柄 7105");

    unload(7105);
    // A stale handle gets neutral answers, not an error: no reference, an empty caption, not
    // enabled.
    for (std::int32_t stale : {windowHandle, labelHandle, editHandle}) {
        EXPECT_EQ(refOfHandle(stale), std::nullopt);
        EXPECT_EQ(windowCaption(stale), "");
        EXPECT_FALSE(isWindowEnabled(stale));
    }

    ASSERT_TRUE(loadNonModal(7105));
    // Unit 2 is left out because the timer has no handle and would give 0 again.
    for (int u : {0, 1, 3}) {
        const std::int32_t fresh = handleOf({7105, u});
        EXPECT_NE(fresh, 0);
        EXPECT_NE(fresh, windowHandle);
        EXPECT_NE(fresh, labelHandle);
        EXPECT_NE(fresh, editHandle);
        EXPECT_EQ(refOfHandle(fresh), (ControlRef{7105, u}));
    }
    // Checked again after the reload: unit 1 exists once more, yet its old handle must not find
    // it.
    EXPECT_EQ(refOfHandle(labelHandle), std::nullopt);
}

TEST_F(UiWindowTest, WindowServicesWorkByHandleAndCaption) {
    use(window(7109, "同名窗口", {unit(1, "edit", ControlKind::EditBox, {0, 0, 50, 20})}));
    use(window(7110, "同名窗口", {}));
    use(window(7111, "同名窗口", {}));
    ASSERT_TRUE(loadNonModal(7109));
    ASSERT_TRUE(loadNonModal(7110));
    ASSERT_TRUE(loadNonModal(7111, false));  // hidden: not found
    // A plain dialog with the same caption, created directly with Qt and not from a window
    // definition.
    auto foreign = std::make_unique<QDialog>();
    foreign->setWindowTitle(QString::fromUtf8("同名窗口"));
    foreign->show();

    const std::vector<std::int32_t> found = findTopLevelWindows("同名窗口");
    // Four windows carry the caption. 7109, 7110 and the dialog are shown and count; 7111 is
    // hidden and does not.
    ASSERT_EQ(found.size(), 3U);
    EXPECT_NE(std::find(found.begin(), found.end(), handleOf({7109, 0})), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), handleOf({7110, 0})), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), handleOf({7111, 0})), found.end());
    std::int32_t foreignHandle = 0;
    for (std::int32_t handle : found) {
        // A window without a definition has a live handle but no ControlRef, which is how its
        // handle is picked out of the three.
        if (!refOfHandle(handle)) foreignHandle = handle;
    }
    ASSERT_NE(foreignHandle, 0);
    EXPECT_EQ(windowCaption(foreignHandle), "同名窗口");
    // The lists are compared whole, so a second search must give the same handles in the same
    // order.
    EXPECT_EQ(findTopLevelWindows("同名窗口"), found) << "a foreign window keeps its handle";
    EXPECT_TRUE(findTopLevelWindows("没有这个窗口").empty());

    setWindowEnabled(handleOf({7109, 0}), false);
    EXPECT_FALSE(isWindowEnabled(handleOf({7109, 0})));
    EXPECT_FALSE(isEnabled({7109, 0}));
    EXPECT_TRUE(isEnabled({7109, 1})) << "a control keeps its own state";
    setWindowEnabled(handleOf({7109, 0}), true);
    EXPECT_TRUE(isWindowEnabled(handleOf({7109, 0})));
    setWindowEnabled(foreignHandle, false);
    EXPECT_FALSE(foreign->isEnabled());

    // No unload() runs for the dialog, so its handle must go dead from the destruction of the
    // widget alone.
    foreign.reset();
    EXPECT_EQ(windowCaption(foreignHandle), "");
    EXPECT_FALSE(isWindowEnabled(foreignHandle));
}

TEST_F(UiWindowTest, BringingAWindowToFrontActivatesIt) {
    use(window(7115, "激活甲", {}));
    use(window(7116, "激活乙", {}));
    std::vector<int> activated;
    for (int id : {7115, 7116})
        bind(id, 0, Event::Activated, [&activated, id](EventArgs&) { activated.push_back(id); });
    ASSERT_TRUE(loadNonModal(7115));
    ASSERT_TRUE(loadNonModal(7116));
    // Making 7116 active first turns the later call for 7115 into a real change. The events of
    // this preparation are processed and then cleared, so the list holds only what follows.
    bringToFront({7116, 0});
    processEvents();
    activated.clear();

    bringToFront({7115, 0});
    processEvents();
    // The whole list is compared, so a repeated event for 7115 or a stray one for 7116 fails the
    // test.
    EXPECT_EQ(activated, std::vector<int>{7115});
    EXPECT_TRUE(hasFocus({7115, 0}));
    EXPECT_FALSE(hasFocus({7116, 0}));
    const std::vector<std::int32_t> first = findTopLevelWindows("激活甲");
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0], handleOf({7115, 0}));
}

// Returns 1 with only the outer guard held. Otherwise the result is computed before either guard
// is destroyed, so 2 means that the busy cursor was shown while both were held.
int busyWork(bool leaveEarly) {
    BusyCursor outer;
    if (leaveEarly) return 1;
    BusyCursor inner;
    return isBusyCursorShown() ? 2 : 0;
}

TEST_F(UiWindowTest, BusyCursorIsRestoredOnEveryPath) {
    // The override cursor belongs to the whole application; one left over from earlier would make
    // the checks below meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(isBusyCursorShown());
    {
        BusyCursor outer;
        EXPECT_TRUE(isBusyCursorShown());
        {
            BusyCursor inner;
            EXPECT_TRUE(isBusyCursorShown());
        }
        EXPECT_TRUE(isBusyCursorShown()) << "the outer guard still holds";
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_FALSE(isBusyCursorShown());
    EXPECT_EQ(busyWork(true), 1);
    EXPECT_EQ(busyWork(false), 2);
    EXPECT_FALSE(isBusyCursorShown());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(UiWindowTest, CaptureFollowsTheControlAndEndsWithIt) {
    use(window(7112, "捕获 7112", {unit(1, "picker", ControlKind::Label, {0, 0, 50, 20})}));
    ASSERT_TRUE(loadNonModal(7112));
    setCapture({7112, 1});
    EXPECT_EQ(captureHolder(), (ControlRef{7112, 1}));
    EXPECT_EQ(QWidget::mouseGrabber(), childOf<QWidget>("捕获 7112", "picker"));
    releaseCapture();
    // A default ControlRef means that nobody holds the capture.
    EXPECT_EQ(captureHolder(), ControlRef{});
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    setCapture({7112, 1});
    // There is no releaseCapture() before this unload: the capture has to end together with its
    // control.
    unload(7112);
    EXPECT_EQ(captureHolder(), ControlRef{});
    releaseCapture();
}

// Under a capture the window system hands every press to the grabber.
TEST_F(UiWindowTest, CapturedTreeStillTakesPressesOnItsItems) {
    use(window(7113, "捕获 7113", {unit(1, "tree", ControlKind::TreeView, {0, 0, 120, 100})}));
    ASSERT_TRUE(loadNonModal(7113));
    treeAdd({7113, 1}, -1, "甲");
    treeAdd({7113, 1}, -1, "乙");
    // Starts at -1 so that an event that never came cannot pass for index 0 or 1.
    int chosen = -1;
    int presses = 0;
    bind(7113, 1, Event::ItemChosen, [&](EventArgs& args) { chosen = args.index; });
    bind(7113, 1, Event::MousePressed, [&](EventArgs&) { ++presses; });
    setCapture({7113, 1});
    auto* tree = childOf<QTreeWidget>("捕获 7113", "tree");
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(QWidget::mouseGrabber(), nullptr);
    // visualItemRect() answers in viewport coordinates, and the click below goes to whichever
    // widget holds the grab, not to a fixed one.
    const QRect second = tree->visualItemRect(tree->topLevelItem(1));
    testsupport::click(QWidget::mouseGrabber(), second.center());
    EXPECT_EQ(chosen, 1);
    // One press must be reported once, though a Qt item view takes its mouse input through a
    // separate viewport widget.
    EXPECT_EQ(presses, 1);
    releaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
