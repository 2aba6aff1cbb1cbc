// The session the catalogue tests run in: the module state on a test database with a small
// catalogue, signed in with every right, the settings windows registered with their handlers,
// and what the tests read back: rows, checksums, audit entries, messages and transactions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "forms/module_settings_window_units.h"
#include "forms/project_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/refusals.h"
#include "module/register_windows.h"
#include "runtime/db.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/events.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "testsupport/module_session.h"

namespace catalogue_session {

using Strings = std::vector<std::string>;
using rt::ui::ControlRef;
namespace project = testmanage::forms::project_settings_window;
namespace module = testmanage::forms::module_settings_window;

// Project P1 with the modules M1 and M2, project P2 with its own M1; P3's type names no
// category. Every module has records, and some records attachments.
inline const char* const kSeed[] = {
    "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) values "
    "('item_1', '项目类型', '0', 'item'), ('item_2', '软件', 'item_1', 'item'), "
    "('item_3', '硬件', 'item_1', 'item')",
    "insert into cs_item (`名称`, `客户`, `类型`, `编号`, `负责人`, `费用`, `起始时间`, "
    "`结束时间`, `备注`) values "
    "('仓储', '甲方', 'item_2', 'P1', '张伟', '100', '2025-1-6', '2026-6-30', 'one'), "
    "('终端', '乙方', 'item_3', 'P2', '刘洋', '200', '2025-3-3', '2026-12-31', 'two'), "
    "('孤儿', '丙方', 'item_9', 'P3', '陈静', '300', '2025-9-1', '2026-12-31', 'three')",
    "insert into cs_mklb (`模块名称`, `测试人员`, `所属项目`, `模块编号`, `负责人员`, `版本号`, "
    "`起始时间`, `结束时间`, `备注`) values "
    "('入库', '王芳', 'P1', 'M1', '张伟', '1.0', '2025-1-6', '2025-12-31', 'm one'), "
    "('盘点', '刘洋', 'P1', 'M2', '张伟', '1.1', '2025-3-1', '2026-6-30', 'm two'), "
    "('协议', '王芳', 'P2', 'M1', '刘洋', '3.0', '2025-3-3', '2026-12-31', 'm three')",
    "insert into cs_gl (`编号`, `模块编号`, `所属项目`, `测试类型`) values "
    "('M1_test_2_1', 'M1', 'P1', 'test_2'), ('M1_test_2_2', 'M1', 'P1', 'test_2'), "
    "('M2_test_2_1', 'M2', 'P1', 'test_2'), ('M1_test_2_3', 'M1', 'P2', 'test_2')",
    "insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`, `附件`) values "
    "('M1_test_2_1', '测试附件', 'a.txt', 'P1', 'M1', x'01'), "
    "('M2_test_2_1', '测试附件', 'b.txt', 'P1', 'M2', x'02'), "
    "('M1_test_2_3', '测试附件', 'c.txt', 'P2', 'M1', x'03')",
};

inline const Strings kTables = {"cs_item", "cs_mklb", "cs_gl", "cs_fj"};

inline Strings argumentsOf(const char* routine, std::size_t index) {
    Strings values;
    for (const auto& entry : hostsupport::journal::entriesOf(routine))
        values.push_back(entry.arguments.at(index));
    return values;
}

inline Strings messages() {
    return argumentsOf("外部接口_信息框", 1);
}

// Begins, commits and rollbacks in order, each with its table list.
inline Strings transactions() {
    Strings calls;
    for (const auto& entry : hostsupport::journal::entries()) {
        if (entry.routine == "外部接口_开始事务") calls.push_back("begin " + entry.arguments[1]);
        if (entry.routine == "外部接口_保存事务") calls.push_back("commit " + entry.arguments[1]);
        if (entry.routine == "外部接口_回滚事务") calls.push_back("rollback " + entry.arguments[1]);
    }
    return calls;
}

// A window's toolbar button by caption, clicked as the widget reports it.
inline void clickToolbar(ControlRef toolbar, const std::string& caption) {
    for (int i = 0; i < rt::ui::toolbarButtonCount(toolbar); ++i) {
        if (rt::ui::toolbarCaption(toolbar, i) == caption) {
            rt::ui::toolbarUserClick(toolbar, i);
            rt::ui::processEvents();
            return;
        }
    }
    ADD_FAILURE() << "no toolbar button " << caption;
}

inline void press(ControlRef button) {
    rt::ui::raise(button, rt::ui::Event::Clicked);
    rt::ui::processEvents();
}

class CatalogueTest : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        testmanage::registerWindows();
        for (const char* sql : kSeed)
            ASSERT_TRUE(db_.exec(sql)) << sql;
        startSession("1001");
        testmanage::g_permissions = "16,17,18,19,20,21";
        hostsupport::refusals::clear();
        records_session::clearJournals();
    }

    void TearDown() override {
        hostsupport::refusals::clear();
        for (const int window :
             {testmanage::forms::ProjectSettingsWindow, testmanage::forms::ModuleSettingsWindow}) {
            if (rt::ui::isLoaded(window)) rt::ui::unload(window);
        }
        rt::ui::processEvents();
        endSession();
        testmanage::g_permissions.clear();
    }

    static void open(int window) {
        ASSERT_TRUE(rt::ui::loadNonModal(window));
        rt::ui::processEvents();
    }

    std::int64_t idOf(const std::string& table, const std::string& where) {
        std::string sql = "select id from ";
        sql.append(table).append(" where ").append(where);
        const std::string id = db_.scalar(sql);
        return id.empty() ? 0 : std::stoll(id);
    }

    // The user chooses the list row of that record.
    void choose(ControlRef list, std::int64_t id) {
        for (int row = 0; row < rt::ui::listRowCount(list); ++row) {
            if (rt::ui::listRowValue(list, row) == id) {
                rt::ui::listUserChoose(list, row);
                rt::ui::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no list row holds id " << id;
    }

    std::map<std::string, std::string> checksums() {
        std::map<std::string, std::string> sums;
        for (const std::string& table : kTables) {
            rt::db::RecordSet set(rt::db::query(db_.connection(), "checksum table " + table));
            if (set.valid() && !rt::db::atEnd(set.handle()))
                sums[table] = rt::db::fieldText(set.handle(), "Checksum");
        }
        return sums;
    }

    // action and object of every audit entry, in order.
    Strings audits() {
        Strings entries;
        rt::db::RecordSet set(rt::db::query(
            db_.connection(), "select action, object from host_audit_log order by id"));
        if (!set.valid()) return {"<unreadable>"};
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            entries.push_back(rt::db::fieldText(set.handle(), "action") + " " +
                              rt::db::fieldText(set.handle(), "object"));
        return entries;
    }

    // A table's rows as "a/b/c" of the given columns, ordered by id, joined by ",".
    std::string rows(const std::string& table, const std::string& columns) {
        return db_.scalar("select group_concat(concat_ws('/', " + columns +
                          ") order by id separator ',') from " + table);
    }
};

}  // namespace catalogue_session
