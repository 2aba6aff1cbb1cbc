/*
 * Drives the runtime's window controls through real Qt widgets and checks what the id-based API
 * reports back. Each test loads one window holding twenty units, sets state through calls that
 * take a window and unit id, and then sends synthetic mouse, key or hover events to the matching
 * widget. Events come back through handlers bound to a unit, which copy their arguments into a
 * list shared by the whole fixture. The order of that list therefore shows which unit raised what,
 * and its size shows that changes made from code raised nothing. Colours are checked by rendering
 * a widget and reading single pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/events.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/png_bytes.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using namespace rt::ui;
using testsupport::solidPng;

constexpr int kWindow = 7201;
// Widgets are looked up under this caption, so it has to match the caption the fixture loads the
// window with.
constexpr const char* kCaption = "控件测试 7201";

using testsupport::unit;

// Finds a widget by unit name inside the window with this caption. The result is null once the
// window is gone, which the unload test relies on.
template <typename T>
T* child(const char* name) {
    return testsupport::childOf<T>(kCaption, name);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at) {
    // Qt reports the buttons as they stand after the event: the left one is down during a press,
    // and none is down on its release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so handlers bound to the control have run by the time this
    // returns.
    QCoreApplication::sendEvent(widget, &event);
}

// Check and radio boxes answer clicks on their indicator and caption only: click near the left.
void click(QWidget* widget) {
    // A failed ASSERT returns from this helper only. The calling test goes on, and its next check
    // on the event count fails as well.
    ASSERT_NE(widget, nullptr);
    // A 120x20 check box is hit at (8, 10). A widget narrower than 16 pixels is hit at its middle
    // instead, so the point stays inside it.
    const QPointF at(std::min(8, widget->width() / 2), widget->height() / 2.0);
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

// Sends one key press for each UTF-16 unit, so typing one such character into an edit box raises
// one TextChanged.
void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // The key code is 0 because line and text edits insert the event's text, which also lets
        // characters without a key of their own be typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

QColor pixelAt(QWidget* widget, int x, int y) {
    // grab() renders the widget on the spot, so no paint event has to be waited for after a state
    // change.
    return widget->grab().toImage().pixelColor(x, y);
}

// Holds the loaded window and the events it raised. Handlers made by record() point back into the
// fixture, so the window must go before the list does; TearDown and the member order both see to
// that.
class UiControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startUiApplication());
        // Units are addressed by their number in API calls and by their name in widget lookups.
        // The number after the rectangle is the parent: unit 13 names 12 and so sits at (10, 20)
        // inside the group box, while 0 puts a unit directly on the window.
        window_.emplace(testsupport::windowDef(
            kWindow, "controls", kCaption, {0, 0, 480, 360},
            {
                unit(1, "check", ControlKind::CheckBox, {10, 10, 120, 20}, 0,
                     {{"caption", "选中"}}),
                unit(2, "radioA", ControlKind::RadioBox, {10, 40, 120, 20}, 0, {{"checked", "1"}}),
                unit(3, "radioB", ControlKind::RadioBox, {10, 60, 120, 20}),
                unit(4, "edit", ControlKind::EditBox, {150, 10, 150, 24}, 0, {{"tag", "初始"}}),
                unit(5, "memo", ControlKind::EditBox, {150, 40, 150, 60}, 0,
                     {{"style", "multiline"}}),
                unit(6, "secret", ControlKind::EditBox, {150, 110, 150, 24}, 0,
                     {{"style", "password"}}),
                unit(7, "date", ControlKind::DateBox, {310, 10, 150, 24}),
                unit(8, "super", ControlKind::SuperButton, {10, 90, 40, 30}),
                unit(9, "graphic", ControlKind::GraphicButton, {60, 90, 40, 30}),
                unit(10, "colour", ControlKind::ColorPicker, {310, 40, 60, 24}),
                unit(11, "tick", ControlKind::Timer, {}, 0, {{"interval", "5"}, {"enabled", "0"}}),
                unit(12, "group", ControlKind::GroupBox, {10, 140, 200, 100}, 0,
                     {{"caption", "分组"}}),
                unit(13, "inGroup", ControlKind::Label, {10, 20, 100, 20}, 12,
                     {{"caption", "组内"}, {"alignment", "right"}}),
                unit(14, "shape", ControlKind::ShapeBox, {220, 140, 60, 40}),
                unit(15, "picture", ControlKind::PictureBox, {290, 140, 60, 40}),
                unit(16, "stretched", ControlKind::PictureBox, {360, 140, 60, 40}, 0,
                     {{"stretch", "1"}}),
                unit(17, "editor", ControlKind::DocumentEditor, {10, 250, 100, 50}),
                unit(18, "grid", ControlKind::ReportGrid, {120, 250, 100, 50}),
                unit(19, "dialog", ControlKind::CommonDialog, {}, 0,
                     {{"filter", "文本|*.txt"}, {"title", "打开"}}),
                unit(20, "label", ControlKind::Label, {230, 250, 100, 20}, 0,
                     {{"caption", "标签"}}),
            }));
        ASSERT_TRUE(window_->loaded());
    }
    void TearDown() override {
        window_.reset();
        clearDialogQueues();
    }

    // Counts the events of one kind each unit raises.
    std::vector<EventArgs>& record(int unitId, Event event) {
        // Copies the arguments, since the reference is the caller's. The list returned is the same
        // for every call, so tests bind further units and ignore the later results.
        bind(kWindow, unitId, event, [this](EventArgs& args) { raised_.push_back(args); });
        return raised_;
    }

    // Events of all recorded units in the order they were raised; a test tells them apart by
    // source.
    std::vector<EventArgs> raised_;
    std::optional<testsupport::LoadedWindow> window_;
};

TEST_F(UiControlsTest, CheckAndRadioBoxesRaiseClickedOnlyForTheUser) {
    std::vector<EventArgs>& clicks = record(1, Event::Clicked);
    // The result is dropped because clicks already refers to the shared list, where this unit's
    // events land too.
    record(3, Event::Clicked);

    setChecked({kWindow, 1}, true);
    EXPECT_TRUE(isChecked({kWindow, 1}));
    // Back to unchecked, so that the user's click below turns the box on and has to report 1.
    setChecked({kWindow, 1}, false);
    EXPECT_TRUE(clicks.empty()) << "a state set from code raises nothing";

    click(child<QCheckBox>("check"));
    ASSERT_EQ(clicks.size(), 1U);
    EXPECT_EQ(clicks[0].source, (ControlRef{kWindow, 1}));
    // The value carries the state after the click, not the one before it.
    EXPECT_EQ(clicks[0].value, 1);
    EXPECT_TRUE(isChecked({kWindow, 1}));

    // Radio A starts checked by its definition, which gives the click on B something to clear.
    EXPECT_TRUE(isChecked({kWindow, 2}));
    click(child<QRadioButton>("radioB"));
    // Two entries, not three: the box that loses its check raises nothing of its own here, and
    // clicks[1] comes from unit 3.
    ASSERT_EQ(clicks.size(), 2U);
    EXPECT_EQ(clicks[1].source, (ControlRef{kWindow, 3}));
    EXPECT_TRUE(isChecked({kWindow, 3}));
    EXPECT_FALSE(isChecked({kWindow, 2})) << "radio boxes of one parent exclude each other";
    // The module clears a radio group from code, which Qt refuses for exclusive buttons.
    setChecked({kWindow, 3}, false);
    EXPECT_FALSE(isChecked({kWindow, 3}));
    EXPECT_EQ(text({kWindow, 1}), "选中");
}

TEST_F(UiControlsTest, EditBoxesKeepATagAndReportOnlyUserEdits) {
    std::vector<EventArgs>& changes = record(4, Event::TextChanged);
    record(5, Event::TextChanged);

    EXPECT_EQ(tag({kWindow, 4}), "初始");
    setTag({kWindow, 4}, "记录 42");
    EXPECT_EQ(tag({kWindow, 4}), "记录 42");
    // Reading the tag of another kind of control gives an empty string.
    EXPECT_EQ(tag({kWindow, 1}), "") << "only edit boxes keep a tag";

    setText({kWindow, 4}, "代码设置");
    setText({kWindow, 5}, "第一行\r\n第二行");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(text({kWindow, 4}), "代码设置");
    // A CR LF pair set from code reads back as a single LF from the multiline box.
    EXPECT_EQ(text({kWindow, 5}), "第一行\n第二行");
    EXPECT_EQ(tag({kWindow, 4}), "记录 42") << "the text leaves the tag alone";

    QLineEdit* line = child<QLineEdit>("edit");
    ASSERT_NE(line, nullptr);
    // Moves the caret to the end, so the typed character is appended to the text set from code.
    line->end(false);
    typeText(line, QString::fromUtf8("好"));
    ASSERT_EQ(changes.size(), 1U);
    // The event carries the whole new text, not just the character that was typed.
    EXPECT_EQ(changes[0].text, "代码设置好");

    QPlainTextEdit* memo = child<QPlainTextEdit>("memo");
    ASSERT_NE(memo, nullptr);
    typeText(memo, "x");
    // Both edit boxes write to one list, so the memo's edit is entry 1 after the line edit's entry
    // 0.
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[1].source, (ControlRef{kWindow, 5}));

    setReadOnly({kWindow, 4}, true);
    // Read-only blocks the user's keys: the text stays and the event count remains 2.
    typeText(line, "y");
    EXPECT_EQ(text({kWindow, 4}), "代码设置好");
    EXPECT_EQ(changes.size(), 2U);

    selectAll({kWindow, 4});
    EXPECT_EQ(line->selectedText(), QString::fromUtf8("代码设置好"));
    EXPECT_EQ(child<QLineEdit>("secret")->echoMode(), QLineEdit::Password);
}

TEST_F(UiControlsTest, DateBoxRoundTripsTheDatabaseFormat) {
    std::vector<EventArgs>& changes = record(7, Event::DateChanged);
    struct Case {
        const char* given;
        const char* expected;
    };
    // The order matters, because each case starts from the value the one before it left. A date
    // without a time gets midnight, and the two last inputs, month 13 with day 40 and the empty
    // string, leave 2023-01-05 in place.
    const std::vector<Case> cases = {
        {"2024-02-29 13:45:10", "2024-02-29 13:45:10"},
        {"1999-12-31 23:59:59", "1999-12-31 23:59:59"},
        {"2023-01-05", "2023-01-05 00:00:00"},
        {"2023-13-40 00:00:00", "2023-01-05 00:00:00"},  // invalid: unchanged
        {"", "2023-01-05 00:00:00"},
    };
    for (const Case& c : cases) {
        setDateValue({kWindow, 7}, c.given);
        EXPECT_EQ(dateValue({kWindow, 7}), c.expected) << c.given;
    }
    EXPECT_TRUE(changes.empty()) << "dates set from code raise nothing";

    setDateValue({kWindow, 7}, "2024-03-10 08:30:00");
    QDateTimeEdit* edit = child<QDateTimeEdit>("date");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->calendarPopup());
    edit->setFocus();
    // The Up key steps whichever section is current, so picking the day turns the 10th into the
    // 11th.
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &up);
    ASSERT_EQ(changes.size(), 1U);
    // Stepping the day in the widget must not reset the time to midnight: 08:30:00 survives from
    // the value set above.
    EXPECT_EQ(changes[0].text, "2024-03-11 08:30:00") << "the time the module set stays";
    EXPECT_EQ(dateValue({kWindow, 7}), "2024-03-11 08:30:00");
}

TEST_F(UiControlsTest, StateButtonsShowThePictureOfTheirState) {
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), grey(128, 128, 128);
    for (int state = 0; state < 3; ++state) {
        const QColor colors[] = {red, green, blue};
        // The pictures are as large as the button, 40x30, so a pixel near the corner belongs to
        // the picture of the current state.
        setStatePicture({kWindow, 8}, state, solidPng(colors[state], 40, 30));
    }
    // The two kinds number their states differently. The super button takes normal, hot, pressed;
    // the graphic button takes normal, hot, disabled, pressed, so blue for pressed is at index 3
    // here and at 2 above.
    const QColor graphicColors[] = {red, green, grey, blue};
    for (int state = 0; state < 4; ++state)
        setStatePicture({kWindow, 9}, state, solidPng(graphicColors[state], 40, 30));

    for (int u : {8, 9}) {
        SCOPED_TRACE(u);
        QPushButton* button = child<QPushButton>(u == 8 ? "super" : "graphic");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(pixelAt(button, 3, 3), red) << "normal";
        // No real pointer moves during the test, so entering and leaving are sent by hand to
        // switch the hot state on and off.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(button, &enter);
        EXPECT_EQ(pixelAt(button, 3, 3), green) << "hot";
        sendMouse(button, QEvent::MouseButtonPress, QPointF(5, 5));
        EXPECT_EQ(pixelAt(button, 3, 3), blue) << "pressed";
        sendMouse(button, QEvent::MouseButtonRelease, QPointF(5, 5));
        // The release alone does not end the hover; the normal picture is expected once the
        // pointer has left too.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        EXPECT_EQ(pixelAt(button, 3, 3), red) << "normal again";
    }
    QPushButton* graphic = child<QPushButton>("graphic");
    setEnabled({kWindow, 9}, false);
    EXPECT_EQ(pixelAt(graphic, 3, 3), grey) << "disabled";

    // Without a picture of its own a state shows the normal one; colour slots fill the face.
    setStatePicture({kWindow, 8}, 1, {});
    // With the hot and normal pictures both cleared, the colour slot is what decides the pixel
    // checked below.
    setStatePicture({kWindow, 8}, 0, {});
    setColorSlot({kWindow, 8}, 0, 0x0000ff);  // red in 0x00BBGGRR
    QPushButton* super = child<QPushButton>("super");
    EXPECT_EQ(pixelAt(super, 3, 3), red);
}

TEST_F(UiControlsTest, ButtonsRaiseClickedAndAHandlerMayUnloadTheWindow) {
    std::vector<EventArgs>& clicks = record(8, Event::Clicked);
    // The handler runs inside the button's own mouse event, so unloading must not destroy the
    // widget while that event is still being delivered.
    bind(kWindow, 9, Event::Clicked, [](EventArgs&) { unload(kWindow); });
    click(child<QPushButton>("super"));
    ASSERT_EQ(clicks.size(), 1U);
    EXPECT_EQ(clicks[0].source, (ControlRef{kWindow, 8}));
    click(child<QPushButton>("graphic"));
    // The window counts as unloaded at once, while its widgets are checked only after events have
    // been processed.
    EXPECT_FALSE(isLoaded(kWindow));
    processEvents();
    EXPECT_EQ(child<QPushButton>("graphic"), nullptr);
}

TEST_F(UiControlsTest, ColourPickerAsksTheColourDialog) {
    std::vector<EventArgs>& changes = record(10, Event::ColorChanged);
    setColorValue({kWindow, 10}, 0x00336699);
    EXPECT_EQ(colorValue({kWindow, 10}), 0x00336699);
    EXPECT_TRUE(changes.empty());

    // Queue the answer before the click: the handler asks the dialog synchronously and takes what
    // is queued at that moment.
    queueColorAnswer(0x000000ff);
    click(child<QPushButton>("colour"));
    ASSERT_EQ(changes.size(), 1U);
    // The event carries the new colour as a number in the same layout that colorValue returns.
    EXPECT_EQ(changes[0].value, 0x000000ff);
    EXPECT_EQ(colorValue({kWindow, 10}), 0x000000ff);

    // An empty optional stands for a cancelled dialog: the old colour stays and no second event is
    // raised.
    queueColorAnswer(std::nullopt);  // cancelled
    click(child<QPushButton>("colour"));
    EXPECT_EQ(changes.size(), 1U);
    EXPECT_EQ(colorValue({kWindow, 10}), 0x000000ff);
}

TEST_F(UiControlsTest, TimerTicksWhileEnabledWithAnInterval) {
    int ticks = 0;
    bind(kWindow, 11, Event::Timer, [&](EventArgs&) { ++ticks; });
    // Pumps events for a span of real time. Timers fire from the event loop, so merely sleeping
    // would give no ticks.
    auto runFor = [](int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            processEvents();
    };
    runFor(40);
    EXPECT_EQ(ticks, 0) << "disabled by its definition";
    setEnabled({kWindow, 11}, true);
    runFor(60);
    EXPECT_GT(ticks, 1);
    // An interval of 0 stops the timer although it is still enabled.
    setTimerInterval({kWindow, 11}, 0);
    const int stoppedAt = ticks;
    runFor(40);
    EXPECT_EQ(ticks, stoppedAt);
    // A timer has no window handle, so the answer is 0.
    EXPECT_EQ(handleOf({kWindow, 11}), 0);

    // A tick that unloads its window stops the timer with the window.
    setTimerInterval({kWindow, 11}, 5);
    // Binding again replaces the handler from the start of the test. If both ran, one tick would
    // count twice and the total below would be off.
    bind(kWindow, 11, Event::Timer, [&](EventArgs&) {
        ++ticks;
        unload(kWindow);
    });
    // Enabled was never switched off, so the new interval starts the timer again. 60 ms leaves
    // room for several ticks of 5 ms, yet exactly one may arrive.
    const int beforeUnload = ticks;
    runFor(60);
    EXPECT_EQ(ticks, beforeUnload + 1);
    EXPECT_FALSE(isLoaded(kWindow));
}

TEST_F(UiControlsTest, SimpleKindsTakeTheirPropertiesAndColours) {
    QLabel* inGroup = child<QLabel>("inGroup");
    ASSERT_NE(inGroup, nullptr);
    EXPECT_EQ(inGroup->parentWidget(), child<QGroupBox>("group"));
    EXPECT_TRUE(inGroup->alignment() & Qt::AlignRight);
    EXPECT_EQ(text({kWindow, 12}), "分组");
    // The text of a dialog unit is its title property.
    EXPECT_EQ(text({kWindow, 19}), "打开");
    EXPECT_TRUE(exists({kWindow, 17})) << "placeholder";
    EXPECT_TRUE(exists({kWindow, 18})) << "placeholder";

    // Colours are 0x00BBGGRR, so this is pure green, the same as QColor(0, 255, 0).
    setBackground({kWindow, 20}, 0x0000ff00);
    EXPECT_EQ(background({kWindow, 20}), 0x0000ff00);
    QLabel* label = child<QLabel>("label");
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(pixelAt(label, 1, 1), QColor(0, 255, 0));

    setShapeColors({kWindow, 14}, 0x00ff0000, 0x00000000);  // blue fill, black line
    QFrame* shape = child<QFrame>("shape");
    // (20, 20) lies well inside the 60x40 shape and shows the fill, while (0, 0) lies on its
    // outline.
    EXPECT_EQ(pixelAt(shape, 20, 20), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt(shape, 0, 0), QColor(0, 0, 0));

    // A group box frame in the skin's colour, without restyling the children.
    setFrameColor({kWindow, 12}, 0x000000ff);
    QGroupBox* group = child<QGroupBox>("group");
    const QImage groupImage = group->grab().toImage();
    bool redFrame = false;
    // Searches the rightmost column from the top until one red pixel is found, since the frame of
    // a group box need not begin at the widget's top edge.
    for (int y = 0; y < groupImage.height() && !redFrame; ++y)
        redFrame = groupImage.pixelColor(group->width() - 1, y) == QColor(255, 0, 0);
    EXPECT_TRUE(redFrame);
    // An empty style sheet on the child shows that the frame colour was not written into it.
    EXPECT_TRUE(inGroup->styleSheet().isEmpty());

    setRedraw({kWindow, 20}, false);
    EXPECT_FALSE(label->updatesEnabled());
    setRedraw({kWindow, 20}, true);
    EXPECT_TRUE(label->updatesEnabled());
}

TEST_F(UiControlsTest, PictureBoxesShowStretchAndClearPictures) {
    // The picture is 20x10 and both boxes are 60x40, so (50, 30) lies outside the picture at its
    // own size and inside it when stretched.
    setPicture({kWindow, 15}, solidPng(QColor(0, 0, 255), 20, 10));
    setPicture({kWindow, 16}, solidPng(QColor(0, 0, 255), 20, 10));
    QLabel* plain = child<QLabel>("picture");
    QLabel* stretched = child<QLabel>("stretched");
    EXPECT_FALSE(plain->pixmap().isNull());
    EXPECT_EQ(pixelAt(plain, 2, 2), QColor(0, 0, 255));
    EXPECT_NE(pixelAt(plain, 50, 30), QColor(0, 0, 255)) << "shown at its own size";
    EXPECT_EQ(pixelAt(stretched, 50, 30), QColor(0, 0, 255)) << "stretched over the box";

    setPicture({kWindow, 15}, {});
    EXPECT_TRUE(plain->pixmap().isNull());
    // Bytes that do not decode as a picture leave the box empty rather than failing.
    setPicture({kWindow, 15}, rt::Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g'});
    EXPECT_TRUE(plain->pixmap().isNull());
}

TEST_F(UiControlsTest, VisibilityAndEnabledStateAreTheControlsOwn) {
    setVisible({kWindow, 12}, false);
    EXPECT_FALSE(isVisible({kWindow, 12}));
    // The API reports the flag set on the control itself. Qt's isVisible(), checked next, also
    // takes the parents into account.
    EXPECT_TRUE(isVisible({kWindow, 13})) << "its own flag, though its group is hidden";
    EXPECT_FALSE(child<QLabel>("inGroup")->isVisible());
    setVisible({kWindow, 12}, true);
    EXPECT_TRUE(child<QLabel>("inGroup")->isVisible());

    setEnabled({kWindow, 12}, false);
    EXPECT_FALSE(isEnabled({kWindow, 12}));
    EXPECT_TRUE(isEnabled({kWindow, 13}));
    EXPECT_FALSE(child<QLabel>("inGroup")->isEnabled());

    // A timer has no visible widget, but the flag set for it can still be read back.
    EXPECT_TRUE(isVisible({kWindow, 11})) << "a timer keeps the state";
    setVisible({kWindow, 11}, false);
    EXPECT_FALSE(isVisible({kWindow, 11}));
}

TEST_F(UiControlsTest, FontPointSizeIsTheWidgetsFont) {
    auto* label = testsupport::widgetNamed<QLabel>("label");
    ASSERT_NE(label, nullptr);
    QFont font = label->font();
    // The font is changed on the widget directly, so the API has to read it from there to answer
    // 13.
    font.setPointSize(13);
    label->setFont(font);
    EXPECT_EQ(fontPointSize({kWindow, 20}), 13);
    // A unit the window does not have gives 0.
    EXPECT_EQ(fontPointSize({kWindow, 999}), 0);
}

}  // namespace
