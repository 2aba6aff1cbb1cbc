// SubmitWindow opened on the demo catalogue with MainWindow behind it, for the tests of
// submitting and of modifying a record. Header-only, like module_session.h.
#pragma once

#include <gtest/gtest.h>

#include <QTextEdit>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "hostsupport/refusals.h"
#include "module/register_windows.h"
#include "runtime/bytes.h"
#include "runtime/db.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/events.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "testsupport/module_session.h"
#include "testsupport/widgets.h"

namespace submit_window_fixture {

using rt::ui::ControlRef;
namespace units = testmanage::forms::submit_window;

inline constexpr int kWindow = testmanage::forms::SubmitWindow;
inline const ControlRef kTree = units::树型框_选择类别;
// Demo catalogue: 库存盘点 is M02 of P01; 接口测试 is test_6 under 功能测试 (test_2).
inline constexpr std::int32_t kStockModule = 2;
inline constexpr std::int32_t kReportModule = 5;  // M01 of P03
inline constexpr std::int32_t kInterfaceTest = 10;
inline constexpr std::int32_t kFunctionTest = 6;

inline rt::Bytes patterned(std::size_t size, int seed) {
    rt::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : (i * 37 + seed) & 0xFF);
    return bytes;
}

class SubmitWindowTest : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        ASSERT_TRUE(records_session::copyDemoRows(db_));
        testmanage::registerWindows();
        startSession("1001", "0410");
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        rt::ui::clearMessageQueue();
        rt::ui::clearShownMessages();
        hostsupport::refusals::clear();
        records_session::clearJournals();
    }

    void TearDown() override {
        hostsupport::refusals::clear();
        rt::ui::unload(kWindow);
        rt::ui::processEvents();
        endSession();
    }

    static void openWindow() {
        testmanage::g_submitMode = 0;
        ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
        rt::ui::processEvents();
    }

    // The record chosen in MainWindow's test list, as the host fills it, then 测试 > 修改's
    // window. False when the window did not stay open.
    static bool openForModify(std::int32_t id) {
        const ControlRef list = testmanage::forms::main_window::超级列表框_BUG显示;
        rt::ui::listClear(list);
        rt::ui::listSetCurrentRow(list, rt::ui::listAddRow(list, "chosen", -1, id));
        testmanage::g_submitMode = 1;
        rt::ui::loadNonModal(kWindow);
        rt::ui::processEvents();
        return rt::ui::isLoaded(kWindow);
    }

    // The user's pick: the item becomes current, then the click on it.
    static void pick(std::int32_t value) {
        const int index = rt::ui::treeFindValue(kTree, value);
        ASSERT_GE(index, 0) << "no item with value " << value;
        rt::ui::treeSetCurrent(kTree, index);
        rt::ui::EventArgs args;
        args.index = index;
        rt::ui::raise(kTree, rt::ui::Event::Clicked, args);
        rt::ui::processEvents();
    }

    static void pickModule(std::int32_t id) {
        rt::ui::raise(units::超级按钮_模块类型, rt::ui::Event::Clicked);
        pick(id);
    }

    static void pickTestType(std::int32_t id) {
        rt::ui::raise(units::超级按钮_测试类型, rt::ui::Event::Clicked);
        // 接口测试 lies under 功能测试, which loads its children when it expands.
        if (rt::ui::treeFindValue(kTree, id) < 0) {
            rt::ui::treeExpand(kTree, rt::ui::treeFindValue(kTree, kFunctionTest));
        }
        pick(id);
    }

    static QTextEdit* editorWidget() {
        return testsupport::childOf<QTextEdit>("提交测试信息", "办公组件_发送");
    }

    static void write(const char* text) {
        QTextEdit* edit = editorWidget();
        ASSERT_NE(edit, nullptr);
        edit->insertPlainText(QString::fromUtf8(text));
    }

    static void submit() {
        rt::ui::toolbarUserClick(units::工具条, 0);
        rt::ui::processEvents();
    }

    std::string scalar(const std::string& sql) { return db_.scalar(sql); }

    std::optional<rt::Bytes> bytesOf(const std::string& sql, const char* column) {
        rt::db::RecordSet set(rt::db::query(db_.connection(), sql));
        if (!set.valid() || rt::db::atEnd(set.handle())) return std::nullopt;
        return rt::db::fieldBytes(set.handle(), column);
    }

    // Every row of both tables, so that a failed save can be shown to have changed nothing.
    std::string tablesDigest() {
        return scalar(
                   "select concat(count(*),':',coalesce(sum(crc32(concat_ws('|',id,`编号`,"
                   "`测试人员`,`模块编号`,`所属项目`,`测试类型`,hex(`测试备注`)))),0)) from "
                   "cs_gl") +
               "/" +
               scalar(
                   "select concat(count(*),':',coalesce(sum(crc32(concat_ws('|',id,`编号`,"
                   "`文件名`,hex(`附件`)))),0)) from cs_fj");
    }

    static std::vector<std::string> auditEntries() {
        std::vector<std::string> entries;
        for (const auto& entry : hostsupport::journal::entriesOf("外部接口_日志报告"))
            entries.push_back(entry.arguments.at(3) + " " + entry.arguments.at(4));
        return entries;
    }
};

}  // namespace submit_window_fixture
