/*
 * Feeds the document editor oversized, deeply nested and malformed HTML and checks that it is
 * either shown within fixed limits or replaced by a refusal message. Each test loads a document
 * through one of two editor units, plain or stored in packed form, forces Qt to lay it out and
 * paint it, and then inspects the resulting QTextDocument, the time taken and the content that
 * would be saved. A refused document must still be returned unchanged on saving. References to
 * files or addresses outside the document must be neither loaded nor embedded.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/compression.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/window_def.h"
#include "testsupport/png_bytes.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using namespace rt::ui;
using rt::Bytes;
using testsupport::unit;

constexpr int kWindow = 7321;
constexpr const char* kCaption = "文档界限测试 7321";
constexpr ControlRef kEditor{kWindow, 1};
constexpr ControlRef kView{kWindow, 2};
// A refused document shows this prefix followed by the reason, so a test can recognise a refusal
// by how the plain text starts.
const QString kRefusal = QString::fromUtf8("此文档无法显示：");

std::string repeat(std::string_view piece, int times) {
    std::string text;
    // Some callers build tens of megabytes, so the space is taken once up front.
    text.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string nestedTables(int depth) {
    return repeat("<table><tr><td>", depth) + "x" + repeat("</td></tr></table>", depth);
}

// The deepest nesting of tables the document holds.
int tableDepth(QTextFrame* frame) {
    // A QTextTable is itself a frame, and tables inside its cells are among its child frames. The
    // root frame is no table and adds nothing, so nestedTables(3) gives 3 and a document without
    // tables gives 0.
    int deepest = 0;
    for (QTextFrame* child : frame->childFrames())
        deepest = std::max(deepest, tableDepth(child));
    return deepest + (qobject_cast<QTextTable*>(frame) != nullptr ? 1 : 0);
}

// Keeps an editable and a read-only editor side by side, so a test can see that a refusal in one
// leaves the other's state alone. The widget pointers belong to the window and are valid only
// while it is loaded.
class UiDocumentBoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startUiApplication());
        ASSERT_TRUE(folder_.isValid());
        window_.emplace(testsupport::windowDef(
            kWindow, "document_bounds", kCaption, {0, 0, 640, 480},
            {
                unit(1, "editor", ControlKind::DocumentEditor, {10, 10, 300, 400}),
                unit(2, "view", ControlKind::DocumentEditor, {320, 10, 300, 400}, 0,
                     {{"readonly", "1"}}),
            }));
        ASSERT_TRUE(window_->loaded());
        editor_ = testsupport::childOf<QTextEdit>(kCaption, "editor");
        view_ = testsupport::childOf<QTextEdit>(kCaption, "view");
        ASSERT_NE(editor_, nullptr);
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override { window_.reset(); }

    // Loads and lays the document out as a view shows it; answers the milliseconds it took.
    qint64 show(QTextEdit* edit, ControlRef ref, const Bytes& content, bool stored = false) {
        QElapsedTimer timer;
        timer.start();
        // Stored content goes through unpacking first; everything else is handed over as HTML.
        stored ? editorLoadStored(ref, content) : editorLoad(ref, content);
        // Asking for the size makes Qt finish the layout, so its cost falls inside the measured
        // time.
        edit->document()->documentLayout()->documentSize();
        // repaint() draws immediately, whereas update() would leave the painting until after the
        // clock is read.
        edit->viewport()->repaint();
        return timer.elapsed();
    }

    std::string file(const char* name, const QByteArray& bytes) const {
        const QString path = QDir(folder_.path()).filePath(QString::fromUtf8(name));
        // The file is flushed and closed when this object leaves scope, before the caller uses the
        // path.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path.toStdString();
    }

    // A folder that lasts as long as the test and is deleted with the fixture.
    QTemporaryDir folder_;
    std::optional<testsupport::LoadedWindow> window_;
    QTextEdit* editor_ = nullptr;
    QTextEdit* view_ = nullptr;
};

struct Hostile {
    const char* name;
    std::string html;
    // The text expected after the refusal prefix, which shows that the intended limit was the one
    // hit.
    const char* reason;
};

TEST_F(UiDocumentBoundsTest, HostileDocumentsAreRefusedBeforeTheLayoutSeesThem) {
    const std::string image =
        "<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42"
        "mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\">";
    // Each case crosses one limit or hides from it. Nine tables are just one too many, and the
    // cases named after closes hold text that looks like a closing tag but must not lower the
    // count. 100 groups of 8 tables keep within the nesting limit and are refused as too complex
    // instead. The deep spans come to 1.25 million bytes, so the nesting reason takes precedence
    // there over the 1 MB one.
    const std::vector<Hostile> cases = {
        {"3000 nested tables", nestedTables(3000), "表格嵌套超过 8 层"},
        {"20 nested tables", repeat("<table><tr><td>", 20), "表格嵌套超过 8 层"},
        {"9 nested tables", nestedTables(9), "表格嵌套超过 8 层"},
        {"closes that name no table", repeat("<table><tr><td></table-x>", 20), "表格嵌套超过 8 层"},
        {"closes in comments", repeat("<table><tr><td><!--</table>-->", 20), "表格嵌套超过 8 层"},
        {"closes in attributes", repeat("<table title=\"</table>\"><tr><td>", 20),
         "表格嵌套超过 8 层"},
        {"closes in a style", repeat("<table><tr><td><style></table></style>", 20),
         "表格嵌套超过 8 层"},
        {"deep lists", repeat("<ul><li>a", 5000), "元素嵌套超过 200 层"},
        {"deep spans", repeat("<span style=\"color:red\">a", 50000), "元素嵌套超过 200 层"},
        {"many images", repeat(image, 20000), "图片多于 1000 张"},
        {"huge attribute", "<p style=\"" + repeat("a", 2 << 20) + "\">x</p>",
         "文字与标记超过 1 MB"},
        {"a long paragraph", "<p>" + repeat("lorem ipsum ", 200000) + "</p>",
         "文字与标记超过 1 MB"},
        {"many table rows", "<table>" + repeat("<tr><td>a</td><td>b</td></tr>", 20000) + "</table>",
         "内容过于复杂"},
        {"many nested tables", repeat(nestedTables(8), 100), "内容过于复杂"},
        {"larger than a document", "<p>" + repeat("a", (64 << 20) + 1) + "</p>", "文档大于 64 MB"},
    };
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        const Bytes content = rt::bytesOf(hostile.html);
        // A second covers checking, layout and painting of the message; laying out the hostile
        // content itself is what must not happen.
        EXPECT_LT(show(editor_, kEditor, content), 1000);
        EXPECT_EQ(editor_->toPlainText(), kRefusal + QString::fromUtf8(hostile.reason));
        EXPECT_TRUE(editor_->isReadOnly());
        // The message holds no table, so a depth of 0 shows that none of the refused content got
        // into the document.
        EXPECT_EQ(tableDepth(editor_->document()->rootFrame()), 0);
        // Saved again as it came: a refused document is never lost.
        EXPECT_EQ(editorContent(kEditor), content);
    }
    // The next document is shown and editable again.
    editorLoad(kEditor, rt::bytesOf(nestedTables(8)));
    // Exactly 8 levels are accepted, so the limit is inclusive.
    EXPECT_EQ(tableDepth(editor_->document()->rootFrame()), 8);
    // The refusal made the editor read-only, and loading an acceptable document has to undo that.
    EXPECT_FALSE(editor_->isReadOnly());
    // The view is read-only by its definition and does not depend on what the other editor loads.
    EXPECT_TRUE(view_->isReadOnly());
}

TEST_F(UiDocumentBoundsTest, StoredDocumentsOverTheCapAreRefusedUnread) {
    // A row that states 300 MB of nested tables: refused on its header, before any unpacking.
    std::string piece = repeat("<table><tr><td>", 1 << 16);
    Bytes stored = rt::bytesOf("TMZ1");
    constexpr std::uint32_t kStated = 300u << 20;
    // Writes the stated size with its lowest byte first: 300 << 20 is 0x12C00000, which becomes 00
    // 00 C0 12.
    for (int i = 0; i < 4; ++i)
        stored.push_back(static_cast<std::uint8_t>(kStated >> (8 * i)));
    const Bytes packedPiece = rt::compression::compress(rt::bytesOf(piece));
    // Skips the first 8 bytes of the packed data, its own tag and size, because the header built
    // above takes their place.
    stored.insert(stored.end(), packedPiece.begin() + 8, packedPiece.end());

    EXPECT_LT(show(view_, kView, stored, true), 1000);
    EXPECT_EQ(view_->toPlainText(), kRefusal + QString::fromUtf8("文档大于 64 MB"));

    const std::string document = "<p>测试</p>" + nestedTables(3);
    // A row whose header is true to its content goes through the same path and is shown, with its
    // three tables intact.
    show(view_, kView, rt::compression::compress(rt::bytesOf(document)), true);
    EXPECT_EQ(tableDepth(view_->document()->rootFrame()), 3);
    EXPECT_FALSE(view_->toPlainText().startsWith(kRefusal));
}

TEST_F(UiDocumentBoundsTest, NothingOutsideTheDocumentIsReadNorSavedIntoIt) {
    // Image and style sheet are both pure red, so text that turns red gives away that the sheet
    // was read.
    const Bytes png = testsupport::solidPng(QColor(255, 0, 0), 8, 8);
    const std::string image = file(
        "secret.png",
        QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size())));
    const std::string css = file("secret.css", "p { color: #ff0000; }");
    const QString previous = QDir::currentPath();
    // The relative path has to lead to the real file, or its case would pass merely because
    // nothing was found.
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const std::vector<std::pair<const char*, std::string>> sources = {
        {"file URL", QUrl::fromLocalFile(QString::fromStdString(image)).toString().toStdString()},
        {"absolute path", image},
        {"relative path", "secret.png"},
        {"network address", "http://127.0.0.1:9/secret.png"},
    };
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        const std::string html = "<html><head><link rel=\"stylesheet\" href=\"" + css +
                                 "\"></head><body><p>正文<img src=\"" + source +
                                 "\" width=\"8\" height=\"8\"></p></body></html>";
        show(editor_, kEditor, rt::bytesOf(html));
        QTextDocument& document = *editor_->document();
        // An invalid resource means the document neither loaded the image nor keeps a copy of it.
        EXPECT_FALSE(
            document.resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(source)))
                .isValid());
        // The first fragment of the first block is the text in front of the image, which is where
        // the style sheet's colour would show.
        const QTextFragment text = document.begin().begin().fragment();
        ASSERT_TRUE(text.text().startsWith(QString::fromUtf8("正文")));
        EXPECT_NE(text.charFormat().foreground().color(), QColor(255, 0, 0));
        const std::string saved(rt::viewOf(editorContent(kEditor)));
        // Saving must keep the reference as it was written and not replace it with the picture's
        // data.
        EXPECT_EQ(saved.find("data:image"), std::string::npos);
        EXPECT_NE(saved.find(source), std::string::npos);
    }
    // The working directory belongs to the whole process, so it is put back for whatever runs
    // next.
    QDir::setCurrent(previous);

    // An image of the document's own is still read and saved.
    const std::string own =
        "<p><img src=\"data:image/png;base64," +
        QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()))
            .toBase64()
            .toStdString() +
        "\"></p>";
    // The counterpart of the loop above: an embedded picture needs nothing from outside, so it
    // must survive loading and saving.
    show(editor_, kEditor, rt::bytesOf(own));
    const std::string saved(rt::viewOf(editorContent(kEditor)));
    EXPECT_NE(saved.find("data:image/png;base64,"), std::string::npos);
}

// Random documents of the shapes that hurt: whatever the mix, a document that is shown holds no
// more nested tables than the limit and lays out in bounded time.
TEST_F(UiDocumentBoundsTest, RandomHostileDocumentsAreShownWithinBoundsOrRefused) {
    const std::vector<std::string> pieces = {
        "<table><tr><td>",
        "</td></tr></table>",
        "</table>",
        "</td>",
        "<tr><td>",
        "<td>",
        "<ul><li>",
        "</ul>",
        "<ol><li>",
        "<li>",
        "<div>",
        "</div>",
        "<b>",
        "</b>",
        "<!--",
        "-->",
        "<!-- </table> -->",
        "<p title=\"",
        "\">",
        "\"",
        "'",
        "<style>",
        "</style>",
        "</table-x>",
        "<table-x>",
        "<br>",
        "<hr/>",
        "<img src=\"x.png\">",
        "<img src=\"data:image/png;base64,iVBORw0KGgo=\">",
        "text ",
        "&lt;",
        "<",
        ">",
        "<td colspan=\"50\" rowspan=\"50\">",
        "<p style=\"margin-left:9999px\">",
        "</p>",
        "<!doctype html>",
        "<font size=\"99\">",
        "<h1>",
        "</h1>",
    };
    // Tables opened, and closes that the html reader may or may not take as closes.
    const std::vector<std::string> tricks = {
        "<table><tr><td>",
        "<table><tr><td>",
        "</table-x>",
        "<!--</table>-->",
        "<!x </table>",
        "<td title=\"</table>\">",
        "<style></table></style>",
        "<script></table></script>",
        "</TABLE>",
        "</table >",
        "</ table>",
        "<TABLE border=1><TR><TD>",
        "<td <table>",
    };
    // A fixed seed gives the same series of documents on each run; how far into the series a run
    // gets depends on the machine's speed.
    std::mt19937 random(18);
    QElapsedTimer total;
    total.start();
    int shown = 0;
    int runs = 0;
    while (total.elapsed() < 4000) {
        std::string html;
        const int length = static_cast<int>(random() % 400) + 1;
        for (int i = 0; i < length; ++i) {
            // Half of the picks come from the short list of tricks, where the table opening stands
            // twice, so that nesting builds up quickly.
            html += random() % 2 == 0 ? tricks[random() % tricks.size()]
                                      : pieces[random() % pieces.size()];
        }
        // About one document in four is repeated 2 to 41 times, which reaches the size and nesting
        // limits that a single pass may miss.
        if (random() % 4 == 0) html = repeat(html, static_cast<int>(random() % 40) + 2);
        // Only the start of the document is traced, enough to recognise it without flooding the
        // log.
        SCOPED_TRACE(html.substr(0, 200));
        const qint64 took = show(editor_, kEditor, rt::bytesOf(html));
        ++runs;
        // A refusal is a valid outcome, and the depth and time checks apply only to documents that
        // are shown.
        if (editor_->toPlainText().startsWith(kRefusal)) continue;
        ++shown;
        EXPECT_LE(tableDepth(editor_->document()->rootFrame()), 8);
        EXPECT_LT(took, 2000);
    }
    // More than a tenth must be shown; otherwise an editor that refused nearly everything would
    // pass the checks above.
    EXPECT_GT(shown, runs / 10) << runs << " documents";
}

}  // namespace
