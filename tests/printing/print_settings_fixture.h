// PrintSettingsWindow opened on a list view of a test window, its handlers bound as the module
// binds them, and the settings store on a file of the test's own. Header-only, like the records
// tests' session header.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QFont>
#include <QTabWidget>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/formula_column_window_units.h"
#include "forms/print_settings_window_units.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "printing/printing_events.h"
#include "runtime/settings.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/print_settings_opening.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace printing_fixture {

namespace units = testmanage::forms::print_settings_window;
using rt::ui::ControlRef;

constexpr int kListWindow = 7301;
constexpr int kSettingsWindow = testmanage::forms::PrintSettingsWindow;
constexpr int kAddWindow = testmanage::forms::AddFormulaColumnWindow;
constexpr int kEditWindow = testmanage::forms::EditFormulaColumnWindow;
const ControlRef kList{kListWindow, 1};
// The captions of the list to print, in column order.
const std::vector<std::string> kCaptions = {"编号", "测试项目", "单价", "数量"};

inline rt::ui::WindowDef listWindow() {
    return testsupport::windowDef(
        kListWindow, "PrintedList", "打印列表", {0, 0, 400, 200},
        {testsupport::unit(kList.unit, "打印列表框", rt::ui::ControlKind::ReportList,
                           {4, 4, 392, 192}, 0,
                           {{"columns", "编号\t80\n测试项目\t120\n单价\t60\n数量\t60"}})});
}

// What the user does with the mouse on a check or radio box: its state flips and it raises
// Clicked through its own signal.
inline void userClick(const char* unitName) {
    auto* button = testsupport::widgetNamed<QAbstractButton>(unitName);
    ASSERT_NE(button, nullptr) << unitName;
    button->click();
    rt::ui::processEvents();
}

inline void clickButton(const ControlRef& button) {
    rt::ui::raise(button, rt::ui::Event::Clicked);
    rt::ui::processEvents();
}

// The user turns the tab page (code would raise nothing).
inline void userShowPage(int page) {
    auto* tabs = testsupport::widgetNamed<QTabWidget>("选择夹1");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(page);
    rt::ui::processEvents();
}

inline std::vector<std::string> checkListTexts(ControlRef list) {
    std::vector<std::string> texts;
    for (int i = 0; i < rt::ui::checkListCount(list); ++i)
        texts.push_back(rt::ui::checkListText(list, i));
    return texts;
}

inline std::vector<bool> checkListStates(ControlRef list) {
    std::vector<bool> states;
    for (int i = 0; i < rt::ui::checkListCount(list); ++i)
        states.push_back(rt::ui::checkListChecked(list, i));
    return states;
}

// Rows of 自定义列表框 as name, formula, name, formula, ... like g_formulaColumns.
inline std::vector<std::string> formulaRows() {
    std::vector<std::string> cells;
    for (int row = 0; row < rt::ui::listRowCount(units::自定义列表框); ++row) {
        cells.push_back(rt::ui::listCell(units::自定义列表框, row, 0));
        cells.push_back(rt::ui::listCell(units::自定义列表框, row, 1));
    }
    return cells;
}

inline std::vector<std::string> messageTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : rt::ui::shownMessages())
        texts.push_back(shown.text);
    return texts;
}

class PrintSettingsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        uiReady_ = testsupport::startUiApplication();
        rt::ui::registerWindow(testmanage::forms::printSettingsWindowDefinition());
        rt::ui::registerWindow(testmanage::forms::addFormulaColumnWindowDefinition());
        rt::ui::registerWindow(testmanage::forms::editFormulaColumnWindowDefinition());
    }

    void SetUp() override {
        ASSERT_TRUE(uiReady_);
        testmanage::BindPrintingEvents();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "print-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        rt::settings::useFile((dir_ / "settings.ini").string());
        list_.emplace(listWindow());
        ASSERT_TRUE(list_->loaded());
        rt::ui::clearMessageQueue();
        rt::ui::clearShownMessages();
        rt::ui::clearDialogQueues();
        open();
    }

    void TearDown() override {
        for (int window : {kAddWindow, kEditWindow, kSettingsWindow})
            rt::ui::unload(window);
        rt::ui::processEvents();
        list_.reset();
        testmanage::g_formulaColumns.clear();
        testmanage::g_printList = {};
        rt::ui::clearShownMessages();
        rt::settings::useFile("");
        std::filesystem::remove_all(dir_);
    }

    static void open() {
        testmanage::OpenPrintSettings(kList, "", "", "", "");
        rt::ui::processEvents();
        ASSERT_TRUE(rt::ui::isLoaded(kSettingsWindow));
    }

    static void reopen() {
        rt::ui::unload(kSettingsWindow);
        rt::ui::processEvents();
        open();
    }

    // Ticks the printed columns with these indexes, as the user does.
    static void tickColumns(std::initializer_list<int> indexes) {
        for (int i : indexes)
            rt::ui::checkListSetChecked(units::显示列表框, i, true);
    }

    // Runs a modal formula window: `inside` once it is shown, then it is closed unless it closed
    // itself. `opening` is what opens it.
    static void inFormulaWindow(int window, const std::function<void()>& opening,
                                const std::function<void()>& inside) {
        // A window that never shows must not run `inside` later, after this test has gone.
        auto expired = std::make_shared<bool>(false);
        rt::ui::whenShown(window, [window, expired, inside] {
            if (*expired) return;
            rt::ui::processEvents();
            inside();
            if (rt::ui::isLoaded(window)) rt::ui::unload(window);
        });
        opening();
        *expired = true;
        rt::ui::processEvents();
    }

    static void openAdd(const std::function<void()>& inside) {
        inFormulaWindow(
            kAddWindow, [] { clickButton(units::添加); }, inside);
    }

    // 修改 chosen from the popup menu of 自定义列表框 after a right click.
    static void openEdit(const std::function<void()>& inside) {
        inFormulaWindow(
            kEditWindow,
            [] {
                rt::ui::queueMenuChoice(units::修改);
                rt::ui::raise(units::自定义列表框, rt::ui::Event::RightClicked);
                rt::ui::processEvents();
            },
            inside);
    }

    // Enters a formula column in the open formula window and confirms it.
    static void enter(int window, const std::string& name, const std::string& formula) {
        namespace f = testmanage::forms::add_formula_column_window;
        rt::ui::setText({window, f::新列名编辑框.unit}, name);
        rt::ui::setText({window, f::公式编辑框.unit}, formula);
        rt::ui::raise({window, f::确定.unit}, rt::ui::Event::Clicked);
        rt::ui::processEvents();
    }

    // Adds a formula column through the add window; true when the window accepted it.
    static bool addColumn(const std::string& name, const std::string& formula) {
        bool accepted = false;
        openAdd([&] {
            enter(kAddWindow, name, formula);
            accepted = !rt::ui::isLoaded(kAddWindow);
        });
        return accepted;
    }

    static inline bool uiReady_ = false;
    std::filesystem::path dir_;
    std::optional<testsupport::LoadedWindow> list_;
};

}  // namespace printing_fixture
