// RefreshMainLists on the loaded MainWindow: the lists with a display scheme reload with all
// their rows, a list without one keeps its rows, the record display is emptied.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/list_pager.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

namespace units = testmanage::forms::main_window;
using rt::ui::ControlRef;

// The order is kept here, unlike a sorted comparison, so the checks also cover the order in which
// the rows were loaded.
std::vector<std::int32_t> rowValues(ControlRef list) {
    std::vector<std::int32_t> values;
    for (int row = 0; row < rt::ui::listRowCount(list); ++row)
        values.push_back(rt::ui::listRowValue(list, row));
    return values;
}

// Both ends are included: range(1, 3) gives 1, 2, 3. If first is greater than last the result is
// empty.
std::vector<std::int32_t> range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> values;
    for (std::int32_t v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

// Automatically assigned ids are positive, so a row with this value can only be one that was left
// in place.
const std::vector<std::int32_t> kStale = {-7};

class RecordsDataServiceRefresh : public ::testing::Test {
  protected:
    // Runs once for the whole suite. A failure is kept in the two flags and reported by SetUp, and
    // the windows are registered only when the host routines are bound.
    static void SetUpTestSuite() {
        ui_ = testsupport::startUiApplication();
        std::string missing;
        bound_ = testmanage::host::bindHostRoutines(&missing);
        if (bound_) testmanage::registerWindows();
    }

    void SetUp() override {
        ASSERT_TRUE(ui_ && bound_);
        testmanage::CreateModuleState();
    }

    void TearDown() override {
        // The window is unloaded while the module state still exists. The globals are reset
        // afterwards because they outlive the test and would otherwise carry the handle of a
        // closed connection.
        if (rt::ui::isLoaded(testmanage::forms::MainWindow)) {
            rt::ui::unload(testmanage::forms::MainWindow);
        }
        testmanage::ReleaseModuleState();
        testmanage::g_dbHandle = 0;
        testmanage::g_employeeNo.clear();
    }

    // Every list holds one stale row and both views an old document in another view setting.
    static void showStaleContent() {
        for (ControlRef list :
             {units::超级列表框_项目, units::超级列表框_模块, units::超级列表框_BUG显示,
              units::超级列表框_附件内容, units::超级列表框_反馈}) {
            rt::ui::listClear(list);
            rt::ui::listAddRow(list, "旧", -1, kStale[0]);
        }
        for (ControlRef view : {units::办公组件_BUG内容, units::办公组件_反馈}) {
            rt::ui::editorLoad(view, rt::bytesOf("<p>旧的内容</p>"));
            // The setting starts at 0, so the 1 expected after the refresh must have been written
            // by the refresh itself.
            rt::ui::editorSetViewSetting(view, 0);
        }
    }

    static bool ui_;
    static bool bound_;
};

bool RecordsDataServiceRefresh::ui_ = false;
bool RecordsDataServiceRefresh::bound_ = false;

TEST_F(RecordsDataServiceRefresh, ListsWithASchemeReloadAndTheOthersKeepTheirRows) {
    const struct {
        // This text is put between the quotes of an in ('...') list. The last case closes and
        // reopens those quotes, so one string expands to in ('041_001', '041_002', '041_003') and
        // removes all three schemes.
        const char* withoutScheme;
        bool projects, modules, records;
    } cases[] = {
        {"", true, true, true},
        {"041_002", false, true, true},
        {"041_003", true, false, true},
        {"041_001", true, true, false},
        {"041_001', '041_002', '041_003", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withoutScheme);
        // Each case gets its own database: ids start at 1 again, and the schemes deleted by the
        // case before are back.
        testsupport::TestDatabase db;
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(db.exec("insert into cs_item (`编号`) values ('P1'), ('P2'), ('P3')"));
        ASSERT_TRUE(
            db.exec("insert into cs_mklb (`模块编号`, `所属项目`) values ('M1', 'P1'), "
                    "('M2', 'P1')"));
        // 25 records do not fit on one page of 20, so the list must show ids 1 to 20 and the pager
        // must count two pages.
        for (int i = 1; i <= 25; ++i) {
            ASSERT_TRUE(
                db.exec("insert into cs_gl (`编号`, `模块编号`, `所属项目`) values "
                        "('M1_test_1_" +
                        std::to_string(i) + "', 'M1', 'P1')"));
        }
        ASSERT_TRUE(db.exec(std::string("delete from host_list_scheme where list_key in ('") +
                            c.withoutScheme + "')"));
        // RefreshMainLists takes no arguments, so connection and employee number reach it through
        // these globals. Both must turn up again in the fill calls compared at the end.
        testmanage::g_dbHandle = db.connection();
        testmanage::g_employeeNo = "1001";
        // The window is loaded in the first case and stays loaded for the following ones, so the
        // stale content has to be put back each time.
        if (!rt::ui::isLoaded(testmanage::forms::MainWindow)) {
            ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
        }
        showStaleContent();
        // The module settings window had borrowed the module pager for its own list.
        testmanage::g_moduleListPager->listHandle = 4711;
        // The back quotes make this text differ from the statement expected later, so a pager
        // still holding the borrowed statement is noticed.
        testmanage::g_moduleListPager->statement = "select * from cs_mklb where `id`>0";
        // Cleared just before the call, so that fills made while the window was loading do not
        // appear among those compared below.
        hostsupport::journal::clear();

        testmanage::g_dataService->RefreshMainLists();

        EXPECT_EQ(rowValues(units::超级列表框_项目), c.projects ? range(1, 3) : kStale);
        EXPECT_EQ(rowValues(units::超级列表框_模块), c.modules ? range(1, 2) : kStale);
        EXPECT_EQ(rowValues(units::超级列表框_BUG显示), c.records ? range(1, 20) : kStale)
            << "the first page of 20";
        // These two lists are emptied in every case, whatever schemes are missing, because they
        // belong to the record display that the refresh resets.
        EXPECT_EQ(rt::ui::listRowCount(units::超级列表框_附件内容), 0);
        EXPECT_EQ(rt::ui::listRowCount(units::超级列表框_反馈), 0);
        for (ControlRef view : {units::办公组件_BUG内容, units::办公组件_反馈}) {
            EXPECT_EQ(rt::ui::editorContent(view), rt::Bytes{});
            EXPECT_EQ(rt::ui::editorViewSetting(view), 1);
        }

        const testmanage::ListPager& modules = *testmanage::g_moduleListPager;
        if (c.modules) {
            EXPECT_EQ(modules.listHandle, rt::ui::handleOf(units::超级列表框_模块));
            EXPECT_EQ(modules.statement, "select * from cs_mklb where id>0");
        } else {
            // Without its scheme the module list does not take the pager back, so the borrowed
            // handle stays in it.
            EXPECT_EQ(modules.listHandle, 4711);
        }
        const testmanage::ListPager& records = *testmanage::g_testListPager;
        if (c.records) {
            EXPECT_EQ(records.statement, "select * from cs_gl");
            EXPECT_EQ(records.pageCount, 2);
            EXPECT_EQ(records.currentPage, 1);
        }

        // Collects the arguments of each fill in call order. The comparison therefore checks not
        // only which lists are filled but also their order: projects, modules, records.
        std::vector<std::vector<std::string>> fills;
        for (const auto& entry : hostsupport::journal::entriesOf("外部接口_刷新超表"))
            fills.push_back(entry.arguments);
        const std::string connection = std::to_string(db.connection());
        const auto handle = [](ControlRef list) { return std::to_string(rt::ui::handleOf(list)); };
        std::vector<std::vector<std::string>> expected;
        if (c.projects) {
            expected.push_back({connection, handle(units::超级列表框_项目), "041_002_default",
                                "select * from cs_item where id>0", "1", "1", "1001"});
        }
        if (c.modules) {
            expected.push_back({connection, handle(units::超级列表框_模块), "041_003_default",
                                "select * from cs_mklb where id>0", "1", "1", "1001"});
        }
        if (c.records) {
            expected.push_back({connection, handle(units::超级列表框_BUG显示), "041_001_default",
                                "select * from cs_gl", "1", "1", "1001"});
        }
        EXPECT_EQ(fills, expected);
        // A missing scheme is passed over silently, with no message box for the user.
        EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_信息框").empty());
    }
}

}  // namespace
