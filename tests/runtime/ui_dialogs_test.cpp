/*
 * Checks the file, colour and font dialogs and the shell-open call in two modes. Without a person,
 * answers queued beforehand are handed out in order and an empty queue counts as cancel, so
 * nothing blocks. Inside an InteractiveScope the real Qt dialogs open modally, and a timer-driven
 * helper finds the dialog, acts on it and lets the blocking call return. The helper must exist
 * before the dialog call, because that call does not return until its dialog is closed. The queues
 * are shared state, cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/presence.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/qt_application.h"

namespace {

using rt::ui::FontChoice;
using testsupport::InteractiveScope;

// Runs `act` once on the first shown dialog of type T (and object name, when given). A dialog
// still open 5 s later is rejected with a failure, so that a fault cannot hang the run.
template <typename T>
class WhenModal {
  public:
    // Starts polling every 10 ms at once. The polls are served by the event loop that the modal
    // dialog runs, which is how the action gets in while the test itself is blocked.
    explicit WhenModal(std::function<void(T*)> act, QString name = {})
        : act_(std::move(act)), name_(std::move(name)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
        poll_.start(10);
    }

    // Lets a test assert that its action really ran, since a dialog that never showed would leave
    // the captured values at their defaults.
    bool seen = false;

  private:
    // Works in two phases: until a match is found it scans the top-level widgets, and afterwards
    // it waits for that dialog to close. Every poll that ends neither phase counts towards the
    // time limit.
    void poll() {
        if (!seen) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<T*>(widget);
                if (dialog == nullptr || !dialog->isVisible()) continue;
                if (!name_.isEmpty() && dialog->objectName() != name_) continue;
                // Set before the action runs, so a poll served by an event loop inside the action
                // cannot run it a second time.
                seen = true;
                acted_ = dialog;
                act_(dialog);
                return;
            }
        } else if (!acted_ || !acted_->isVisible()) {
            // A null pointer means the dialog was destroyed, a hidden one that it was closed;
            // either way there is nothing left to guard.
            poll_.stop();
            return;
        }
        // 500 polls of 10 ms make the 5 s limit.
        if (++ticks_ < 500) return;
        poll_.stop();
        QStringList shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible()) continue;
            shown << QString("%1 \"%2\"")
                         .arg(widget->metaObject()->className(), widget->windowTitle());
            // Rejects every visible dialog, not only one of type T, so that whichever one is
            // blocking the test lets go.
            if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
        }
        ADD_FAILURE() << (seen ? "the dialog stayed open" : "no dialog showed")
                      << "; shown: " << shown.join(", ").toStdString();
    }

    std::function<void(T*)> act_;
    QString name_;
    // Becomes null by itself when the dialog is deleted, so a later poll never touches a dead
    // object.
    QPointer<T> acted_;
    QTimer poll_;
    int ticks_ = 0;
};

class UiDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::qtApplication();
        rt::ui::clearDialogQueues();
    }
    void TearDown() override { rt::ui::clearDialogQueues(); }
};

TEST_F(UiDialogs, ScriptedAnswersComeInOrderThenCancelWithoutAPerson) {
    // Without it the unscripted dialogs would wait for a person.
    ASSERT_FALSE(rt::ui::personPresent());
    rt::ui::queueOpenFileAnswer({"/tmp/a.txt", "/tmp/b.txt"});
    // An empty list takes its turn in the queue as a cancelled dialog; it does not shorten the
    // queue.
    rt::ui::queueOpenFileAnswer({});
    rt::ui::queueOpenFileAnswer({"/tmp/c.txt"});
    rt::ui::queueSaveFileAnswer("/tmp/out.doc");
    rt::ui::queueSaveFileAnswer("");
    rt::ui::queueColorAnswer(0x00123456);
    rt::ui::queueColorAnswer(std::nullopt);
    FontChoice font;
    font.face = "宋体";
    font.size = 12;
    font.bold = true;
    font.color = 0x0000FF;
    rt::ui::queueFontAnswer(font);
    rt::ui::queueFontAnswer(std::nullopt);

    // A dialog that waited for somebody would show up as lost time, which the 2 s limit below
    // catches.
    const auto started = std::chrono::steady_clock::now();
    const rt::ui::OpenFileRequest open{"打开", "", "", true};
    EXPECT_EQ(rt::ui::openFileDialog(open), (std::vector<std::string>{"/tmp/a.txt", "/tmp/b.txt"}));
    EXPECT_TRUE(rt::ui::openFileDialog(open).empty());
    EXPECT_EQ(rt::ui::openFileDialog(open), std::vector<std::string>{"/tmp/c.txt"});
    // The fourth call finds the queue used up and answers as if cancelled.
    EXPECT_TRUE(rt::ui::openFileDialog(open).empty());

    const rt::ui::SaveFileRequest save{"保存", "", "报告.doc", ""};
    EXPECT_EQ(rt::ui::saveFileDialog(save), "/tmp/out.doc");
    EXPECT_EQ(rt::ui::saveFileDialog(save), "");
    EXPECT_EQ(rt::ui::saveFileDialog(save), "");

    EXPECT_EQ(rt::ui::colorDialog(0), std::optional<rt::ui::Color>(0x00123456));
    EXPECT_EQ(rt::ui::colorDialog(0), std::nullopt);
    EXPECT_EQ(rt::ui::colorDialog(0), std::nullopt);

    const std::optional<FontChoice> first = rt::ui::fontDialog({});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->face, "宋体");
    EXPECT_EQ(first->size, 12);
    EXPECT_TRUE(first->bold);
    EXPECT_EQ(first->color, 0x0000FF);
    EXPECT_FALSE(rt::ui::fontDialog({}).has_value());
    EXPECT_FALSE(rt::ui::fontDialog({}).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    // An answer that no dialog has asked for must not survive the clearing and reach a later call.
    rt::ui::queueSaveFileAnswer("/tmp/left.over");
    rt::ui::clearDialogQueues();
    EXPECT_EQ(rt::ui::saveFileDialog(save), "");
}

TEST_F(UiDialogs, ShellOpenRecordsThePathAndStartsNothing) {
    // The test depends on this mode, in which paths are only recorded and every call answers true.
    ASSERT_TRUE(rt::ui::personRuledOut());
    EXPECT_TRUE(rt::ui::shellOpen("/tmp/报告 1.doc"));
    EXPECT_TRUE(rt::ui::shellOpen("/tmp/b.txt"));
    EXPECT_EQ(rt::ui::shellOpened(), (std::vector<std::string>{"/tmp/报告 1.doc", "/tmp/b.txt"}));
    // Clearing the dialog queues also empties the record of opened paths.
    rt::ui::clearDialogQueues();
    EXPECT_TRUE(rt::ui::shellOpened().empty());
}

// With a person at the screen the desktop is asked; no program takes this made-up type.
TEST_F(UiDialogs, ShellOpenAnswersFalseForATypeNoProgramTakes) {
    const QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("数据.tmzq7");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length is given because the data begins with a zero byte, which would otherwise end
        // the string at once.
        file.write(QByteArray("\x00\x01\xfe\xff", 4));
    }
    // Starts as true, so the false checked below can only come from the call.
    bool opened = true;
    {
        const InteractiveScope interactive;
        opened = rt::ui::shellOpen(path.toStdString());
    }
    EXPECT_FALSE(opened);
    // The path is recorded even though opening it failed.
    EXPECT_EQ(rt::ui::shellOpened(), std::vector<std::string>{path.toStdString()});
}

TEST_F(UiDialogs, FiltersBecomeQtNameFilters) {
    // A filter is a list of description and pattern pairs split by bars. Semicolons become spaces,
    // blanks around patterns are dropped, and a description that already shows its pattern gets it
    // appended again. The last part of the third case has no pattern and is left out, and an empty
    // filter becomes a single entry for all files.
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"描述|*.txt;*.doc|所有文件|*.*", {"描述 (*.txt *.doc)", "所有文件 (*.*)"}},
        {"图片| *.png ; *.jpg ", {"图片 (*.png *.jpg)"}},
        {"文本 (*.txt)|*.txt|没有模式", {"文本 (*.txt) (*.txt)"}},
        {"", {"All Files (*)"}},
    };
    const QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList shown;
        QString title;
        // Starts at a mode other than the expected one, so ExistingFiles must have been read from
        // the dialog.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        WhenModal<QFileDialog> driver([&](QFileDialog* dialog) {
            shown = dialog->nameFilters();
            title = dialog->windowTitle();
            mode = dialog->fileMode();
            dialog->reject();
        });
        std::vector<std::string> answer;
        {
            const InteractiveScope interactive;
            answer = rt::ui::openFileDialog(
                {"选择附件", c.filter, directory.path().toStdString(), true});
        }
        ASSERT_TRUE(driver.seen);
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(title, QString::fromUtf8("选择附件"));
        EXPECT_EQ(mode, QFileDialog::ExistingFiles);
        EXPECT_TRUE(answer.empty());
    }
}

TEST_F(UiDialogs, RealDialogsAnswerWhatThePersonChose) {
    const QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString chosen = directory.filePath("附件.txt");
    {
        // Opening for writing creates the empty file, so that the dialog has an existing one to
        // pick.
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const InteractiveScope interactive;

    // One driver at a time: each would act on any dialog of its type.
    {
        WhenModal<QFileDialog> pickOne([&](QFileDialog* dialog) {
            // selectFile leaves a focused name field alone, as it would a person's typing.
            if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own, through QDialog
        });
        EXPECT_EQ(
            rt::ui::openFileDialog({"打开", "文本|*.txt", directory.path().toStdString(), false}),
            std::vector<std::string>{chosen.toStdString()});
    }
    {
        QString presetName;
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        WhenModal<QFileDialog> saveAs([&](QFileDialog* dialog) {
            acceptMode = dialog->acceptMode();
            // Reads the suggested name before accepting. Nothing is typed, so the returned path is
            // the start folder plus this name.
            presetName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_EQ(rt::ui::saveFileDialog(
                      {"保存", "文档|*.doc", "报告.doc", directory.path().toStdString()}),
                  directory.filePath("报告.doc").toStdString());
        EXPECT_EQ(acceptMode, QFileDialog::AcceptSave);
        EXPECT_EQ(presetName, QString::fromUtf8("报告.doc"));
    }
    {
        QColor initial;
        WhenModal<QColorDialog> color([&](QColorDialog* dialog) {
            initial = dialog->currentColor();
            dialog->setCurrentColor(QColor(0x01, 0x02, 0x03));
            dialog->accept();
        });
        // Both directions swap the byte order: red 1, green 2, blue 3 come back as 0x00030201, and
        // the start colour 0x00FF8000 shows up as red 0x00, green 0x80, blue 0xFF.
        EXPECT_EQ(rt::ui::colorDialog(0x00FF8000), std::optional<rt::ui::Color>(0x00030201));
        EXPECT_EQ(initial, QColor(0x00, 0x80, 0xFF));
    }
    {
        WhenModal<QColorDialog> cancelColor([](QColorDialog* dialog) { dialog->reject(); });
        EXPECT_EQ(rt::ui::colorDialog(0x00FF8000), std::nullopt);
        EXPECT_TRUE(cancelColor.seen);
    }
    // Size is changed in the dialog below, while italic and colour are left alone and must come
    // back as given here.
    FontChoice start;
    start.size = 11;
    start.italic = true;
    start.color = 0x00332211;
    {
        WhenModal<QDialog> font([](QDialog* dialog) {
            // The controls are found by object name, so renaming them in the font dialog breaks
            // this test.
            dialog->findChild<QSpinBox*>("size")->setValue(14);
            dialog->findChild<QCheckBox*>("bold")->setChecked(true);
            dialog->findChild<QCheckBox*>("strikeOut")->setChecked(true);
            dialog->accept();
        });
        const std::optional<FontChoice> answer = rt::ui::fontDialog(start);
        ASSERT_TRUE(font.seen);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->size, 14);
        EXPECT_TRUE(answer->bold);
        EXPECT_TRUE(answer->italic);
        EXPECT_FALSE(answer->underline);
        EXPECT_TRUE(answer->strikeOut);
        EXPECT_EQ(answer->color, 0x00332211);
        // The start value names no face, yet an accepted dialog still answers with one.
        EXPECT_FALSE(answer->face.empty());
    }
    {
        // Any dialog is a QDialog, so the object name is what ties this driver to the font dialog.
        WhenModal<QDialog> cancelFont([](QDialog* dialog) { dialog->reject(); }, "fontDialog");
        EXPECT_FALSE(rt::ui::fontDialog(start).has_value());
        EXPECT_TRUE(cancelFont.seen);
    }
}

}  // namespace
