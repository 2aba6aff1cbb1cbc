// The cascaded deletes on the real server: what goes, in which transactions, and what every
// table holds after a failure injected at each step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "hostsupport/refusals.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "runtime/db.h"
#include "services/data_service.h"
#include "testsupport/test_database.h"

namespace {

using Strings = std::vector<std::string>;

// The tables whose checksums are compared. host_audit_log is left out on purpose, because its
// entries outlive a rollback and would make the comparison fail.
const Strings kTables = {"cs_fj", "cs_gl", "cs_mklb", "cs_item", "personmanage_sort"};

// Two projects share the module number M1; the project number P'2 needs its quote escaped.
// P3 has no modules.
const char* const kSeed[] = {
    "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) values "
    "('item_1', '项目类型', '0', 'item'), ('item_2', '软件', 'item_1', 'item')",
    "insert into cs_item (`名称`, `类型`, `编号`) values ('项目一', 'item_2', 'P1'), "
    "('项目二', 'item_2', 'P''2'), ('项目三', 'item_2', 'P3')",
    "insert into cs_mklb (`模块名称`, `所属项目`, `模块编号`) values ('登录', 'P1', 'M1'), "
    "('注册', 'P1', 'M2'), ('登录', 'P''2', 'M1')",
    "insert into cs_gl (`编号`, `模块编号`, `所属项目`, `测试备注`) values "
    "('M1_test_1_1', 'M1', 'P1', x'00ff'), ('M1_test_1_2', 'M1', 'P1', NULL), "
    "('M1_test_1_3', 'M1', 'P1', NULL), ('M2_test_1_1', 'M2', 'P1', NULL), "
    "('M2_test_1_2', 'M2', 'P1', NULL), ('M1_test_1_4', 'M1', 'P''2', NULL)",
    "insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`, `附件`) values "
    "('M1_test_1_1', '测试附件', 'a.txt', 'P1', 'M1', x'01'), "
    "('M1_test_1_1', '反馈附件', 'b.txt', 'P1', 'M1', x'02'), "
    "('M1_test_1_2', '测试附件', 'c.txt', 'P1', 'M1', x'03'), "
    "('M2_test_1_1', '测试附件', 'd.txt', 'P1', 'M2', x'04'), "
    "('M1_test_1_4', '测试附件', 'e.txt', 'P''2', 'M1', x'05')",
};

// The rows each table keeps once the modules of P1 are gone.
const std::map<std::string, std::string> kWithoutModulesOfP1 = {
    {"cs_fj", "M1_test_1_4"},
    {"cs_gl", "M1_test_1_4"},
    {"cs_mklb", "P'2/M1"},
};

// The audit entries of one module deleted without failure, in the order of its three deletes. In
// the failure cases below, the step that fails leaves an entry beginning with 00006 instead, and
// nothing follows it.
const Strings kModuleAudits = {"00005 测试附件", "00005 测试信息", "00005 模块信息"};

// Joins the lists in the order given, so two kModuleAudits make the six entries of two deleted
// modules.
Strings concat(std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One test database with the seed rows, and the module on a connection of its own, so that
// the test reads through another one and a killed module connection leaves the test its own.
class Scene {
  public:
    // Any failure returns early and leaves the checksum map empty, which is what ready() tests; a
    // test must assert ready() before it uses the scene.
    Scene() {
        if (!db.ready()) return;
        for (const char* sql : kSeed)
            if (!db.exec(sql)) return;
        module = rt::db::connectLike(db.connection());
        if (module == 0) return;
        // Asked through the module's own connection, because connection_id() names the connection
        // it runs on. killModuleAtAudit needs this id to kill that connection and no other.
        rt::db::RecordSet set(rt::db::query(module, "select connection_id() as `id`"));
        if (!set.valid()) return;
        moduleConnectionId = rt::db::fieldText(set.handle(), "id");
        testmanage::g_dbHandle = module;
        // The snapshot is taken after the seed and before any failure is injected, so it is the
        // state that a failed cascade must return to. The journal and trace are cleared afterwards
        // so that setup calls are not counted.
        before = checksums();
        hostsupport::journal::clear();
        hostsupport::trace::clear();
    }
    // The module lets go of the connection before it is closed. db is a member and is destroyed
    // after this body, so the module's connection ends before the test database object does.
    ~Scene() {
        testmanage::g_dbHandle = 0;
        rt::db::disconnect(module);
    }
    // A copy would close the same module connection a second time.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool ready() const { return !before.empty(); }

    // Maps each table to the server's checksum of its rows. One table that cannot be read empties
    // the whole map, so a partial result cannot pass for the snapshot.
    std::map<std::string, std::string> checksums() {
        std::map<std::string, std::string> sums;
        for (const std::string& table : kTables) {
            rt::db::RecordSet set(rt::db::query(db.connection(), "checksum table " + table));
            if (!set.valid() || rt::db::atEnd(set.handle())) return {};
            sums[table] = rt::db::fieldText(set.handle(), "Checksum");
        }
        return sums;
    }

    // The keys a table holds: 编号 of cs_fj and cs_gl rows, project/module of cs_mklb rows,
    // 编号 of cs_item rows.
    std::string keys(const std::string& table) {
        // A module number is not unique by itself: M1 exists in P1 and in P'2, so cs_mklb keys
        // carry the project too, as in "P'2/M1". distinct folds rows that share a number, such as
        // the two attachments of M1_test_1_1.
        const std::string key =
            table == "cs_mklb" ? "concat(`所属项目`, '/', `模块编号`)" : "`编号`";
        return db.scalar("select group_concat(distinct " + key + " order by " + key +
                         " separator ',') from " + table);
    }

    // Deletes of `table` fail for the rows whose `column` holds `value`.
    bool failDeletes(const std::string& table, const std::string& column,
                     const std::string& value) {
        // The trigger fires row by row, so a delete that meets no matching row still succeeds:
        // with value M2 the cascade gets through M1 first. Its name is fixed, so a scene can hold
        // one such failure.
        return db.exec("create trigger inject_failure before delete on " + table +
                       " for each row if old.`" + column + "` = '" + value +
                       "' then signal sqlstate '45000' set message_text = 'injected'; end if");
    }

    // The module's connection is killed while the audit entry for `object` is written for the
    // (skip + 1)th time: the next statement on it, the commit, fails, and the server rolls its
    // transaction back.
    bool killModuleAtAudit(const std::string& object, int skip) {
        // With skip 1, the first matching entry finds skip at 1, leaves c null and lowers skip to
        // 0; the second finds 0, takes the connection id and kills it. The select must come before
        // the update, or the kill would come one entry early. Entries for other objects match no
        // row and leave c null.
        return db.exec("create table tm_victim (cid bigint, object varchar(100), skip int)") &&
               db.exec("insert into tm_victim values (" + moduleConnectionId + ", '" + object +
                       "', " + std::to_string(skip) + ")") &&
               db.exec(
                   "create trigger kill_at_audit after insert on host_audit_log for each row "
                   "begin declare c bigint default null; "
                   "select cid into c from tm_victim where object = new.object and skip = 0; "
                   "update tm_victim set skip = skip - 1 where object = new.object; "
                   "if c is not null then kill connection c; end if; end");
    }

    // Inside a global transaction the server refuses START TRANSACTION (XAER_RMFAIL) but runs
    // deletes: a begin that fails on a connection that works.
    bool refuseBegin() { return rt::db::execute(module, "xa start 'tm_refused_begin'"); }
    // The server accepts the rollback of an XA transaction only after its end, hence the order.
    // Results are ignored, because the module test calls this after every case, also where no XA
    // transaction was started.
    void endRefusal() {
        rt::db::execute(module, "xa end 'tm_refused_begin'");
        rt::db::execute(module, "xa rollback 'tm_refused_begin'");
    }

    // Gives "action object" for each entry in id order and checks the employee and module numbers
    // on the way. These checks report a mismatch but let the loop go on.
    Strings audits() {
        Strings entries;
        rt::db::RecordSet set(rt::db::query(
            db.connection(),
            "select employee_no, module_no, action, object from host_audit_log order by id"));
        // A failed query gives a marker that matches no expected list; an empty list would look
        // like a case without audit entries.
        if (!set.valid()) return {"<unreadable>"};
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
            EXPECT_EQ(rt::db::fieldText(set.handle(), "employee_no"), "1001");
            EXPECT_EQ(rt::db::fieldText(set.handle(), "module_no"), "041");
            entries.push_back(rt::db::fieldText(set.handle(), "action") + " " +
                              rt::db::fieldText(set.handle(), "object"));
        }
        return entries;
    }

    testsupport::TestDatabase db;
    // Stays 0 until the constructor has connected.
    std::int32_t module = 0;
    std::string moduleConnectionId;
    std::map<std::string, std::string> before;
};

// Picks one argument out of every journal entry of a routine. Index 1 is the code of a message box
// call and the SQL text of an execute call.
Strings argumentsOf(const char* routine, std::size_t index) {
    Strings values;
    for (const auto& entry : hostsupport::journal::entriesOf(routine))
        values.push_back(entry.arguments.at(index));
    return values;
}

Strings messages() {
    return argumentsOf("外部接口_信息框", 1);
}

// Begins, commits and rollbacks in order, each with its table list.
Strings transactions() {
    // Walks the whole journal instead of using entriesOf, because the order between the three
    // routines matters: a rollback must show up after the commit that failed.
    Strings calls;
    for (const auto& entry : hostsupport::journal::entries()) {
        if (entry.routine == "外部接口_开始事务") calls.push_back("begin " + entry.arguments[1]);
        if (entry.routine == "外部接口_保存事务") calls.push_back("commit " + entry.arguments[1]);
        if (entry.routine == "外部接口_回滚事务") calls.push_back("rollback " + entry.arguments[1]);
    }
    return calls;
}

// The fixture owns no database. Each test, or each case of a table, builds a Scene, which sets
// g_dbHandle and clears it again at the end of its scope, before TearDown releases the module
// state.
class RecordsDataServiceDeletes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string missing;
        bound_ = testmanage::host::bindHostRoutines(&missing);
        if (bound_) testmanage::registerWindows();
    }

    void SetUp() override {
        ASSERT_TRUE(bound_) << "the stand-in host libraries must be found";
        testmanage::CreateModuleState();
        testmanage::g_employeeNo = "1001";
    }

    void TearDown() override {
        testmanage::ReleaseModuleState();
        testmanage::g_employeeNo.clear();
    }

    // Valid only between SetUp and TearDown, while the module state exists.
    static testmanage::DataService& service() { return *testmanage::g_dataService; }

    static bool bound_;
};

bool RecordsDataServiceDeletes::bound_ = false;

TEST_F(RecordsDataServiceDeletes, ModulesGoWithTheirRecordsAndAttachmentsInOneTransaction) {
    Scene scene;
    ASSERT_TRUE(scene.ready());
    EXPECT_TRUE(service().DeleteModules({"M1", "M2"}, {"P1", "P1"}));

    // The survivors belong to P'2, whose module is also called M1. A delete by module number alone
    // would take them too.
    for (const auto& [table, keys] : kWithoutModulesOfP1) {
        EXPECT_EQ(scene.keys(table), keys) << table << ", read through another connection";
    }
    const auto after = scene.checksums();
    EXPECT_EQ(after.at("cs_item"), scene.before.at("cs_item"));
    EXPECT_EQ(after.at("personmanage_sort"), scene.before.at("personmanage_sort"));
    EXPECT_EQ(scene.audits(), concat({kModuleAudits, kModuleAudits}));
    // A successful module delete shows no message, unlike a project delete, which reports
    // 001_004_00008.
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(transactions(), (Strings{"begin cs_fj,cs_gl,cs_mklb", "commit cs_fj,cs_gl,cs_mklb"}));
    // For each module the attachments go first, then the records, then the module row, and M1 is
    // finished before M2 begins. Both columns stand in every where clause.
    EXPECT_EQ(argumentsOf("外部接口_执行语句", 1),
              (Strings{
                  "delete from cs_fj where `模块`='M1' and `项目`='P1'",
                  "delete from cs_gl where `模块编号`='M1' and `所属项目`='P1'",
                  "delete from cs_mklb where `模块编号`='M1' and `所属项目`='P1'",
                  "delete from cs_fj where `模块`='M2' and `项目`='P1'",
                  "delete from cs_gl where `模块编号`='M2' and `所属项目`='P1'",
                  "delete from cs_mklb where `模块编号`='M2' and `所属项目`='P1'",
              }));
    // Entry, then one report after each of the fourteen host calls.
    const auto reports = hostsupport::trace::entries();
    // One begin, six deletes, six audit entries and one commit make fourteen host calls; the entry
    // report makes fifteen.
    EXPECT_EQ(reports.size(), 15u);
    for (const auto& report : reports)
        EXPECT_EQ(report.locationCode, "001_041_1002_010");
}

TEST_F(RecordsDataServiceDeletes, ModuleCascadeThatFailsAnywhereLeavesEveryTableAsItWas) {
    // Each case names one step to break and what should be left behind: audit entries up to and
    // including the broken step, and the transaction calls. A broken delete stops the cascade, so
    // no later step leaves an entry.
    const struct {
        const char* name;
        // Returns false when the failure could not be set up, which stops the test before it can
        // pass for the wrong reason.
        std::function<bool(Scene&)> inject;
        Strings audits;
        Strings transactions;
    } cases[] = {
        {"attachments of the first module",
         [](Scene& s) { return s.failDeletes("cs_fj", "模块", "M1"); },
         {"00006 测试附件"},
         {"begin cs_fj,cs_gl,cs_mklb", "rollback cs_fj,cs_gl,cs_mklb"}},
        {"records of the first module",
         [](Scene& s) { return s.failDeletes("cs_gl", "模块编号", "M1"); },
         {"00006 测试信息"},
         {"begin cs_fj,cs_gl,cs_mklb", "rollback cs_fj,cs_gl,cs_mklb"}},
        {"first module row",
         [](Scene& s) { return s.failDeletes("cs_mklb", "模块编号", "M1"); },
         {"00006 模块信息"},
         {"begin cs_fj,cs_gl,cs_mklb", "rollback cs_fj,cs_gl,cs_mklb"}},
        {"attachments of the second module",
         [](Scene& s) { return s.failDeletes("cs_fj", "模块", "M2"); },
         concat({kModuleAudits, {"00006 测试附件"}}),
         {"begin cs_fj,cs_gl,cs_mklb", "rollback cs_fj,cs_gl,cs_mklb"}},
        {"records of the second module",
         [](Scene& s) { return s.failDeletes("cs_gl", "模块编号", "M2"); },
         concat({kModuleAudits, {"00006 测试信息"}}),
         {"begin cs_fj,cs_gl,cs_mklb", "rollback cs_fj,cs_gl,cs_mklb"}},
        {"second module row",
         [](Scene& s) { return s.failDeletes("cs_mklb", "模块编号", "M2"); },
         concat({kModuleAudits, {"00006 模块信息"}}),
         {"begin cs_fj,cs_gl,cs_mklb", "rollback cs_fj,cs_gl,cs_mklb"}},
        // The entries written before the commit stay, as they always have.
        {"commit",
         [](Scene& s) { return s.killModuleAtAudit("模块信息", 1); },
         concat({kModuleAudits, kModuleAudits}),
         {"begin cs_fj,cs_gl,cs_mklb", "commit cs_fj,cs_gl,cs_mklb",
          "rollback cs_fj,cs_gl,cs_mklb"}},
        {"begin", [](Scene& s) { return s.refuseBegin(); }, {}, {"begin cs_fj,cs_gl,cs_mklb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case, so a trigger or a killed connection from one case cannot disturb
        // the next.
        Scene scene;
        ASSERT_TRUE(scene.ready());
        ASSERT_TRUE(c.inject(scene));
        // Setting up the failure may itself run statements; they are dropped here so that only the
        // cascade is counted.
        hostsupport::journal::clear();

        EXPECT_FALSE(service().DeleteModules({"M1", "M2"}, {"P1", "P1"}));
        // Taken before endRefusal sends its own statements, so the list holds what the cascade
        // sent.
        const Strings statements = argumentsOf("外部接口_执行语句", 1);
        scene.endRefusal();

        // Read through the test's connection, which still works when the module's has been killed
        // and which sees committed rows.
        EXPECT_EQ(scene.checksums(), scene.before);
        EXPECT_EQ(messages(), Strings{"001_037_00029"});
        EXPECT_EQ(scene.audits(), c.audits);
        EXPECT_EQ(transactions(), c.transactions);
        // A single transaction call means that the begin itself failed; no rollback follows it, as
        // nothing was opened.
        if (c.transactions.size() == 1) {
            EXPECT_TRUE(statements.empty()) << "nothing is deleted outside a transaction";
        }
    }
}

// The table list of a project delete is that of a module delete with cs_item added at the end. One
// begin and one commit enclose the modules and the project rows together.
const Strings kProjectCascade = {"begin cs_fj,cs_gl,cs_mklb,cs_item",
                                 "commit cs_fj,cs_gl,cs_mklb,cs_item"};
const Strings kProjectCascadeRolledBack = {"begin cs_fj,cs_gl,cs_mklb,cs_item",
                                           "rollback cs_fj,cs_gl,cs_mklb,cs_item"};

TEST_F(RecordsDataServiceDeletes, ProjectsGoWithTheirModulesInOneTransaction) {
    Scene scene;
    ASSERT_TRUE(scene.ready());

    // P3 has no modules, so the cascade shrinks to the one delete of its project row.
    EXPECT_TRUE(service().DeleteProjects({"P3"}));
    EXPECT_EQ(transactions(), kProjectCascade);
    EXPECT_EQ(argumentsOf("外部接口_执行语句", 1),
              Strings{"delete from cs_item where `编号`='P3'"});
    EXPECT_EQ(messages(), Strings{"001_004_00008"});
    EXPECT_EQ(scene.audits(), Strings{"00005 测试项目"});

    // Only the journal starts again here; the audit table keeps the entry of P3.
    hostsupport::journal::clear();
    EXPECT_TRUE(service().DeleteProjects({"P1"}));
    EXPECT_EQ(scene.keys("cs_item"), "P'2");
    for (const auto& [table, keys] : kWithoutModulesOfP1)
        EXPECT_EQ(scene.keys(table), keys) << table;
    EXPECT_EQ(messages(), Strings{"001_004_00008"});
    // The list adds up over both calls: one entry for P3, three for each of the two modules of P1,
    // and one for P1 itself, eight in all.
    EXPECT_EQ(scene.audits(),
              concat({{"00005 测试项目"}, kModuleAudits, kModuleAudits, {"00005 测试项目"}}));
    EXPECT_EQ(transactions(), kProjectCascade);
    // The project row goes last, after the rows of its modules.
    EXPECT_EQ(argumentsOf("外部接口_执行语句", 1).back(), "delete from cs_item where `编号`='P1'");

    // The quote of P'2 is only text.
    hostsupport::journal::clear();
    // The seed writes this number as 'P''2' in SQL, while the service takes the plain text. With
    // P1 and P3 already gone, deleting it must empty all four tables.
    EXPECT_TRUE(service().DeleteProjects({"P'2"}));
    for (const std::string table : {"cs_fj", "cs_gl", "cs_mklb", "cs_item"})
        EXPECT_EQ(scene.keys(table), "") << table;
    EXPECT_EQ(scene.checksums().at("personmanage_sort"), scene.before.at("personmanage_sort"));
}

// Deleting P1 (modules M1 and M2) and P3 runs eight deletes and a commit; a failure at any of
// them, or at the begin, leaves all four tables as they were.
TEST_F(RecordsDataServiceDeletes, ProjectDeleteThatFailsAnywhereLeavesEveryTableAsItWas) {
    // The six entries of M1 and M2, written before the first project row is touched.
    const Strings modulesDeleted = concat({kModuleAudits, kModuleAudits});
    // In the module query case the table is renamed away, so reading the modules of P1 fails. That
    // happens ahead of the begin, and the call returns false with no message, no audit entry and
    // no transaction.
    const struct {
        const char* name;
        std::function<bool(Scene&)> inject;
        // Takes back what would spoil the checks or the next case; triggers need no undo, since
        // they go with the scene's database.
        std::function<void(Scene&)> undo;
        Strings messages;
        // A module step that fails adds an entry beginning with 00006, but a failed project row
        // adds none: when P3 fails, the list ends with the successful entry of P1.
        Strings audits;
        Strings transactions;
    } cases[] = {
        {"module query",
         [](Scene& s) { return s.db.exec("rename table cs_mklb to cs_mklb_away"); },
         [](Scene& s) { s.db.exec("rename table cs_mklb_away to cs_mklb"); },
         {},
         {},
         {}},
        {"begin",
         [](Scene& s) { return s.refuseBegin(); },
         [](Scene& s) { s.endRefusal(); },
         {"001_037_00029"},
         {},
         {"begin cs_fj,cs_gl,cs_mklb,cs_item"}},
        {"attachments of the first module",
         [](Scene& s) { return s.failDeletes("cs_fj", "模块", "M1"); },
         [](Scene&) {},
         {"001_037_00029"},
         {"00006 测试附件"},
         kProjectCascadeRolledBack},
        {"records of the first module",
         [](Scene& s) { return s.failDeletes("cs_gl", "模块编号", "M1"); },
         [](Scene&) {},
         {"001_037_00029"},
         {"00006 测试信息"},
         kProjectCascadeRolledBack},
        {"first module row",
         [](Scene& s) { return s.failDeletes("cs_mklb", "模块编号", "M1"); },
         [](Scene&) {},
         {"001_037_00029"},
         {"00006 模块信息"},
         kProjectCascadeRolledBack},
        {"attachments of the second module",
         [](Scene& s) { return s.failDeletes("cs_fj", "模块", "M2"); },
         [](Scene&) {},
         {"001_037_00029"},
         concat({kModuleAudits, {"00006 测试附件"}}),
         kProjectCascadeRolledBack},
        {"records of the second module",
         [](Scene& s) { return s.failDeletes("cs_gl", "模块编号", "M2"); },
         [](Scene&) {},
         {"001_037_00029"},
         concat({kModuleAudits, {"00006 测试信息"}}),
         kProjectCascadeRolledBack},
        {"second module row",
         [](Scene& s) { return s.failDeletes("cs_mklb", "模块编号", "M2"); },
         [](Scene&) {},
         {"001_037_00029"},
         concat({kModuleAudits, {"00006 模块信息"}}),
         kProjectCascadeRolledBack},
        {"first project row",
         [](Scene& s) { return s.failDeletes("cs_item", "编号", "P1"); },
         [](Scene&) {},
         {"001_037_00029"},
         modulesDeleted,
         kProjectCascadeRolledBack},
        {"second project row",
         [](Scene& s) { return s.failDeletes("cs_item", "编号", "P3"); },
         [](Scene&) {},
         {"001_037_00029"},
         concat({modulesDeleted, {"00005 测试项目"}}),
         kProjectCascadeRolledBack},
        {"commit",
         [](Scene& s) { return s.killModuleAtAudit("测试项目", 1); },
         [](Scene&) {},
         {"001_037_00029"},
         concat({modulesDeleted, {"00005 测试项目", "00005 测试项目"}}),
         concat({kProjectCascade, {"rollback cs_fj,cs_gl,cs_mklb,cs_item"}})},
        {"commit refused by the host",
         [](Scene&) {
             // The connection stays alive here, unlike in the case before, so the rollback reaches
             // a working server. The refused call is journaled all the same, which is why the
             // commit still appears ahead of the rollback.
             hostsupport::refusals::refuseNextCall("外部接口_保存事务");
             return true;
         },
         [](Scene&) { hostsupport::refusals::clear(); },
         {"001_037_00029"},
         concat({modulesDeleted, {"00005 测试项目", "00005 测试项目"}}),
         concat({kProjectCascade, {"rollback cs_fj,cs_gl,cs_mklb,cs_item"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        ASSERT_TRUE(scene.ready());
        ASSERT_TRUE(c.inject(scene));
        // Leaves out of the count whatever the injection put into the journal.
        hostsupport::journal::clear();

        // P1 comes first with its two modules, then P3 without any, so a failure at P3 has to
        // bring back everything already deleted for P1.
        EXPECT_FALSE(service().DeleteProjects({"P1", "P3"}));
        // Must come before the checksums: the renamed table has to be back under its own name to
        // be read, and the refused begin has to be rolled back.
        c.undo(scene);

        EXPECT_EQ(scene.checksums(), scene.before);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(scene.audits(), c.audits);
        EXPECT_EQ(transactions(), c.transactions);
    }
}

TEST_F(RecordsDataServiceDeletes, ProjectTypeGoesWithItsProjectsButKeepsItsChildren) {
    Scene scene;
    ASSERT_TRUE(scene.ready());
    // Adds a child type below item_2, after the snapshot was taken; this test therefore looks at
    // keys and not at the checksums.
    ASSERT_TRUE(scene.db.exec(
        "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) values "
        "('item_3', '硬件', 'item_2', 'item')"));
    service().DeleteProjectType("item_2");
    // All three seeded projects are of type item_2, so the four tables end up empty.
    for (const std::string table : {"cs_fj", "cs_gl", "cs_mklb", "cs_item"})
        EXPECT_EQ(scene.keys(table), "") << table;
    // item_2 is gone, but item_3 stays although the parent it names no longer exists.
    EXPECT_EQ(scene.db.scalar("select group_concat(`类别编号` order by id) from personmanage_sort"),
              "item_1,item_3");
    // One message for the whole delete, not one for each of the three projects.
    EXPECT_EQ(messages(), Strings{"001_004_00008"});
}

}  // namespace
