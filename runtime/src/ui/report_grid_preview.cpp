/*
 * Splits a shared, read-only grid into pages for the screen, shows them in a scrollable window and
 * can send the same grid to a printer or a PDF file. openGridPreview() creates the dialog, which
 * deletes itself on close; lastPreview() remembers the newest one without owning it, for the page
 * counters and the screenshot. Sheets on screen go through paintPage() at the current zoom, while
 * printer and PDF go through renderPages(), which is given no zoom.
 */
#include "report_grid_preview.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "qt_values.h"
#include "report_grid_pages.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/presence.h"

namespace rt::ui::detail {

namespace {

constexpr int kGap = 16;             // pixels between pages and around them
constexpr double kStartZoom = 0.36;  // pixels per tenth of a millimetre, at most
constexpr int kStartWidth = 860;     // a page's width on screen at first, at most
constexpr double kMinZoom = 0.08;
constexpr double kMaxZoom = 2.0;

// The pages one under the other; a paint touches only the pages in the area it repaints.
class PagesView : public QWidget {
  public:
    // The smaller of the two start limits wins: paper 2100 wide gives min(0.36, 860 / 2100 = 0.41)
    // = 0.36, paper 2970 wide gives 860 / 2970 = 0.29. A paper width of 0 counts as 1, so nothing
    // is divided by zero.
    PagesView(std::shared_ptr<const GridModel> model, QWidget* parent)
        : QWidget(parent),
          model_(std::move(model)),
          pages_(paginate(*model_)),
          painted_(pages_.pages.size(), false),
          zoom_(std::min(kStartZoom,
                         static_cast<double>(kStartWidth) / std::max(pages_.paperWidth, 1))) {
        setObjectName(QStringLiteral("预览页面"));
        relayout();
    }

    int pageCount() const { return static_cast<int>(pages_.pages.size()); }
    int paintedPages() const {
        return static_cast<int>(std::count(painted_.begin(), painted_.end(), true));
    }
    // With a paper height of 2970 at zoom 0.36 a sheet is 1069 pixels high and the stride is 1085,
    // so page 1 starts at 16 + 1085 = 1101.
    int pageTop(int page) const { return kGap + page * pageStride(); }
    // The border between two pages lies in the middle of their gap: with a stride of 1085, y =
    // 1092 still gives page 0 and y = 1093 gives page 1. Needs at least one page, or the upper
    // bound of the clamp falls below the lower one.
    int pageAt(int y) const {
        return std::clamp((y - kGap / 2) / pageStride(), 0, pageCount() - 1);
    }
    void zoomBy(double factor) {
        zoom_ = std::clamp(zoom_ * factor, kMinZoom, kMaxZoom);
        relayout();
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        const int first = pageAt(event->rect().top());
        const int last = pageAt(event->rect().bottom());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        for (int page = first; page <= last; ++page) {
            const QRect sheet(kGap, pageTop(page), pageWidthPx(), pageHeightPx());
            // pageAt() names a page even for an area wholly inside a gap; such a page is skipped
            // and not marked as painted.
            if (!sheet.intersects(event->rect())) continue;
            painter.fillRect(sheet.translated(3, 3), QColor(80, 80, 80));
            painter.fillRect(sheet, Qt::white);
            painter.save();
            // The clip is set while coordinates are still widget pixels; after the translation and
            // scaling paintPage() draws in paper units. restore() undoes all three before the next
            // sheet.
            painter.setClipRect(sheet);
            painter.translate(sheet.topLeft());
            painter.scale(zoom_, zoom_);
            paintPage(painter, *model_, pages_, page);
            painter.restore();
            painted_[static_cast<std::size_t>(page)] = true;
        }
    }

  private:
    int pageWidthPx() const { return static_cast<int>(pages_.paperWidth * zoom_); }
    int pageHeightPx() const { return static_cast<int>(pages_.paperHeight * zoom_); }
    int pageStride() const { return std::max(pageHeightPx() + kGap, 1); }
    // Each stride ends with a gap, so only the top one is added: 3 pages with a stride of 1085
    // need 16 + 3255 = 3271 pixels.
    void relayout() { setFixedSize(pageWidthPx() + 2 * kGap, kGap + pageCount() * pageStride()); }

    // The declaration order matters: pages_ is computed from *model_, then painted_ and zoom_ from
    // pages_.
    std::shared_ptr<const GridModel> model_;
    GridPages pages_;
    std::vector<bool> painted_;
    double zoom_;
};

class PreviewDialog : public QDialog {
  public:
    PreviewDialog(std::shared_ptr<const GridModel> model, QWidget* parent)
        : QDialog(parent), model_(std::move(model)) {
        setObjectName(QStringLiteral("打印预览"));
        setWindowTitle(QStringLiteral("打印预览"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QToolBar(this);
        layout->addWidget(bar);
        scroll_ = new QScrollArea(this);
        scroll_->setAlignment(Qt::AlignHCenter);
        scroll_->setBackgroundRole(QPalette::Dark);
        view_ = new PagesView(model_, scroll_);
        scroll_->setWidget(view_);
        layout->addWidget(scroll_);
        action(bar, "上一页", [this] { goToPage(currentPage() - 1); });
        action(bar, "下一页", [this] { goToPage(currentPage() + 1); });
        pageLabel_ = new QLabel(bar);
        bar->addWidget(pageLabel_);
        bar->addSeparator();
        action(bar, "放大", [this] { view_->zoomBy(1.25); });
        action(bar, "缩小", [this] { view_->zoomBy(0.8); });
        bar->addSeparator();
        action(bar, "打印", [this] { printToPrinter(); });
        action(bar, "导出PDF", [this] { exportPdf(); });
        action(bar, "关闭", [this] { close(); });
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { showPageNumber(); });
        showPageNumber();
        resize(kStartWidth + 60, 900);
    }

    PagesView* view() const { return view_; }

  private:
    template <typename Slot>
    void action(QToolBar* bar, const char* text, Slot slot) {
        QAction* a = bar->addAction(QString::fromUtf8(text));
        a->setObjectName(QStringLiteral("预览_") + QString::fromUtf8(text));
        connect(a, &QAction::triggered, this, slot);
    }

    // Undoes the half gap that goToPage() leaves above a sheet: page 1 with its top at 1101
    // scrolls to 1093, and 1093 + 16 = 1109 reads back as page 1.
    int currentPage() const { return view_->pageAt(scroll_->verticalScrollBar()->value() + kGap); }
    void goToPage(int page) {
        page = std::clamp(page, 0, view_->pageCount() - 1);
        scroll_->verticalScrollBar()->setValue(view_->pageTop(page) - kGap / 2);
        // The scroll bar emits valueChanged only when its value really changes, so the label is
        // refreshed here too.
        showPageNumber();
    }
    void showPageNumber() {
        pageLabel_->setText(
            QStringLiteral(" 第 %1 页 / 共 %2 页 ").arg(currentPage() + 1).arg(view_->pageCount()));
    }

    void printToPrinter() {
        if (!personPresent()) return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setDocName(QStringLiteral("打印预览"));
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
        // Set again because the dialog works on this same printer object and may change its
        // settings.
        printer.setFullPage(true);
        if (!renderPages(*model_, printer) || printer.printerState() == QPrinter::Error)
            messageBox("错误", "打印失败！", MessageButtons::Ok, MessageIcon::Error);
    }

    void exportPdf() {
        const std::string path = saveFileDialog({"导出PDF", "PDF 文件|*.pdf", "报表.pdf", ""});
        if (path.empty()) return;
        if (!printGridToPdf(*model_, path))
            messageBox("错误", "PDF 文件写入失败！", MessageButtons::Ok, MessageIcon::Error);
    }

    std::shared_ptr<const GridModel> model_;
    QScrollArea* scroll_ = nullptr;
    PagesView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

// Returns a reference so that openGridPreview() can replace the pointer. A second preview takes
// the place of the first here, while the first window stays open. The pointer turns null when its
// dialog is deleted.
QPointer<PreviewDialog>& lastPreview() {
    static QPointer<PreviewDialog> dialog;
    return dialog;
}

}  // namespace

bool openGridPreview(std::shared_ptr<const GridModel> model) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    // Under a modal window only its own windows take input: the preview becomes one of them.
    auto* dialog = new PreviewDialog(std::move(model), QApplication::activeModalWidget());
    lastPreview() = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}

bool printGridToPdf(const GridModel& model, const std::string& path) {
    const QString file = qText(path);
    {
        // The inner block destroys the writer, and so closes the file, before its size is read.
        QPdfWriter writer(file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("打印预览"));
        if (!renderPages(model, writer)) return false;
    }
    return QFileInfo(file).size() > 0;
}

int openPreviewPageCount() {
    return lastPreview() ? lastPreview()->view()->pageCount() : 0;
}

int openPreviewPaintedPages() {
    return lastPreview() ? lastPreview()->view()->paintedPages() : 0;
}

bool saveOpenPreviewScreenshot(const std::string& path) {
    if (!lastPreview()) return false;
    // grab() renders through paintEvent(), so the pages it draws also count in
    // openPreviewPaintedPages().
    return lastPreview()->grab().save(qText(path), "PNG");
}

}  // namespace rt::ui::detail
