/*
 * Ties the report grid's model to a widget and gives the runtime its grid functions. Each function
 * that takes a grid looks the control up by reference; changes run on the model and then ask for a
 * repaint, while queries return a neutral value if the grid or cell is not found. The view reads
 * the same model when it paints, unless it is detached. Page counts, preview and PDF output work
 * from the model and do not depend on the view.
 */
#include "runtime/ui/report_grid.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "report_grid_pages.h"
#include "report_grid_preview.h"

namespace rt::ui::detail {

namespace {

// The grid's cells on screen, from the top-left cell at the screen's resolution; it paints
// nothing while detached from its cells.
class GridView : public QWidget {
  public:
    // Keeps a reference to the control's model, so the view must be gone before the model is.
    GridView(const GridModel& model, QWidget* parent) : QWidget(parent), model_(model) {}
    bool attached = true;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The background is filled before the attached test, so a detached view paints as a blank
        // white area.
        painter.fillRect(event->rect(), Qt::white);
        if (!attached) return;
        // Model lengths are in 254ths of an inch, which are tenths of a millimetre. At 96 dots per
        // inch a unit is about 0.378 pixels, so a row of 100 units is about 38 pixels high.
        const double perUnit = logicalDpiY() / 254.0;
        painter.scale(perUnit, perUnit);
        double y = 0;
        int last = 0;
        // Adds up rows until they fill the view, the last one perhaps cut off. y is in model units
        // and height() in pixels, hence the factor. In a view 100 pixels high with rows of 37.8
        // pixels, the sum passes 100 at the third row and last is 3. Rows count from 1, and an
        // empty grid leaves last at 0.
        while (last < model_.rowCount() && y * perUnit < height())
            y += model_.rowHeight(++last);
        paintRows(painter, model_, 1, last, 0);
    }

  private:
    const GridModel& model_;
};

class GridControl : public Control {
  public:
    GridControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), view_(new GridView(model_, parent)) {
        view_->setObjectName(qText(unit.name));
    }
    // Runs before the members are destroyed, so the view goes while the model it refers to still
    // exists. If Qt has already deleted the view, the pointer is null and nothing happens.
    ~GridControl() override { delete view_.data(); }
    GridControl(const GridControl&) = delete;
    GridControl& operator=(const GridControl&) = delete;

    QWidget* widget() override { return view_; }

    GridModel& model() { return model_; }
    // After every change: a repaint, unless detached.
    void changed() {
        if (view_ && view_->attached) view_->update();
    }
    // Detaching lets a caller make many changes without a repaint for each; attaching again asks
    // for one that shows them all. The model takes changes in both states.
    void attach(bool on) {
        if (!view_) return;
        view_->attached = on;
        if (on) view_->update();
    }

  private:
    GridModel model_;
    QPointer<GridView> view_;
};

// The result can be null, and the functions that use it test for that.
GridControl* gridOf(ControlRef ref) {
    return findAs<GridControl>(ref);
}

// Runs the change on the grid's model and repaints.
template <typename Change>
void change(ControlRef ref, Change&& apply) {
    // The change runs before this returns, so the callers' lambdas may capture their arguments by
    // reference. A repaint is asked for even if the change turned out to do nothing.
    if (GridControl* grid = gridOf(ref)) {
        apply(grid->model());
        grid->changed();
    }
}

// The neutral value also fixes the return type, so callers write it in the type they want back,
// such as an empty std::string.
template <typename Read, typename Value>
Value read(ControlRef ref, Read&& get, Value neutral) {
    GridControl* grid = gridOf(ref);
    return grid == nullptr ? neutral : get(grid->model());
}

// Gives the neutral value for a missing grid and for a missing cell alike, so the caller cannot
// tell the two apart.
template <typename Read, typename Value>
Value readCell(ControlRef ref, int row, int column, Read&& get, Value neutral) {
    GridControl* grid = gridOf(ref);
    const GridCell* cell = grid == nullptr ? nullptr : grid->model().cell(row, column);
    return cell == nullptr ? neutral : get(*cell);
}

}  // namespace

KindInfo reportGridKind() {
    return {"ReportGrid", makeControl<GridControl>, {}};
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::GridCell;
using detail::GridModel;

bool gridLoadDescription(ControlRef grid, const Bytes& description) {
    bool loaded = false;
    detail::change(grid, [&](GridModel& m) {
        // Loads into a separate model first, so a description that fails to load leaves the grid's
        // present contents alone. Without a grid the lambda does not run and the answer stays
        // false.
        GridModel fresh;
        loaded = detail::loadDescription(fresh, viewOf(description));
        if (loaded) m = std::move(fresh);
    });
    return loaded;
}

int gridRowCount(ControlRef grid) {
    return detail::read(
        grid, [](GridModel& m) { return m.rowCount(); }, 0);
}

int gridColumnCount(ControlRef grid) {
    return detail::read(
        grid, [](GridModel& m) { return m.columnCount(); }, 0);
}

void gridInsertColumns(ControlRef grid, int position, int count) {
    detail::change(grid, [&](GridModel& m) { m.insertColumns(position, count); });
}

void gridDeleteColumns(ControlRef grid, int position, int count) {
    detail::change(grid, [&](GridModel& m) { m.deleteColumns(position, count); });
}

void gridAppendRows(ControlRef grid, int count) {
    detail::change(grid, [&](GridModel& m) { m.appendRows(count); });
}

void gridInsertRow(ControlRef grid, int position) {
    detail::change(grid, [&](GridModel& m) { m.insertRow(position); });
}

std::string gridCell(ControlRef grid, int row, int column) {
    return detail::readCell(
        grid, row, column, [](const GridCell& c) { return detail::utf8Text(c.text); },
        std::string());
}

void gridSetCell(ControlRef grid, int row, int column, std::string_view text) {
    detail::change(grid, [&](GridModel& m) {
        // A position with no cell is ignored; setting text does not add rows or columns.
        if (GridCell* c = m.cell(row, column)) c->text = detail::qText(text);
    });
}

int gridRowHeight(ControlRef grid, int row) {
    return detail::read(
        grid, [&](GridModel& m) { return m.rowHeight(row); }, 0);
}

void gridSetRowHeight(ControlRef grid, int row, int rows, int height) {
    detail::change(grid, [&](GridModel& m) { m.setRowHeight(row, rows, height); });
}

int gridColumnWidth(ControlRef grid, int column) {
    return detail::read(
        grid, [&](GridModel& m) { return m.columnWidth(column); }, 0);
}

void gridSetColumnWidth(ControlRef grid, int column, int columns, int width) {
    detail::change(grid, [&](GridModel& m) { m.setColumnWidth(column, columns, width); });
}

void gridMerge(ControlRef grid, GridRange range) {
    detail::change(grid, [&](GridModel& m) { m.merge(range); });
}

GridRange gridMergeAt(ControlRef grid, int row, int column) {
    // Without a grid, the answer carries the asked row and column followed by two zeros.
    return detail::read(
        grid, [&](GridModel& m) { return m.mergeAt(row, column); }, GridRange{row, column, 0, 0});
}

void gridSetFontName(ControlRef grid, GridRange range, std::string_view face) {
    detail::change(grid, [&](GridModel& m) {
        // Cells store an index into the model's list of faces and not the name. It is looked up
        // once here and then given to the cells in the range; gridFontName follows it back to the
        // name.
        const auto index = m.faceIndex(face);
        m.forRange(range, [index](GridCell& c, int, int) { c.face = index; });
    });
}

void gridSetFontSize(ControlRef grid, GridRange range, int size) {
    // The clamp comes before the narrowing: 40000 is stored as 10000, where a bare cast to 16 bits
    // would make it negative.
    const auto value = static_cast<std::int16_t>(std::clamp(size, 1, 10000));
    detail::change(grid, [&](GridModel& m) {
        m.forRange(range, [value](GridCell& c, int, int) { c.size = value; });
    });
}

void gridSetBold(ControlRef grid, GridRange range, bool bold) {
    detail::change(grid, [&](GridModel& m) {
        m.forRange(range, [bold](GridCell& c, int, int) { c.bold = bold; });
    });
}

void gridSetTextColor(ControlRef grid, GridRange range, Color color) {
    detail::change(grid, [&](GridModel& m) {
        m.forRange(range, [color](GridCell& c, int, int) { c.textColor = color; });
    });
}

void gridSetBackground(ControlRef grid, GridRange range, Color color) {
    detail::change(grid, [&](GridModel& m) {
        m.forRange(range, [color](GridCell& c, int, int) { c.background = color; });
    });
}

void gridSetAlignment(ControlRef grid, GridRange range, int code) {
    // Codes outside 1 to 9 become 4, so both 0 and 12 are stored as 4. gridAlignment can then tell
    // a missing cell by its 0, as this function does not store one.
    const auto value = static_cast<std::uint8_t>(code >= 1 && code <= 9 ? code : 4);
    detail::change(grid, [&](GridModel& m) {
        m.forRange(range, [value](GridCell& c, int, int) { c.alignment = value; });
    });
}

std::string gridFontName(ControlRef grid, int row, int column) {
    // Needs the cell and the face list of the same model, which readCell does not hand over, so
    // the model's address is fetched instead. It is used only within this call.
    GridModel* model = detail::read(
        grid, [](GridModel& m) { return &m; }, static_cast<GridModel*>(nullptr));
    const GridCell* cell = model == nullptr ? nullptr : model->cell(row, column);
    return cell == nullptr ? std::string() : detail::utf8Text(model->faces()[cell->face]);
}

int gridFontSize(ControlRef grid, int row, int column) {
    return detail::readCell(
        grid, row, column, [](const GridCell& c) { return int{c.size}; }, 0);
}

bool gridBold(ControlRef grid, int row, int column) {
    return detail::readCell(
        grid, row, column, [](const GridCell& c) { return c.bold; }, false);
}

Color gridTextColor(ControlRef grid, int row, int column) {
    // A missing cell answers 0 here but -1 for the background, so the two neutral values must not
    // be mixed up.
    return detail::readCell(
        grid, row, column, [](const GridCell& c) { return c.textColor; }, Color{0});
}

Color gridBackground(ControlRef grid, int row, int column) {
    return detail::readCell(
        grid, row, column, [](const GridCell& c) { return c.background; }, Color{-1});
}

int gridAlignment(ControlRef grid, int row, int column) {
    return detail::readCell(
        grid, row, column, [](const GridCell& c) { return int{c.alignment}; }, 0);
}

void gridSetLines(ControlRef grid, GridRange range, int mask) {
    // Setting and clearing share one model function and differ only in the last argument.
    detail::change(grid, [&](GridModel& m) { m.setLines(range, mask, true); });
}

void gridClearLines(ControlRef grid, GridRange range, int mask) {
    detail::change(grid, [&](GridModel& m) { m.setLines(range, mask, false); });
}

int gridCellEdges(ControlRef grid, int row, int column) {
    return detail::readCell(
        grid, row, column, [](const GridCell& c) { return int{c.edges}; }, 0);
}

void gridSetFixedRows(ControlRef grid, int count) {
    // A negative count is stored as 0.
    detail::change(grid, [&](GridModel& m) { m.fixedRows = std::max(count, 0); });
}

int gridFixedRows(ControlRef grid) {
    return detail::read(
        grid, [](GridModel& m) { return m.fixedRows; }, 0);
}

void gridSetPageBreak(ControlRef grid, int row, bool pageBreak) {
    detail::change(grid, [&](GridModel& m) { m.setPageBreak(row, pageBreak); });
}

GridPageSetup gridPageSetup(ControlRef grid) {
    // Hands out a copy. To change one setting, a caller reads the setup, alters it and passes the
    // whole back through gridSetPageSetup.
    return detail::read(
        grid, [](GridModel& m) { return m.pageSetup; }, GridPageSetup{});
}

void gridSetPageSetup(ControlRef grid, const GridPageSetup& setup) {
    detail::change(grid, [&](GridModel& m) { m.pageSetup = setup; });
}

int gridPrintableWidth(ControlRef grid) {
    return detail::read(
        grid,
        [](GridModel& m) {
            // Takes both side margins off the paper width for the set orientation: a width of 2100
            // with margins of 100 and 150 leaves 1850.
            const GridPageSetup& s = m.pageSetup;
            return paperWidth(s.paper, s.orientation) - s.leftMargin - s.rightMargin;
        },
        0);
}

// The full height of the paper: unlike gridPrintableWidth, this takes no margins off.
int gridPageHeight(ControlRef grid) {
    return detail::read(
        grid, [](GridModel& m) { return paperHeight(m.pageSetup.paper, m.pageSetup.orientation); },
        0);
}

void gridSetDataSource(ControlRef grid, std::string_view name) {
    // The name is not kept; all that counts is whether it is empty. An empty name detaches the
    // view and any other attaches it.
    if (detail::GridControl* control = detail::gridOf(grid)) control->attach(!name.empty());
}

int gridPageCount(ControlRef grid) {
    // The pages are worked out anew at each call, so the count follows the latest changes, at the
    // cost of a full pagination.
    return detail::read(
        grid, [](GridModel& m) { return static_cast<int>(detail::paginate(m).pages.size()); }, 0);
}

bool gridPrintPreview(ControlRef grid) {
    detail::GridControl* control = detail::gridOf(grid);
    // The preview gets its own copy of the model, so later changes to the grid, or its end, do not
    // touch the pages on show.
    return control != nullptr &&
           detail::openGridPreview(std::make_shared<const GridModel>(control->model()));
}

bool gridPrintToPdf(ControlRef grid, const std::string& path) {
    detail::GridControl* control = detail::gridOf(grid);
    // Works on the grid's own model without a copy, unlike the preview.
    return control != nullptr && detail::printGridToPdf(control->model(), path);
}

// This and the two functions below take no grid; they pass the question on to the open preview.
int previewPageCount() {
    return detail::openPreviewPageCount();
}

int previewPaintedPages() {
    return detail::openPreviewPaintedPages();
}

bool savePreviewScreenshot(const std::string& path) {
    return detail::saveOpenPreviewScreenshot(path);
}

}  // namespace rt::ui
