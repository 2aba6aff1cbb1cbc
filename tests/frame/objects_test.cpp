// The module's objects: what their initialisers bind and report, what their destroy operations
// report and release, and MainWindow's closing handler.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/module_settings_controller.h"
#include "catalogue/project_settings_controller.h"
#include "forms/feedback_window_units.h"
#include "forms/main_window_units.h"
#include "forms/module_settings_window_units.h"
#include "forms/project_settings_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "module/register_windows.h"
#include "records/editor_toolbars.h"
#include "records/feedback_window_controller.h"
#include "records/main_window_controller.h"
#include "records/submit_window_controller.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/list_pager.h"
#include "testsupport/qt_application.h"

namespace {

using rt::ui::ControlRef;
namespace fs = std::filesystem;

// The two columns of a log line that the tests compare; the time and the version are dropped.
struct TraceLine {
    std::string code;
    std::string employeeNo;
};

// The host appends every location report to the file TM_TRACE_LOG names; each test reads its
// own file.
class TraceLog {
  public:
    // The path joins the process id, a running number and the given name, as in
    // tm-objects-<pid>-1-<name>.log, so parallel runs do not share a file. A leftover file is
    // removed first, because the host appends. Create the log before the action whose reports it
    // should catch.
    explicit TraceLog(const std::string& name)
        : path_(fs::temp_directory_path() / ("tm-objects-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(++serial_) + "-" + name + ".log")) {
        fs::remove(path_);
        ::setenv("TM_TRACE_LOG", path_.c_str(), 1);
    }
    // The variable goes first, so that later reports no longer name this file. The removal uses
    // the overload with an error code, because a missing file must not throw out of a destructor.
    ~TraceLog() {
        ::unsetenv("TM_TRACE_LOG");
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    // The destructor deletes the file and unsets the variable, so a copy that died early would
    // take the log away from the other one.
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // Lines are: time, code, employee number, version, separated by tabs.
    std::vector<TraceLine> lines() const {
        std::vector<TraceLine> result;
        // The file is read afresh on each call. If nothing was reported it may not exist; the
        // stream then fails to open and the result is empty.
        std::ifstream in(path_, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            std::string field;
            while (std::getline(split, field, '\t'))
                fields.push_back(field);
            // Field 1 is the code and field 2 the employee number. An empty number between two
            // tabs still counts as a field, so a report without a signed-in user is kept; a line
            // with fewer than three fields is skipped.
            if (fields.size() >= 3) result.push_back({fields[1], fields[2]});
        }
        return result;
    }

    std::vector<std::string> codes() const {
        std::vector<std::string> result;
        for (const TraceLine& line : lines())
            result.push_back(line.code);
        return result;
    }

  private:
    // The host keeps its log open while the path stays the same: every log gets a path of its
    // own.
    static inline int serial_ = 0;
    fs::path path_;
};

// Valid only while a test is running: outside one, current_test_info() returns null.
std::string currentTestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class FrameObjects : public ::testing::Test {
  protected:
    // Runs once for the whole suite, since the application, the host routines and the window
    // definitions are shared by its tests. A failed binding is only remembered here; SetUp then
    // turns it into a failure of each test.
    static void SetUpTestSuite() {
        testsupport::qtApplication();
        std::string missing;
        bound_ = testmanage::host::bindHostRoutines(&missing);
        if (!bound_) std::fprintf(stderr, "host routines not bound: %s\n", missing.c_str());
        testmanage::registerWindows();
    }

    void SetUp() override {
        ASSERT_TRUE(bound_) << "the stand-in host libraries must be found";
        testmanage::g_employeeNo.clear();
    }

    // A test that stops at a fatal assertion can leave MainWindow loaded. Unloading it here keeps
    // the tests independent of their order, as some of them need to start without the window.
    void TearDown() override {
        if (rt::ui::isLoaded(testmanage::forms::MainWindow))
            rt::ui::unload(testmanage::forms::MainWindow);
    }

    static bool bound_;
};

bool FrameObjects::bound_ = false;

// One expected binding: the reference found in the field and the unit number it should hold. Unit
// 0 stands for the window itself.
struct Binding {
    const char* field;
    ControlRef actual;
    int unit;
};

// Every field names its own unit of the one window.
void expectBindings(int window, const std::vector<Binding>& bindings) {
    // Collects the units seen so far. `insert` returns false in `second` for a unit already
    // present, so two fields bound to one control fail even if the expected table repeats the
    // mistake.
    std::set<int> units;
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.field);
        EXPECT_EQ(b.actual.window, window);
        EXPECT_EQ(b.actual.unit, b.unit);
        EXPECT_TRUE(units.insert(b.actual.unit).second) << "unit bound twice";
    }
}

// MainWindow's bindings are checked against the registered definition by unit name, so a
// field and the unit the window builds cannot drift apart.
struct NamedBinding {
    const char* field;
    ControlRef actual;
    const char* unitName;  // nullptr: the window itself
};

// Turns the unit names into numbers through the registered definition and passes them on to
// expectBindings. It needs registerWindows() to have run, which the suite's set-up does. A name
// that is not defined is reported by name, and the other rows are still checked.
void expectMainWindowBindings(const std::vector<NamedBinding>& bindings) {
    std::vector<Binding> resolved;
    for (const NamedBinding& b : bindings) {
        const int unit =
            b.unitName == nullptr ? 0 : rt::ui::unitId(testmanage::forms::MainWindow, b.unitName);
        if (b.unitName != nullptr) {
            EXPECT_GT(unit, 0) << b.unitName << " is not defined";
        }
        resolved.push_back({b.field, b.actual, unit});
    }
    expectBindings(testmanage::forms::MainWindow, resolved);
}

// The two pagers share one class but serve two bars of the same window; the units of the test bar
// mostly carry a trailing 1. Swapped bars would fail here by field name.
TEST_F(FrameObjects, PagersBindTheirBarsOfMainWindow) {
    testmanage::ListPager modules;
    testmanage::ListPager tests;
    testmanage::InitModuleListPager(modules);
    testmanage::InitTestListPager(tests);
    expectMainWindowBindings({
        {"module firstButton", modules.firstButton, "超级按钮_首页"},
        {"module lastButton", modules.lastButton, "超级按钮_尾页"},
        {"module previousButton", modules.previousButton, "超级按钮_上页"},
        {"module nextButton", modules.nextButton, "超级按钮_下页"},
        {"module pageCombo", modules.pageCombo, "组合框_跳到"},
        {"module rowLabel", modules.rowLabel, "标签_行"},
        {"module pageLabel", modules.pageLabel, "标签_页"},
        {"module pagedList", modules.pagedList, "超级列表框_模块"},
        {"test firstButton", tests.firstButton, "超级按钮_首页1"},
        {"test lastButton", tests.lastButton, "超级按钮_尾页1"},
        {"test previousButton", tests.previousButton, "超级按钮_上页1"},
        {"test nextButton", tests.nextButton, "超级按钮_下页1"},
        {"test pageCombo", tests.pageCombo, "组合框_跳到1"},
        {"test rowLabel", tests.rowLabel, "标签_行1"},
        {"test pageLabel", tests.pageLabel, "标签_页1"},
        {"test pagedList", tests.pagedList, "超级列表框_BUG显示"},
    });
    // The two initialisers differ in this flag as well as in their units, so it has to be checked
    // for each pager.
    EXPECT_FALSE(modules.refreshWhenEmpty);
    EXPECT_TRUE(tests.refreshWhenEmpty);
    // Binding starts no query.
    EXPECT_EQ(modules.pageCount, 0);
    // The counters are still zero and the query strings empty, because a pager gets its query
    // later, from the code that fills the list.
    EXPECT_EQ(modules.currentPage, 0);
    EXPECT_TRUE(tests.scheme.empty());
    EXPECT_TRUE(tests.statement.empty());
}

// The fields are references made of a window and a unit number, so they can be checked without
// loading the window.
TEST_F(FrameObjects, MainWindowControllerBindsItsTwentyFields) {
    testmanage::MainWindowController c;
    testmanage::InitMainWindowController(c);
    expectMainWindowBindings({
        {"toolbar", c.toolbar, "工具条_BUG处理"},
        {"queryBox", c.queryBox, "编辑框_查询"},
        {"tree", c.tree, "树型框_BUG"},
        {"groupingCombo", c.groupingCombo, "组合框_BUG"},
        {"filterCombo", c.filterCombo, "组合框_筛选"},
        {"testList", c.testList, "超级列表框_BUG显示"},
        {"projectList", c.projectList, "超级列表框_项目"},
        {"testAttachmentList", c.testAttachmentList, "超级列表框_附件内容"},
        {"feedbackAttachmentList", c.feedbackAttachmentList, "超级列表框_反馈"},
        {"moduleList", c.moduleList, "超级列表框_模块"},
        {"testDocument", c.testDocument, "办公组件_BUG内容"},
        {"feedbackDocument", c.feedbackDocument, "办公组件_反馈"},
        {"fuzzyCheck", c.fuzzyCheck, "选择框1"},
        {"searchButton", c.searchButton, "超级按钮_查询"},
        {"filterButton", c.filterButton, "超级按钮_筛选"},
        {"contentTabs", c.contentTabs, "高级选择夹1"},
        {"ownWindow", c.ownWindow, nullptr},
        {"settingsMenu", c.settingsMenu, "设置"},
        {"statusBar", c.statusBar, "状态条_提示信息"},
        {"fileDialog", c.fileDialog, "通用对话框1"},
    });
}

// These four windows are compared with the unit constants of their headers, one block per
// controller. Several windows use the same unit names, so each block aliases its own namespace as
// `u` to keep them apart.
TEST_F(FrameObjects, WindowControllersBindTheirWindowsUnits) {
    {
        namespace u = testmanage::forms::submit_window;
        testmanage::SubmitWindowController c;
        testmanage::InitSubmitWindowController(c);
        SCOPED_TRACE("SubmitWindowController");
        expectBindings(testmanage::forms::SubmitWindow,
                       {
                           {"toolbar", c.toolbar, u::工具条},
                           {"formatToolbar", c.formatToolbar, u::工具条_介面},
                           {"tableToolbar", c.tableToolbar, u::工具条_表格},
                           {"moduleBox", c.moduleBox, u::编辑框_模块类型},
                           {"testTypeBox", c.testTypeBox, u::编辑框_测试类型},
                           {"numberBox", c.numberBox, u::编辑框_编号},
                           {"attachmentBox", c.attachmentBox, u::编辑框_附件},
                           {"modulePickerButton", c.modulePickerButton, u::超级按钮_模块类型},
                           {"testTypePickerButton", c.testTypePickerButton, u::超级按钮_测试类型},
                           {"attachmentButton", c.attachmentButton, u::超级按钮_附件},
                           {"fontNameCombo", c.fontNameCombo, u::组合框_字体},
                           {"fontSizeCombo", c.fontSizeCombo, u::组合框_字体大小},
                           {"editor", c.editor, u::办公组件_发送},
                           {"pickerTree", c.pickerTree, u::树型框_选择类别},
                           {"ownWindow", c.ownWindow, 0},
                       });
        // Nothing is chosen yet: the ids and the picker mode must start at 0 and not hold
        // indeterminate values.
        EXPECT_EQ(c.chosenModuleId, 0);
        EXPECT_EQ(c.chosenTestTypeId, 0);
        EXPECT_EQ(c.pickerMode, 0);
    }
    {
        namespace u = testmanage::forms::feedback_window;
        testmanage::FeedbackWindowController c;
        testmanage::InitFeedbackWindowController(c);
        SCOPED_TRACE("FeedbackWindowController");
        expectBindings(testmanage::forms::FeedbackWindow,
                       {
                           {"tableToolbar", c.tableToolbar, u::工具条_表格},
                           {"moduleBox", c.moduleBox, u::编辑框_模块类别},
                           {"testTypeBox", c.testTypeBox, u::编辑框_测试类型},
                           {"attachmentBox", c.attachmentBox, u::编辑框_附件},
                           {"numberBox", c.numberBox, u::编辑框_编号},
                           {"sendButton", c.sendButton, u::超级按钮_发送},
                           {"editor", c.editor, u::办公组件_发送},
                           {"ownWindow", c.ownWindow, 0},
                       });
        EXPECT_EQ(c.recordId, 0);
    }
    {
        namespace u = testmanage::forms::project_settings_window;
        testmanage::ProjectSettingsController c;
        testmanage::InitProjectSettingsController(c);
        SCOPED_TRACE("ProjectSettingsController");
        expectBindings(testmanage::forms::ProjectSettingsWindow,
                       {
                           {"ownWindow", c.ownWindow, 0},
                           {"typePickerTree", c.typePickerTree, u::树型框_项目类别},
                           {"projectList", c.projectList, u::超级列表框1},
                           {"toolbar", c.toolbar, u::工具条_项目设置},
                           {"numberBox", c.numberBox, u::编辑框_项目编号},
                           {"typeBox", c.typeBox, u::编辑框_项目类别},
                           {"nameBox", c.nameBox, u::编辑框_项目名称},
                           {"customerBox", c.customerBox, u::编辑框_客户},
                           {"managerBox", c.managerBox, u::编辑框_负责人},
                           {"costBox", c.costBox, u::编辑框_费用},
                           {"remarkBox", c.remarkBox, u::编辑框_备注},
                           {"startDateBox", c.startDateBox, u::日期框_起始时间},
                           {"endDateBox", c.endDateBox, u::日期框_结束时间},
                           {"addButton", c.addButton, u::超级按钮_添加},
                           {"modifyButton", c.modifyButton, u::超级按钮_修改},
                           {"deleteButton", c.deleteButton, u::超级按钮_删除},
                           {"typePickerButton", c.typePickerButton, u::超级按钮_类型},
                       });
    }
    {
        namespace u = testmanage::forms::module_settings_window;
        testmanage::ModuleSettingsController c;
        testmanage::InitModuleSettingsController(c);
        SCOPED_TRACE("ModuleSettingsController");
        expectBindings(testmanage::forms::ModuleSettingsWindow,
                       {
                           {"ownWindow", c.ownWindow, 0},
                           {"projectPickerTree", c.projectPickerTree, u::树型框_项目名},
                           {"moduleList", c.moduleList, u::超级列表框_模块列表},
                           {"toolbar", c.toolbar, u::工具条_模块设置},
                           {"numberBox", c.numberBox, u::编辑框_模块编号},
                           {"projectBox", c.projectBox, u::编辑框_项目类别},
                           {"nameBox", c.nameBox, u::编辑框_模块名称},
                           {"versionBox", c.versionBox, u::编辑框_版本},
                           {"managerBox", c.managerBox, u::编辑框_负责人},
                           {"testerBox", c.testerBox, u::编辑框_测试},
                           {"remarkBox", c.remarkBox, u::编辑框_备注},
                           {"startDateBox", c.startDateBox, u::日期框_起始时间},
                           {"endDateBox", c.endDateBox, u::日期框_结束时间},
                           {"addButton", c.addButton, u::超级按钮_添加},
                           {"modifyButton", c.modifyButton, u::超级按钮_修改},
                           {"deleteButton", c.deleteButton, u::超级按钮_删除},
                           {"projectPickerButton", c.projectPickerButton, u::超级按钮_项目},
                       });
    }
}

// One object of each class, as the module state holds them.
struct Objects {
    testmanage::ListPager modulePager;
    testmanage::ListPager testPager;
    testmanage::MainWindowController mainWindow;
    testmanage::DataService dataService;
    testmanage::SubmitWindowController submitWindow;
    testmanage::ProjectSettingsController projectSettings;
    testmanage::EditorToolbars editorToolbars;
    testmanage::ModuleSettingsController moduleSettings;
    testmanage::FeedbackWindowController feedbackWindow;
};

// One object's start and end: how to run each, and the location code each must report. The
// functions take the whole Objects, so that objects of different classes fit into one table.
struct Lifecycle {
    const char* object;
    std::function<void(Objects&)> init;
    std::function<void(Objects&)> destroy;
    const char* initCode;
    const char* destroyCode;
};

// The codes of a pair share their first three groups, and destroy has the number after the
// initialiser's, as in 001_041_1009_008 and 001_041_1009_009. The two pagers run the same
// destroy() but report 1009 and 1008, so the code depends on how the pager was initialised.
std::vector<Lifecycle> lifecycles() {
    return {
        {"module pager", [](Objects& o) { testmanage::InitModuleListPager(o.modulePager); },
         [](Objects& o) { o.modulePager.destroy(); }, "001_041_1009_008", "001_041_1009_009"},
        {"test pager", [](Objects& o) { testmanage::InitTestListPager(o.testPager); },
         [](Objects& o) { o.testPager.destroy(); }, "001_041_1008_008", "001_041_1008_009"},
        {"main window", [](Objects& o) { testmanage::InitMainWindowController(o.mainWindow); },
         [](Objects& o) { o.mainWindow.destroy(); }, "001_041_1001_014", "001_041_1001_015"},
        {"data service", [](Objects& o) { testmanage::InitDataService(o.dataService); },
         [](Objects& o) { o.dataService.destroy(); }, "001_041_1002_014", "001_041_1002_015"},
        {"submit window",
         [](Objects& o) { testmanage::InitSubmitWindowController(o.submitWindow); },
         [](Objects& o) { o.submitWindow.destroy(); }, "001_041_1003_011", "001_041_1003_012"},
        {"project settings",
         [](Objects& o) { testmanage::InitProjectSettingsController(o.projectSettings); },
         [](Objects& o) { o.projectSettings.destroy(); }, "001_041_1004_008", "001_041_1004_009"},
        {"editor toolbars", [](Objects& o) { testmanage::InitEditorToolbars(o.editorToolbars); },
         [](Objects& o) { o.editorToolbars.destroy(); }, "001_041_1006_032", "001_041_1006_033"},
        {"module settings",
         [](Objects& o) { testmanage::InitModuleSettingsController(o.moduleSettings); },
         [](Objects& o) { o.moduleSettings.destroy(); }, "001_041_1005_006", "001_041_1005_007"},
        {"feedback window",
         [](Objects& o) { testmanage::InitFeedbackWindowController(o.feedbackWindow); },
         [](Objects& o) { o.feedbackWindow.destroy(); }, "001_041_1007_003", "001_041_1007_004"},
    };
}

// Each object is initialised and then destroyed, with a log for each half. Splitting them shows
// which half made a report, and a report too many in either one fails.
TEST_F(FrameObjects, InitialiserAndDestroyEachReportTheirCodeOnce) {
    testmanage::g_employeeNo = "E042";
    for (const Lifecycle& step : lifecycles()) {
        SCOPED_TRACE(step.object);
        // A new set for each step, so nothing carries over from the object tested before. The
        // initialiser and destroy must work on the same set, because destroy relies on what the
        // initialiser stored.
        Objects objects;
        {
            // The log is confined to this block: its destructor has to unset the variable before
            // the next log sets it for the destroy step.
            const TraceLog trace(currentTestName() + "-init");
            step.init(objects);
            const std::vector<TraceLine> lines = trace.lines();
            // Fatal, because the next lines read lines[0], which does not exist in an empty
            // result.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].code, step.initCode);
            EXPECT_EQ(lines[0].employeeNo, "E042");
        }
        {
            const TraceLog trace(currentTestName() + "-destroy");
            step.destroy(objects);
            // Comparing the whole list checks the code and the count together: a missing or a
            // repeated report fails.
            EXPECT_EQ(trace.codes(), std::vector<std::string>{step.destroyCode});
        }
    }
}

TEST_F(FrameObjects, PagerDestroyReleasesItsQuery) {
    testmanage::ListPager pager;
    testmanage::InitTestListPager(pager);
    // Fills in a query by hand, as if a list had been shown, so that the empty strings after
    // destroy() are a real change and not the initial state.
    pager.scheme = "041_003";
    pager.statement = "select * from cs_gl";
    pager.pageCount = 4;
    pager.destroy();
    EXPECT_TRUE(pager.scheme.empty());
    EXPECT_TRUE(pager.statement.empty());
}

// Reads the references out of the pager, so the pager must have been through its initialiser;
// before that the fields name no button of the window.
std::vector<ControlRef> pageButtons(const testmanage::ListPager& pager) {
    return {pager.firstButton, pager.lastButton, pager.previousButton, pager.nextButton};
}

// The definition starts the page buttons disabled; enabling them first shows that the
// initialiser itself disables them.
void enableAllPageButtons() {
    namespace units = testmanage::forms::main_window;
    // Covers both bars, four buttons each, so a test can also see that initialising one pager does
    // not touch the other's buttons.
    for (const ControlRef button :
         {units::超级按钮_首页, units::超级按钮_尾页, units::超级按钮_上页, units::超级按钮_下页,
          units::超级按钮_首页1, units::超级按钮_尾页1, units::超级按钮_上页1,
          units::超级按钮_下页1})
        rt::ui::setEnabled(button, true);
}

// The order matters: load the window, enable the buttons, then initialise. Enabled buttons are
// what makes the initialiser's work visible, since a freshly loaded window has them disabled
// already.
TEST_F(FrameObjects, PagerInitialiserDisablesItsPageButtonsOfTheLoadedWindow) {
    ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
    enableAllPageButtons();
    testmanage::ListPager modules;
    testmanage::ListPager tests;
    testmanage::InitModuleListPager(modules);
    for (const ControlRef button : pageButtons(modules)) {
        // Checked first, so that the "not enabled" below speaks of a real button and not of a
        // reference that names none.
        ASSERT_TRUE(rt::ui::exists(button)) << button.unit;
        EXPECT_FALSE(rt::ui::isEnabled(button)) << button.unit;
    }
    // The other bar is left alone until its own pager binds it.
    tests.firstButton = testmanage::forms::main_window::超级按钮_首页1;
    // `tests` is not initialised yet, so its first button is set by hand above just to ask for its
    // state.
    EXPECT_TRUE(rt::ui::isEnabled(tests.firstButton));
    testmanage::InitTestListPager(tests);
    for (const ControlRef button : pageButtons(tests))
        EXPECT_FALSE(rt::ui::isEnabled(button)) << button.unit;
    // The combo and the labels stay usable.
    EXPECT_TRUE(rt::ui::isEnabled(tests.pageCombo));
    // Only the four page buttons are switched off; the list itself must stay usable, too.
    EXPECT_TRUE(rt::ui::isEnabled(tests.pagedList));
}

// The counterpart of the test above: with pageCount at 2 before the call, the initialiser binds
// the units but leaves the enabled state alone. Only a pager without pages has its buttons
// disabled.
TEST_F(FrameObjects, PagerInitialiserLeavesButtonsOfAPagerWithPages) {
    ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
    enableAllPageButtons();
    testmanage::ListPager pager;
    pager.pageCount = 2;
    testmanage::InitModuleListPager(pager);
    for (const ControlRef button : pageButtons(pager))
        EXPECT_TRUE(rt::ui::isEnabled(button)) << button.unit;
}

TEST_F(FrameObjects, PagerInitialiserWithoutTheWindowOnlyBinds) {
    // The precondition of this test. With the window loaded, the initialiser would take the path
    // that the tests above cover.
    ASSERT_FALSE(rt::ui::isLoaded(testmanage::forms::MainWindow));
    testmanage::ListPager pager;
    testmanage::InitTestListPager(pager);
    EXPECT_EQ(pager.firstButton.window, testmanage::forms::MainWindow);
    // Initialising must not load the window as a side effect; the references are valid before it
    // exists and apply once it is loaded, as the loop below shows.
    EXPECT_FALSE(rt::ui::isLoaded(testmanage::forms::MainWindow));
    // A window loaded afterwards comes from its definition, which starts the buttons disabled.
    ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
    for (const ControlRef button : pageButtons(pager))
        EXPECT_FALSE(rt::ui::isEnabled(button)) << button.unit;
}

// Sets the globals directly instead of signing in, so the test covers the closing handler alone.
// All of them get values other than their defaults, or the clearing could not be seen.
TEST_F(FrameObjects, ClosingMainWindowClearsTheSignedInState) {
    testmanage::g_employeeNo = "E042";
    testmanage::g_dbHandle = 7;
    testmanage::g_menuNo = "041";
    testmanage::g_permissions = "16171819";
    testmanage::g_attachmentOpener = 1;
    // One entry with bytes and one without, so that the list has to be emptied whatever its
    // entries hold.
    testmanage::g_pendingAttachments = {{0, rt::Bytes{1, 2, 3}, "a.txt"}, {1, {}, "b.png"}};
    testmanage::g_treeSplitRatio = 0.25F;
    testmanage::g_submitMode = 1;

    ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
    // Created after the load, so reports made while the window opens do not count and exactly one
    // line is expected from the closing.
    const TraceLog trace(currentTestName());
    rt::ui::unload(testmanage::forms::MainWindow);
    ASSERT_FALSE(rt::ui::isLoaded(testmanage::forms::MainWindow));

    EXPECT_TRUE(testmanage::g_employeeNo.empty());
    EXPECT_EQ(testmanage::g_dbHandle, 0);
    EXPECT_TRUE(testmanage::g_menuNo.empty());
    EXPECT_TRUE(testmanage::g_permissions.empty());
    EXPECT_EQ(testmanage::g_attachmentOpener, 0);
    EXPECT_TRUE(testmanage::g_pendingAttachments.empty());
    // What outlives one opening is kept.
    EXPECT_EQ(testmanage::g_treeSplitRatio, 0.25F);
    // These two belong to the module and not to one sign-in, so the handler must not reset them;
    // clearing all globals alike would lose the split ratio between openings.
    EXPECT_EQ(testmanage::g_submitMode, 1);
    // Reported while the user was still signed in.
    const std::vector<TraceLine> lines = trace.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].code, "001_041_2003_049");
    EXPECT_EQ(lines[0].employeeNo, "E042");

    // Closing keeps these two on purpose, and the fixture does not reset them either, so the test
    // puts them back for those that follow.
    testmanage::g_treeSplitRatio = 0.0F;
    testmanage::g_submitMode = 0;
}

}  // namespace
