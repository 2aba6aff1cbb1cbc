// MainWindow's 打印 > 打印模块表 and 打印测试表 in a module session on the demo data: each
// reports its location and opens PrintSettingsWindow without blocking on its own list.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/print_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "module/register_windows.h"
#include "runtime/settings.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "testsupport/module_session.h"

namespace {

using rt::ui::ControlRef;
namespace main = testmanage::forms::main_window;
namespace settings = testmanage::forms::print_settings_window;

// Walks the headings by index, so the result keeps the list's column order and compares directly
// with shownColumns.
std::vector<std::string> captionsOf(ControlRef list) {
    std::vector<std::string> captions;
    for (int c = 0; c < rt::ui::listColumnCount(list); ++c)
        captions.push_back(rt::ui::listColumnCaption(list, c));
    return captions;
}

// The item texts of 显示列表框 from top to bottom. The test calls it after its isLoaded assertion,
// because the box belongs to the settings window.
std::vector<std::string> shownColumns() {
    std::vector<std::string> texts;
    for (int i = 0; i < rt::ui::checkListCount(settings::显示列表框); ++i)
        texts.push_back(rt::ui::checkListText(settings::显示列表框, i));
    return texts;
}

class PrintingMenuItems : public records_session::ModuleSessionTest {
  protected:
    // The steps build on each other: demo rows and window definitions go in before the main window
    // loads, and g_dataService is asserted because the refresh dereferences it. The journals are
    // emptied last, so start-up traces don't count.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        std::string pattern =
            (std::filesystem::temp_directory_path() / "print-menu-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a mutable string;
        // afterwards it holds the directory's real name.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        rt::settings::useFile((dir_ / "settings.ini").string());
        ASSERT_TRUE(records_session::copyDemoRows(db_));
        testmanage::registerWindows();
        startSession("1001", "0410");
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        ASSERT_TRUE(testmanage::g_dataService);
        testmanage::g_dataService->RefreshMainLists();
        rt::ui::processEvents();
        records_session::clearJournals();
    }

    // The settings window goes before the session ends, and the store leaves settings.ini before
    // its directory is deleted.
    void TearDown() override {
        rt::ui::unload(testmanage::forms::PrintSettingsWindow);
        rt::ui::processEvents();
        endSession();
        rt::settings::useFile("");
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
};

TEST_F(PrintingMenuItems, EachItemOpensTheSettingsOnItsList) {
    struct Item {
        const testmanage::forms::Unit& item;
        ControlRef list;
        const char* code;
    };
    const Item items[] = {{main::打印测试表, main::超级列表框_BUG显示, "001_041_2003_046"},
                          {main::打印模块表, main::超级列表框_模块, "001_041_2003_045"}};
    for (const Item& item : items) {
        SCOPED_TRACE(item.code);
        // Two empty lists would also compare equal, so a list without columns has to fail before
        // the caption check.
        ASSERT_GT(rt::ui::listColumnCount(item.list), 0) << "the demo list has its scheme";
        // Emptied per item, because traceCodes must equal exactly one code and would otherwise
        // still hold the previous item's.
        records_session::clearJournals();
        rt::ui::raise(item.item, rt::ui::Event::Clicked);
        rt::ui::processEvents();
        ASSERT_TRUE(rt::ui::isLoaded(testmanage::forms::PrintSettingsWindow));
        EXPECT_TRUE(rt::ui::isVisible(settings::window));
        EXPECT_EQ(testmanage::g_printList, item.list);
        EXPECT_EQ(shownColumns(), captionsOf(item.list));
        EXPECT_EQ(records_session::traceCodes(), std::vector<std::string>{item.code});
        // Not modal: the main window stays usable meanwhile.
        EXPECT_TRUE(rt::ui::isLoaded(testmanage::forms::MainWindow));
        // Closed before the next item, so that isLoaded there proves a new opening and not a
        // leftover window.
        rt::ui::unload(testmanage::forms::PrintSettingsWindow);
        rt::ui::processEvents();
    }
}

}  // namespace
