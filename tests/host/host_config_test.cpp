// Configuration values and the category dialog, called by name through the loaded library with
// GBK texts and the module's own argument values.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "hostsupport/call_journal.h"
#include "runtime/ui/message_box.h"
#include "testsupport/dynamic_symbols.h"
#include "testsupport/host_library.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/qt_application.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::gbk;
using testsupport::HostLibrary;
using testsupport::utf8;

using ConfigValue = const char*(std::int32_t, const char*, const char*);
using CategorySettings = std::int32_t(std::int32_t, const char*, const char*, const char*,
                                      const char*, std::int32_t, const char*, const char*,
                                      const char*, std::int32_t, const char*, const char*,
                                      const char*, const char*, const char*, std::int32_t,
                                      const char*, const char*);
using QueueScript = void(const char*);
using ClearScripts = void();
using ShownTree = const char*();

// The arguments the module passes for one of its two menu commands.
struct CategoryCall {
    // Texts are held in UTF-8. openCategories converts title, label, columns, table, column, key
    // and attachmentKey to GBK but passes kind, prefix and attachments unchanged, so those three
    // must stay ASCII.
    std::string kind, title, label, prefix, columns, table, column, key, attachments, attachmentKey;
    std::int32_t flag = 0;
};

// A category counts as used when its code stands in column 测试类型 of cs_gl, as the row R1 with
// test_9 shows below.
const CategoryCall kTestTypes{"test",  "测试类型设置", "测试类型：", "test_", "错误编号,测试人员",
                              "cs_gl", "测试类型",     "编号",       "cs_fj", "编号",
                              1};
// No usage table is named here, yet a type held by a cs_item row must still be kept. With the test
// kind and flag 1, an empty table name refuses every removal instead.
const CategoryCall kProjectTypes{
    "item", "项目类型设置", "项目类型：", "item_", "", "", "", "", "", "", 0};

class HostConfigTest : public ::testing::Test {
  protected:
    // The message queue, the shown messages and the journal live outside the fixture, so leftovers
    // of an earlier test have to be cleared here. The routines are looked up first because
    // clearScripts is itself one of them.
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(config.loaded()) << config.error();
        ASSERT_TRUE(scripts.loaded()) << scripts.error();
        configValue = config.routine<ConfigValue>("外部接口_取配置");
        categorySettings = config.routine<CategorySettings>("外部接口_类别设置");
        queueScript = scripts.routine<QueueScript>("hostconfig_test_queue_category_script");
        clearScripts = scripts.routine<ClearScripts>("hostconfig_test_clear");
        shownTree = scripts.routine<ShownTree>("hostconfig_test_shown_tree");
        ASSERT_TRUE(configValue && categorySettings && queueScript && clearScripts && shownTree);
        testsupport::qtApplication();
        clearScripts();
        rt::ui::clearMessageQueue();
        rt::ui::clearShownMessages();
        hostsupport::journal::clear();
    }

    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, and the pointer may still
        // be null then.
        if (clearScripts != nullptr) clearScripts();
        rt::ui::clearMessageQueue();
    }

    // The GBK temporaries live until the end of the full expression, so their pointers hold for
    // this call only. The tests expect 1 once the dialog has run and 0 when it did not.
    std::int32_t openCategories(const CategoryCall& call) {
        return categorySettings(
            db.connection(), call.kind.c_str(), gbk(call.title).c_str(), gbk(call.label).c_str(),
            call.prefix.c_str(), 0, "", "", gbk(call.columns).c_str(), 0, gbk(call.table).c_str(),
            gbk(call.column).c_str(), gbk(call.key).c_str(), call.attachments.c_str(),
            gbk(call.attachmentKey).c_str(), call.flag, "0410", "1001");
    }

    // The texts are pasted into the statement as they are, so they must hold no quote. A failed
    // insert ends only this helper, not the calling test, although the failure is recorded.
    void addCategory(const std::string& code, const std::string& name, const std::string& parent,
                     const std::string& kind) {
        ASSERT_TRUE(db.exec(
            "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `类别备注`, "
            "`分类项`) values ('" +
            code + "', '" + name + "', '" + parent + "', '', '" + kind + "')"));
    }

    // Returns the messages shown since SetUp cleared them, oldest first, so a test can compare the
    // whole sequence at once.
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> texts;
        for (const rt::ui::ShownMessage& message : rt::ui::shownMessages()) {
            texts.push_back(message.text);
        }
        return texts;
    }

    // Declared before the libraries, so it is built first and destroyed after them.
    testsupport::TestDatabase db;
    HostLibrary config{"hostconfig"};
    HostLibrary scripts{"hostconfigtest"};
    ConfigValue* configValue = nullptr;
    CategorySettings* categorySettings = nullptr;
    QueueScript* queueScript = nullptr;
    ClearScripts* clearScripts = nullptr;
    ShownTree* shownTree = nullptr;
};

TEST_F(HostConfigTest, ConfigurationValueIsTheStoredTextOrEmpty) {
    ASSERT_TRUE(db.exec(
        "insert into host_config values ('009', '工具条高度', '40'), ('010', '两超一办高度1', "
        "' 50% ')"));
    // Key and group must both match: 工具条高度 is stored under 009, so asking for it under 010 gives
    // the empty text. The blanks around 50% must survive, and the key with quotes must be taken as
    // plain text that matches no row.
    const struct {
        const char* key;
        const char* group;
        const char* value;
    } cases[] = {
        {"工具条高度", "009", "40"},   {"两超一办高度1", "010", " 50% "}, {"工具条高度", "010", ""},
        {"树型框存在宽度", "009", ""}, {"' or '1'='1", "009", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(utf8(configValue(db.connection(), gbk(c.key).c_str(), c.group)), c.value);
    }
    // The journal holds UTF-8, so the key that went in as GBK is compared with the plain literal.
    const auto calls = hostsupport::journal::entriesOf("外部接口_取配置");
    ASSERT_EQ(calls.size(), std::size(cases));
    EXPECT_EQ(calls[0].arguments,
              (std::vector<std::string>{std::to_string(db.connection()), "工具条高度", "009"}));
}

TEST_F(HostConfigTest, CategoryDialogAddsRenamesAndRemovesOnlyUnusedLeaves) {
    // test_3 makes test_2 a parent. The highest number is 9, so the next code must be test_10;
    // comparing codes as text would put test_10 before test_9. The item rows, with number 40, must
    // influence neither the numbering nor the tree.
    addCategory("test_1", "测试类型", "0", "test");
    addCategory("test_2", "功能测试", "test_1", "test");
    addCategory("test_9", "性能测试", "test_1", "test");
    addCategory("test_3", "界面测试", "test_2", "test");
    addCategory("item_1", "项目类型", "0", "item");
    addCategory("item_40", "软件", "item_1", "item");
    ASSERT_TRUE(db.exec("insert into cs_gl (`编号`, `测试类型`) values ('R1', 'test_9')"));

    // Fields are separated by tabs and steps run in order. test_9 is refused because R1 uses it,
    // test_2 because test_3 is still below it; test_3 goes at the second attempt. Nothing after
    // close may run, so the last add must leave no row.
    queueScript(
        "add\ttest_1\t安全测试\n"
        "rename\ttest_2\t功能性测试\n"
        "remove\ttest_9\n"
        "remove\ttest_2\n"
        "remove\ttest_3\n"
        "remove\ttest_3\n"
        "close\n"
        "add\ttest_1\t不会执行\n");
    // The two refusals, then the question for test_3: first declined, then confirmed.
    for (const rt::ui::MessageAnswer answer :
         {rt::ui::MessageAnswer::Ok, rt::ui::MessageAnswer::Ok, rt::ui::MessageAnswer::Cancel,
          rt::ui::MessageAnswer::Ok}) {
        rt::ui::queueMessageAnswer(answer);
    }
    EXPECT_EQ(openCategories(kTestTypes), 1);

    EXPECT_EQ(
        db.scalar("select concat(`类别名称`, '|', `上级编号`, '|', `类别备注`, '|', `分类项`) "
                  "from personmanage_sort where `类别编号` = 'test_10'"),
        "安全测试|test_1||test");
    EXPECT_EQ(db.scalar("select `类别名称` from personmanage_sort where `类别编号` = 'test_2'"),
              "功能性测试");
    // Ordered by id, the rows come in the order of insertion: test_3 is gone and test_10, added by
    // the script, stands last.
    EXPECT_EQ(db.scalar("select group_concat(`类别编号` order by `id`) from personmanage_sort"),
              "test_1,test_2,test_9,item_1,item_40,test_10");
    // The second refusal already carries the new name, because the rename ran before that removal.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{
                                "类别“性能测试”正在使用中，不能删除。",
                                "类别“功能性测试”下还有子类别，不能删除。",
                                "确定要删除类别“界面测试”吗？",
                                "确定要删除类别“界面测试”吗？",
                            }));
    // Each level is indented by two spaces. Only rows of kind test appear, and test_10 follows
    // test_9.
    EXPECT_EQ(std::string(shownTree()),
              "test_1\t测试类型\n"
              "  test_2\t功能性测试\n"
              "  test_9\t性能测试\n"
              "  test_10\t安全测试");

    const auto calls = hostsupport::journal::entriesOf("外部接口_类别设置");
    ASSERT_EQ(calls.size(), 1u);
    // Counted from 0, argument 1 is the kind, 10 the usage table and 17 the last text
    // openCategories passes.
    ASSERT_EQ(calls[0].arguments.size(), 18u);
    EXPECT_EQ(calls[0].arguments[1], "test");
    EXPECT_EQ(calls[0].arguments[10], "cs_gl");
    EXPECT_EQ(calls[0].arguments[17], "1001");
}

TEST_F(HostConfigTest, ProjectTypeInUseByAProjectIsKept) {
    addCategory("item_1", "项目类型", "0", "item");
    addCategory("item_2", "软件", "item_1", "item");
    addCategory("item_3", "硬件", "item_1", "item");
    addCategory("test_7", "其他", "0", "test");
    ASSERT_TRUE(db.exec("insert into cs_item (`编号`, `类型`) values ('P1', 'item_2')"));
    // This script has no close step; the dialog must also end when the steps run out.
    queueScript("remove\titem_2\nremove\titem_3\nadd\titem_1\t服务");
    // One answer is for the refusal of item_2, the other confirms the removal of item_3.
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    EXPECT_EQ(openCategories(kProjectTypes), 1);
    EXPECT_EQ(db.scalar("select group_concat(`类别编号` order by `id`) from personmanage_sort "
                        "where `分类项` = 'item'"),
              "item_1,item_2,item_3");
    // item_3 was free again once the unused 硬件 had gone.
    EXPECT_EQ(db.scalar("select `类别名称` from personmanage_sort where `类别编号` = 'item_3'"),
              "服务");
    EXPECT_EQ(std::string(shownTree()), "item_1\t项目类型\n  item_2\t软件\n  item_3\t服务");
}

TEST_F(HostConfigTest, UsageTableThatIsNoPlainNameRefusesEveryRemoval) {
    addCategory("test_1", "测试类型", "0", "test");
    addCategory("test_2", "功能测试", "test_1", "test");
    // The first two values are no plain names, the third is empty and the last names a table that
    // is absent. In each case usage cannot be determined, and the category must then be kept.
    for (const char* table :
         {"cs_gl` where 1=0 or `id", "cs_gl;drop table cs_fj", "", "no_table"}) {
        SCOPED_TRACE(table);
        CategoryCall call = kTestTypes;
        call.table = table;
        queueScript("remove\ttest_2");
        // The refusal needs one answer. The second would confirm a removal if the dialog asked for
        // one, and the count below would then show the loss.
        rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
        rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
        EXPECT_EQ(openCategories(call), 1);
        EXPECT_EQ(db.scalar("select count(*) from personmanage_sort where `类别编号` = 'test_2'"),
                  "1");
        // Messages pile up over the rounds, so only the latest belongs to this table name.
        EXPECT_EQ(rt::ui::shownMessages().back().text,
                  "无法确认类别“功能测试”是否在使用中，不能删除。");
        // Drops an unused answer, which would otherwise be taken in the next round.
        rt::ui::clearMessageQueue();
    }
    // The query can answer 0 only while cs_fj exists, so the drop inside the second name did not
    // run.
    EXPECT_EQ(db.scalar("select count(*) from cs_fj"), "0");
}

TEST_F(HostConfigTest, WithoutAPersonOrAScriptTheDialogDoesNotRun) {
    addCategory("test_1", "测试类型", "0", "test");
    // Neither a script nor an interactive scope is set up, so the call must return 0 at once
    // instead of waiting for input.
    EXPECT_EQ(openCategories(kTestTypes), 0);
    EXPECT_EQ(db.scalar("select count(*) from personmanage_sort"), "1");
}

// With a person at the screen the dialog runs modally until 关闭 is pressed.
TEST_F(HostConfigTest, PersonAtTheScreenAddsACategory) {
    addCategory("test_1", "测试类型", "0", "test");
    std::string title;
    std::int32_t answer = 0;
    {
        const testsupport::InteractiveScope person;
        // The handler must be in place before openCategories, which blocks while the dialog is
        // open. It writes to title by reference, so title is declared outside the scope.
        const testsupport::OnModalDialog play([&](QDialog* dialog) {
            title = dialog->windowTitle().toStdString();
            auto* tree = dialog->findChild<QTreeWidget*>();
            auto* name = dialog->findChild<QLineEdit*>();
            QPushButton* add = nullptr;
            QPushButton* close = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("添加")) add = button;
                if (button->text() == QStringLiteral("关闭")) close = button;
            }
            // A dialog that cannot be driven is closed, so the test ends instead of waiting.
            if (tree == nullptr || name == nullptr || add == nullptr || close == nullptr ||
                tree->topLevelItemCount() != 1) {
                dialog->reject();
                return;
            }
            // The current item becomes the parent of the new category, hence test_2|test_1 in the
            // final check: the first number after test_1, placed below it.
            tree->setCurrentItem(tree->topLevelItem(0));
            name->setText(QStringLiteral("回归测试"));
            add->click();
            close->click();
        });
        answer = openCategories(kTestTypes);
    }

    EXPECT_EQ(answer, 1);
    EXPECT_EQ(title, "测试类型设置");
    EXPECT_EQ(db.scalar("select concat(`类别编号`, '|', `上级编号`) from personmanage_sort "
                        "where `类别名称` = '回归测试'"),
              "test_2|test_1");
}

TEST_F(HostConfigTest, LibraryExportsExactlyItsTwoRoutines) {
    const std::vector<testsupport::DynamicSymbol> symbols =
        testsupport::definedSymbols("hostconfig");
    // An empty list means the symbols could not be read, which is reported apart from a wrong set
    // of exports.
    ASSERT_FALSE(symbols.empty()) << "nm gave nothing";
    EXPECT_EQ(testsupport::functionsOf(symbols),
              (std::set<std::string>{"外部接口_取配置", "外部接口_类别设置"}));
}

}  // namespace
