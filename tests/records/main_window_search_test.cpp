// MainWindow's search and filter group on the loaded window, the stand-in host and a real
// database: the statement each mode, scope and fuzzy setting sends, what it finds for texts with
// quotes, backslashes, wildcards and a GBK character whose trail byte is a backslash's, and the
// host's filter dialog choosing a list's scheme.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "records/main_window_commands.h"
#include "runtime/bytes.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using rt::ui::ControlRef;
using testmanage::forms::Unit;
namespace units = testmanage::forms::main_window;

// Sets a text, mode, scope and fuzzy tick in the loaded main window, raises the search button or
// picks a filter item, and then reads the call journal for the statement handed to 外部接口_刷新超表 and
// the list for the rows it brought. The fixture's rows are chosen so that a wrong reading of a
// special character finds a different row. The journal is shared state, so it is cleared before an
// action whose calls are counted.
std::vector<std::string> firstCells(ControlRef list) {
    std::vector<std::string> cells;
    for (int row = 0; row < rt::ui::listRowCount(list); ++row)
        cells.push_back(rt::ui::listCell(list, row, 0));
    // The statements have no order by, so the cells are put in byte order before they are
    // compared. Expected lists must be written the same way: a\b, a_b, axb, because their second
    // bytes are 5C, 5F and 78, and 乗1 last, because its first byte is above 7F.
    std::sort(cells.begin(), cells.end());
    return cells;
}

class RecordsSearch : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        ASSERT_TRUE(pickScripts_.loaded()) << pickScripts_.error();
        queueFilter_ = pickScripts_.routine<void(const char*)>("hostpick_test_queue_filter");
        clearFilters_ = pickScripts_.routine<void()>("hostpick_test_clear");
        ASSERT_TRUE(queueFilter_ != nullptr && clearFilters_ != nullptr);
        clearFilters_();

        testmanage::registerWindows();
        startSession("1001", "0410");
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        testmanage::BindToolbarAndSearchEvents();
        // The scope items that the tree fills in 项目类型 mode.
        for (const char* scope : {"项目", "模块", "测试记录"})
            rt::ui::comboAdd(units::组合框_查找范围, scope);
        insertRows();
        records_session::clearJournals();
    }

    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, when the routine may not
        // have been looked up yet; the pointer is then still null.
        if (clearFilters_ != nullptr) clearFilters_();
        endSession();
    }

    // Numbers that tell an equal match, a LIKE pattern and a plain-text match apart: "a\b" is
    // matched by a backslash only as itself, "axb" by '_' taken as a wildcard, "a_b" by '_' as
    // itself, "5%" by a backslash taken as an escape.
    void insertRows() {
        // Two levels of escaping apply: the four backslashes here are two in the statement and one
        // in the column, and O''B is stored as O'B. The insert gives no value for the 查找_ columns,
        // yet the exact searches read them, so the database has to fill them.
        const char* records[][3] = {
            {"T1", "M1", "test_2"},  {"O''B", "M2", "test_3"}, {"a\\\\b", "M3", "test_3"},
            {"axb", "M4", "test_3"}, {"乗1", "M5", "test_3"},  {"5%", "M6", "test_3"},
            {"", "M7", "test_3"},    {"a_b", "M8", "test_3"},
        };
        for (const auto& r : records) {
            ASSERT_TRUE(db_.exec(std::string("insert into cs_gl (`编号`,`模块编号`,`测试类型`) "
                                             "values ('") +
                                 r[0] + "','" + r[1] + "','" + r[2] + "')"));
        }
        // P'2 carries a quote into the project search. 乗 ends in the byte 5C in GBK, so escaping
        // byte by byte would damage the character instead of finding P1.
        ASSERT_TRUE(
            db_.exec("insert into cs_item (`编号`,`名称`,`负责人`) values "
                     "('P1','乗项目','张三'),('P''2','Q','李四'),('P3','ab','王五')"));
        // The pair shows how a backslash is read: the fuzzy text a\b must find M1 alone. Taken as
        // an escape, the backslash would vanish from the pattern and leave ab, which matches Mab
        // instead.
        ASSERT_TRUE(
            db_.exec("insert into cs_mklb (`模块编号`,`模块名称`,`负责人员`) values "
                     "('M1','模块a\\\\b','王五'),('Mab','模块ab','赵六')"));
    }

    // Rows and a document that a search must empty.
    static void fillRecordDisplay() {
        rt::ui::listAddRow(units::超级列表框_BUG显示, "stale", -1, 999);
        rt::ui::listAddRow(units::超级列表框_附件内容, "a.doc");
        rt::ui::listAddRow(units::超级列表框_反馈, "b.doc");
        const std::string html = "<p>shown</p>";
        rt::ui::editorLoad(units::办公组件_BUG内容, rt::Bytes(html.begin(), html.end()));
        rt::ui::editorLoad(units::办公组件_反馈, rt::Bytes(html.begin(), html.end()));
        rt::ui::editorSetViewSetting(units::办公组件_BUG内容, 0);
        rt::ui::editorSetViewSetting(units::办公组件_反馈, 0);
    }

    // The two pointers below lead into this library. As a member it lives until the fixture is
    // destroyed, which is after TearDown makes the last call through them.
    testsupport::HostLibrary pickScripts_{"hostpicktest"};
    void (*queueFilter_)(const char*) = nullptr;
    void (*clearFilters_)() = nullptr;
};

struct SearchCase {
    // Index in 组合框_BUG: 0 and 2 search cs_gl without a scope, 1 takes the table from the scope.
    int mode;
    // Index among the items that SetUp adds: 0 项目, 1 模块, 2 测试记录; -1 chooses none.
    int scope;
    bool fuzzy;
    const char* q;
    const char* sql;  // empty: no list is searched
    Unit list;
    std::vector<std::string> found;
};

TEST_F(RecordsSearch, EachModeScopeAndFuzzySettingSendsItsStatementAndFindsItsRows) {
    // A backslash is doubled once for the SQL literal and once more for LIKE. For a\b the equal
    // match sends two backslashes, which the literal turns into one; the fuzzy search sends four,
    // the literal leaves two and LIKE reads these as one. In a LIKE pattern an underscore is
    // escaped too, so a_b reaches LIKE as a\_b and does not match axb. A typed % is left as it is,
    // so the fuzzy text % finds all eight rows.
    const SearchCase cases[] = {
        {0,
         -1,
         false,
         "O'B",
         "select * from cs_gl where `查找_编号`='O\\'B' or `查找_模块编号`='O\\'B' or "
         "`查找_测试类型`='O\\'B'",
         units::超级列表框_BUG显示,
         {"O'B"}},
        {2,
         -1,
         false,
         "a\\b",
         "select * from cs_gl where `查找_编号`='a\\\\b' or `查找_模块编号`='a\\\\b' or "
         "`查找_测试类型`='a\\\\b'",
         units::超级列表框_BUG显示,
         {"a\\b"}},
        // Without the tick '%' is no wildcard of an equal match.
        {0,
         -1,
         false,
         "5%",
         "select * from cs_gl where `查找_编号`='5%' or `查找_模块编号`='5%' or "
         "`查找_测试类型`='5%'",
         units::超级列表框_BUG显示,
         {"5%"}},
        {0,
         -1,
         false,
         "",
         "select * from cs_gl where `查找_编号`='' or `查找_模块编号`='' or "
         "`查找_测试类型`=''",
         units::超级列表框_BUG显示,
         {""}},
        // A lone backslash is a backslash, not the escape of the '%' after it.
        {0,
         -1,
         true,
         "\\",
         "select * from cs_gl where `编号` collate gbk_chinese_ci like '%\\\\\\\\%' or `模块编号` "
         "collate gbk_chinese_ci like '%\\\\\\\\%' or "
         "`测试类型` collate gbk_chinese_ci like '%\\\\\\\\%'",
         units::超级列表框_BUG显示,
         {"a\\b"}},
        {2,
         -1,
         true,
         "乗",
         "select * from cs_gl where `编号` collate gbk_chinese_ci like '%乗%' or `模块编号` "
         "collate gbk_chinese_ci like '%乗%' or `测试类型` collate gbk_chinese_ci "
         "like "
         "'%乗%'",
         units::超级列表框_BUG显示,
         {"乗1"}},
        {0,
         -1,
         true,
         "%",
         "select * from cs_gl where `编号` collate gbk_chinese_ci like '%%%' or `模块编号` collate "
         "gbk_chinese_ci like '%%%' or `测试类型` collate gbk_chinese_ci like "
         "'%%%'",
         units::超级列表框_BUG显示,
         {"", "5%", "O'B", "T1", "a\\b", "a_b", "axb", "乗1"}},
        {2,
         -1,
         true,
         "",
         "select * from cs_gl where `编号` collate gbk_chinese_ci like '%%' or `模块编号` collate "
         "gbk_chinese_ci like '%%' or `测试类型` collate gbk_chinese_ci like "
         "'%%'",
         units::超级列表框_BUG显示,
         {"", "5%", "O'B", "T1", "a\\b", "a_b", "axb", "乗1"}},
        // Letter case and trailing blanks do not count.
        {0,
         -1,
         false,
         "t1 ",
         "select * from cs_gl where `查找_编号`='t1 ' or `查找_模块编号`='t1 ' or "
         "`查找_测试类型`='t1 '",
         units::超级列表框_BUG显示,
         {"T1"}},
        // 项目类型 mode: LIKE as typed without the tick; '%' is any text, '_' only itself, as
        // in every record number.
        {1,
         2,
         false,
         "a_b",
         "select * from cs_gl where `查找_编号` like 'a\\\\_b' or `查找_模块编号` like "
         "'a\\\\_b' or `查找_测试类型` like 'a\\\\_b'",
         units::超级列表框_BUG显示,
         {"a_b"}},
        {1,
         2,
         false,
         "o'%",
         "select * from cs_gl where `查找_编号` like 'o\\'%' or `查找_模块编号` like 'o\\'%' or "
         "`查找_测试类型` like 'o\\'%'",
         units::超级列表框_BUG显示,
         {"O'B"}},
        {0,
         -1,
         true,
         "a_",
         "select * from cs_gl where `编号` collate gbk_chinese_ci like '%a\\\\_%' or `模块编号` "
         "collate gbk_chinese_ci like '%a\\\\_%' or `测试类型` collate gbk_chinese_ci like "
         "'%a\\\\_%'",
         units::超级列表框_BUG显示,
         {"a_b"}},
        {1,
         2,
         true,
         "'",
         "select * from cs_gl where `编号` collate gbk_chinese_ci like '%\\'%' or `模块编号` "
         "collate gbk_chinese_ci like '%\\'%' or `测试类型` collate gbk_chinese_ci "
         "like '%\\'%'",
         units::超级列表框_BUG显示,
         {"O'B"}},
        {1,
         0,
         false,
         "P'%",
         "select * from cs_item where `编号` collate gbk_chinese_ci like 'P\\'%' or `名称` collate "
         "gbk_chinese_ci like 'P\\'%' or `负责人` collate gbk_chinese_ci like "
         "'P\\'%'",
         units::超级列表框_项目,
         {"P'2"}},
        {1,
         0,
         true,
         "乗",
         "select * from cs_item where `编号` collate gbk_chinese_ci like '%乗%' or `名称` collate "
         "gbk_chinese_ci like '%乗%' or `负责人` collate gbk_chinese_ci like "
         "'%乗%'",
         units::超级列表框_项目,
         {"P1"}},
        {1,
         1,
         false,
         "m%",
         "select * from cs_mklb where `模块编号` collate gbk_chinese_ci like 'm%' or `模块名称` "
         "collate gbk_chinese_ci like 'm%' or `负责人员` collate gbk_chinese_ci "
         "like 'm%'",
         units::超级列表框_模块,
         {"M1", "Mab"}},
        {1,
         1,
         true,
         "a\\b",
         "select * from cs_mklb where `模块编号` collate gbk_chinese_ci like '%a\\\\\\\\b%' or "
         "`模块名称` collate gbk_chinese_ci like "
         "'%a\\\\\\\\b%' or `负责人员` collate gbk_chinese_ci like '%a\\\\\\\\b%'",
         units::超级列表框_模块,
         {"M1"}},
        // No scope chosen: no list is searched, and the display is still emptied.
        {1, -1, true, "T1", "", {}, {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + " scope " +
                     std::to_string(c.scope) + (c.fuzzy ? " fuzzy " : " exact ") + c.q);
        rt::ui::comboSetIndex(units::组合框_BUG, c.mode);
        rt::ui::comboSetIndex(units::组合框_查找范围, c.scope);
        rt::ui::setChecked(units::选择框1, c.fuzzy);
        rt::ui::setText(units::编辑框_查询, c.q);
        for (ControlRef list : {units::超级列表框_项目, units::超级列表框_模块})
            rt::ui::listClear(list);
        fillRecordDisplay();
        hostsupport::journal::clear();

        // The results are read right after this call without running the event loop, so the search
        // has to be finished when raise returns.
        rt::ui::raise(units::超级按钮_查询, rt::ui::Event::Clicked);

        const auto fills = hostsupport::journal::entriesOf("外部接口_刷新超表");
        if (std::string(c.sql).empty()) {
            EXPECT_TRUE(fills.empty());
        } else {
            ASSERT_EQ(fills.size(), 1U);
            const ControlRef list = c.list;
            // Argument 1 is the list's handle in decimal and argument 3 the statement; the filter
            // test below also looks at argument 2.
            EXPECT_EQ(fills[0].arguments.at(1), std::to_string(rt::ui::handleOf(list)));
            EXPECT_EQ(fills[0].arguments.at(3), c.sql);
            EXPECT_EQ(fills[0].arguments.at(4), "1");
            EXPECT_EQ(fills[0].arguments.at(5), "1");
            // The statement alone does not show how the database reads it; the rows do, such as
            // a_b found without axb.
            EXPECT_EQ(firstCells(list), c.found);
        }
        // A project or module search, or one without a scope, does not fill the test list, so the
        // search itself must have removed the row "stale". In the other cases firstCells has
        // already shown that it is gone.
        if (c.list != units::超级列表框_BUG显示) {
            EXPECT_EQ(rt::ui::listRowCount(units::超级列表框_BUG显示), 0);
        }
        EXPECT_EQ(rt::ui::listRowCount(units::超级列表框_附件内容), 0);
        EXPECT_EQ(rt::ui::listRowCount(units::超级列表框_反馈), 0);
        for (const Unit& view : {units::办公组件_BUG内容, units::办公组件_反馈}) {
            EXPECT_TRUE(rt::ui::editorContent(view).empty()) << view.name;
            EXPECT_EQ(rt::ui::editorViewSetting(view), 1) << view.name;
        }
    }
    // The handler and the operation each report their code.
    std::vector<std::string> codes;
    for (const auto& entry : hostsupport::trace::entries())
        codes.push_back(entry.locationCode);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "001_041_2003_030"), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), "001_041_1001_013"), codes.end());
}

TEST_F(RecordsSearch, WithoutASchemeTheTestListStaysEmpty) {
    // 041_001 is the key of the list over cs_gl, as the filter cases below pair them. Without its
    // scheme the search must still empty the list but stop before the fill routine.
    ASSERT_TRUE(db_.exec("delete from host_list_scheme where list_key = '041_001'"));
    rt::ui::comboSetIndex(units::组合框_BUG, 0);
    rt::ui::setChecked(units::选择框1, true);
    fillRecordDisplay();
    rt::ui::raise(units::超级按钮_查询, rt::ui::Event::Clicked);
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_刷新超表").empty());
    EXPECT_EQ(rt::ui::listRowCount(units::超级列表框_BUG显示), 0);
}

// listKey and baseSql are what the host's dialog must be called with. script is the answer queued
// for it: one condition as four fields parted by tabs, namely the joining word, column, comparison
// and value.
struct FilterCase {
    int index;
    const char* listKey;
    const char* baseSql;
    Unit list;
    const char* script;
    std::vector<std::string> found;
};

// The chosen condition does not appear in the statement, which stays the base select of the whole
// table. The dialog's answer travels in argument 2 of the fill call, so for 编号 等于 T1 the list
// shows T1 alone out of the eight rows.
TEST_F(RecordsSearch, TheFilterDialogsSchemeFillsItsListWithTheWholeTable) {
    const FilterCase cases[] = {
        {0,
         "041_001",
         "select * from cs_gl",
         units::超级列表框_BUG显示,
         "并且\t编号\t等于\tT1",
         {"T1"}},
        {1,
         "041_002",
         "select * from cs_item",
         units::超级列表框_项目,
         "并且\t负责人\t等于\t李四",
         {"P'2"}},
        {2,
         "041_003",
         "select * from cs_mklb",
         units::超级列表框_模块,
         "并且\t模块名称\t包含\t模块",
         {"M1", "Mab"}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.listKey);
        const ControlRef list = c.list;
        rt::ui::listClear(list);
        // This row tells a cancelled dialog, which must keep it, from an accepted one, whose fill
        // must replace it.
        rt::ui::listAddRow(list, "kept", -1, 999);

        // Cancelled: nothing is refilled.
        queueFilter_("");
        hostsupport::journal::clear();
        rt::ui::comboUserPick(units::组合框_筛选, c.index);
        auto filters = hostsupport::journal::entriesOf("外部接口_筛选");
        ASSERT_EQ(filters.size(), 1U);
        EXPECT_EQ(filters[0].arguments, (std::vector<std::string>{std::to_string(db_.connection()),
                                                                  c.listKey, "1001", c.baseSql}));
        EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_刷新超表").empty());
        EXPECT_EQ(firstCells(list), std::vector<std::string>{"kept"});

        queueFilter_(c.script);
        hostsupport::journal::clear();
        // The same item is picked a second time and must open the dialog again, although the index
        // is the one picked before.
        rt::ui::comboUserPick(units::组合框_筛选, c.index);
        filters = hostsupport::journal::entriesOf("外部接口_筛选");
        ASSERT_EQ(filters.size(), 1U);
        const auto fills = hostsupport::journal::entriesOf("外部接口_刷新超表");
        ASSERT_EQ(fills.size(), 1U);
        EXPECT_EQ(fills[0].arguments.at(1), std::to_string(rt::ui::handleOf(list)));
        EXPECT_NE(fills[0].arguments.at(2), "");
        EXPECT_EQ(fills[0].arguments.at(3), c.baseSql);
        EXPECT_EQ(firstCells(list), c.found);
    }
}

TEST_F(RecordsSearch, TheFilterButtonOpensTheFilterList) {
    auto* combo =
        testsupport::childOf<QComboBox>(rt::ui::text(units::window).c_str(), "组合框_筛选");
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->view()->isVisible());
    rt::ui::raise(units::超级按钮_筛选, rt::ui::Event::Clicked);
    rt::ui::processEvents();
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    std::vector<std::string> codes;
    for (const auto& entry : hostsupport::trace::entries())
        codes.push_back(entry.locationCode);
    // The whole trace is compared here, so order and repeats count: 001_041_2003_018 stands both
    // before and after 001_041_1001_005. One more report on this path would fail the test.
    EXPECT_EQ(codes, (std::vector<std::string>{"001_041_2003_018", "001_041_1001_005",
                                               "001_041_2003_018"}));
}

}  // namespace
