/*
 * Maintains the user's formula columns in two places at once: the flat vector g_formulaColumns,
 * where pair k sits at indexes 2k and 2k + 1, and a list in the print settings window, where the
 * same pair is row k. Adding and modifying first check the entries of their formula window, and
 * unload it when done. An edit starts with LoadFormulaColumnForEdit, which stores the name that
 * ModifyFormulaColumn later compares with. Deleting relies on the common order of vector and list,
 * so a change to one must be made to the other.
 */
#include "printing/formula_columns.h"

#include <cstddef>
#include <string>

#include "forms/formula_column_window_units.h"
#include "forms/print_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "printing/print_settings_window.h"
#include "runtime/formula.h"
#include "runtime/text.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

namespace settings = forms::print_settings_window;
namespace units = forms::add_formula_column_window;  // the same ids in both windows
using rt::ui::ControlRef;
using rt::ui::MessageButtons;
using rt::ui::MessageIcon;

constexpr int kNameColumn = 0;
constexpr int kFormulaColumn = 1;

// Takes only the unit number from the unit, so that one declared for the add window also addresses
// its twin in the edit window.
ControlRef in(int window, const forms::Unit& unit) {
    return {window, unit.unit};
}

// The test text must be a formula; what it computes to does not count, so a divisor that is 0
// for the test values ([a]/([b]-[c])) passes.
bool formulaWellFormed(std::string_view formula) {
    const std::optional<std::string> test = SubstituteTestValues(formula);
    return test && rt::formula::evaluate(*test).status != rt::formula::Status::SyntaxError;
}

// Tells the user about the first failure only, in the order empty entry, malformed formula, taken
// name. The callers return on false before they unload, so the window stays open for a correction.
bool validate(int window, bool checkName) {
    const std::string name = rt::ui::text(in(window, units::新列名编辑框));
    const std::string formula = rt::ui::text(in(window, units::公式编辑框));
    if (name.empty() || formula.empty()) {
        rt::ui::messageBox("提示", "自定义列标题或者公式填写错误！", MessageButtons::Ok,
                           MessageIcon::Error);
        return false;
    }
    if (!formulaWellFormed(formula)) {
        rt::ui::messageBox("提示", "公式设置有误！", MessageButtons::Ok, MessageIcon::Information);
        rt::ui::setFocus(in(window, units::公式编辑框));
        return false;
    }
    if (checkName && IsColumnNameTaken(name)) {
        rt::ui::messageBox("错误", "存在同名列！", MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> SubstituteTestValues(std::string_view formula) {
    std::string text(formula);
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[')) {
        const std::size_t close = text.find(']');
        // The first closing bracket must come after the first opening one, so both "[a" and "]a["
        // give nullopt.
        if (close == std::string::npos || close < open) return std::nullopt;
        // Each pass removes at least one opening bracket, so the loop ends. "[a]+[A]*2" becomes "
        // 5+ 5*2" in a single pass.
        text = rt::text::replaceNoCase(text, text.substr(open, close - open + 1), " 5");
    }
    return text;
}

bool IsColumnNameTaken(std::string_view name) {
    // Unticked columns count too, so a name stays reserved even while its column is not printed.
    for (int i = 0; i < rt::ui::checkListCount(settings::显示列表框); ++i) {
        if (rt::ui::checkListText(settings::显示列表框, i) == name) return true;
    }
    for (int row = 0; row < rt::ui::listRowCount(settings::自定义列表框); ++row) {
        if (rt::ui::listCell(settings::自定义列表框, row, kNameColumn) == name) return true;
    }
    return false;
}

// Offers the ticked columns only, because FormulaRowValue answers 0 for a formula that names a
// caption it was not given. The picker is emptied first, so a repeated call leaves no duplicates.
void FillColumnPicker(int window) {
    const ControlRef picker = in(window, units::列内容);
    rt::ui::comboClear(picker);
    for (int i = 0; i < rt::ui::checkListCount(settings::显示列表框); ++i) {
        if (rt::ui::checkListChecked(settings::显示列表框, i))
            rt::ui::comboAdd(picker, rt::ui::checkListText(settings::显示列表框, i));
    }
}

void InsertColumnReference(int window) {
    const ControlRef picker = in(window, units::列内容);
    const int chosen = rt::ui::comboIndex(picker);
    if (chosen < 0) return;
    // The reference is appended to the text, wherever the caret was: "[a]+" with b chosen becomes
    // "[a]+[b]".
    const ControlRef formula = in(window, units::公式编辑框);
    // Setting the text leaves the caret at its end.
    rt::ui::setText(formula,
                    rt::ui::text(formula) + "[" + rt::ui::comboItemText(picker, chosen) + "]");
    rt::ui::setFocus(formula);
}

void OpenAddFormulaColumn() {
    rt::ui::loadModal(forms::AddFormulaColumnWindow);
}

void OpenEditFormulaColumn() {
    rt::ui::loadModal(forms::EditFormulaColumnWindow);
}

void AddFormulaColumn() {
    constexpr int window = forms::AddFormulaColumnWindow;
    // A new column has no earlier name of its own, so the name check applies in every case.
    if (!validate(window, true)) return;
    const std::string name = rt::ui::text(in(window, units::新列名编辑框));
    const std::string formula = rt::ui::text(in(window, units::公式编辑框));
    g_formulaColumns.push_back(name);
    g_formulaColumns.push_back(formula);
    // The list gets the same pair, because DeleteFormulaColumn turns a row number into a position
    // in the vector.
    const int row = rt::ui::listAddRow(settings::自定义列表框, name);
    rt::ui::listSetCell(settings::自定义列表框, row, kFormulaColumn, formula);
    rt::ui::unload(window);
}

void LoadFormulaColumnForEdit() {
    constexpr int window = forms::EditFormulaColumnWindow;
    const int row = rt::ui::listCurrentRow(settings::自定义列表框);
    // Without a current row there is nothing to edit, so the window is unloaded again.
    if (row < 0) {
        rt::ui::unload(window);
        return;
    }
    FillColumnPicker(window);
    rt::ui::setText(in(window, units::新列名编辑框),
                    rt::ui::listCell(settings::自定义列表框, row, kNameColumn));
    rt::ui::setText(in(window, units::公式编辑框),
                    rt::ui::listCell(settings::自定义列表框, row, kFormulaColumn));
    // Read back from the edit box, not from the list, so that the later comparison has the text in
    // the form in which the box returns it.
    g_editedFormulaName = rt::ui::text(in(window, units::新列名编辑框));
    rt::ui::setFocus(in(window, units::新列名编辑框));
}

void ModifyFormulaColumn() {
    constexpr int window = forms::EditFormulaColumnWindow;
    const std::string name = rt::ui::text(in(window, units::新列名编辑框));
    // An unchanged name is already in the list and would be found as taken, so that check runs
    // only after a rename.
    if (!validate(window, name != g_editedFormulaName)) return;
    const std::string formula = rt::ui::text(in(window, units::公式编辑框));
    const int row = rt::ui::listCurrentRow(settings::自定义列表框);
    if (row >= 0) {
        // The old name is what finds the pair in the vector, so it must be read before the row is
        // overwritten.
        const std::string oldName = rt::ui::listCell(settings::自定义列表框, row, kNameColumn);
        // The bound k + 1 keeps both halves of a pair in range: with 4 strings, k takes the values
        // 0 and 2.
        for (std::size_t k = 0; k + 1 < g_formulaColumns.size(); k += 2) {
            if (g_formulaColumns[k] != oldName) continue;
            g_formulaColumns[k] = name;
            g_formulaColumns[k + 1] = formula;
            break;
        }
        rt::ui::listSetCell(settings::自定义列表框, row, kNameColumn, name);
        rt::ui::listSetCell(settings::自定义列表框, row, kFormulaColumn, formula);
    }
    // The statistics list also holds the formula columns' names, so a rename has to reach it; the
    // refill leaves all its boxes unticked.
    RefillStatisticsColumns();
    rt::ui::unload(window);
}

void DeleteFormulaColumn() {
    const int row = rt::ui::listCurrentRow(settings::自定义列表框);
    if (row < 0) {
        rt::ui::messageBox("提示", "没有选择任何要删除的列名！", MessageButtons::Ok,
                           MessageIcon::Information);
        return;
    }
    const std::string name = rt::ui::listCell(settings::自定义列表框, row, kNameColumn);
    // The deleted name must not remain available for totals. The loop ends at the first match,
    // before the shifted indexes matter.
    for (int i = 0; i < rt::ui::checkListCount(settings::统计列表框); ++i) {
        if (rt::ui::checkListText(settings::统计列表框, i) == name) {
            rt::ui::checkListRemove(settings::统计列表框, i);
            break;
        }
    }
    // Row 2 owns strings 4 and 5. The test below leaves the vector alone when it is too short to
    // hold that pair.
    const std::size_t first = 2 * static_cast<std::size_t>(row);
    if (first + 1 < g_formulaColumns.size()) {
        const auto at = g_formulaColumns.begin() + static_cast<std::ptrdiff_t>(first);
        g_formulaColumns.erase(at, at + 2);
    }
    rt::ui::listDeleteRow(settings::自定义列表框, row);
}

}  // namespace testmanage
