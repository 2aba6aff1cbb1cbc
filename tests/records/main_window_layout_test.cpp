// MainWindow's own layout on the real window (offscreen), with the layout configuration in the
// host's table of a real database: the first layout's numbers, the resize layout at every window
// size, the grouping mode's project-list block, and the four splitters with their switches and
// host calls.
#include <gtest/gtest.h>

#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "records/main_window_layout.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/windows.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using records_session::clearJournals;
using records_session::traceCodes;
using rt::ui::ControlRef;
using rt::ui::Rect;
using testmanage::forms::Unit;
namespace units = testmanage::forms::main_window;

// This is the window's number, which bind, loadNonModal and windowDefinition take; geometry and
// handles go through units::window instead.
constexpr int kWindow = testmanage::forms::MainWindow;
// The journal name under which a request to the pane manager's splitter routine is recorded;
// splitterCalls() selects its entries by it.
constexpr const char* kSplitterRoutine = "外部接口_调整窗口_执行分割条";

// The result is the first row below the control, so whatever is stacked directly under it has this
// value as its top: a combo at 152 with height 20 gives 172.
int bottomOf(ControlRef control) {
    const Rect g = rt::ui::geometry(control);
    return g.top + g.height;
}

// The first column to the right of the control: a splitter at 188 with width 5 gives 193, where
// the lists beside it begin.
int rightOf(ControlRef control) {
    const Rect g = rt::ui::geometry(control);
    return g.left + g.width;
}

// Rectangles are compared as text, so that a failed check prints both in full, as in "(8, 177,
// 180, 268)".
std::string describe(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.width) + ", " + std::to_string(r.height) + ")";
}

// Each element holds one call's arguments: the window handle, the splitter's number and the
// position. A drag sends 1 or 2 with its position, while a resize ends with "0" and "0".
std::vector<std::vector<std::string>> splitterCalls() {
    std::vector<std::vector<std::string>> calls;
    for (const auto& entry : hostsupport::journal::entriesOf(kSplitterRoutine))
        calls.push_back(entry.arguments);
    return calls;
}

// The handle is asked for at each call, because every test loads its own window.
std::string windowHandle() {
    return std::to_string(rt::ui::handleOf(units::window));
}

// One row of host_config. The group belongs to the setting's identity: 分隔条是否移动 in "009" governs
// the horizontal splitters and the same key in "010" the vertical one.
struct ConfigRow {
    const char* group;
    const char* key;
    const char* value;
};

// The window is loaded with an empty created handler, so no first layout has run when a test
// begins, while resizing and the splitters already work. g_treeSplitRatio outlives the window, so
// it is set to 0 before and after each test; otherwise a drag in one test would shape the layout
// in the next.
class RecordsMainWindowLayout : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        testmanage::registerWindows();
        // The first layout is the test's to run, on the geometry it sets up.
        rt::ui::bind(kWindow, 0, rt::ui::Event::Created, {});
        // Registration, the empty created handler and these bindings all come before the load,
        // because loading the window is what would run the created handler.
        testmanage::BindMainWindowLayoutEvents();
        startSession("E001");
        // A ratio of 0 means that no share has been taken from a drag yet, and the resize layout
        // then leaves the splitter where it is.
        testmanage::g_treeSplitRatio = 0.0F;
        ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
        rt::ui::processEvents();
        // Loading and its events may already have left entries, and the tests compare whole
        // traces, so the journals start empty.
        clearJournals();
    }

    void TearDown() override {
        endSession();
        testmanage::g_treeSplitRatio = 0.0F;
    }

    // The whole table is replaced, all groups included, so a case works with exactly the rows it
    // lists and configure({}) stands for no settings.
    void configure(const std::vector<ConfigRow>& rows) {
        db_.exec("delete from host_config");
        for (const ConfigRow& row : rows) {
            db_.exec(std::string("insert into host_config values ('") + row.group + "', '" +
                     row.key + "', '" + row.value + "')");
        }
    }

    // The client area's size, as the user's resizing leaves it (the resized handler runs).
    static void resizeClient(int width, int height) {
        // Left and top are kept, and the events are processed so that the resized handler has
        // finished on return. The two assertions confirm that the client area really has the
        // requested size, since the expected numbers of the tests are worked out from it.
        const Rect now = rt::ui::geometry(units::window);
        rt::ui::setGeometry(units::window, {now.left, now.top, width, height});
        rt::ui::processEvents();
        ASSERT_EQ(rt::ui::clientWidth(units::window), width);
        ASSERT_EQ(rt::ui::clientHeight(units::window), height);
    }

    // Before a first layout: a client area of 1024 × 768, the banner row, toolbar and query
    // group stacked so that 组合框_BUG stays at top 152 with height 20, and the status bar at
    // `statusTop`. The rest start anywhere: the layout places them.
    static void placeBeforeFirstLayout(int statusTop, int verticalSplitterHeight,
                                       int treeWidth = 180) {
        // Resizing comes first because its handler lays the window out; rectangles set before it
        // would be overwritten.
        resizeClient(1024, 768);
        // Some of these numbers reappear in the results. The combo ends at 152 + 20 = 172 and the
        // tree goes 5 lower, to 177; 标签_小图 with its left at 700 gets the width 1024 − 700 = 324; a
        // pager frame 500 wide goes to 1024 − 8 − 500 = 516.
        const std::vector<std::pair<Unit, Rect>> start = {
            {units::图片框1, {0, 0, 700, 60}},
            {units::标签_小图, {700, 0, 300, 60}},
            {units::工具条_BUG处理, {0, 60, 900, 36}},
            {units::分组框, {0, 101, 900, 46}},
            {units::超级按钮_筛选, {500, 11, 70, 24}},
            {units::组合框_筛选, {0, 112, 100, 22}},
            {units::超级按钮_查询, {400, 11, 70, 24}},
            {units::选择框1, {300, 12, 80, 22}},
            {units::标签4, {104, 12, 60, 22}},
            {units::编辑框_查询, {166, 12, 100, 22}},
            {units::组合框_BUG, {0, 152, treeWidth, 20}},
            {units::树型框_BUG, {0, 200, treeWidth, 100}},
            {units::分隔条_项目列表, {0, 0, 10, 10}},
            {units::标签_列表, {0, 0, treeWidth, 10}},
            {units::超级列表框_项目, {0, 0, 10, 10}},
            {units::分隔条_纵向, {200, 177, 5, verticalSplitterHeight}},
            {units::标签_模块, {0, 0, 100, 10}},
            {units::超级列表框_模块, {0, 0, 10, 10}},
            {units::外形框_外形, {0, 0, 500, 26}},
            {units::分隔条_横向1, {0, 0, 10, 10}},
            {units::标签_BUG, {0, 0, 100, 10}},
            {units::超级列表框_BUG显示, {0, 0, 10, 10}},
            {units::外形框_外形1, {0, 0, 500, 26}},
            {units::分隔条_横向2, {0, 0, 10, 10}},
            {units::透明标签1, {0, 0, 100, 20}},
            {units::高级选择夹1, {0, 0, 10, 10}},
            {units::状态条_提示信息, {0, statusTop, 1024, 22}},
        };
        for (const auto& [unit, rect] : start)
            rt::ui::setGeometry(unit, rect);
        // The resize above has left its own report, which would otherwise stand before those of
        // the layout under test.
        clearJournals();
    }

    // Every unit of the window as it stands.
    static std::vector<std::pair<Unit, Rect>> snapshot() {
        // The units come from the window's definition and not from a list kept here, so a unit
        // added to the window is covered by the size checks without a change to the tests.
        std::vector<std::pair<Unit, Rect>> places;
        const rt::ui::WindowDef* window = rt::ui::windowDefinition(kWindow);
        for (const rt::ui::UnitDef& def : window->units) {
            const Unit unit{{window->id, def.id}, def.name};
            // Geometry is asked just for units that exist in the loaded window; a definition
            // without a live control is passed over.
            if (rt::ui::exists(unit)) places.emplace_back(unit, rt::ui::geometry(unit));
        }
        return places;
    }
};

// statusTop sets the column's height, so 600 gives H = 600 − 177 = 423. The splitter's height
// before the layout matters for the fallback, 450 − 25 = 425. The last three fields are the
// expected heights of the tree, the module list and the test list.
struct FirstLayoutCase {
    const char* name;
    int statusTop;
    int verticalSplitterHeight;  // before the layout
    std::vector<ConfigRow> config;
    int treeHeight;
    int moduleHeight;
    int testHeight;
};

// With the combo at 152 + 20 the column's available height is status top − 177; the tree's
// top lands at 177, so 分隔条_纵向 ends 415 high over a status bar at 600 (panes 317) and 500
// high over one at 685 (panes 402). 0.35 × 768 = 268.
TEST_F(RecordsMainWindowLayout, FirstLayoutTakesItsSizesFromTheConfiguration) {
    // Results are cut to whole pixels: 30% of 423 is 126.9 and gives 126, and a third of 317 gives
    // 105. A size counts as too large when it is not below the height available, so 900 against
    // 423 brings in the fallback. With the status bar at 250 the column is 73 high, so even the
    // default of 268 is too large, and no room is left for the two lists. Heights of 300 and 150
    // in 402 leave 402 − 300 = 102 for the second.
    const std::vector<FirstLayoutCase> cases = {
        {"empty configuration: H 423, the tree 0.35 × clientH", 600, 450, {}, 268, 105, 105},
        {"a tree height of 900, not below H 423, falls back to the splitter's − 25",
         600,
         450,
         {{"010", "树型框高度", "900"}},
         425,
         105,
         105},
        {"a default not below a short column falls back the same", 250, 450, {}, 425, 0, 0},
        {"a tree height of 30% with blanks is trimmed: 423 × 30 / 100",
         600,
         450,
         {{"010", "树型框高度", " 30% "}},
         126,
         105,
         105},
        {"a tree height that is no number is 0",
         600,
         450,
         {{"010", "树型框高度", "abc"}},
         0,
         105,
         105},
        {"a negative tree height gives 0, never less",
         600,
         450,
         {{"010", "树型框高度", "-50"}},
         0,
         105,
         105},
        {"both list heights empty: a third each of 402", 685, 450, {}, 268, 134, 134},
        {"the module list at 50% of 402",
         685,
         450,
         {{"010", "两超一办高度1", "50%"}},
         268,
         201,
         134},
        {"a module list not below H takes H, the test list what is left",
         685,
         450,
         {{"010", "两超一办高度1", "500"}},
         268,
         402,
         0},
        {"two heights over H: the test list is cut to H − M",
         685,
         450,
         {{"010", "两超一办高度1", "300"}, {"010", "两超一办高度2", "150"}},
         268,
         300,
         102},
        {"a negative module height gives 0; the test list keeps its third",
         685,
         450,
         {{"010", "两超一办高度1", "-40"}},
         268,
         0,
         134},
        {"sizes in group 009 are not the layout's",
         685,
         450,
         {{"009", "两超一办高度1", "300"}, {"009", "树型框高度", "10"}},
         268,
         134,
         134},
    };
    for (const FirstLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.config);
        // The geometry is set up again for each case, because the layout reads some of what it
        // changes. A second run on the first one's result would find the splitter 415 high and not
        // 450, and the fallback would differ.
        placeBeforeFirstLayout(c.statusTop, c.verticalSplitterHeight);
        testmanage::LayoutMainWindow(db_.connection());

        EXPECT_EQ(rt::ui::height(units::树型框_BUG), c.treeHeight);
        EXPECT_EQ(rt::ui::height(units::超级列表框_模块), c.moduleHeight);
        EXPECT_EQ(rt::ui::height(units::超级列表框_BUG显示), c.testHeight);
        // Beyond the three heights under test, no unit of the window may end up with a negative
        // size in any of the cases.
        for (const auto& [unit, rect] : snapshot()) {
            EXPECT_GE(rect.width, 0) << unit.name;
            EXPECT_GE(rect.height, 0) << unit.name;
        }
        // A report on entry and after each of the three configuration reads.
        EXPECT_EQ(traceCodes(), std::vector<std::string>(4, "001_041_2002_004"));
        std::vector<std::string> keys;
        for (const auto& entry : hostsupport::journal::entriesOf("外部接口_取配置")) {
            // A configuration read has three arguments, with the key at 1 and the group at 2; the
            // sizes of the layout are looked up in "010".
            ASSERT_EQ(entry.arguments.size(), 3u);
            EXPECT_EQ(entry.arguments[2], "010");
            keys.push_back(entry.arguments[1]);
        }
        // The three keys are read once each and in this order, whether or not the table holds a
        // value for them.
        EXPECT_EQ(keys, (std::vector<std::string>{"树型框高度", "两超一办高度1", "两超一办高度2"}));
    }
}

// Down the left column the tree ends at 177 + 268 = 445, the splitter at 450, the label at 470 and
// the project list at 592, 8 above the status bar. The right column starts at the vertical
// splitter's right edge, 188 + 5 = 193, and is 1024 − 193 − 8 = 823 wide. There the module list
// ends at 282, its frame at 308 and the splitter at 313, and the tabs take what remains, 592 − 489
// = 103.
TEST_F(RecordsMainWindowLayout, FirstLayoutPlacesEachControlFromItsNeighbours) {
    configure({});
    placeBeforeFirstLayout(600, 450);
    testmanage::LayoutMainWindow(db_.connection());

    // The query row is placed from right to left inside the group's width of 1008: the filter
    // button at 1008 − 70 − 8 = 930, the query button at 930 − 75 = 855 and the check box at 855 −
    // 85 = 770. The edit box keeps its left of 166 and grows to 601, ending 3 before the check
    // box.
    const std::vector<std::pair<Unit, Rect>> expected = {
        {units::图片框1, {0, 0, 800, 60}},
        // The label's width is the client width less its left before the move.
        {units::标签_小图, {800, 0, 324, 60}},
        {units::工具条_BUG处理, {8, 60, 1024, 36}},
        {units::分组框, {8, 101, 1008, 46}},
        {units::超级按钮_筛选, {930, 11, 70, 24}},
        {units::组合框_筛选, {930, 112, 70, 22}},
        {units::超级按钮_查询, {855, 11, 70, 24}},
        {units::选择框1, {770, 12, 80, 22}},
        {units::编辑框_查询, {166, 12, 601, 22}},
        {units::组合框_BUG, {8, 152, 180, 20}},
        {units::树型框_BUG, {8, 177, 180, 268}},
        {units::分隔条_项目列表, {8, 445, 180, 5}},
        {units::标签_列表, {8, 450, 180, 20}},
        {units::超级列表框_项目, {8, 470, 180, 122}},
        {units::分隔条_纵向, {188, 177, 5, 415}},
        {units::标签_模块, {198, 152, 100, 20}},
        {units::超级列表框_模块, {193, 177, 823, 105}},
        {units::外形框_外形, {516, 282, 500, 26}},
        {units::分隔条_横向1, {193, 308, 823, 5}},
        {units::标签_BUG, {198, 313, 100, 20}},
        {units::超级列表框_BUG显示, {193, 333, 823, 105}},
        {units::外形框_外形1, {516, 438, 500, 26}},
        {units::分隔条_横向2, {193, 464, 823, 5}},
        {units::透明标签1, {198, 469, 100, 20}},
        {units::高级选择夹1, {193, 489, 823, 103}},
        {units::状态条_提示信息, {0, 600, 1024, 22}},
    };
    for (const auto& [unit, rect] : expected) {
        EXPECT_EQ(describe(rt::ui::geometry(unit)), describe(rect)) << unit.name;
    }
}

TEST_F(RecordsMainWindowLayout, TreeOfWidthZeroPutsTheSplitterAtTheLeftEdge) {
    configure({});
    // With a tree width of 0 the left margin of 8 goes as well, so the splitter stands at 0 and
    // not at 8. The list then starts at 5, the splitter's width, and the label 5 further on.
    placeBeforeFirstLayout(600, 450, 0);
    testmanage::LayoutMainWindow(db_.connection());
    EXPECT_EQ(rt::ui::left(units::分隔条_纵向), 0);
    EXPECT_EQ(rt::ui::left(units::标签_模块), 10);
    EXPECT_EQ(rt::ui::left(units::超级列表框_模块), 5);
    EXPECT_EQ(rt::ui::width(units::超级列表框_模块), 1024 - 5 - 8);
}

// The block under the tree shows in grouping mode 1 only, after the first layout and after a
// relayout (the grouping handler's); in the other modes it keeps its place, hidden, and the
// tree takes the column.
TEST_F(RecordsMainWindowLayout, GroupingModeDecidesWhetherTheProjectListShows) {
    configure({});
    // The block is handled by index: blockBefore must hold its rectangles in this same order.
    const std::vector<Unit> projectBlock = {units::分隔条_项目列表, units::标签_列表,
                                            units::超级列表框_项目};
    // blockBefore is compared in the modes that hide the block, where the layout must not touch
    // its rectangles. In mode 1 the block is placed anew and the old places do not matter.
    const auto expectMode = [&](int mode, const std::vector<Rect>& blockBefore) {
        const bool shown = mode == 1;
        for (std::size_t i = 0; i < projectBlock.size(); ++i) {
            EXPECT_EQ(rt::ui::isVisible(projectBlock[i]), shown) << projectBlock[i].name;
            if (!shown) {
                EXPECT_EQ(describe(rt::ui::geometry(projectBlock[i])), describe(blockBefore[i]));
            }
        }
        // A gap of 8 is kept above the status bar by whichever control ends the column: the
        // project list in mode 1, the tree in the other modes.
        const int statusTop = rt::ui::top(units::状态条_提示信息);
        if (shown) {
            EXPECT_EQ(bottomOf(units::树型框_BUG), rt::ui::top(units::分隔条_项目列表));
            EXPECT_EQ(bottomOf(units::超级列表框_项目), statusTop - 8);
        } else {
            EXPECT_EQ(bottomOf(units::树型框_BUG), statusTop - 8);
        }
    };
    const auto block = [&] {
        std::vector<Rect> rects;
        for (const Unit& unit : projectBlock)
            rects.push_back(rt::ui::geometry(unit));
        return rects;
    };

    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("first layout in mode " + std::to_string(mode));
        placeBeforeFirstLayout(600, 450);
        rt::ui::comboSetIndex(units::组合框_BUG, mode);
        // The rectangles are taken after the start geometry and the mode are set and directly
        // before the layout, so any difference found is the layout's doing.
        const std::vector<Rect> before = block();
        testmanage::LayoutMainWindow(db_.connection());
        expectMode(mode, before);
    }

    // Relayout as the grouping mode changes, back and forth.
    placeBeforeFirstLayout(600, 450);
    // The relayouts need a finished first layout to start from, and it is made in mode 1 so that
    // the block has been placed once.
    rt::ui::comboSetIndex(units::组合框_BUG, 1);
    testmanage::LayoutMainWindow(db_.connection());
    // Starting from mode 1, the sequence hides and shows the block several times. The step from 2
    // to 0 goes from one hidden mode to another, where the block must also stay where it is.
    for (int mode : {0, 1, 2, 1, 2, 0, 1}) {
        SCOPED_TRACE("relayout in mode " + std::to_string(mode));
        rt::ui::comboSetIndex(units::组合框_BUG, mode);
        const std::vector<Rect> before = block();
        testmanage::RelayoutMainWindow();
        expectMode(mode, before);
    }
}

// From the largest size down to one far too small for the window: every computed size that
// would go below 0 is 0, and every chain of the layout still holds.
TEST_F(RecordsMainWindowLayout, ResizeNeverGivesANegativeSize) {
    configure({});
    // Each resize starts from the layout that the size before it left. The run in mode 0 therefore
    // begins at 200 × 150, so its first step also shows that sizes squeezed to 0 grow back at 1600
    // × 900.
    const std::vector<std::pair<int, int>> sizes = {{1600, 900}, {1280, 1024}, {1024, 768},
                                                    {800, 600},  {640, 480},   {500, 400},
                                                    {400, 300},  {300, 200},   {200, 150}};
    for (int mode : {1, 0}) {
        rt::ui::comboSetIndex(units::组合框_BUG, mode);
        for (const auto& [width, height] : sizes) {
            SCOPED_TRACE(std::to_string(width) + " × " + std::to_string(height) + " in mode " +
                         std::to_string(mode));
            clearJournals();
            resizeClient(width, height);
            // One report means that the resized handler ran once for one change of size.
            EXPECT_EQ(traceCodes(), std::vector<std::string>{"001_041_2003_003"});
            ASSERT_FALSE(splitterCalls().empty());
            // The last request of a resize carries splitter 0 and position 0, where a drag carries
            // a splitter's number and the new position.
            EXPECT_EQ(splitterCalls().back(), (std::vector<std::string>{windowHandle(), "0", "0"}));

            for (const auto& [unit, rect] : snapshot()) {
                EXPECT_GE(rect.width, 0) << unit.name;
                EXPECT_GE(rect.height, 0) << unit.name;
            }
            const int statusTop = rt::ui::top(units::状态条_提示信息);
            // The status bar keeps its height and sits on the bottom edge even in the smallest
            // window; the checks that follow measure from its top.
            EXPECT_EQ(statusTop, height - rt::ui::height(units::状态条_提示信息));
            EXPECT_EQ(rt::ui::width(units::状态条_提示信息), width);
            for (int panel = 0; panel < 3; ++panel) {
                EXPECT_EQ(rt::ui::statusPanelWidth(units::状态条_提示信息, panel), width / 3);
            }
            const int comboBottom = bottomOf(units::组合框_BUG);
            // The expected values need the same lower limit as the layout, because the plain
            // differences turn negative at the small sizes.
            const auto atLeast0 = [](int value) { return value < 0 ? 0 : value; };
            // The 13 is the gap of 5 under the combo and the gap of 8 above the status bar. With
            // the combo ending at 172 and the status bar at 600 the splitter is 600 − 172 − 13 =
            // 415 high.
            EXPECT_EQ(rt::ui::height(units::分隔条_纵向), atLeast0(statusTop - comboBottom - 13));
            EXPECT_EQ(rt::ui::width(units::超级列表框_模块),
                      atLeast0(width - rightOf(units::分隔条_纵向) - 8));
            // Tops are not limited: each control starts where the one above it ends, even when a
            // list between them has shrunk to 0.
            EXPECT_EQ(rt::ui::top(units::分隔条_横向1), bottomOf(units::外形框_外形));
            EXPECT_EQ(rt::ui::top(units::高级选择夹1), bottomOf(units::透明标签1));
            EXPECT_EQ(rt::ui::height(units::高级选择夹1),
                      atLeast0(statusTop - bottomOf(units::透明标签1) - 8));
            if (mode == 1) {
                EXPECT_EQ(rt::ui::height(units::超级列表框_项目),
                          atLeast0(statusTop - bottomOf(units::标签_列表) - 8));
            } else {
                EXPECT_EQ(rt::ui::height(units::树型框_BUG),
                          atLeast0(statusTop - comboBottom - 13));
            }
        }
        // Far too small: the computed sizes went below 0 and stopped at it.
        EXPECT_EQ(rt::ui::height(units::分隔条_纵向), 0);
        // A height or width of 0 here shows that the smallest size really reached the limit, so
        // the checks in the loop were not passed by large windows alone.
        EXPECT_EQ(rt::ui::height(units::高级选择夹1), 0);
        EXPECT_EQ(rt::ui::width(units::超级列表框_模块), 0);
    }
}

// Dragging the project-list splitter: clamped between tree top + 60 and status top − 65, the
// tree and the project list follow, and the share it leaves the tree places it at the next
// resize 5 pixels higher when the column kept its height.
TEST_F(RecordsMainWindowLayout, ProjectListSplitterKeepsTheTreeShare) {
    configure({});
    resizeClient(1024, 768);
    const ControlRef splitter = units::分隔条_项目列表;
    // Both edges are read once before the loop, since neither a drag of this splitter nor a
    // relayout at the same size moves the tree's top or the status bar.
    const int treeTop = rt::ui::top(units::树型框_BUG);
    const int statusTop = rt::ui::top(units::状态条_提示信息);
    // The two limits need a range between them, or the drags below could not reach both.
    ASSERT_GT(statusTop - 65, treeTop + 60);

    // Each pair is the position asked for and the one expected. Both limits are tried from outside
    // and exactly on the line, and the loop below fills the range between them in steps of 7,
    // where the splitter stays where it is put.
    std::vector<std::pair<int, int>> drags = {{treeTop + 10, treeTop + 60},
                                              {treeTop + 60, treeTop + 60},
                                              {statusTop - 10, statusTop - 65},
                                              {statusTop - 65, statusTop - 65}};
    for (int p = treeTop + 61; p < statusTop - 65; p += 7)
        drags.emplace_back(p, p);
    for (const auto& [dragTo, expected] : drags) {
        SCOPED_TRACE("dragged to " + std::to_string(dragTo));
        clearJournals();
        rt::ui::splitterUserMove(splitter, dragTo);

        EXPECT_EQ(rt::ui::top(splitter), expected);
        EXPECT_EQ(rt::ui::height(units::树型框_BUG), expected - treeTop);
        // The offsets follow from the stack: the splitter is 5 high and the label 20, so the list
        // begins 25 below the splitter's top and still ends 8 above the status bar.
        EXPECT_EQ(rt::ui::top(units::标签_列表), expected + 5);
        EXPECT_EQ(rt::ui::height(units::标签_列表), 20);
        EXPECT_EQ(rt::ui::top(units::超级列表框_项目), expected + 25);
        EXPECT_EQ(bottomOf(units::超级列表框_项目), statusTop - 8);
        for (const Unit& unit :
             {units::超级列表框_项目, units::树型框_BUG, units::标签_列表, units::分隔条_项目列表})
            EXPECT_TRUE(rt::ui::isVisible(unit)) << unit.name;
        const int column = rt::ui::height(units::分隔条_纵向);
        // The share is the tree's height over the vertical splitter's: a tree 100 high in a column
        // of 400 stores 0.25.
        EXPECT_FLOAT_EQ(testmanage::g_treeSplitRatio,
                        static_cast<float>(expected - treeTop) / static_cast<float>(column));
        EXPECT_EQ(traceCodes(), std::vector<std::string>{"001_041_2003_034"});
        // This splitter divides the left column by itself, so the move is not passed on to the
        // pane manager.
        EXPECT_TRUE(splitterCalls().empty());

        testmanage::RelayoutMainWindow();
        // In a column of the same height the share gives back the dragged tree height, and the
        // layout places the splitter 5 above that. The loss does not add up over the loop, as each
        // drag names an absolute position.
        EXPECT_EQ(rt::ui::top(splitter), expected - 5);
        EXPECT_EQ(bottomOf(units::树型框_BUG), expected - 5);
    }
}

// A column squeezed to no height gives no share: the ratio stays what it was.
TEST_F(RecordsMainWindowLayout, TreeShareIsNeverTakenFromAColumnOfNoHeight) {
    configure({});
    resizeClient(1024, 768);
    const ControlRef splitter = units::分隔条_项目列表;
    // A real drag comes first, so that there is a share above 0 which the squeezed column could
    // spoil.
    rt::ui::splitterUserMove(splitter, rt::ui::top(units::树型框_BUG) + 100);
    const float share = testmanage::g_treeSplitRatio;
    ASSERT_GT(share, 0.0F);

    resizeClient(200, 150);
    // The share is divided by this height. At 0 the division would give infinity or no number at
    // all, and each later layout would take its sizes from that.
    ASSERT_EQ(rt::ui::height(units::分隔条_纵向), 0);
    for (int dragTo : {0, 40, 145}) {
        rt::ui::splitterUserMove(splitter, dragTo);
        EXPECT_TRUE(std::isfinite(testmanage::g_treeSplitRatio));
        // The comparison is exact on purpose: the value has to be left alone, not worked out again
        // to something close.
        EXPECT_EQ(testmanage::g_treeSplitRatio, share);
    }
    // Never moved before: the ratio stays 0, and the resize layout keeps the splitter.
    testmanage::g_treeSplitRatio = 0.0F;
    rt::ui::splitterUserMove(splitter, 60);
    // The same drag with no earlier share must not invent one, so the ratio is still exactly 0.
    EXPECT_EQ(testmanage::g_treeSplitRatio, 0.0F);

    // Growing back from the squeezed window with no share stored has to give usable sizes for the
    // whole window again.
    resizeClient(1024, 768);
    for (const auto& [unit, rect] : snapshot()) {
        EXPECT_GE(rect.width, 0) << unit.name;
        EXPECT_GE(rect.height, 0) << unit.name;
    }
}

// on tells whether the moves must reach the pane manager under the given rows.
struct SwitchCase {
    const char* name;
    std::vector<ConfigRow> config;
    bool on;
};

// The horizontal splitters hand their moves to the host's pane manager unless group "009"
// switches them off; the vertical one reads its switch from group "010".
TEST_F(RecordsMainWindowLayout, HorizontalSplittersFollowTheirSwitch) {
    // The switch is off when the trimmed value, cut to a whole number, is 0: " 0 ", "0.7" and
    // "abc" all come to that. No value, "2" and "-1" leave it on. The last case shows that a 0 in
    // group "010" has no effect here.
    const std::vector<SwitchCase> cases = {
        {"no value: on", {}, true},
        {"0: off", {{"009", "分隔条是否移动", "0"}}, false},
        {"0 with blanks: off", {{"009", "分隔条是否移动", " 0 "}}, false},
        {"0.7 cut to 0: off", {{"009", "分隔条是否移动", "0.7"}}, false},
        {"no number: off", {{"009", "分隔条是否移动", "abc"}}, false},
        {"2: on", {{"009", "分隔条是否移动", "2"}}, true},
        {"-1: on", {{"009", "分隔条是否移动", "-1"}}, true},
        {"group 010 is the vertical splitter's", {{"010", "分隔条是否移动", "0"}}, true},
    };
    resizeClient(1024, 768);
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.config);
        // Where the pane manager would leave the tabs; the second splitter's move fits the
        // pages to them.
        const Rect tabs = rt::ui::geometry(units::高级选择夹1);
        rt::ui::setGeometry(units::高级选择夹1, {tabs.left, tabs.top, tabs.width, 150});
        // The document's place is noted after the tabs have been changed, so in the switched-off
        // cases a difference can come from the moves alone.
        const Rect documentBefore = rt::ui::geometry(units::办公组件_BUG内容);
        clearJournals();

        rt::ui::splitterUserMove(units::分隔条_横向1, 300);
        rt::ui::splitterUserMove(units::分隔条_横向2, 500);

        if (c.on) {
            // Each move goes to the host once, with the splitter's number and the position it was
            // dragged to.
            EXPECT_EQ(splitterCalls(),
                      (std::vector<std::vector<std::string>>{{windowHandle(), "1", "300"},
                                                             {windowHandle(), "2", "500"}}));
            // Switched on, the two moves leave four reports; switched off, they leave two.
            EXPECT_EQ(traceCodes(),
                      (std::vector<std::string>{"001_041_2002_019", "001_041_2002_019",
                                                "001_041_2002_019", "001_041_2002_020"}));
            // With the tabs at 150 the document becomes 150 − 28 − 12 = 110 high, so this also
            // proves that the pages were fitted after the move.
            EXPECT_EQ(rt::ui::height(units::办公组件_BUG内容),
                      rt::ui::height(units::高级选择夹1) - 28 - 12);
        } else {
            EXPECT_TRUE(splitterCalls().empty());
            EXPECT_EQ(traceCodes(),
                      (std::vector<std::string>{"001_041_2002_019", "001_041_2002_019"}));
            EXPECT_EQ(describe(rt::ui::geometry(units::办公组件_BUG内容)),
                      describe(documentBefore));
        }
        // The tabs get their own rectangle back, so that the next case starts from the same
        // window.
        rt::ui::setGeometry(units::高级选择夹1, tabs);
    }
}

TEST_F(RecordsMainWindowLayout, VerticalSplitterMovesTheColumnsWidthsOnly) {
    resizeClient(1024, 768);
    const int clientW = 1024;
    const ControlRef splitter = units::分隔条_纵向;

    // position is where the bar is dragged and left where it must stand afterwards; the two differ
    // where the handler's limits of 0 and clientW − 200 take hold.
    struct Drag {
        const char* name;
        int position;
        bool raised;  // straight through the dispatch, past the bar's own bounds
        int left;
    };
    const std::vector<Drag> drags = {
        {"to clientW − 150 stops at clientW − 200", clientW - 150, false, clientW - 200},
        {"to 400", 400, false, 400},
        {"to −20 stops at 0", -20, true, 0},
        {"to 0", 0, false, 0},
    };
    // The horizontal splitters' switch is off during these drags, which must not hold back the
    // vertical one.
    configure({{"009", "分隔条是否移动", "0"}});
    for (const Drag& drag : drags) {
        SCOPED_TRACE(drag.name);
        // A fresh snapshot is taken for each drag, because the widths change from drag to drag
        // while tops and heights are compared with the state just before.
        const std::vector<std::pair<Unit, Rect>> before = snapshot();
        clearJournals();
        if (drag.raised) {
            rt::ui::EventArgs args;
            args.value = drag.position;
            rt::ui::raise(splitter, rt::ui::Event::Moved, args);
        } else {
            rt::ui::splitterUserMove(splitter, drag.position);
        }

        EXPECT_EQ(rt::ui::left(splitter), drag.left);
        // The tree column begins 8 from the left edge: a splitter at 400 leaves it 392, and one at
        // 0 would leave −8, which becomes 0.
        const int treeWidth = drag.left - 8 < 0 ? 0 : drag.left - 8;
        for (const Unit& unit : {units::树型框_BUG, units::组合框_BUG, units::标签_列表,
                                 units::分隔条_项目列表, units::超级列表框_项目})
            EXPECT_EQ(rt::ui::width(unit), treeWidth) << unit.name;
        // The bar is 5 wide, so with the splitter at 400 the right column starts at 405 and is
        // 1024 − 405 − 8 = 611 wide.
        const int splitterRight = drag.left + 5;
        EXPECT_EQ(rt::ui::left(units::标签_模块), splitterRight + 5);
        EXPECT_EQ(rt::ui::left(units::超级列表框_模块), splitterRight);
        EXPECT_EQ(rt::ui::width(units::超级列表框_模块), clientW - splitterRight - 8);
        for (const Unit& unit : {units::分隔条_横向1, units::超级列表框_BUG显示,
                                 units::分隔条_横向2, units::高级选择夹1}) {
            EXPECT_EQ(rt::ui::left(unit), splitterRight) << unit.name;
            EXPECT_EQ(rt::ui::width(unit), clientW - splitterRight - 8) << unit.name;
        }
        // A pager frame never lies left of the splitter.
        for (const Unit& frame : {units::外形框_外形, units::外形框_外形1}) {
            const int width = rt::ui::width(frame);
            // The frame is set 8 from the right edge unless that would cover the left column. One
            // 500 wide wants 516, which fits a splitter at 400; with the splitter at 824 it starts
            // at 829 instead.
            const int wanted = clientW - width - 8;
            EXPECT_EQ(rt::ui::left(frame), wanted < splitterRight ? splitterRight : wanted);
        }
        // Tops and heights stay the pane manager's.
        for (const auto& [unit, rect] : before) {
            const Rect now = rt::ui::geometry(unit);
            EXPECT_EQ(now.top, rect.top) << unit.name;
            EXPECT_EQ(now.height, rect.height) << unit.name;
        }
        // Each drag runs the handler once, and the column widths are set without the pane manager
        // being asked.
        EXPECT_EQ(traceCodes(), std::vector<std::string>{"001_041_2002_005"});
        EXPECT_TRUE(splitterCalls().empty());
    }

    // Switched off in group "010": the move changes nothing and asks the host for nothing.
    configure({{"010", "分隔条是否移动", "0"}});
    // This drag is made before the snapshot, so the comparison below covers the second drag alone.
    rt::ui::splitterUserMove(splitter, 300);
    const std::vector<std::pair<Unit, Rect>> before = snapshot();
    clearJournals();
    rt::ui::splitterUserMove(splitter, 600);
    for (const auto& [unit, rect] : before) {
        if (unit == units::分隔条_纵向) continue;  // the bar itself goes where it was dragged
        EXPECT_EQ(describe(rt::ui::geometry(unit)), describe(rect)) << unit.name;
    }
    EXPECT_EQ(traceCodes(), std::vector<std::string>{"001_041_2002_005"});
    // Reading the switch and reporting the location are the two calls a switched-off move may
    // make; any other routine in the journal fails the test.
    for (const auto& entry : hostsupport::journal::entries()) {
        EXPECT_TRUE(entry.routine == "外部接口_取配置" || entry.routine == "外部接口_错误报告")
            << entry.routine;
    }
}

// The pages' contents fill each page of the real tab control, inside its frame.
TEST_F(RecordsMainWindowLayout, ContentTabsFitTheirPages) {
    // The Qt widget itself is needed here, since the page's inner size, without the tab bar and
    // the frame, is read from it.
    auto* tabs = testsupport::widgetNamed<QTabWidget>("高级选择夹1");
    ASSERT_NE(tabs, nullptr);
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1024, 768}, {1600, 900}}) {
        SCOPED_TRACE(std::to_string(width) + " × " + std::to_string(height));
        resizeClient(width, height);
        const Rect tabRect = rt::ui::geometry(units::高级选择夹1);
        const QRect page = tabs->widget(0)->rect();
        const Rect document = rt::ui::geometry(units::办公组件_BUG内容);
        EXPECT_EQ(document.left, 5);
        // A margin of 5 on each side makes the content 10 narrower than the tab control, so tabs
        // 823 wide hold a document of 813.
        EXPECT_EQ(document.width, tabRect.width - 10);
        EXPECT_GE(document.top, 0);
        EXPECT_LE(document.left + document.width, page.width());
        EXPECT_LE(document.top + document.height, page.height());
        // Together with the check above, the gap at the bottom lies between 0 and 10: the document
        // neither runs out of the page nor leaves a wide strip unused.
        EXPECT_LE(page.height() - (document.top + document.height), 10);
        // The attachment list fills its page with exactly the document's rectangle.
        EXPECT_EQ(describe(rt::ui::geometry(units::超级列表框_附件内容)), describe(document));
        const Rect feedback = rt::ui::geometry(units::办公组件_反馈);
        const Rect feedbackList = rt::ui::geometry(units::超级列表框_反馈);
        EXPECT_EQ(feedback.left, 5);
        EXPECT_EQ(feedback.top, document.top);
        EXPECT_EQ(feedback.height, document.height);
        // The feedback page is shared by two controls side by side: the editor starts at 5, the
        // list follows after a gap of 5, and its right edge stops 5 before the tab control's
        // width.
        EXPECT_EQ(feedbackList.left, feedback.left + feedback.width + 5);
        EXPECT_EQ(feedbackList.left + feedbackList.width, tabRect.width - 5);
        EXPECT_EQ(feedbackList.height, document.height);
    }
}

}  // namespace
