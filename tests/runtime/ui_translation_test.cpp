// Qt's stock dialogs inside the Chinese window: their buttons and labels come from Qt's own
// catalogue, which the runtime loads when it sets up the application.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/translations.h"
#include "runtime/ui/windows.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/ui_window.h"

namespace {

using testsupport::InteractiveScope;
using testsupport::OnModalDialog;

QString screenshotPath(const char* name) {
    const char* buildDir = std::getenv("TM_BUILD_DIR");
    const QString base = buildDir != nullptr && *buildDir != '\0' ? buildDir : ".";
    return base + "/screenshots/" + name;
}

void photograph(QWidget* dialog, const char* name) {
    const QString path = screenshotPath(name);
    // Saving an image does not create directories, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(dialog->grab().save(path, "PNG")) << path.toStdString();
}

// "打开(&O)" and "&Open" without their mnemonic marks.
QString plain(QString text) {
    // The bracketed form has to go first. Removing the bare mark before it would turn "打开(&O)"
    // into "打开(O)", which the pattern no longer matches.
    text.remove(QRegularExpression("\\(&.\\)"));
    text.remove('&');
    return text.trimmed();
}

// One character from the CJK Unified Ideographs block is enough, so a text that mixes Chinese with
// Latin letters or punctuation also counts.
bool hasHan(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    }
    return false;
}

QStringList buttonTexts(const QWidget* dialog) {
    QStringList texts;
    // Buttons that are hidden or carry just an icon are left out, since they show no text that
    // could be translated.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) texts << plain(button->text());
    }
    return texts;
}

// The texts on an OK/Cancel message box of the runtime, read while it is shown.
QStringList messageBoxButtons(const char* screenshot = nullptr) {
    QStringList texts;
    bool seen = false;
    // The handler has to be in place before messageBox() is called, because that call returns once
    // the dialog is answered, and the answer comes from this handler.
    const OnModalDialog person([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // Any other dialog is dismissed so that the blocked call can return; seen stays false and
        // the expectation below reports it.
        if (box == nullptr) {
            dialog->reject();
            return;
        }
        seen = true;
        for (const QAbstractButton* button : box->buttons())
            texts << plain(button->text());
        // The picture is taken before the click, which closes the box.
        if (screenshot != nullptr) photograph(box, screenshot);
        box->button(QMessageBox::Cancel)->click();
    });
    const InteractiveScope interactive;
    const rt::ui::MessageAnswer answer =
        rt::ui::messageBox("提示", "附件已保存。", rt::ui::MessageButtons::OkCancel);
    EXPECT_TRUE(seen) << "no message box showed";
    EXPECT_EQ(answer, rt::ui::MessageAnswer::Cancel);
    return texts;
}

class UiTranslation : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application must exist before any dialog can be created. Both queues are emptied so
        // that nothing an earlier test left in them carries over.
        ASSERT_TRUE(testsupport::startUiApplication());
        rt::ui::clearMessageQueue();
        rt::ui::clearDialogQueues();
    }
    void TearDown() override {
        // What the runtime set up, for the tests after this one in the same program.
        rt::ui::useQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString());
    }
};

TEST_F(UiTranslation, MessageBoxButtonsAreChinese) {
    const QStringList texts = messageBoxButtons("message_box_zh.png");
    ASSERT_EQ(texts.size(), 2);
    for (const QString& text : texts)
        EXPECT_TRUE(hasHan(text)) << text.toStdString();
    EXPECT_FALSE(texts.contains("OK"));
    EXPECT_FALSE(texts.contains("Cancel"));
}

TEST_F(UiTranslation, FileDialogButtonsAndLabelsAreChinese) {
    const QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QStringList buttons;
    QStringList labels;
    bool seen = false;
    // Texts and picture are taken inside the handler, while the dialog is still on the screen.
    // Rejecting it then lets openFileDialog() return, with an empty result because nothing was
    // chosen.
    const OnModalDialog person([&](QDialog* dialog) {
        seen = qobject_cast<QFileDialog*>(dialog) != nullptr;
        buttons = buttonTexts(dialog);
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) labels << plain(label->text());
        }
        photograph(dialog, "file_dialog_zh.png");
        dialog->reject();
    });
    {
        // The interactive scope covers just the call itself and ends before the results are
        // checked.
        const InteractiveScope interactive;
        EXPECT_TRUE(
            rt::ui::openFileDialog({"选择附件", "所有文件|*.*", directory.path().toStdString()})
                .empty());
    }
    ASSERT_TRUE(seen) << "no file dialog showed";
    // 打开 and 取消 at least; every caption on a button or a label is Chinese.
    EXPECT_GE(buttons.size(), 2);
    for (const QString& text : buttons)
        EXPECT_TRUE(hasHan(text)) << "button " << text.toStdString();
    EXPECT_FALSE(labels.isEmpty());
    for (const QString& text : labels)
        EXPECT_TRUE(hasHan(text)) << "label " << text.toStdString();
}

// A machine without Qt's catalogues: Qt's English, and the runtime works on.
TEST_F(UiTranslation, WithoutTheCataloguesTheDialogsStayEnglish) {
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Two different failures must both give false: a directory that exists but holds no catalogue,
    // and a path that does not exist.
    EXPECT_FALSE(rt::ui::useQtTranslations(empty.path().toStdString()));
    EXPECT_FALSE(rt::ui::useQtTranslations(empty.filePath("missing").toStdString()));
    EXPECT_TRUE(rt::ui::ensureApplication());
    // The exact texts also show that the failed loads dropped the Chinese catalogue that was
    // active before; otherwise the buttons would still carry Han characters.
    EXPECT_EQ(messageBoxButtons(), (QStringList{"OK", "Cancel"}));

    // Loading works again in the same process, and the next message box already uses it, without a
    // restart of the application.
    EXPECT_TRUE(rt::ui::useQtTranslations(
        QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()));
    const QStringList again = messageBoxButtons();
    ASSERT_EQ(again.size(), 2);
    EXPECT_TRUE(hasHan(again[0])) << again[0].toStdString();
}

}  // namespace
