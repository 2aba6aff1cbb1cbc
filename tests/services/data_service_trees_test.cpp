// The data service's trees on the real MainWindow tree: the year range with the date tree, the
// lazily loaded category trees and the name tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "module/register_windows.h"
#include "runtime/db.h"
#include "runtime/ui/events.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using rt::ui::ControlRef;

// Snapshot of one tree item. The parent is the index of another item, not a lasting handle, so it
// changes when items are inserted or deleted above it; -1 marks a root.
struct Node {
    std::string text;
    int depth = 0;
    std::int32_t value = 0;
    int parent = -1;

    // Compares all four members, which lets whole trees be compared as vectors in one expectation.
    bool operator==(const Node&) const = default;
};

// gtest finds this function by argument-dependent lookup and uses it to print readable nodes when
// a comparison fails.
void PrintTo(const Node& node, std::ostream* out) {
    *out << "{" << node.text << ", depth " << node.depth << ", value " << node.value << ", parent "
         << node.parent << "}";
}

std::vector<Node> nodesOf(ControlRef tree) {
    std::vector<Node> nodes;
    for (int i = 0; i < rt::ui::treeCount(tree); ++i) {
        nodes.push_back({rt::ui::treeText(tree, i), rt::ui::treeDepth(tree, i),
                         rt::ui::treeValue(tree, i), rt::ui::treeParent(tree, i)});
    }
    return nodes;
}

// Returns the first match, or -1 if there is none. That is enough for the date tree, where every
// text holds its full date and so occurs once.
int indexOfText(ControlRef tree, const std::string& text) {
    for (int i = 0; i < rt::ui::treeCount(tree); ++i) {
        if (rt::ui::treeText(tree, i) == text) return i;
    }
    return -1;
}

// The texts of the direct children of an item, in order.
std::vector<std::string> childTexts(ControlRef tree, int parent) {
    // Children stand behind their parent in index order, so the scan can start right after it. For
    // parent -1 it starts at 0 and collects the roots. Grandchildren are skipped because their
    // parent index is a different one.
    std::vector<std::string> texts;
    for (int i = parent + 1; i < rt::ui::treeCount(tree); ++i) {
        if (rt::ui::treeParent(tree, i) == parent) texts.push_back(rt::ui::treeText(tree, i));
    }
    return texts;
}

// The window alone: the operations under test fill its controls, no handler runs.
class RecordsDataServiceTrees : public records_session::WindowOnlySessionTest {
  protected:
    // The window needs a running session, so the session starts first. The journal is cleared last
    // to drop the calls made while loading.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startWindowOnlySession("1001"));
        ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
        hostsupport::journal::clear();
    }

    void TearDown() override { endSession(); }

    testmanage::DataService& service() { return *testmanage::g_dataService; }

    // Asks the database server for the year instead of using the local clock, because the range
    // under test is based on the server's time.
    int serverYear() { return std::stoi(db_.scalar("select year(now())")); }

    // What the main window does in date mode: the range, then one year node per year of it.
    std::vector<std::string> yearNodesOfDateTree() {
        // If the call left both values alone, the loop would yield the single year 0 and no
        // expected list would match.
        int first = 0;
        int last = 0;
        service().GetTestYearRange(first, last);
        std::vector<int> years;
        for (int y = first; y <= last; ++y)
            years.push_back(y);
        // BuildDateTree adds to what the tree already holds, so without this the years of the case
        // before would be returned as well.
        rt::ui::treeClear(tree_);
        service().BuildDateTree(tree_, years);
        std::vector<std::string> texts;
        for (int i = 0; i < rt::ui::treeCount(tree_); ++i) {
            if (rt::ui::treeDepth(tree_, i) == 1) texts.push_back(rt::ui::treeText(tree_, i));
        }
        return texts;
    }

    // Both texts go into the statement unchanged, so callers may pass only texts without quotes.
    // Unusable times are allowed, since the column takes any text.
    void insertRecord(const std::string& number, const std::string& time) {
        ASSERT_TRUE(db_.exec("insert into cs_gl (`编号`, `测试提交时间`) values ('" + number +
                             "', '" + time + "')"));
    }

    // The parent is given by its code, not by its row id. All texts are quoted because one test
    // uses a code that contains a quote. The returned id is the value expected on the tree item.
    std::int32_t insertCategory(const std::string& code, const std::string& name,
                                const std::string& parent, const std::string& kind) {
        auto q = [&](const std::string& text) {
            return rt::db::quote(db_.connection(), text).value_or("''");
        };
        EXPECT_TRUE(
            db_.exec("insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) "
                     "values (" +
                     q(code) + ", " + q(name) + ", " + q(parent) + ", " + q(kind) + ")"));
        return std::stoi(db_.scalar("select last_insert_id()"));
    }

    ControlRef tree_ = testmanage::forms::main_window::树型框_BUG;
};

// The range runs from the earliest to the latest valid record year and is widened to include the
// server's year. With a server year of 2024, records of 2021 and 2023 give 2021 to 2024, including
// 2022, which has no record. A single record of 2025 gives 2024 and 2025.
TEST_F(RecordsDataServiceTrees, YearRangeSpansTheValidTimesAndTheServerYear) {
    const int y = serverYear();
    auto year = [](int value) { return std::to_string(value) + "年"; };
    const struct {
        const char* name;
        std::vector<std::string> times;
        std::vector<std::string> yearNodes;
    } cases[] = {
        {"no records", {}, {year(y)}},
        {"records of Y-3 and Y-1",
         {std::to_string(y - 3) + "-06-01 10:00:00", std::to_string(y - 1) + "-02-03 08:00:00"},
         {year(y - 3), year(y - 2), year(y - 1), year(y)}},
        {"a record ahead of the server",
         {std::to_string(y + 1) + "-01-01 00:00:00"},
         {year(y), year(y + 1)}},
        // Rows without a usable time sort first and last; they must not make the range one year.
        {"rows without a time beside valid ones",
         {"", "bogus", "0000-00-00 00:00:00", "zz", std::to_string(y - 2) + "-12-31 23:59:59"},
         {year(y - 2), year(y - 1), year(y)}},
        {"only rows without a time", {"", "none"}, {year(y)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without records, since an older row left over from the case before
        // would stretch the range.
        ASSERT_TRUE(db_.exec("delete from cs_gl"));
        int serial = 0;
        for (const std::string& time : c.times)
            insertRecord("R_" + std::to_string(++serial), time);
        EXPECT_EQ(yearNodesOfDateTree(), c.yearNodes);
    }

    // The range is asked of the server, not read row by row with the documents.
    const auto queries = hostsupport::journal::entriesOf("外部接口_多项查询");
    // Stops before back() is called on an empty list, which would be undefined.
    ASSERT_FALSE(queries.empty());
    EXPECT_EQ(queries.back().arguments[1].find("select *"), std::string::npos);
}

TEST_F(RecordsDataServiceTrees, UnknownServerTimeKeepsTheCallersYears) {
    // A closed connection makes the host answer "{wrong}" for the server time.
    testmanage::g_dbHandle = 0;
    // Two different years, so that a change to either one, or a swap of the two, would show.
    int first = 1999;
    int last = 2001;
    service().GetTestYearRange(first, last);
    EXPECT_EQ(first, 1999);
    EXPECT_EQ(last, 2001);
}

TEST_F(RecordsDataServiceTrees, DateTreeHoldsEveryMonthAndDayWithTheirAttributes) {
    // An item already present shifts every new index by one. The parents checked below are right
    // only if the build uses the real index of each added item.
    ASSERT_GE(rt::ui::treeAdd(tree_, -1, "held before", 0, 0, 42), 0);
    service().BuildDateTree(tree_, {2006, 2007, 2008});

    // 1 + 12 + 365 per common year, one more day in 2008; the old item stays first.
    ASSERT_EQ(rt::ui::treeCount(tree_), 1 + 378 + 378 + 379);
    EXPECT_EQ(rt::ui::treeText(tree_, 0), "held before");
    // Building the tree leaves no item selected.
    EXPECT_EQ(rt::ui::treeCurrent(tree_), -1);

    const struct {
        const char* text;
        int depth, image, selectedImage, value;
        const char* parent;
    } nodes[] = {
        {"2006年", 1, 0, 0, 1, nullptr},
        {"2006年03月", 2, 1, 1, 2, "2006年"},
        {"2006年03月05日", 3, 2, 2, 3, "2006年03月"},
        {"2006年11月", 2, 1, 1, 2, "2006年"},
        {"2006年12月31日", 3, 2, 2, 3, "2006年12月"},
        {"2008年02月29日", 3, 2, 2, 3, "2008年02月"},
    };
    // Depth 1, 2 and 3 stand for year, month and day. The item value equals the depth and both
    // images are one less, so a day has value 3 and image 2. Months and days are padded to two
    // digits.
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.text);
        const int i = indexOfText(tree_, n.text);
        // Ends the test when the text is not found, as the index -1 must not be passed to the tree
        // functions that follow.
        ASSERT_GE(i, 0);
        EXPECT_EQ(rt::ui::treeDepth(tree_, i), n.depth);
        EXPECT_EQ(rt::ui::treeImage(tree_, i), n.image);
        EXPECT_EQ(rt::ui::treeSelectedImage(tree_, i), n.selectedImage);
        EXPECT_EQ(rt::ui::treeValue(tree_, i), n.value);
        const int parent = rt::ui::treeParent(tree_, i);
        // A year has no parent, so the text is read only for a valid index; otherwise both sides
        // become the empty string.
        EXPECT_EQ(parent < 0 ? std::string() : rt::ui::treeText(tree_, parent),
                  n.parent ? n.parent : "");
    }
    // Year nodes come open (their state word), months closed.
    EXPECT_EQ(rt::ui::treeState(tree_, indexOfText(tree_, "2007年")), 1);
    EXPECT_EQ(rt::ui::treeState(tree_, indexOfText(tree_, "2007年01月")), 0);

    const std::vector<std::string> years = childTexts(tree_, -1);
    EXPECT_EQ(years, (std::vector<std::string>{"held before", "2006年", "2007年", "2008年"}));
    std::vector<std::string> months2007;
    // Pads one-digit months: 3 becomes "2007年03月" and 12 stays as it is.
    for (int m = 1; m <= 12; ++m)
        months2007.push_back("2007年" + std::string(m < 10 ? "0" : "") + std::to_string(m) + "月");
    EXPECT_EQ(childTexts(tree_, indexOfText(tree_, "2007年")), months2007);

    // Covers each possible month length. February has 28 days in 2007 but 29 in 2008, which is a
    // leap year.
    const struct {
        const char* month;
        std::size_t days;
        const char* lastDay;
    } months[] = {
        {"2007年02月", 28, "2007年02月28日"},
        {"2008年02月", 29, "2008年02月29日"},
        {"2006年04月", 30, "2006年04月30日"},
        {"2006年01月", 31, "2006年01月31日"},
    };
    for (const auto& m : months) {
        SCOPED_TRACE(m.month);
        const std::vector<std::string> days = childTexts(tree_, indexOfText(tree_, m.month));
        ASSERT_EQ(days.size(), m.days);
        EXPECT_EQ(days.front(), std::string(m.month) + "01日");
        EXPECT_EQ(days.back(), m.lastDay);
    }
}

// Items with children get a placeholder child that makes them expandable before their real
// children are loaded. Each placeholder moves the following roots down by one, so the index of a
// later root cannot be taken from its row number: the third root stands at index 3, not 2.
TEST_F(RecordsDataServiceTrees, CategoryTreePlaceholdersFollowTheShiftedIndexes) {
    // Parent "0" marks a root. test_9 is inserted before test_5, and the roots are expected in
    // that order, so they follow the insertion and not the code.
    const std::int32_t root = insertCategory("test_1", "测试类型", "0", "test");
    const std::int32_t bare = insertCategory("test_9", "无子类", "0", "test");
    const std::int32_t third = insertCategory("test_5", "第三根", "0", "test");
    // A quote in a code must reach the child test as that literal code.
    const std::int32_t functional = insertCategory("test_'2", "功能", "test_1", "test");
    const std::int32_t screens = insertCategory("test_3", "界面", "test_1", "test");
    insertCategory("test_4", "按钮", "test_'2", "test");
    // Rows of the other kind: a child of test_5 counts for the root test only; item roots and
    // the item child of test_1 never show.
    insertCategory("item_7", "异类", "test_5", "item");
    insertCategory("item_8", "异类二", "test_1", "item");
    insertCategory("item_1", "项目类型", "0", "item");

    service().LoadCategoryRoots(testmanage::g_dbHandle, "personmanage_sort", tree_, "test");
    // A placeholder carries the value 0 instead of a row id. The second root has no child and
    // therefore gets none.
    EXPECT_EQ(nodesOf(tree_), (std::vector<Node>{
                                  {"测试类型", 1, root, -1},
                                  {"adsfa", 2, 0, 0},
                                  {"无子类", 1, bare, -1},
                                  {"第三根", 1, third, -1},
                                  {"adsfa", 2, 0, 3},
                              }));
    EXPECT_EQ(rt::ui::treeImage(tree_, 0), 1);
    EXPECT_EQ(rt::ui::treeImage(tree_, 3), 1);

    // What an expanding handler does: drop the placeholder, load the real children.
    rt::ui::treeDelete(tree_, 1);
    service().LoadCategoryChildren("test_1", 0, tree_, "test");
    // The parent is named twice in the call, by its code for the query and by its index for the
    // tree. With the placeholder gone the other roots stood at 1 and 2; three new items push them
    // to 4 and 5, so the last placeholder now points to parent 5. Only the child that has a child
    // of its own gets a placeholder.
    EXPECT_EQ(nodesOf(tree_), (std::vector<Node>{
                                  {"测试类型", 1, root, -1},
                                  {"功能", 2, functional, 0},
                                  {"asdf", 3, 0, 1},
                                  {"界面", 2, screens, 0},
                                  {"无子类", 1, bare, -1},
                                  {"第三根", 1, third, -1},
                                  {"adsfa", 2, 0, 5},
                              }));

    // The other kind's child made the placeholder; expanding finds no child of this kind.
    rt::ui::treeDelete(tree_, 6);
    // Index 5 is the third root, and its placeholder at 6 has just been deleted. The six items
    // left are unchanged because the only child of test_5 is of the kind "item".
    service().LoadCategoryChildren("test_5", 5, tree_, "test");
    EXPECT_EQ(rt::ui::treeCount(tree_), 6);

    // Reloading the roots starts from an empty tree.
    service().LoadCategoryRoots(testmanage::g_dbHandle, "personmanage_sort", tree_, "item");
    // Only the root of the kind "item" is left, and it has no placeholder as it has no children.
    // Its id is looked up by code because the insert above did not keep it.
    EXPECT_EQ(nodesOf(tree_),
              (std::vector<Node>{{"项目类型", 1,
                                  std::stoi(db_.scalar("select id from personmanage_sort "
                                                       "where `类别编号`='item_1'")),
                                  -1}}));
    // A failed query leaves the tree empty.
    service().LoadCategoryRoots(testmanage::g_dbHandle, "no_such_table", tree_, "item");
    // The tree held one item before this call, so the count of 0 shows that the old content goes
    // even when the query fails.
    EXPECT_EQ(rt::ui::treeCount(tree_), 0);
}

TEST_F(RecordsDataServiceTrees, NameTreeListsEveryRowUnderTheFieldName) {
    ASSERT_TRUE(db_.exec(
        "insert into cs_mklb (`模块名称`, `模块编号`) values ('入库', 'M01'), ('盘''点', 'M02')"));
    // Both rows come from one insert statement, so the second id is expected to be the first plus
    // one.
    const std::int32_t first = std::stoi(db_.scalar("select min(id) from cs_mklb"));
    service().LoadNameTree(testmanage::g_dbHandle, tree_, "cs_mklb", "模块名称");
    // The root shows the field name and has the value 0; each row becomes a child that carries its
    // id. The doubled quote in the SQL text is stored, and shown, as a single one.
    EXPECT_EQ(nodesOf(tree_), (std::vector<Node>{
                                  {"模块名称", 1, 0, -1},
                                  {"入库", 2, first, 0},
                                  {"盘'点", 2, first + 1, 0},
                              }));
    EXPECT_EQ(rt::ui::treeImage(tree_, 0), 0);
    EXPECT_EQ(rt::ui::treeSelectedImage(tree_, 0), 0);
    EXPECT_EQ(rt::ui::treeState(tree_, 0), 1);

    // The tree is emptied by hand first, so the count of 0 shows that a failed query adds not even
    // the root item.
    rt::ui::treeClear(tree_);
    service().LoadNameTree(testmanage::g_dbHandle, tree_, "no_such_table", "模块名称");
    EXPECT_EQ(rt::ui::treeCount(tree_), 0);
}

// The rights text is split at the commas, and what follows "041." is kept from each entry that
// starts with it. "041.16" gives "16" and the bare "041." gives an empty text. "042.5" has another
// prefix, and "0411.3" is left out because a digit, not the dot, follows 041.
TEST_F(RecordsDataServiceTrees, AdministratorRightsAreTheEntriesUnderThePrefix) {
    ASSERT_TRUE(db_.exec(
        "create table gly (`管理员` varchar(64), `权限` varchar(255)) default charset=gbk"));
    ASSERT_TRUE(db_.exec("insert into gly values ('张''三', '041.16,042.5,041.17,0411.3,041.')"));

    // The list is not empty beforehand, which shows that the rights are appended and earlier
    // entries stay.
    std::vector<std::string> rights{"kept"};
    EXPECT_TRUE(service().GetAdministratorRights("041", "张'三", rights));
    EXPECT_EQ(rights, (std::vector<std::string>{"kept", "16", "17", ""}));

    // For an unknown name the result is false and the list keeps the four entries it had.
    EXPECT_FALSE(service().GetAdministratorRights("041", "李四", rights));
    EXPECT_EQ(rights.size(), 4U);
}

}  // namespace
