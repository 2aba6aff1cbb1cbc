#pragma once

#include <string_view>
#include <vector>

#include "report_grid_model.h"

class QPainter;
class QPagedPaintDevice;

// The report grid on paper: its pages and their painting. Painters are set up in tenths of a
// millimetre on the paper, its top-left corner at the origin.
namespace rt::ui::detail {

bool loadDescription(GridModel& model, std::string_view description);

struct GridPage {
    int first = 0;  // body rows, fixed rows not counted; last < first for a page of none
    int last = -1;
};

struct GridPages {
    int paperWidth = 0;
    int paperHeight = 0;
    double scale = 1;  // grid lengths to paper lengths
    std::vector<GridPage> pages;
};

// Fixed rows start every page; a page ends at a page break, after rowsPerPage rows (page
// breaks not counted), or before the row that would pass the bottom margin. The rows after the
// last page break stay on its page when they fit. Always at least one page.
GridPages paginate(const GridModel& model);

// Rows first..last at the top y; answers the y below them.
double paintRows(QPainter& painter, const GridModel& model, int first, int last, double y);
void paintPage(QPainter& painter, const GridModel& model, const GridPages& pages, int page);
// Every page, each in its own sheet of the grid's paper; false when the device failed.
bool renderPages(const GridModel& model, QPagedPaintDevice& device);

}  // namespace rt::ui::detail
