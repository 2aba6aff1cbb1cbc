/*
 * Paints the grid through a QPainter, from single rows up to a whole document. renderPages
 * paginates the model, sets the device to the grid's paper and calls paintPage for each page under
 * a scale from tenths of a millimetre to device units. paintPage adds margins and zoom, has
 * paintRows draw the fixed rows and then the page's own below them, and writes the page number
 * outside that zoom. paintRows knows nothing of pages: it takes a row range and a starting y, and
 * hands back the y where the next rows go.
 */
#include <QFont>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <unordered_map>
#include <vector>

#include "control.h"
#include "report_grid_pages.h"

namespace rt::ui::detail {

namespace {

constexpr double kPadding = 10;   // text keeps 1 mm from the cell's sides
constexpr double kLineWidth = 2;  // 0.2 mm
constexpr int kPageNumberSize = 30;

// Codes count left to right from the bottom row up, like a numeric keypad: 8 gives 7 / 3 = 2 for
// top and 7 % 3 = 1 for centre. Other codes fall back to 4, left and vertically centred.
Qt::Alignment alignmentOf(int code) {
    if (code < 1 || code > 9) code = 4;
    const int vertical = (code - 1) / 3;
    const int horizontal = (code - 1) % 3;
    const Qt::Alignment h = horizontal == 0   ? Qt::AlignLeft
                            : horizontal == 1 ? Qt::AlignHCenter
                                              : Qt::AlignRight;
    const Qt::Alignment v = vertical == 0   ? Qt::AlignBottom
                            : vertical == 1 ? Qt::AlignVCenter
                                            : Qt::AlignTop;
    return h | v;
}

// One QFont per face, size and weight for the whole paint: cells share very few of them.
class Fonts {
  public:
    explicit Fonts(const GridModel& model) : model_(model) {}

    // The returned reference stays valid while more fonts are added, because unordered_map does
    // not move its elements; paintRows relies on this when it compares font addresses.
    const QFont& of(const GridCell& cell) {
        const auto key =
            (static_cast<unsigned long long>(cell.face) << 32) |
            (static_cast<unsigned long long>(static_cast<std::uint16_t>(cell.size)) << 1) |
            (cell.bold ? 1U : 0U);
        auto found = fonts_.find(key);
        if (found != fonts_.end()) return found->second;
        const auto& faces = model_.faces();
        QFont font(cell.face < faces.size() ? faces[cell.face] : faces.front());
        // Pixels here are painter units, so text scales with the cells around it. Qt needs a size
        // above 0.
        font.setPixelSize(std::max<int>(cell.size, 1));
        font.setBold(cell.bold);
        return fonts_.emplace(key, font).first->second;
    }

  private:
    const GridModel& model_;
    std::unordered_map<unsigned long long, QFont> fonts_;
};

// Stops at the last column, so a span that reaches past the grid adds only the widths that exist.
double spanWidth(const GridModel& model, int column, int columns) {
    double width = 0;
    for (int c = column; c < column + columns && c <= model.columnCount(); ++c)
        width += model.columnWidth(c);
    return width;
}

double spanHeight(const GridModel& model, int row, int rows) {
    double height = 0;
    for (int r = row; r < row + rows && r <= model.rowCount(); ++r)
        height += model.rowHeight(r);
    return height;
}

}  // namespace

double paintRows(QPainter& painter, const GridModel& model, int first, int last, double y) {
    Fonts fonts(model);
    // Lines are gathered and drawn after all cells; drawn at once, the background of the next cell
    // would paint over half of a shared line.
    std::vector<QLineF> lines;
    // The painter's state is not known on entry, so these start values make the first text set
    // both font and pen. After that they change only when a cell differs from the one before.
    const QFont* currentFont = nullptr;
    Color currentColor = -2;
    for (int r = first; r <= last && r <= model.rowCount(); ++r) {
        const double height = model.rowHeight(r);
        double x = 0;
        for (int c = 1; c <= model.columnCount(); ++c) {
            const GridCell& cell = *model.cell(r, c);
            const double columnWidth = model.columnWidth(c);
            // The anchor has painted this area already, but x must still move on or the cells to
            // the right would slip left.
            if (cell.covered) {
                x += columnWidth;
                continue;
            }
            const bool merged = cell.rowSpan > 1 || cell.columnSpan > 1;
            const double w = merged ? spanWidth(model, c, cell.columnSpan) : columnWidth;
            const double h = merged ? spanHeight(model, r, cell.rowSpan) : height;
            const QRectF box(x, y, w, h);
            if (cell.background != -1) painter.fillRect(box, toQColor(cell.background));
            if (!cell.text.isEmpty()) {
                const QFont& font = fonts.of(cell);
                if (&font != currentFont) painter.setFont(font), currentFont = &font;
                if (cell.textColor != currentColor) {
                    painter.setPen(toQColor(cell.textColor));
                    currentColor = cell.textColor;
                }
                int flags = static_cast<int>(alignmentOf(cell.alignment));
                if (merged) flags |= Qt::TextWordWrap;
                painter.drawText(box.adjusted(kPadding, 0, -kPadding, 0), flags, cell.text);
            }
            // A merge is outlined by the edges of its own border cells.
            const GridCell& right =
                merged ? *model.cell(r, std::min(c + cell.columnSpan - 1, model.columnCount()))
                       : cell;
            const GridCell& bottom =
                merged ? *model.cell(std::min(r + cell.rowSpan - 1, model.rowCount()), c) : cell;
            if (cell.edges & kLeft) lines.emplace_back(box.topLeft(), box.bottomLeft());
            if (cell.edges & kTop) lines.emplace_back(box.topLeft(), box.topRight());
            if (right.edges & kRight) lines.emplace_back(box.topRight(), box.bottomRight());
            if (bottom.edges & kBottom) lines.emplace_back(box.bottomLeft(), box.bottomRight());
            x += columnWidth;
        }
        y += height;
    }
    if (!lines.empty()) {
        // Changing the pen here is harmless to the text colours, as no more text follows in this
        // call.
        painter.setPen(QPen(Qt::black, kLineWidth));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    return y;
}

void paintPage(QPainter& painter, const GridModel& model, const GridPages& pages, int page) {
    if (page < 0 || page >= static_cast<int>(pages.pages.size())) return;
    const GridPageSetup& setup = model.pageSetup;
    painter.save();
    // Translate before scale, so the margins stay in paper units and zoom shrinks or enlarges only
    // the table.
    painter.translate(setup.leftMargin, setup.topMargin);
    painter.scale(pages.scale, pages.scale);
    // With no fixed rows this paints nothing and answers 0, so the body starts right at the top
    // margin.
    const double y = paintRows(painter, model, 1, model.fixedRows, 0);
    const GridPage& rows = pages.pages[static_cast<std::size_t>(page)];
    paintRows(painter, model, rows.first, rows.last, y);
    // Back to plain paper units: the page number keeps its place and size whatever the zoom.
    painter.restore();

    const int position = setup.pageNumberPosition;
    if (position < 1 || position > 6) return;
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(kPageNumberSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = QStringLiteral("第%1页/共%2页").arg(page + 1).arg(pages.pages.size());
    const double width = pages.paperWidth - setup.leftMargin - setup.rightMargin;
    // Positions 1 to 3 lie in the top margin and 4 to 6 in the bottom one, each left, centre,
    // right: 5 gives 4 % 3 = 1, bottom centre. The text is centred in the height of its margin.
    const bool top = position <= 3;
    const QRectF band = top ? QRectF(setup.leftMargin, 0, width, setup.topMargin)
                            : QRectF(setup.leftMargin, pages.paperHeight - setup.bottomMargin,
                                     width, setup.bottomMargin);
    const int horizontal = (position - 1) % 3;
    const Qt::Alignment h = horizontal == 0   ? Qt::AlignLeft
                            : horizontal == 1 ? Qt::AlignHCenter
                                              : Qt::AlignRight;
    painter.drawText(band, static_cast<int>(h | Qt::AlignVCenter), text);
}

bool renderPages(const GridModel& model, QPagedPaintDevice& device) {
    const GridPages pages = paginate(model);
    // Set before the painter begins, so that the first page already has this size. Orientation is
    // already part of the width and height, hence Portrait throughout, and the margins are 0
    // because paintPage adds the grid's own.
    device.setPageLayout(QPageLayout(
        QPageSize(QSizeF(pages.paperWidth / 10.0, pages.paperHeight / 10.0), QPageSize::Millimeter),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // An inch is 254 tenths of a millimetre: at 300 dpi one unit is about 1.18 dots and a paper
    // width of 2100 about 2480.
    const double perUnit = device.logicalDpiX() / 254.0;
    for (int page = 0; page < static_cast<int>(pages.pages.size()); ++page) {
        // The first page exists once the painter has begun, so newPage is called only from the
        // second on.
        if (page > 0 && !device.newPage()) return false;
        // Paired with the restore below, so the scale does not build up from page to page and the
        // font and pen of the page number do not carry over.
        painter.save();
        painter.scale(perUnit, perUnit);
        paintPage(painter, model, pages, page);
        painter.restore();
    }
    return painter.end();
}

}  // namespace rt::ui::detail
