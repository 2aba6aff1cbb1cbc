/*
 * Connects the events of the printing windows to the functions that handle them.
 * BindPrintingEvents covers the settings window, the add and edit windows for formula columns, and
 * the timer of the report window that watches the preview. Handlers here take no arguments, so a
 * small adapter drops the event data. The two formula windows share one template and differ only
 * in what runs on creation and on confirmation.
 */
#include "printing/printing_events.h"

#include "forms/formula_column_window_units.h"
#include "forms/print_settings_window_units.h"
#include "forms/report_grid_window_units.h"
#include "forms/window_ids.h"
#include "printing/formula_columns.h"
#include "printing/preview_watch.h"
#include "printing/print_preview_start.h"
#include "printing/print_settings_window.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

using rt::ui::Event;

// The lambda copies the function pointer, so the binding does not depend on this call's locals.
// Only plain functions and lambdas without captures fit the parameter.
void on(int window, int unit, Event event, void (*handler)()) {
    rt::ui::bind(window, unit, event, [handler](rt::ui::EventArgs&) { handler(); });
}

void bindSettingsWindow() {
    namespace units = forms::print_settings_window;
    constexpr int window = forms::PrintSettingsWindow;
    // Unit 0 stands for the window itself, here and in the other Created bindings.
    on(window, 0, Event::Created, InitPrintSettingsWindow);
    on(window, units::打印列全选, Event::Clicked, SelectAllPrintColumns);
    on(window, units::统计列全选, Event::Clicked, SelectAllStatisticsColumns);
    on(window, units::选择夹1, Event::SelectionChanged, ShowSettingsPage);
    on(window, units::打统计, Event::Clicked, EnableStatisticsChoice);
    // Both choices without per-column statistics lead to the same handler, which disables the
    // column list and its decimals.
    on(window, units::打合计, Event::Clicked, DisableStatisticsChoice);
    on(window, units::不打合计, Event::Clicked, DisableStatisticsChoice);
    on(window, units::默认色, Event::Clicked, ToggleDefaultColours);
    on(window, units::自配色, Event::Clicked, ToggleBuiltInColours);
    on(window, units::自定义行, Event::Clicked, ToggleRowColours);
    on(window, units::自定义列, Event::Clicked, ToggleColumnColours);
    on(window, units::字体, Event::Clicked, PickTitleFont);
    on(window, units::自定义列表框, Event::RightClicked, ShowFormulaColumnMenu);
    on(window, units::添加, Event::Clicked, OpenAddFormulaColumn);
    on(window, units::修改, Event::Clicked, OpenEditFormulaColumn);
    on(window, units::删除, Event::Clicked, DeleteFormulaColumn);
    on(window, units::打印预览, Event::Clicked, StartPrintPreview);
    on(window, units::取消, Event::Clicked, ClosePrintSettings);
}

// The window is a template parameter, not an argument, so the lambdas below can use it without a
// capture. The one for 取消 could not otherwise become the plain function pointer that on() takes.
template <int window>
void bindFormulaWindow(void (*created)(), void (*confirmed)()) {
    namespace units = forms::add_formula_column_window;  // the same ids in both windows
    on(window, 0, Event::Created, created);
    rt::ui::bind(window, units::列内容, Event::SelectionChanged,
                 [](rt::ui::EventArgs&) { InsertColumnReference(window); });
    on(window, units::确定, Event::Clicked, confirmed);
    on(window, units::取消, Event::Clicked, [] { rt::ui::unload(window); });
}

// The add window starts with a filled column picker and the cursor in the name box. The edit
// window has LoadFormulaColumnForEdit in this place.
void prepareAddWindow() {
    FillColumnPicker(forms::AddFormulaColumnWindow);
    rt::ui::setFocus(forms::add_formula_column_window::新列名编辑框);
}

}  // namespace

void BindPrintingEvents() {
    bindSettingsWindow();
    bindFormulaWindow<forms::AddFormulaColumnWindow>(prepareAddWindow, AddFormulaColumn);
    bindFormulaWindow<forms::EditFormulaColumnWindow>(LoadFormulaColumnForEdit,
                                                      ModifyFormulaColumn);
    on(forms::ReportGridWindow, forms::report_grid_window::时钟1, Event::Timer, WatchPreviewWindow);
}

}  // namespace testmanage
