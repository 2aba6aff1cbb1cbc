/*
 * Exercises how document editor units load, save, print and copy their content, judged on the
 * QTextDocument behind the real widget. A test typically loads bytes or builds a document,
 * inspects the text, tables and images Qt now holds, then saves and compares the bytes. The window
 * has an editable unit, a read-only one and a label, so content can travel between two editors and
 * calls can be aimed at the wrong kind of control. The window and temporary folder are new for
 * each test, but print answers are queued outside the fixture and so are cleared before and after
 * it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using namespace rt::ui;
using rt::Bytes;
using testsupport::unit;

constexpr int kWindow = 7301;
constexpr const char* kCaption = "文档编辑测试 7301";
constexpr ControlRef kEditor{kWindow, 1};
constexpr ControlRef kView{kWindow, 2};
constexpr ControlRef kLabel{kWindow, 3};

// Finds the widget by window caption and unit name, bypassing the functions under test, so their
// results can be compared with Qt's own state.
QTextEdit* textEdit(const char* name) {
    return testsupport::childOf<QTextEdit>(kCaption, name);
}

// Four quadrants of different colours, so a scaled, cropped or blank copy shows.
QImage quadrants() {
    // A new QImage has undefined pixels, hence the fill before painting.
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Source mode writes colours with their alpha as given instead of blending them. The last
    // quadrant keeps alpha 128, so a save that loses transparency is caught too.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 12, 8, QColor(255, 0, 0));
    painter.fillRect(12, 0, 12, 8, QColor(0, 160, 0));
    painter.fillRect(0, 8, 12, 8, QColor(0, 0, 255));
    painter.fillRect(12, 8, 12, 8, QColor(20, 40, 60, 128));
    return image;
}

// Pairs the name stored in the text with the picture found under it, since a right name can still
// lead to no picture.
struct ImageUse {
    QString name;
    QImage image;
};

// Every image of the document with the picture its document resolves it to.
std::vector<ImageUse> imagesOf(QTextDocument& document) {
    std::vector<ImageUse> images;
    // Blocks inside table cells are part of this chain, so images in tables are found as well.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
            QImage image;
            // A resource can be held as a decoded image, a pixmap or encoded bytes, depending on
            // who added it. If none of these yields a picture, the entry stays in the list with a
            // null image, so the count is right but the comparison fails.
            if (resource.typeId() == QMetaType::QImage) {
                image = resource.value<QImage>();
            } else if (resource.typeId() == QMetaType::QPixmap) {
                image = resource.value<QPixmap>().toImage();
            } else {
                image = QImage::fromData(resource.toByteArray());
            }
            // QImage equality takes the pixel format into account, so both sides of a comparison
            // are brought to ARGB32.
            images.push_back({name, image.convertToFormat(QImage::Format_ARGB32)});
        }
    }
    return images;
}

// Searches in document order for a block that lies in a table; a document without tables gives
// null.
QTextTable* firstTable(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (auto* table = QTextCursor(block).currentTable()) return table;
    }
    return nullptr;
}

class UiDocumentEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Widgets cannot exist before the application object, so this has to precede the window.
        ASSERT_TRUE(testsupport::startUiApplication());
        ASSERT_TRUE(folder_.isValid());
        window_.emplace(testsupport::windowDef(
            kWindow, "documents", kCaption, {0, 0, 640, 480},
            {
                unit(1, "editor", ControlKind::DocumentEditor, {10, 10, 300, 400}),
                unit(2, "view", ControlKind::DocumentEditor, {320, 10, 300, 400}, 0,
                     {{"readonly", "1"}}),
                unit(3, "label", ControlKind::Label, {10, 420, 100, 20}),
            }));
        ASSERT_TRUE(window_->loaded());
        // An answer left by an earlier test would otherwise be taken by the first print here.
        clearPrintQueue();
    }
    // Clearing again here keeps answers that a test queued but did not use, for instance after a
    // failed assertion, from reaching whatever runs next.
    void TearDown() override {
        window_.reset();
        clearPrintQueue();
    }

    std::string path(const char* name) const {
        return QDir(folder_.path()).filePath(QString::fromUtf8(name)).toStdString();
    }

    QTemporaryDir folder_;
    std::optional<testsupport::LoadedWindow> window_;
};

TEST_F(UiDocumentEditorTest, ViewsAreRealEditorsAndReadOnlyByProperty) {
    QTextEdit* editor = textEdit("editor");
    QTextEdit* view = textEdit("view");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->geometry(), QRect(320, 10, 300, 400));
}

TEST_F(UiDocumentEditorTest, HeadingTableAndImageSurviveContentAndLoad) {
    QTextEdit* editor = textEdit("editor");
    ASSERT_NE(editor, nullptr);
    QTextDocument& document = *editor->document();
    // An image added as a resource under a plain name, the way pasted and dropped images arrive:
    // only its embedding lets the bytes stand on their own.
    const QImage picture = quadrants();
    // The resource belongs to this one document. Bytes that merely mention the name pasted-1 would
    // show no picture in another editor.
    document.addResource(QTextDocument::ImageResource, QUrl("pasted-1"), picture);

    QTextCursor cursor(&document);
    cursor.insertHtml(QString::fromUtf8("<h1>缺陷标题</h1>"));
    // The explicit default formats end the heading. A plain insertBlock would carry heading level
    // 1 over to the paragraph, and the level 0 expected after loading would not hold.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(QString::fromUtf8("复现步骤 "));
    QTextImageFormat image;
    image.setName("pasted-1");
    cursor.insertImage(image);
    QTextTable* table = cursor.insertTable(3, 2);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            // The text encodes the cell's place, so row 2, column 1 holds 格2-1 and swapped rows or
            // columns would show after loading.
            table->cellAt(row, column)
                .firstCursorPosition()
                .insertText(QString::fromUtf8("格%1-%2").arg(row).arg(column));
        }
    }
    // Taken before saving, as the reference for both the first load and the later round trip.
    const std::string text = document.toPlainText().toStdString();

    const Bytes saved = editorContent(kEditor);
    const QByteArray html(reinterpret_cast<const char*>(saved.data()),
                          static_cast<qsizetype>(saved.size()));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML"));
    EXPECT_TRUE(html.contains("data:image/png;base64,"));
    EXPECT_FALSE(html.contains("src=\"pasted-1\""));

    // Loaded into the other view, which never saw the resource.
    editorLoad(kView, saved);
    QTextDocument& loaded = *textEdit("view")->document();
    EXPECT_EQ(loaded.toPlainText().toStdString(), text);
    // The first block must still be the heading and the second must not be, which shows that the
    // level is stored per paragraph.
    EXPECT_EQ(loaded.begin().blockFormat().headingLevel(), 1);
    EXPECT_EQ(loaded.begin().next().blockFormat().headingLevel(), 0);
    QTextTable* loadedTable = firstTable(loaded);
    ASSERT_NE(loadedTable, nullptr);
    EXPECT_EQ(loadedTable->rows(), 3);
    EXPECT_EQ(loadedTable->columns(), 2);
    EXPECT_EQ(loadedTable->cellAt(2, 1).firstCursorPosition().block().text(),
              QString::fromUtf8("格2-1"));
    const std::vector<ImageUse> images = imagesOf(loaded);
    ASSERT_EQ(images.size(), 1U);
    EXPECT_TRUE(images[0].name.startsWith("data:image/png;base64,"));
    EXPECT_EQ(images[0].image, picture.convertToFormat(QImage::Format_ARGB32));

    // The editor writes the defaults it read back explicitly; from then on the bytes are a fixed
    // point, so saving a loaded document unchanged never alters a stored row.
    const Bytes resaved = editorContent(kView);
    editorLoad(kEditor, resaved);
    EXPECT_EQ(rt::viewOf(editorContent(kEditor)), rt::viewOf(resaved));
    EXPECT_EQ(editor->toPlainText().toStdString(), text);
}

// A photo-like picture whose PNG is hundreds of kilobytes, as screenshots in reports are.
QImage noise(int width, int height) {
    // The fixed seed makes the picture the same on every run. Noise hardly compresses, so the PNG
    // stays near the 320 x 320 x 3 = 307200 bytes of raw colour.
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        // RGB32 takes four bytes per pixel, so a scan line can be written as 32-bit values.
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
            state = state * 1664525U + 1013904223U;
            // The shift drops the low eight bits, the least random ones of such a generator, and
            // the remaining 24 become the colour. The mask sets the top byte to opaque.
            line[x] = 0xff000000U | (state >> 8);
        }
    }
    return image;
}

TEST_F(UiDocumentEditorTest, LargeImageKeepsItsBytesThroughViewSaveAndClipboard) {
    const QImage picture = noise(320, 320);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const QByteArray source = "data:image/png;base64," + png.toBase64();
    // Guards the premise of the test: a smaller picture might not show how large ones are handled.
    ASSERT_GT(source.size(), 200 * 1024);
    const QByteArray html =
        "<html><body><p>前</p><p><img src=\"" + source + "\" /></p><p>后</p></body></html>";
    editorLoad(kView, Bytes(html.begin(), html.end()));

    QTextDocument& shown = *textEdit("view")->document();
    const std::vector<ImageUse> images = imagesOf(shown);
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].image, picture.convertToFormat(QImage::Format_ARGB32));
    // Every layout pass and paint looks the image up by this name.
    EXPECT_LT(images[0].name.size(), 100);

    const Bytes saved = editorContent(kView);
    const QByteArray savedHtml(reinterpret_cast<const char*>(saved.data()),
                               static_cast<qsizetype>(saved.size()));
    // Comparing the complete base64 string is stricter than comparing pixels, because encoding the
    // picture again could give other bytes for the same image.
    EXPECT_TRUE(savedHtml.contains("src=\"" + source + "\"")) << "the stored bytes, not re-encoded";
    // The short name is internal to the view; in saved bytes it would point at nothing.
    EXPECT_FALSE(savedHtml.contains(images[0].name.toUtf8()));

    // Into the other editor through the clipboard, which knows nothing of the view's names.
    textEdit("view")->selectAll();
    // Copying has to work from the read-only view, and the paste goes to the editable unit.
    editorCopy(kView);
    editorPaste(kEditor);
    const std::vector<ImageUse> pasted = imagesOf(*textEdit("editor")->document());
    ASSERT_EQ(pasted.size(), 1U);
    EXPECT_EQ(pasted[0].image, picture.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(UiDocumentEditorTest, EmptyBytesAndClearGiveTheEmptyDocument) {
    QTextEdit* editor = textEdit("editor");
    ASSERT_NE(editor, nullptr);
    const Bytes document = rt::bytesOf("<html><body><p>有内容</p></body></html>");
    for (bool viaClear : {false, true}) {
        SCOPED_TRACE(viaClear ? "editorClear" : "empty bytes");
        editorLoad(kEditor, document);
        // Both ways of emptying start from a document with text, so the checks below cannot pass
        // merely because nothing was loaded.
        ASSERT_EQ(editor->toPlainText(), QString::fromUtf8("有内容"));
        if (viaClear) {
            editorClear(kEditor);
        } else {
            editorLoad(kEditor, {});
        }
        EXPECT_TRUE(editor->document()->isEmpty());
        // An empty document saves as no bytes at all, not as an HTML frame without content, so
        // empty input comes back as empty output.
        EXPECT_TRUE(editorContent(kEditor).empty());
        EXPECT_FALSE(editor->document()->isUndoAvailable()) << "a load is not an edit";
    }
}

TEST_F(UiDocumentEditorTest, BytesThatAreNotUtf8HtmlLoadAsPlainText) {
    QTextEdit* editor = textEdit("editor");
    ASSERT_NE(editor, nullptr);
    struct Case {
        const char* what;
        Bytes bytes;
        QString text;
    };
    // Each byte that cannot be decoded becomes one U+FFFD: the four GBK bytes form no valid UTF-8
    // sequence and give four of them. Markup next to broken bytes stays visible as text. The NUL
    // case passes its length of 3 explicitly, as the conversion would otherwise stop after the a.
    const std::vector<Case> cases = {
        {"broken UTF-8 around markup", rt::bytesOf("ab\xff\xfe<b>x</b>"),
         QString::fromUtf8("ab\xef\xbf\xbd\xef\xbf\xbd<b>x</b>")},
        {"GBK bytes", rt::bytesOf("\xb2\xe2\xca\xd4"), QString(4, QChar::ReplacementCharacter)},
        {"UTF-8 text without markup", rt::bytesOf("第一行\n  第二行 <不是标签"),
         QString::fromUtf8("第一行\n  第二行 <不是标签")},
        {"NUL bytes", Bytes{'a', 0, 'b'}, QString::fromUtf8("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editorLoad(kEditor, c.bytes);
        EXPECT_EQ(editor->toPlainText(), c.text);
    }
    // Plain text keeps its lines and spaces, which HTML would have collapsed.
    editorLoad(kEditor, rt::bytesOf("第一行\n  第二行"));
    // Each line becomes a block of its own, so the break is a paragraph and not a character inside
    // one.
    EXPECT_EQ(editor->document()->blockCount(), 2);
}

TEST_F(UiDocumentEditorTest, GbkTextFileOpensAsItsText) {
    QTextEdit* view = textEdit("view");
    ASSERT_NE(view, nullptr);
    // 乗 ends in 0x5C, which a byte-wise reading takes for a backslash.
    const QByteArray gbk("\x81\x5c\xb1\xed\xb2\xe2\xca\xd4\r\nok");
    const std::string file = path("test.txt");
    {
        // Closing the file at the end of this scope flushes the bytes before the editor opens it.
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(gbk), gbk.size());
    }
    // Gives the view earlier content, so the check below also shows that opening a file replaces
    // the text instead of adding to it.
    editorLoad(kView, rt::bytesOf("<p>之前</p>"));
    ASSERT_TRUE(editorOpenTextFile(kView, file));
    EXPECT_EQ(view->toPlainText(), QString::fromUtf8("乗表测试\nok"));
    // The CR LF pair counts as one line break; taken as two, it would leave an empty block in
    // between.
    EXPECT_EQ(view->document()->blockCount(), 2);

    EXPECT_FALSE(editorOpenTextFile(kView, path("missing.txt")));
    EXPECT_EQ(view->toPlainText(), QString::fromUtf8("乗表测试\nok")) << "unchanged";
}

TEST_F(UiDocumentEditorTest, ViewSettingIsKeptAcrossLoads) {
    EXPECT_EQ(editorViewSetting(kView), 0);
    editorLoad(kView, rt::bytesOf("<p>一</p>"));
    QTextEdit* view = textEdit("view");
    ASSERT_NE(view, nullptr);
    // Puts the caret away from the start, since position 0 would otherwise be true before the
    // setting changed.
    view->moveCursor(QTextCursor::End);
    editorSetViewSetting(kView, 1);
    EXPECT_EQ(editorViewSetting(kView), 1);
    EXPECT_EQ(view->textCursor().position(), 0) << "the page view starts at the top";
    // The setting belongs to the control and not to the document, so replacing the content must
    // not reset it.
    editorLoad(kView, rt::bytesOf("<p>二</p>"));
    EXPECT_EQ(editorViewSetting(kView), 1);
    editorSetViewSetting(kView, 3);
    EXPECT_EQ(editorViewSetting(kView), 3);
    EXPECT_EQ(editorViewSetting(kEditor), 0) << "each editor keeps its own";
}

TEST_F(UiDocumentEditorTest, ItemOneIsTheTitleAndOutlivesLoadsWithoutOne) {
    const std::string before = editorItemText(kView, 1);
    EXPECT_EQ(before, "");
    editorSetItemText(kView, 1, "测试内容");
    EXPECT_EQ(editorItemText(kView, 1), "测试内容");
    // The title lives in Qt's document metadata, which a new load can wipe; the checks after the
    // loads depend on it being carried over.
    EXPECT_EQ(textEdit("view")->document()->metaInformation(QTextDocument::DocumentTitle),
              QString::fromUtf8("测试内容"));

    editorLoad(kView, rt::bytesOf("<p>记录</p>"));
    EXPECT_EQ(editorItemText(kView, 1), "测试内容");
    const std::string empty = path("empty.txt");
    // The temporary QFile creates the file and closes it at the end of the statement, leaving zero
    // bytes on disk.
    QFile(QString::fromStdString(empty)).open(QIODevice::WriteOnly);
    ASSERT_TRUE(editorOpenTextFile(kView, empty));
    EXPECT_EQ(editorItemText(kView, 1), "测试内容");
    // A title in the loaded document wins over the one kept from before.
    editorLoad(kView, rt::bytesOf("<html><head><title>自带标题</title></head><p>x</p></html>"));
    EXPECT_EQ(editorItemText(kView, 1), "自带标题");

    // Item 2 is not stored: setting it is ignored, it reads back empty and the title is left
    // alone.
    editorSetItemText(kView, 2, "别的");
    EXPECT_EQ(editorItemText(kView, 2), "");
    EXPECT_EQ(editorItemText(kView, 1), "自带标题");
    EXPECT_EQ(editorItemText(kEditor, 1), "");
}

TEST_F(UiDocumentEditorTest, ScriptedPrintWritesPdfAndCancelWritesNothing) {
    editorLoad(kView, rt::bytesOf("<h1>打印</h1><table border=1><tr><td>甲</td><td>乙</td></tr>"
                                  "</table>"));
    const std::string cancelled = path("cancelled.pdf");
    const std::string printed = path("printed.pdf");
    // Answers are used in the order they were queued, so the first print is cancelled and the
    // second writes the file. Separate paths show which of the two produced output.
    queuePrintAnswer(false, cancelled);
    queuePrintAnswer(true, printed);

    EXPECT_FALSE(editorPrint(kView));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cancelled)));
    EXPECT_TRUE(editorPrint(kView));
    QFile pdf(QString::fromStdString(printed));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The signature and a minimum size tell a real PDF from a file that was created but left
    // empty.
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 500);

    // A PDF that cannot be written is a failed print, not a success.
    queuePrintAnswer(true, path("no-such-dir/x.pdf"));
    EXPECT_FALSE(editorPrint(kView));
}

TEST_F(UiDocumentEditorTest, UnscriptedPrintWithoutAPersonIsCancelled) {
    editorLoad(kView, rt::bytesOf("<p>内容</p>"));
    // With no answer queued the call must return false at once; waiting for a dialog would hang
    // the test.
    EXPECT_FALSE(editorPrint(kView));
}

TEST_F(UiDocumentEditorTest, UnloadedWindowsAndOtherKindsGetNeutralAnswers) {
    const std::string file = path("plain.txt");
    {
        QFile out(QString::fromStdString(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("text");
    }
    const std::string pdf = path("kept.pdf");
    queuePrintAnswer(true, pdf);
    // Covers a window that is not loaded, a control of another kind and a unit number the window
    // does not define. The setters must be harmless and the getters must answer with empty or zero
    // values.
    for (ControlRef ref : {ControlRef{kWindow + 1, 1}, kLabel, ControlRef{kWindow, 99}}) {
        // Folds both numbers into one label: the label control, unit 3 of window 7301, shows as
        // 7301003.
        SCOPED_TRACE(ref.window * 1000 + ref.unit);
        editorLoad(ref, rt::bytesOf("<p>x</p>"));
        editorSetViewSetting(ref, 1);
        editorSetItemText(ref, 1, "标题");
        EXPECT_TRUE(editorContent(ref).empty());
        EXPECT_FALSE(editorOpenTextFile(ref, file));
        EXPECT_EQ(editorViewSetting(ref), 0);
        EXPECT_EQ(editorItemText(ref, 1), "");
        EXPECT_FALSE(editorPrint(ref));
    }
    // The three failed prints must neither write the file nor use up the answer, which the print
    // on the real editor then takes.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    // The scripted answer waited for a real editor.
    EXPECT_TRUE(editorPrint(kEditor));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));

    // References outlive the window, so using them after it is destroyed must give the same
    // neutral answers as one that was not loaded.
    window_.reset();
    EXPECT_TRUE(editorContent(kEditor).empty());
    EXPECT_EQ(editorViewSetting(kView), 0);
}

}  // namespace
