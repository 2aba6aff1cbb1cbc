/*
 * Divides the body rows, those below the fixed ones, into pages for the grid's paper. The scale is
 * settled first, since it decides how much grid height a page holds; one pass over the rows then
 * closes a page whenever height, row count or a page break calls for it.
 */
#include "report_grid_pages.h"

#include <algorithm>

namespace rt::ui::detail {

namespace {

// Upright width and height in tenths of a millimetre, indexed by paper code; entry 0 also serves
// codes outside the table.
constexpr int kPapers[][2] = {
    {2100, 2970}, {2970, 4200}, {2100, 2970}, {1480, 2100}, {2500, 3540},
    {1820, 2570}, {2150, 2750}, {1460, 2150}, {970, 1510},
};

const int* paperOf(int paper) {
    return kPapers[paper >= 0 && paper < static_cast<int>(std::size(kPapers)) ? paper : 0];
}

}  // namespace

GridPages paginate(const GridModel& model) {
    const GridPageSetup& setup = model.pageSetup;
    GridPages result;
    result.paperWidth = rt::ui::paperWidth(setup.paper, setup.orientation);
    result.paperHeight = rt::ui::paperHeight(setup.paper, setup.orientation);
    const int printable = result.paperWidth - setup.leftMargin - setup.rightMargin;
    const int table = model.tableWidth();
    // Zoom -1 fits the table to the printable width but only ever shrinks it: 2500 on 1900 gives
    // 0.76. Other zooms that are not positive keep scale 1.
    if (setup.zoom == -1) {
        result.scale = table > printable && table > 0 && printable > 0
                           ? static_cast<double>(printable) / table
                           : 1.0;
    } else if (setup.zoom > 0) {
        result.scale = setup.zoom / 100.0;
    }
    const int fixed = std::clamp(model.fixedRows, 0, model.rowCount());
    double fixedHeight = 0;
    for (int r = 1; r <= fixed; ++r)
        fixedHeight += model.rowHeight(r);
    // Measured in grid lengths, hence the division: 2570 of paper at scale 0.5 holds 5140, less
    // the fixed rows repeated on each page.
    const double room =
        (result.paperHeight - setup.topMargin - setup.bottomMargin) / result.scale - fixedHeight;

    int lastBreak = 0;
    for (int r = model.rowCount(); r > fixed; --r) {
        if (model.row(r).pageBreak) {
            lastBreak = r;
            break;
        }
    }
    const auto restFits = [&](int from, double used) {
        for (int r = from; r <= model.rowCount(); ++r)
            used += model.rowHeight(r);
        return used <= room;
    };

    GridPage page{fixed + 1, fixed};
    double used = 0;
    int counted = 0;
    for (int r = fixed + 1; r <= model.rowCount(); ++r) {
        const GridRow& row = model.row(r);
        const bool full = used + row.height > room ||
                          (setup.rowsPerPage > 0 && counted >= setup.rowsPerPage && !row.pageBreak);
        // A page without rows is not closed, so a row taller than the room still gets a page
        // instead of leaving an empty one before it.
        if (page.last >= page.first && full) {
            result.pages.push_back(page);
            page = {r, r - 1};
            used = 0;
            counted = 0;
        }
        page.last = r;
        used += row.height;
        if (!row.pageBreak) ++counted;
        // A break on the last row opens no further page, and the last break is passed over when
        // the rows after it still fit by height.
        if (row.pageBreak && r < model.rowCount() && !(r == lastBreak && restFits(r + 1, used))) {
            result.pages.push_back(page);
            page = {r + 1, r};
            used = 0;
            counted = 0;
        }
    }
    // With no body rows this adds the one page of none, on which the fixed rows can still appear.
    if (page.last >= page.first || result.pages.empty()) result.pages.push_back(page);
    return result;
}

}  // namespace rt::ui::detail

namespace rt::ui {

int paperWidth(int paper, int orientation) {
    const int* size = detail::paperOf(paper);
    return orientation == 1 ? size[1] : size[0];
}

int paperHeight(int paper, int orientation) {
    const int* size = detail::paperOf(paper);
    return orientation == 1 ? size[0] : size[1];
}

}  // namespace rt::ui
