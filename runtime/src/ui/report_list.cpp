/*
 * Offers report lists to callers as free functions on a ControlRef. Each call looks the control up
 * anew and falls back to a neutral result such as -1, 0, empty or false when the reference leads
 * to no report list. Plain row and cell data goes straight to ReportModel; work on the selection,
 * the column widths or image decoding goes through ReportListControl, which can tell changes made
 * by code from those made by the user.
 */
#include "runtime/ui/report_list.h"

#include "control.h"
#include "qt_values.h"
#include "report_list_control.h"

namespace rt::ui {

using detail::findAs;
using detail::ReportListControl;
using detail::ReportModel;

namespace {

// Null both for a reference to something else and for a report list whose widget is already gone.
ReportModel* modelOf(ControlRef ref) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->model() : nullptr;
}

// The result points into the model's row vector, so use it before rows are added or removed.
const ReportModel::Row* rowOf(ControlRef ref, int row) {
    ReportModel* model = modelOf(ref);
    return model ? model->row(row) : nullptr;
}

const ReportModel::Column* columnOf(ControlRef ref, int column) {
    ReportModel* model = modelOf(ref);
    if (!model || column < 0 || column >= static_cast<int>(model->columns().size())) {
        return nullptr;
    }
    return &model->columns()[column];
}

}  // namespace

void listClearColumns(ControlRef ref) {
    if (auto* list = findAs<ReportListControl>(ref)) list->clearColumns();
}

int listAddColumn(ControlRef ref, std::string_view caption, int width, Alignment alignment) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->addColumn(caption, width, alignment) : -1;
}

// Counts declared columns only: a list without them gives 0, although the model shows Qt one
// unnamed column.
int listColumnCount(ControlRef ref) {
    ReportModel* model = modelOf(ref);
    return model ? static_cast<int>(model->columns().size()) : 0;
}

std::string listColumnCaption(ControlRef ref, int column) {
    const auto* entry = columnOf(ref, column);
    return entry ? detail::utf8Text(entry->caption) : std::string{};
}

int listColumnWidth(ControlRef ref, int column) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->columnWidth(column) : 0;
}

Alignment listColumnAlignment(ControlRef ref, int column) {
    const auto* entry = columnOf(ref, column);
    return entry ? entry->alignment : Alignment::Left;
}

void listClear(ControlRef ref) {
    if (auto* list = findAs<ReportListControl>(ref)) list->clearRows();
}

int listAddRow(ControlRef ref, std::string_view firstCell, int image, std::int32_t value) {
    ReportModel* model = modelOf(ref);
    return model ? model->addRow(detail::qText(firstCell), image, value) : -1;
}

// Goes through the control because removing the chosen row can move Qt's selection, which must not
// raise ItemChosen.
void listDeleteRow(ControlRef ref, int row) {
    if (auto* list = findAs<ReportListControl>(ref)) list->removeRow(row);
}

int listRowCount(ControlRef ref) {
    ReportModel* model = modelOf(ref);
    return model ? model->rows() : 0;
}

std::string listCell(ControlRef ref, int row, int column) {
    const auto* entry = rowOf(ref, row);
    // A row stores cells only up to the last one set, so a declared column may lie beyond them and
    // then reads as empty.
    if (!entry || column < 0 || column >= static_cast<int>(entry->cells.size())) return {};
    return detail::utf8Text(entry->cells[column]);
}

void listSetCell(ControlRef ref, int row, int column, std::string_view text) {
    if (ReportModel* model = modelOf(ref)) model->setCell(row, column, detail::qText(text));
}

std::int32_t listRowValue(ControlRef ref, int row) {
    const auto* entry = rowOf(ref, row);
    return entry ? entry->value : 0;
}

void listSetRowValue(ControlRef ref, int row, std::int32_t value) {
    if (ReportModel* model = modelOf(ref)) model->setRowValue(row, value);
}

// A missing row gives 0, which is also the index of the first image; an existing row may hold -1
// for no icon.
int listRowImage(ControlRef ref, int row) {
    const auto* entry = rowOf(ref, row);
    return entry ? entry->image : 0;
}

void listSetRowImage(ControlRef ref, int row, int image) {
    if (ReportModel* model = modelOf(ref)) model->setRowImage(row, image);
}

int listCurrentRow(ControlRef ref) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->currentRow() : -1;
}

void listSetCurrentRow(ControlRef ref, int row) {
    if (auto* list = findAs<ReportListControl>(ref)) list->setCurrentRow(row);
}

// Unlike listSetCurrentRow() this raises ItemChosen, even for the row that is already chosen.
void listUserChoose(ControlRef ref, int row) {
    if (auto* list = findAs<ReportListControl>(ref)) list->userChoose(row);
}

bool isReportList(ControlRef ref) {
    return findAs<ReportListControl>(ref) != nullptr;
}

bool listHasCheckBoxes(ControlRef ref) {
    ReportModel* model = modelOf(ref);
    return model != nullptr && model->checkBoxes();
}

void listSetCheckBoxes(ControlRef ref, bool on) {
    if (ReportModel* model = modelOf(ref)) model->setCheckBoxes(on);
}

// A stored check mark counts only while check boxes are on; switching them off hides it without
// erasing it.
bool listRowChecked(ControlRef ref, int row) {
    ReportModel* model = modelOf(ref);
    const auto* entry = model ? model->row(row) : nullptr;
    return entry && model->checkBoxes() && entry->checked;
}

// Raises no CheckChanged: the model reports only toggles that arrive through setData().
void listSetRowChecked(ControlRef ref, int row, bool checked) {
    if (ReportModel* model = modelOf(ref)) model->setChecked(row, checked);
}

std::vector<int> listCheckedRows(ControlRef ref) {
    std::vector<int> checked;
    ReportModel* model = modelOf(ref);
    if (!model || !model->checkBoxes()) return checked;
    for (int row = 0; row < model->rows(); ++row) {
        // row() cannot return null here, as the loop stays below rows(); the result is in
        // ascending order.
        if (model->row(row)->checked) checked.push_back(row);
    }
    return checked;
}

// Rows keep their image numbers: a row with image 1 shows no icon after this until two images have
// been added again.
void listClearImages(ControlRef ref) {
    if (ReportModel* model = modelOf(ref)) model->clearImages();
}

int listAddImage(ControlRef ref, const Bytes& image) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->addImage(image) : -1;
}

int listImageCount(ControlRef ref) {
    ReportModel* model = modelOf(ref);
    return model ? model->imageCount() : 0;
}

}  // namespace rt::ui
