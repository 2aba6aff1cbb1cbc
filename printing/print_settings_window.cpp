/*
 * Runs the print settings window: it fills the column lists on opening, keeps the list of
 * statistics columns in step with the columns chosen for printing, and lets one colour scheme at a
 * time be active. The statistics list is derived, rebuilt from the ticked print columns and the
 * formula columns. The title font lives here for as long as the program runs and is reset on
 * opening, while the form's other values come from RestorePrintSettings.
 */
#include "printing/print_settings_window.h"

#include <string>

#include "forms/print_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "printing/print_settings_store.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

namespace units = forms::print_settings_window;
using rt::ui::ControlRef;

constexpr int kStatisticsPage = 2;

// The form gives the dialog only its face; the rest is a plain title font.
rt::ui::FontChoice firstTitleFont() {
    rt::ui::FontChoice font;
    font.face = "宋体";
    font.size = 12;
    return font;
}

// One shared object, built on first use. TitleFontChoice hands out a reference to it, so a holder
// of that reference sees a later pick or reset.
rt::ui::FontChoice& titleFont() {
    static rt::ui::FontChoice font = firstTitleFont();
    return font;
}

void checkAll(ControlRef list, bool checked) {
    for (int i = 0; i < rt::ui::checkListCount(list); ++i)
        rt::ui::checkListSetChecked(list, i, checked);
}

void enableAll(std::initializer_list<ControlRef> refs, bool enabled) {
    for (const ControlRef ref : refs)
        rt::ui::setEnabled(ref, enabled);
}

void uncheckAll(std::initializer_list<ControlRef> refs) {
    for (const ControlRef ref : refs)
        rt::ui::setChecked(ref, false);
}

void enableRowPickers(bool enabled) {
    enableAll({units::标题颜色, units::奇行色, units::偶行色}, enabled);
}

void enableColumnPickers(bool enabled) {
    enableAll({units::标题颜色1, units::奇列色, units::偶列色}, enabled);
}

// Over the window of a print preview nothing is filled or restored.
bool previewOnTop() {
    // Waiting events are handled first, so the search sees the windows as they stand afterwards.
    // Handlers may therefore run inside this call.
    rt::ui::processEvents();
    return !rt::ui::findTopLevelWindows("打印预览").empty();
}

}  // namespace

const rt::ui::FontChoice& TitleFontChoice() {
    return titleFont();
}

void InitPrintSettingsWindow() {
    if (previewOnTop()) return;
    // A font picked during an earlier opening is dropped here.
    titleFont() = firstTitleFont();
    const ControlRef shown = units::显示列表框;
    for (int column = 0; column < rt::ui::listColumnCount(g_printList); ++column)
        rt::ui::checkListAdd(shown, rt::ui::listColumnCaption(g_printList, column), false);
    rt::ui::checkListClear(units::统计列表框);
    for (int i = 0; i < rt::ui::checkListCount(shown); ++i) {
        if (rt::ui::checkListChecked(shown, i))
            rt::ui::checkListAdd(units::统计列表框, rt::ui::checkListText(shown, i), false);
    }
    // Formula columns last for one opening of the window and are not among the restored settings.
    g_formulaColumns.clear();
    // The result is not needed: on false the form keeps the values it already shows.
    RestorePrintSettings();
    rt::ui::setFocus(units::标题);
}

void SelectAllPrintColumns() {
    const bool checked = rt::ui::isChecked(units::打印列全选);
    checkAll(units::显示列表框, checked);
    // The statistics list may offer only printed columns, so clearing the print ticks empties it
    // too. Formula columns come back with the next RefillStatisticsColumns.
    rt::ui::checkListClear(units::统计列表框);
    if (!checked) return;
    for (int i = 0; i < rt::ui::checkListCount(units::显示列表框); ++i)
        rt::ui::checkListAdd(units::统计列表框, rt::ui::checkListText(units::显示列表框, i));
}

// Rebuilds the list from nothing, ticked print columns first and then the name in cell 0 of each
// formula row. Ticks set one by one in the old list are not carried over.
void RefillStatisticsColumns() {
    const ControlRef statistics = units::统计列表框;
    rt::ui::checkListClear(statistics);
    for (int i = 0; i < rt::ui::checkListCount(units::显示列表框); ++i) {
        if (rt::ui::checkListChecked(units::显示列表框, i))
            rt::ui::checkListAdd(statistics, rt::ui::checkListText(units::显示列表框, i));
    }
    for (int row = 0; row < rt::ui::listRowCount(units::自定义列表框); ++row)
        rt::ui::checkListAdd(statistics, rt::ui::listCell(units::自定义列表框, row, 0));
    // The new entries must be ticked again here, since the select-all box outlives the entries it
    // was applied to.
    if (rt::ui::isChecked(units::统计列全选)) checkAll(statistics, true);
}

// Refilling on arrival at the statistics page picks up print ticks and formula columns changed on
// the other pages.
void ShowSettingsPage() {
    if (rt::ui::tabIndex(units::选择夹1) == kStatisticsPage) RefillStatisticsColumns();
}

void SelectAllStatisticsColumns() {
    checkAll(units::统计列表框, rt::ui::isChecked(units::统计列全选));
}

void EnableStatisticsChoice() {
    enableAll({units::统计行保留位数, units::统计列全选, units::统计列表框}, true);
}

void DisableStatisticsChoice() {
    enableAll({units::统计行保留位数, units::统计列全选, units::统计列表框}, false);
}

// The four scheme boxes exclude one another, and each toggle clears the other three when its own
// box is ticked. Clearing this box changes nothing, and the pickers stay as they are.
void ToggleDefaultColours() {
    if (!rt::ui::isChecked(units::默认色)) return;
    uncheckAll({units::自配色, units::自定义行, units::自定义列});
    enableRowPickers(false);
    enableColumnPickers(false);
}

void ToggleBuiltInColours() {
    if (!rt::ui::isChecked(units::自配色)) return;
    enableRowPickers(false);
    enableColumnPickers(false);
    uncheckAll({units::自定义行, units::自定义列, units::默认色});
}

// Unlike the two toggles above, clearing the box has an effect: its three pickers are disabled.
// When it is ticked, the column scheme is shut off first and the row pickers are enabled last.
void ToggleRowColours() {
    if (!rt::ui::isChecked(units::自定义行)) {
        enableRowPickers(false);
        return;
    }
    rt::ui::setChecked(units::自定义列, false);
    enableColumnPickers(false);
    uncheckAll({units::默认色, units::自配色});
    enableRowPickers(true);
}

void ToggleColumnColours() {
    if (!rt::ui::isChecked(units::自定义列)) {
        enableColumnPickers(false);
        return;
    }
    rt::ui::setChecked(units::自定义行, false);
    enableRowPickers(false);
    uncheckAll({units::默认色, units::自配色});
    enableColumnPickers(true);
}

void PickTitleFont() {
    // A cancelled dialog yields no value, and the earlier font stays.
    if (const auto picked = rt::ui::fontDialog(titleFont())) titleFont() = *picked;
}

void ShowFormulaColumnMenu() {
    rt::ui::popupMenuAtCursor(units::右键菜单);
}

void ClosePrintSettings() {
    rt::ui::unload(forms::PrintSettingsWindow);
}

}  // namespace testmanage
