// 外部接口_调用dll: the routine by exact name, texts read from the block only as far as needed,
// and the error-report entry's null texts.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forms/window_ids.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "runtime/compression.h"
#include "runtime/db.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using CallDll = void(std::int32_t, const char*, const char*, const char*, std::intptr_t,
                     std::int32_t);
using SendError = void(const char*, const char*, const char*, const char*, const char*);

// GBK texts laid end to end so that the last one's zero is the last readable byte: a page
// that cannot be read follows, so reading one text too many ends the test program.
class GuardedBlock {
  public:
    // Maps two pages and makes the second unreadable. With a page of 4096 bytes and 50 bytes of
    // text, the texts start at offset 4046, the last zero is at 4095 and offset 4096 already
    // faults. The texts together must fit into one page, because they are placed backwards from
    // its end.
    explicit GuardedBlock(const std::vector<std::string>& texts) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::string bytes;
        for (const std::string& text : texts) {
            bytes += testsupport::gbk(text);
            bytes.push_back('\0');
        }
        size_ = 2 * page;
        void* memory =
            mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return;
        memory_ = static_cast<char*>(memory);
        mprotect(memory_ + page, page, PROT_NONE);
        start_ = memory_ + page - bytes.size();
        std::memcpy(start_, bytes.data(), bytes.size());
    }
    // memory_ stays null when the mapping failed, and then there is nothing to release.
    ~GuardedBlock() {
        if (memory_ != nullptr) munmap(memory_, size_);
    }
    // The object owns its mapping, so a copy would unmap the same pages a second time.
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    std::intptr_t address() const { return reinterpret_cast<std::intptr_t>(start_); }

  private:
    char* memory_ = nullptr;
    char* start_ = nullptr;
    std::size_t size_ = 0;
};

class FrameDispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startUiApplication());
        ASSERT_TRUE(db_.ready());
        dir_ = std::filesystem::temp_directory_path() / ("frame-dispatch-" + db_.name());
        std::filesystem::create_directories(dir_);
        const std::string settings = db_.writeSettingsFile(dir_.string());
        ASSERT_FALSE(settings.empty());
        // Set before the library is loaded, so that the settings path is in place for whatever the
        // module does from then on.
        setenv("TM_ERROR_REPORT_SETTINGS", settings.c_str(), 1);
        module_ = std::make_unique<testsupport::HostLibrary>("testmanage");
        ASSERT_TRUE(module_->loaded()) << module_->error();
        call_ = module_->routine<CallDll>("外部接口_调用dll");
        send_ = module_->routine<SendError>("外部接口_发送错误");
        ASSERT_NE(call_, nullptr);
        ASSERT_NE(send_, nullptr);
        // The employee whose number call() passes with each dispatch.
        ASSERT_TRUE(
            db_.exec("insert into personnel_file (员工编号, 姓名) values ('1001', '张伟')"));
    }
    void TearDown() override {
        // The library goes first, while the settings file and the variable naming it still exist.
        module_.reset();
        unsetenv("TM_ERROR_REPORT_SETTINGS");
        std::filesystem::remove_all(dir_);
    }

    // Passes the block as a plain integer, so a test can hand over 0 or a count that does not fit
    // the texts. The converted strings are locals and stay alive until the routine returns.
    void call(const std::string& routine, std::intptr_t block, std::int32_t count) {
        const std::string employee = testsupport::gbk("1001");
        const std::string menu = testsupport::gbk("0410");
        const std::string name = testsupport::gbk(routine);
        call_(db_.connection(), employee.c_str(), menu.c_str(), name.c_str(), block, count);
    }

    // Joins the rows in filing order as record number, colon, error number, so one comparison
    // checks how many there are, their order and their numbering.
    std::string records() {
        return db_.scalar("select group_concat(编号, ':', 错误编号 order by id) from cs_gl");
    }

    testsupport::TestDatabase db_;
    std::filesystem::path dir_;
    std::unique_ptr<testsupport::HostLibrary> module_;
    CallDll* call_ = nullptr;
    SendError* send_ = nullptr;
};

TEST_F(FrameDispatch, TheErrorReportTakesTheFirstFiveTextsAndNeedsFive) {
    const std::vector<std::string> five = {"001_037_5", "1001", "1.0.3", "崩溃了", "点击保存时"};
    std::vector<std::string> six = five;
    six.push_back("第六个");
    // A true prefix of the five, placed in a guarded block of its own: reading a fifth text there
    // would fault, so the count must be checked before the texts are read.
    const std::vector<std::string> four(five.begin(), five.begin() + 4);
    const struct {
        const char* name;
        const std::vector<std::string>* texts;  // nullptr: a null block
        std::int32_t count;
        bool files;
    } cases[] = {
        {"no texts", &five, 0, false},
        {"negative count", &five, -1, false},
        {"four texts", &four, 4, false},
        {"null block", nullptr, 5, false},
        {"five texts", &five, 5, true},
        {"six texts", &six, 6, true},
        // Five texts at the end of readable memory, announced as six: the sixth is never read.
        {"five texts counted six", &five, 6, true},
    };
    // The table is not emptied between cases, so the expected count grows only with those that
    // file. A refused call that stored something would break its own case and not be hidden by a
    // later one.
    int filed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostsupport::journal::clear();
        const GuardedBlock block(c.texts != nullptr ? *c.texts : five);
        // The null case still builds a block, but passes 0 in its place together with a sufficient
        // count of 5, so the address alone must cause the refusal.
        call("外部接口_发送错误", c.texts != nullptr ? block.address() : 0, c.count);
        if (c.files) ++filed;
        EXPECT_EQ(db_.scalar("select count(*) from cs_gl"), std::to_string(filed));
        if (!c.files) {
            EXPECT_TRUE(hostsupport::journal::entries().empty());
        }
    }
    // Three accepted calls with the same error number give three records numbered 1 to 3: a
    // repeated report is stored again, not merged. The 037 in front is the middle part of
    // 001_037_5.
    EXPECT_EQ(records(), "037_test_1_1:001_037_5,037_test_1_2:001_037_5,037_test_1_3:001_037_5");
    // The sixth text reaches nothing: the document is the report of the first five.
    rt::db::RecordSet row(
        rt::db::query(db_.connection(), "select 测试备注 from cs_gl where 编号 = '037_test_1_2'"));
    ASSERT_TRUE(row.valid());
    EXPECT_EQ(rt::compression::decompress(rt::db::fieldBytes(row.handle(), "测试备注")),
              rt::bytesOf(testsupport::gbk(
                  "模块版本号：\r\n1.0.3\r\n\r\n崩溃了\r\n\r\n用户备注：\r\n点击保存时")));
}

TEST_F(FrameDispatch, OnlyTheExactNameDispatches) {
    // Five complete texts, enough for a valid report, so a name matched too loosely would really
    // file one and show up in the count at the end.
    const GuardedBlock block({"001_037_5", "1001", "1.0.3", "崩溃了", "点击保存时"});
    // Covers a space at either end, other letter case, a shortened name and an empty one:
    // trimming, folding case or comparing prefixes would each let at least one of them through.
    const char* nearMisses[] = {"外部接口_发送错误 ",
                                " 外部接口_发送错误",
                                "外部接口_bug管理",
                                "外部接口_BUG管理 ",
                                "外部接口_Bug管理",
                                "外部接口_发送",
                                ""};
    for (const char* name : nearMisses) {
        SCOPED_TRACE(name);
        // Journal and trace are cleared for each name, so an entry found afterwards belongs to the
        // name in the trace message.
        hostsupport::journal::clear();
        hostsupport::trace::clear();
        call(name, block.address(), 5);
        EXPECT_TRUE(hostsupport::journal::entries().empty());
        EXPECT_TRUE(hostsupport::trace::entries().empty()) << "the dispatcher reports nothing";
    }
    EXPECT_EQ(db_.scalar("select count(*) from cs_gl"), "0");
}

TEST_F(FrameDispatch, TheMainEntryByNameOpensTheWindowWithoutReadingTheBlock) {
    hostsupport::journal::clear();
    int shown = 0;
    // Registered before the call, because the window appears during it. The callback also unloads
    // the window, since nothing else in the test closes it.
    rt::ui::whenShown(testmanage::forms::MainWindow, [&shown] {
        ++shown;
        rt::ui::unload(testmanage::forms::MainWindow);
    });
    // Address 0 and count 0 give the entry nothing to read, so the window has to open from the
    // other arguments alone.
    call("外部接口_BUG管理", 0, 0);
    EXPECT_EQ(shown, 1);
    const auto rights = hostsupport::journal::entriesOf("外部接口_取权限");
    ASSERT_EQ(rights.size(), 1U);
    // The connection, employee and menu arrive unchanged from the dispatch call, and the rights
    // are asked for exactly once.
    EXPECT_EQ(rights[0].arguments,
              (std::vector<std::string>{std::to_string(db_.connection()), "1001", "0410"}));
}

TEST_F(FrameDispatch, TheErrorReportEntryTakesNullTextsAsEmpty) {
    const std::string errorNo = testsupport::gbk("001_037_5");
    // Calls the report entry directly and not through the dispatcher, with the error number as the
    // only text given.
    send_(errorNo.c_str(), nullptr, nullptr, nullptr, nullptr);
    rt::db::RecordSet row(rt::db::query(
        db_.connection(),
        "select 编号, 测试人员, 格式, 测试类型, 所属项目, 模块编号, 测试备注 from cs_gl"));
    ASSERT_TRUE(row.valid());
    ASSERT_EQ(rt::db::rowCount(row.handle()), 1);
    EXPECT_EQ(rt::db::fieldText(row.handle(), "编号"), "037_test_1_1");
    EXPECT_EQ(rt::db::fieldText(row.handle(), "测试人员"), "");
    // The headings and line breaks stay when the texts are empty: one break after the version
    // heading, two after the empty version and two after the empty error text make the five in a
    // row.
    EXPECT_EQ(rt::compression::decompress(rt::db::fieldBytes(row.handle(), "测试备注")),
              rt::bytesOf(testsupport::gbk("模块版本号：\r\n\r\n\r\n\r\n\r\n用户备注：\r\n")));
}

}  // namespace
