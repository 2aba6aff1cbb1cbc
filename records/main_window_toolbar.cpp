// MainWindow's toolbar: commands by the clicked button's caption, and the menus of the three
// buttons with a drop-down arrow.
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/main_window_commands.h"
#include "records/main_window_controller.h"
#include "rules/main_window_keys.h"
#include "runtime/files.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

// Runs the main window's toolbar and connects the search and filter controls to the controller.
// Toolbar events carry only a button index; RunToolbarCommand and ShowToolbarMenu turn it into the
// button's caption and choose by that text. A caption changed in the window must therefore be
// changed here too, or its button silently does nothing. Clicks, searches and filters need
// g_mainWindowController and are ignored while it is null, whereas the drop-down menus work
// without it.
constexpr std::string_view kHelpFileName = "help_测试管理.chm";
// The build's guide, for the browser, where no compiled help is there or no program takes it.
constexpr std::string_view kGuideFileName = "help_测试管理.html";

void tellNoProgram(const std::string& path) {
    rt::ui::messageBox("帮助", "没有可以打开帮助文件的程序：" + path, rt::ui::MessageButtons::Ok,
                       rt::ui::MessageIcon::Warning);
}

// The shell would fail silently on a missing file; the user should learn where it was looked for.
void openHelpFile() {
    const std::string folder = rt::files::joinPath(rt::files::runDirectory(), "help");
    const std::string path = rt::files::joinPath(folder, kHelpFileName);
    const std::string guide = rt::files::joinPath(folder, kGuideFileName);
    const bool compiled = rt::files::exists(path);
    // The shell is tried only if the file exists. When no program takes the compiled help, control
    // falls through to the guide instead of reporting a failure at once.
    if (compiled && rt::ui::shellOpen(path)) return;
    if (rt::files::exists(guide)) {
        // Once a guide exists the search ends here, opened or not, and a failure names the guide
        // because it was the last file tried.
        if (!rt::ui::shellOpen(guide)) tellNoProgram(guide);
        return;
    }
    // Reached only without a guide. A compiled help file that exists has already failed to open,
    // so the missing part is a program; otherwise the file itself is missing.
    if (compiled) {
        tellNoProgram(path);
        return;
    }
    rt::ui::messageBox("帮助", "找不到帮助文件：" + path, rt::ui::MessageButtons::Ok,
                       rt::ui::MessageIcon::Warning);
}

void onToolbarClicked(rt::ui::EventArgs& args) {
    constexpr std::string_view kCode = "001_041_2003_023";
    reportLocation(kCode);
    if (g_mainWindowController) g_mainWindowController->RunToolbarCommand(args.index);
    reportLocation(kCode);
}

void onToolbarArrow(rt::ui::EventArgs& args) {
    ShowToolbarMenu(args.index, args.x, args.y);
}

// A handler that runs one operation of the controller between two reports of its own code.
void bindControllerHandler(int unitId, rt::ui::Event event, std::string_view code,
                           void (MainWindowController::*operation)()) {
    // The captured code is a view and does not own its text, so callers must pass text that
    // outlives the binding, as the string literals below do.
    rt::ui::bind(forms::MainWindow, unitId, event, [code, operation](rt::ui::EventArgs&) {
        reportLocation(code);
        if (g_mainWindowController) (g_mainWindowController.get()->*operation)();
        reportLocation(code);
    });
}

}  // namespace

void MainWindowController::RunToolbarCommand(int buttonIndex) {
    constexpr std::string_view kCode = "001_041_1001_010";
    reportLocation(kCode);
    const std::string caption = rt::ui::toolbarCaption(toolbar, buttonIndex);
    if (caption == "提交修改信息") {
        // The window reads the chosen record again itself when it opens.
        if (rt::ui::listCurrentRow(testList) < 0) {
            // A negative row means that no record is chosen. Returning here keeps the feedback
            // window from opening with nothing to work on.
            host::showMessage(g_dbHandle, "001_041_00005");
            reportLocation(kCode);
            return;
        }
        rt::ui::loadModal(forms::FeedbackWindow);
    } else if (caption == "关于") {
        host::about(g_dbHandle, rt::ui::text(ownWindow), kModuleVersion);
        reportLocation(kCode);
    } else if (caption == "帮助") {
        openHelpFile();
    } else if (caption == "退出") {
        // No member is used after this call, here or in onToolbarClicked, so nothing relies on the
        // controller outliving its window. Keep it the last step.
        rt::ui::unload(forms::MainWindow);
    }
}

void ShowToolbarMenu(int buttonIndex, int x, int y) {
    reportLocation("001_041_2003_016");
    const std::string caption = rt::ui::toolbarCaption(units::工具条_BUG处理, buttonIndex);
    if (caption == "基础设置") {
        rt::ui::popupMenu(units::设置, x, y);
    } else if (caption == "测试提交") {
        rt::ui::popupMenu(units::测试, x, y);
    } else if (caption == "打印") {
        // The print items are enabled or disabled on each opening, just before the menu pops up,
        // because the grouping and the chosen row may have changed since the last time. Row 0
        // counts as chosen; only a negative row disables the two record items.
        const bool projectTypeMode =
            rt::ui::comboIndex(units::组合框_BUG) == rules::kGroupByProjectType;
        rt::ui::setEnabled(units::打印模块表, projectTypeMode);
        const bool recordChosen = rt::ui::listCurrentRow(units::超级列表框_BUG显示) >= 0;
        rt::ui::setEnabled(units::打印测试内容, recordChosen);
        rt::ui::setEnabled(units::打印反馈信息, recordChosen);
        rt::ui::popupMenu(units::打印, x, y);
    }
}

void BindToolbarAndSearchEvents() {
    rt::ui::bind(forms::MainWindow, units::工具条_BUG处理, rt::ui::Event::Clicked,
                 onToolbarClicked);
    rt::ui::bind(forms::MainWindow, units::工具条_BUG处理, rt::ui::Event::ArrowClicked,
                 onToolbarArrow);
    bindControllerHandler(units::超级按钮_查询, rt::ui::Event::Clicked, "001_041_2003_030",
                          &MainWindowController::SearchRecords);
    // The button only drops the list down. The filter runs from the combo box's SelectionChanged
    // event bound below, so both bindings are needed for filtering to work.
    bindControllerHandler(units::超级按钮_筛选, rt::ui::Event::Clicked, "001_041_2003_018",
                          &MainWindowController::DropDownFilterList);
    bindControllerHandler(units::组合框_筛选, rt::ui::Event::SelectionChanged, "001_041_2003_019",
                          &MainWindowController::ApplyFilter);
}

}  // namespace testmanage
