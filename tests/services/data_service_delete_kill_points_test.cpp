// The cascaded deletes with the server cut at each statement they send: every table all or
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "services/data_service.h"
#include "testsupport/kill_points.h"
#include "testsupport/test_database.h"

namespace {

// Two modules of P1 with records and attachments; P2 shares the module number M1.
const char* const kSeed[] = {
    "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) values "
    "('item_1', '项目类型', '0', 'item'), ('item_2', '软件', 'item_1', 'item')",
    "insert into cs_item (`名称`, `类型`, `编号`) values ('项目一', 'item_2', 'P1'), "
    "('项目二', 'item_1', 'P2')",
    "insert into cs_mklb (`模块名称`, `所属项目`, `模块编号`) values ('登录', 'P1', 'M1'), "
    "('注册', 'P1', 'M2'), ('登录', 'P2', 'M1')",
    "insert into cs_gl (`编号`, `模块编号`, `所属项目`, `测试备注`) values "
    "('M1_test_1_1', 'M1', 'P1', x'00ff'), ('M2_test_1_1', 'M2', 'P1', NULL), "
    "('M1_test_1_2', 'M1', 'P2', NULL)",
    "insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`, `附件`) values "
    "('M1_test_1_1', '测试附件', 'a.txt', 'P1', 'M1', x'01'), "
    "('M2_test_1_1', '反馈附件', 'b.txt', 'P1', 'M2', x'02'), "
    "('M1_test_1_2', '测试附件', 'c.txt', 'P2', 'M1', x'03')",
};

// Every test starts from the seed rows. The module gets its connection from the kill point table
// during the run, so SetUp leaves g_dbHandle alone.
class ServicesDeleteKillPoints : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string missing;
        bound_ = testmanage::host::bindHostRoutines(&missing);
        if (bound_) testmanage::registerWindows();
    }

    // The seed goes in before any kill point table is built on db_, so these rows are part of the
    // state that a cut delete must leave whole.
    void SetUp() override {
        ASSERT_TRUE(bound_) << "the stand-in host libraries must be found";
        ASSERT_TRUE(db_.ready());
        for (const char* sql : kSeed)
            ASSERT_TRUE(db_.exec(sql));
        testmanage::CreateModuleState();
        testmanage::g_employeeNo = "1001";
    }

    // The connection callback set g_dbHandle during the test; zeroing it keeps that connection
    // number from reaching the next test.
    void TearDown() override {
        testmanage::ReleaseModuleState();
        testmanage::g_dbHandle = 0;
        testmanage::g_employeeNo.clear();
    }

    // Hands the table two callbacks: one points the module at the connection it is given, the
    // other runs the delete under test. The outcome goes to the testsupport function of the same
    // name, which must be qualified because this member hides it.
    void expectAllOrNothing(const std::string& name,
                            const testsupport::KillPointTable::Path& path) {
        testsupport::KillPointTable table(db_);
        ASSERT_TRUE(table.ready()) << table.why();
        testsupport::expectAllOrNothing(name, table.run(
                                                  [](std::int32_t connection) {
                                                      testmanage::g_dbHandle = connection;
                                                      return true;
                                                  },
                                                  path));
    }

    // Usable only while the module state exists, that is between SetUp and TearDown.
    static testmanage::DataService& service() { return *testmanage::g_dataService; }

    static inline bool bound_ = false;
    testsupport::TestDatabase db_;
};

// The two lists pair up by position: M1 of P1 and M2 of P1. The M1 that belongs to P2 is not asked
// for.
TEST_F(ServicesDeleteKillPoints, DeleteModules) {
    expectAllOrNothing("DeleteModules", [] {
        service().DeleteModules({"M1", "M2"}, {"P1", "P1"});
    });
}

// P1 brings two modules and P2 one, so the cascade covers three modules and two project rows. The
// result is dropped, since a cut run is expected to fail.
TEST_F(ServicesDeleteKillPoints, DeleteProjects) {
    expectAllOrNothing("DeleteProjects", [] { service().DeleteProjects({"P1", "P2"}); });
}

}  // namespace
