// Windows loaded and unloaded, modally and not, and what their controls answer meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"
#include "ui_window_fixture.h"

namespace {

using namespace rt::ui;

using testsupport::childOf;
using testsupport::topLevel;
using testsupport::unit;
using window_tests::UiWindowTest;
using window_tests::window;

// Both events go through sendEvent(), so the handlers they trigger have run by the time this
// returns. A null widget is a test failure and ends only this function, not the calling test.
void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // The list of held buttons is empty here because Qt leaves the button just released out of it.
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Unloads a modal window that a failing test would leave running, so the test ends.
class Watchdog {
  public:
    // Must exist before loadModal() is called, because that call does not return while the window
    // is loaded. The timeout is delivered by the modal window's own event loop after 5000 ms. The
    // connection ends with timer_, so the captured this is not used after the watchdog is gone.
    explicit Watchdog(int windowId) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, windowId] {
            // Set before the unload, so that a test can tell a forced end from the one it wanted.
            fired_ = true;
            unload(windowId);
        });
        timer_.start(5000);
    }
    bool fired() const { return fired_; }

  private:
    QTimer timer_;
    bool fired_ = false;
};

// The order is: loadModal() shows the window, the whenShown() callback types a text and clicks
// "ok", and the click handler unloads the window while Qt is still delivering the mouse release.
// Only then may loadModal() return, with the widgets gone.
TEST_F(UiWindowTest, ClickHandlerUnloadsItsOwnModalWindow) {
    use(window(7101, "模态窗口 7101",
               {unit(1, "edit", ControlKind::EditBox, {10, 10, 200, 24}),
                unit(2, "ok", ControlKind::Button, {10, 50, 80, 28}, 0, {{"caption", "确定"}})}));
    int destroying = 0;
    std::string seenOnClick;
    std::string seenOnDestroying;
    bool neutralAfterUnload = false;
    bind(7101, 0, Event::Destroying, [&](EventArgs&) {
        ++destroying;
        // During Destroying the controls must still answer, so the text read here has to equal the
        // one read on the click.
        seenOnDestroying = text({7101, 1});
    });
    bind(7101, 2, Event::Clicked, [&](EventArgs&) {
        seenOnClick = text({7101, 1});
        unload(7101);
        // The second unload must do nothing; the count of Destroying events stays at 1.
        unload(7101);
        // The widgets still exist (Qt is inside the button's mouse release), the window not.
        neutralAfterUnload = !isLoaded(7101) && text({7101, 1}).empty() && !exists({7101, 2}) &&
                             handleOf({7101, 0}) == 0;
        setText({7101, 1}, "ignored");
    });
    // Arranged before loadModal(), since the test body is held up there until the window is
    // unloaded.
    whenShown(7101, [] {
        setText({7101, 1}, "测试管理");
        click(childOf<QPushButton>("模态窗口 7101", "ok"));
    });
    Watchdog watchdog(7101);

    EXPECT_TRUE(loadModal(7101));

    EXPECT_FALSE(watchdog.fired());
    EXPECT_FALSE(isLoaded(7101));
    EXPECT_EQ(destroying, 1);
    EXPECT_EQ(seenOnClick, "测试管理");
    EXPECT_EQ(seenOnDestroying, "测试管理");
    EXPECT_TRUE(neutralAfterUnload);
    EXPECT_EQ(topLevel("模态窗口 7101"), nullptr) << "widgets outlived loadModal";
}

// Qt hands the key to the edit widget after the handler ran: the widget must still be there.
TEST_F(UiWindowTest, EnterKeyHandlerUnloadsItsOwnModalWindow) {
    use(window(7114, "回车 7114", {unit(1, "search", ControlKind::EditBox, {10, 10, 200, 24})}));
    std::vector<int> keys;
    bind(7114, 1, Event::KeyPressed, [&](EventArgs& args) {
        // The value is a key code of the runtime and not always Qt's: Qt::Key_Return is 0x01000004
        // but must arrive as 13, while Qt::Key_A is 65, the same as 'A'.
        keys.push_back(args.value);
        if (args.value == 13) unload(7114);
    });
    whenShown(7114, [] {
        QLineEdit* edit = childOf<QLineEdit>("回车 7114", "search");
        ASSERT_NE(edit, nullptr);
        // The order matters: A shows that an ordinary key leaves the window loaded, and Return
        // then unloads it while sendEvent() is still running on the edit widget.
        for (int key : {Qt::Key_A, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? "a" : "\r");
            QCoreApplication::sendEvent(edit, &press);
        }
    });
    Watchdog watchdog(7114);

    EXPECT_TRUE(loadModal(7114));

    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(keys, (std::vector<int>{'A', 13}));
    EXPECT_FALSE(isLoaded(7114));
    EXPECT_EQ(topLevel("回车 7114"), nullptr);
}

// Two modal loops are nested here. The click handler of 7102 waits in loadModal(7103), and the
// callback of 7103 unloads first the outer window and then the inner one. The outer loadModal()
// can return only after the handler has finished.
TEST_F(UiWindowTest, HandlerLoadsAnotherWindowModallyAndBothUnload) {
    use(window(7102, "外层 7102", {unit(1, "open", ControlKind::Button, {10, 10, 80, 28})}));
    use(window(7103, "内层 7103", {unit(1, "edit", ControlKind::EditBox, {10, 10, 80, 24})}));
    std::vector<std::string> journal;
    bind(7102, 1, Event::Clicked, [&](EventArgs&) {
        journal.push_back("outer click");
        EXPECT_TRUE(loadModal(7103));
        journal.push_back(std::string("inner returned, outer loaded=") +
                          (isLoaded(7102) ? "1" : "0"));
        // The outer window was unloaded while this handler ran; its controls answer nothing.
        journal.push_back("outer text=" + text({7102, 1}));
    });
    bind(7102, 0, Event::Destroying, [&](EventArgs&) { journal.push_back("outer destroying"); });
    bind(7103, 0, Event::Destroying, [&](EventArgs&) { journal.push_back("inner destroying"); });
    // raise() calls the handler without a mouse event, so the inner window opens from inside this
    // callback.
    whenShown(7102, [] { raise({7102, 1}, Event::Clicked); });
    whenShown(7103, [] {
        // The outer window goes first on purpose: its own click handler is still on the stack and
        // continues after the inner window closes.
        unload(7102);
        unload(7103);
    });
    // Each modal loop gets its own watchdog, because unloading one window would leave the other
    // one running. Both count their 5 seconds from here, not from the time their window is shown.
    Watchdog outer(7102);
    Watchdog inner(7103);

    EXPECT_TRUE(loadModal(7102));

    EXPECT_FALSE(outer.fired());
    EXPECT_FALSE(inner.fired());
    // Both Destroying events come before "inner returned", so unload() raises them at once and
    // does not wait for the loops to end. The last entry ends in "=" because the text of an
    // unloaded control is empty.
    const std::vector<std::string> expected = {"outer click", "outer destroying",
                                               "inner destroying", "inner returned, outer loaded=0",
                                               "outer text="};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(topLevel("外层 7102"), nullptr);
    EXPECT_EQ(topLevel("内层 7103"), nullptr);
}

// Counts the times Qt tells a window that a modal one blocks its input.
class BlockedCounter : public QObject {
  public:
    int blocked = 0;

  protected:
    // Only counts; the result of the base class, false, lets the event go on to the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) ++blocked;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(UiWindowTest, AWindowOpenedBesideAModalOneTakesInput) {
    use(window(7115, "模态 7115", {}));
    use(window(7116, "并列 7116", {unit(1, "edit", ControlKind::EditBox, {10, 10, 80, 24})}));
    BlockedCounter counter;
    // The filter is installed in Created, which runs before the first show, so a block that
    // arrives while the window is being shown is counted too.
    bind(7116, 0, Event::Created,
         [&](EventArgs&) { topLevel("并列 7116")->installEventFilter(&counter); });
    bool shownBeside = false;
    whenShown(7115, [&] {
        // A failure here leaves only this lambda, before the two unload calls; the watchdog then
        // ends the modal window.
        ASSERT_TRUE(loadNonModal(7116));
        processEvents();
        // Kept in a variable because the window is unloaded right after, when isVisible() would
        // answer false.
        shownBeside = isVisible({7116, 0});
        unload(7116);
        unload(7115);
    });
    Watchdog watchdog(7115);
    EXPECT_TRUE(loadModal(7115));
    EXPECT_FALSE(watchdog.fired());
    EXPECT_TRUE(shownBeside);
    EXPECT_EQ(counter.blocked, 0);
}

TEST_F(UiWindowTest, ControlsOfAWindowNotLoadedAnswerNeutralValues) {
    // The definition holds values that differ from the neutral ones: a caption, checked=1, a tag,
    // sizes and positions above zero. A getter that fell back on the definition while the window
    // is not loaded would therefore be caught.
    use(window(7104, "未加载 7104",
               {unit(1, "label", ControlKind::Label, {1, 2, 30, 40}, 0, {{"caption", "标签"}}),
                unit(2, "check", ControlKind::CheckBox, {1, 50, 30, 20}, 0, {{"checked", "1"}}),
                unit(3, "date", ControlKind::DateBox, {1, 80, 90, 20}),
                unit(4, "colour", ControlKind::ColorPicker, {1, 110, 30, 20}),
                unit(5, "edit", ControlKind::EditBox, {1, 140, 90, 20}, 0, {{"tag", "t"}})}));
    int handled = 0;
    // Bound to the window (0) and to its five units, so a Clicked event that gets through to a
    // handler is counted.
    for (int u = 0; u <= 5; ++u)
        bind(7104, u, Event::Clicked, [&](EventArgs&) { ++handled; });

    // One named question about an unloaded window; the name is printed when the answer is not
    // neutral.
    struct Probe {
        const char* what;
        std::function<bool()> neutral;
    };
    const std::vector<Probe> probes = {
        {"exists",
         [] {
             return !exists({7104, 1});
         }},
        {"geometry",
         [] {
             return geometry({7104, 1}) == Rect{};
         }},
        {"width",
         [] {
             return width({7104, 1}) == 0 && height({7104, 1}) == 0;
         }},
        {"left/top",
         [] {
             return left({7104, 1}) == 0 && top({7104, 1}) == 0;
         }},
        {"client size",
         [] {
             return clientWidth({7104, 0}) == 0 && clientHeight({7104, 0}) == 0;
         }},
        {"visible",
         [] {
             return !isVisible({7104, 1}) && !isVisible({7104, 0});
         }},
        {"enabled",
         [] {
             return !isEnabled({7104, 1});
         }},
        {"focus",
         [] {
             return !hasFocus({7104, 5});
         }},
        {"text",
         [] {
             return text({7104, 1}).empty() && text({7104, 0}).empty();
         }},
        {"tag",
         [] {
             return tag({7104, 5}).empty();
         }},
        {"checked",
         [] {
             return !isChecked({7104, 2});
         }},
        {"date",
         [] {
             return dateValue({7104, 3}).empty();
         }},
        {"colour",
         [] {
             return colorValue({7104, 4}) == 0;
         }},
        {"background",
         [] {
             return background({7104, 1}) == 0;
         }},
        {"handle",
         [] {
             return handleOf({7104, 0}) == 0 && handleOf({7104, 1}) == 0;
         }},
        {"raise",
         [] {
             return !raise({7104, 1}, Event::Clicked);
         }},
    };
    // Runs before the probes in each stage. A setter that kept its value for later would show
    // there: after setText("x"), for example, text() must still be empty.
    auto setEverything = [] {
        setGeometry({7104, 1}, Rect{5, 5, 5, 5});
        setLeft({7104, 1}, 3);
        setWidth({7104, 1}, 9);
        setVisible({7104, 1}, true);
        setEnabled({7104, 1}, true);
        setFocus({7104, 5});
        setBackground({7104, 1}, 0xff);
        setFrameColor({7104, 1}, 0xff);
        setRedraw({7104, 1}, false);
        repaint({7104, 1});
        setText({7104, 1}, "x");
        setText({7104, 0}, "x");
        setTag({7104, 5}, "x");
        setChecked({7104, 2}, true);
        setReadOnly({7104, 5}, true);
        selectAll({7104, 5});
        setPicture({7104, 1}, rt::Bytes{1, 2, 3});
        setDateValue({7104, 3}, "2024-01-01 00:00:00");
        setColorValue({7104, 4}, 0xff);
        setTimerInterval({7104, 1}, 10);
        bringToFront({7104, 0});
        setCapture({7104, 1});
    };

    // The same calls are made twice, since a window that was loaded before could leave traces that
    // one never loaded cannot.
    for (const char* stage : {"never loaded", "unloaded"}) {
        SCOPED_TRACE(stage);
        // Made a std::string so that the contents are compared and not the two pointers.
        if (std::string(stage) == "unloaded") {
            ASSERT_TRUE(loadNonModal(7104));
            // Proves that the control did exist in between, so the probes after the unload are not
            // passing for lack of a window.
            ASSERT_TRUE(exists({7104, 1}));
            unload(7104);
        }
        setEverything();
        for (const Probe& probe : probes)
            EXPECT_TRUE(probe.neutral()) << probe.what;
        // setCapture() on a control that is not loaded must not record it as the holder.
        EXPECT_EQ(captureHolder(), ControlRef{});
    }
    // Checked after both stages: raise() was tried in each, and no handler may have run.
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(isLoaded(7104));
}

TEST_F(UiWindowTest, CloseRequestCanKeepTheWindowOpen) {
    use(window(7106, "关闭 7106", {}));
    bool allowClose = false;
    int requests = 0;
    int destroying = 0;
    bind(7106, 0, Event::CloseRequest, [&](EventArgs& args) {
        ++requests;
        // Setting cancel keeps the window open. The first close is refused while allowClose is
        // false; the second goes through.
        args.cancel = !allowClose;
    });
    bind(7106, 0, Event::Destroying, [&](EventArgs&) { ++destroying; });
    ASSERT_TRUE(loadNonModal(7106));
    QWidget* top = topLevel("关闭 7106");
    ASSERT_NE(top, nullptr);

    // QWidget::close() returns false when the close event was ignored, which is how the refusal
    // reaches Qt.
    EXPECT_FALSE(top->close());
    EXPECT_TRUE(isLoaded(7106));
    EXPECT_TRUE(isVisible({7106, 0}));
    EXPECT_EQ(destroying, 0);

    allowClose = true;
    top->close();
    EXPECT_FALSE(isLoaded(7106));
    // Both attempts asked, but Destroying is raised just for the one that was granted.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(destroying, 1);
    // The window counts as unloaded at once, while its widget is only required to be gone after
    // pending events have run.
    processEvents();
    EXPECT_EQ(topLevel("关闭 7106"), nullptr);
}

TEST_F(UiWindowTest, CreatedRunsBeforeTheFirstShowOnTheDefinitionsGeometry) {
    // Besides plain units, the definition has a child inside a group, a unit whose parent has not
    // been created yet and one with negative sizes.
    use(window(7107, "创建 7107",
               {unit(1, "caption", ControlKind::Label, {12, 14, 100, 20}),
                // Its parent comes later in the definition: reported and skipped.
                unit(2, "orphan", ControlKind::Label, {0, 0, 10, 10}, 3),
                unit(3, "group", ControlKind::GroupBox, {10, 40, 200, 100}),
                unit(4, "inside", ControlKind::Button, {8, 20, 60, 24}, 3),
                unit(5, "negative", ControlKind::Label, {5, 5, -20, -3})}));
    std::vector<std::string> journal;
    Rect seenGeometry;
    bind(7107, 0, Event::Created, [&](EventArgs&) {
        journal.push_back(std::string("created visible=") + (isVisible({7107, 0}) ? "1" : "0"));
        // Read before the changes below, to show that the controls already have the geometry of
        // the definition when Created runs.
        seenGeometry = geometry({7107, 1});
        setText({7107, 1}, "已创建");
        setWidth({7107, 1}, 150);
    });
    bind(7107, 0, Event::Resized, [&](EventArgs& args) {
        journal.push_back(std::string("resized visible=") + (isVisible({7107, 0}) ? "1" : "0") +
                          " " + std::to_string(args.x) + "x" + std::to_string(args.y));
    });

    ASSERT_TRUE(loadNonModal(7107));

    // At least two, because the window system may add further Resized events; only the first two
    // entries are fixed.
    ASSERT_GE(journal.size(), 2U);
    EXPECT_EQ(journal[0], "created visible=0");
    EXPECT_EQ(journal[1], "resized visible=1 320x200");
    EXPECT_EQ(seenGeometry, (Rect{12, 14, 100, 20}));
    // The width set in Created survives the first show: 100 became 150, and the rest is as
    // defined.
    EXPECT_EQ(geometry({7107, 1}), (Rect{12, 14, 150, 20}));
    EXPECT_EQ(text({7107, 1}), "已创建");
    EXPECT_EQ(geometry({7107, 0}), (Rect{40, 30, 320, 200}));
    EXPECT_EQ(clientWidth({7107, 0}), 320);
    EXPECT_FALSE(exists({7107, 2}));
    // Skipping unit 2 must not stop the load: the later units, and the child of the group, are
    // still made.
    EXPECT_TRUE(exists({7107, 4}));
    QWidget* inside = childOf<QPushButton>("创建 7107", "inside");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->parentWidget()->objectName(), "group") << "children sit on their parent";
    // The position is relative to the group, so it stays 8,20 although the group itself is at
    // 10,40.
    EXPECT_EQ(geometry({7107, 4}), (Rect{8, 20, 60, 24}));
    // Sizes -20 and -3 become 0; the position 5,5 is kept.
    EXPECT_EQ(geometry({7107, 5}), (Rect{5, 5, 0, 0}));

    // A resize by the user or the window system raises Resized again.
    journal.clear();
    topLevel("创建 7107")->resize(400, 260);
    // No events are processed in between: for a visible window, resize() must raise Resized before
    // it returns, and only once.
    ASSERT_EQ(journal.size(), 1U);
    EXPECT_EQ(journal[0], "resized visible=1 400x260");
    EXPECT_EQ(clientHeight({7107, 0}), 260);
}

TEST_F(UiWindowTest, NegativeSizesAreTakenAsZero) {
    use(window(7108, "尺寸 7108", {unit(1, "box", ControlKind::ShapeBox, {10, 10, 50, 50})}));
    ASSERT_TRUE(loadNonModal(7108));
    struct Case {
        const char* what;
        std::function<void()> change;
        Rect expected;
    };
    // The cases build on each other, so their order matters. From {10, 10, 50, 50}, width -5 gives
    // {10, 10, 0, 50}, then height -1 gives {10, 10, 0, 0}. Only sizes are limited to zero: the
    // positions -3 and -4 set by the third case are kept.
    const std::vector<Case> cases = {
        {"width",
         [] {
             setWidth({7108, 1}, -5);
         },
         {10, 10, 0, 50}},
        {"height",
         [] {
             setHeight({7108, 1}, -1);
         },
         {10, 10, 0, 0}},
        {"geometry",
         [] {
             setGeometry({7108, 1}, Rect{-3, -4, -10, 20});
         },
         {-3, -4, 0, 20}},
        {"positive again",
         [] {
             setWidth({7108, 1}, 7);
         },
         {-3, -4, 7, 20}},
        {"left",
         [] {
             setLeft({7108, 1}, 2);
         },
         {2, -4, 7, 20}},
        {"top",
         [] {
             setTop({7108, 1}, 3);
         },
         {2, 3, 7, 20}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(geometry({7108, 1}), c.expected) << c.what;
    }
}

TEST_F(UiWindowTest, RegisteringWhileLoadedTakesEffectAfterUnload) {
    use(window(7113, "旧定义", {unit(1, "a", ControlKind::Label, {})}));
    ASSERT_TRUE(loadNonModal(7113));
    EXPECT_FALSE(loadNonModal(7113)) << "already loaded";
    EXPECT_FALSE(loadModal(7113)) << "already loaded";
    EXPECT_FALSE(loadModal(7999)) << "not registered";
    // Calls registerWindow() directly, because use() has already noted 7113 for the clean-up.
    registerWindow(window(7113, "新定义", {unit(7, "b", ControlKind::Label, {})}));
    // The loaded window goes on with the definition it was built from, for its caption and for
    // looking up units by name.
    EXPECT_EQ(text({7113, 0}), "旧定义");
    EXPECT_EQ(unitId(7113, "a"), 1);
    unload(7113);
    // The new definition counts from the unload on, before the next load: "a" is now unknown and
    // gives 0, "b" gives 7.
    EXPECT_EQ(unitId(7113, "a"), 0);
    EXPECT_EQ(unitId(7113, "b"), 7);
    ASSERT_TRUE(loadNonModal(7113));
    EXPECT_EQ(text({7113, 0}), "新定义");
    EXPECT_TRUE(exists({7113, 7}));
}

TEST_F(UiWindowTest, UnitWithAKeyItsKindDoesNotReadIsRefusedNamingIt) {
    // The definition that has to survive the refusals below; its caption is checked at the end.
    use(window(7114, "原定义", {unit(1, "a", ControlKind::Label, {})}));
    const struct {
        const char* what;
        ControlKind kind;
        const char* key;
    } cases[] = {
        {"misspelt", ControlKind::ComboBox, "itmes"},
        {"another kind's key", ControlKind::Label, "items"},
        {"keys are case-sensitive", ControlKind::EditBox, "Caption"},
        {"a kind with keys of its own only takes those", ControlKind::Timer, "orientation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The caption of unit 1 and the "visible" of unit 5 are accepted keys and must not be
        // reported, which leaves exactly one fault for the key under test.
        const WindowDef def =
            window(7114, "新定义",
                   {unit(1, "a", ControlKind::Label, {}, 0, {{"caption", "甲"}}),
                    unit(5, "typo", c.kind, {}, 0, {{"visible", "1"}, {c.key, "x"}})});
        const std::vector<std::string> faults = windowFaults(def);
        // Has to be fatal, since the next lines read faults[0].
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("unit 5"), std::string::npos) << faults[0];
        // The key must stand in double quotes, for example "itmes" for the first case, so that the
        // message shows what to correct.
        EXPECT_NE(faults[0].find('"' + std::string(c.key) + '"'), std::string::npos) << faults[0];
        EXPECT_FALSE(registerWindow(def));
    }
    EXPECT_FALSE(registerWindow(window(0, "无编号", {}))) << "no id";
    ASSERT_TRUE(loadNonModal(7114));
    EXPECT_EQ(text({7114, 0}), "原定义") << "a refused definition leaves the earlier one";
}

TEST_F(UiWindowTest, EachKindTakesTheKeysItReadsAndTheCommonOnes) {
    const struct {
        ControlKind kind;
        const char* key;
        const char* value;
    } cases[] = {
        {ControlKind::ComboBox, "items", "甲\t1"},
        {ControlKind::ReportList, "columns", "编号\t60"},
        {ControlKind::Toolbar, "buttons", "新建\t0\t0"},
        {ControlKind::EditBox, "maxlength", "8"},
        {ControlKind::DateBox, "format", "yyyy-MM-dd"},
        {ControlKind::CommonDialog, "filter", "文本|*.txt"},
        {ControlKind::Timer, "interval", "0"},
        {ControlKind::MenuItem, "checked", "1"},
        {ControlKind::Splitter, "page", "0"},
        {ControlKind::ReportGrid, "enabled", "0"},
    };
    // Every pass defines 7115 anew with a single unit and a single key. The window is never
    // loaded, so this covers the acceptance of keys and not their effect on a control.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const WindowDef def =
            window(7115, "各类", {unit(1, "keyed", c.kind, {}, 0, {{c.key, c.value}})});
        const std::vector<std::string> faults = windowFaults(def);
        // The streamed part runs only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_TRUE(registerWindow(def));
    }
}

}  // namespace
