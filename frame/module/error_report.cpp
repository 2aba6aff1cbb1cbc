// 外部接口_发送错误: files another module's error as a test record of the module reported.
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frame/error_report_connection.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/staff_name.h"
#include "frame/trace.h"
#include "module/entry_points.h"
#include "rules/record_number.h"
#include "runtime/bytes.h"
#include "runtime/codec.h"
#include "runtime/compression.h"
#include "runtime/db.h"
#include "runtime/text.h"

namespace testmanage {
namespace {

constexpr const char* kCode = "001_041_2001_002";
constexpr const char* kTables = "cs_gl";
// A record saved from the window at the same moment may take the number between our look and our
// insert; the unique key refuses ours, which is numbered again, a bounded number of times.
constexpr int kAttempts = 20;

enum class Outcome { Stored, InsertRefused, Failed };

// The line that tells the caller (and testhost) that nothing was stored.
bool notFiled(std::string_view why) {
    std::cerr << "testmanage: 外部接口_发送错误 not filed: " << why << '\n';
    return false;
}

// Writers that met on one number would meet again on the next without it.
void pauseBeforeNumberingAgain(int attempt) {
    std::random_device random;
    std::uniform_int_distribution<int> milliseconds(1, 5 + 5 * attempt);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
}

class Filing {
  public:
    explicit Filing(std::string_view testerNo) : testerNo_(testerNo) {}
    void setConnection(std::int32_t connection) { connection_ = connection; }

    void report() const { reportLocationAs(kCode, testerNo_); }

    // The next number of the module's series "test_1"; nullopt when it cannot be found.
    std::optional<std::string> nextNumber(const std::string& module) const {
        const std::string prefix = module + "_test_1_";
        const std::optional<std::string> pattern = rt::db::escapeLike(connection_, prefix);
        if (!pattern) return std::nullopt;
        const std::int32_t found = host::queryRecordSet(
            connection_, "select 编号 from cs_gl where 编号 like '" + *pattern + "%'");
        report();
        if (found <= 0) return std::nullopt;
        const rt::db::RecordSet rows(found);
        rules::RecordNumberSeries series(prefix);
        for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle()))
            series.consider(rt::db::fieldText(rows.handle(), "编号"));
        return series.next();
    }

    // The insert statement, every value an escaped literal; nullopt when one cannot be escaped.
    std::optional<std::string> insertStatement(const std::vector<std::string>& values) const {
        std::string sql =
            "insert into cs_gl (编号, 错误编号, 测试人员, 模块编号, 所属项目, 格式, 测试类型, "
            "测试提交时间) values (";
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::optional<std::string> literal = rt::db::quote(connection_, values[i]);
            if (!literal) return std::nullopt;
            if (i > 0) sql += ", ";
            sql += *literal;
        }
        return sql + ")";
    }

    // A locking read: it waits for a filing that holds the number but has not committed yet.
    bool numberInUse(const std::string& number) const {
        const std::optional<std::string> literal = rt::db::quote(connection_, number);
        if (!literal) return false;
        const bool inUse =
            host::recordExists(connection_, "select id from cs_gl where 编号 = " + *literal +
                                                " lock in share mode") > 0;
        report();
        return inUse;
    }

    bool begin() const {
        const bool begun = host::beginTransaction(connection_, kTables) != 0;
        report();
        return begun;
    }
    bool commit() const {
        const bool committed = host::commitTransaction(connection_, kTables) != 0;
        report();
        return committed;
    }
    void rollback() const {
        host::rollbackTransaction(connection_, kTables);
        report();
    }

    // The row and its document in one transaction: both are stored or neither.
    Outcome store(const std::string& insert, const rt::Bytes& document, std::string& why) const {
        if (!begin()) {
            why = "the transaction cannot begin: " + rt::db::lastError(connection_);
            return Outcome::Failed;
        }
        const bool inserted = host::executeStatement(connection_, insert) != 0;
        const std::int64_t id = rt::db::lastInsertId(connection_);
        if (!inserted) why = "the insert was refused: " + rt::db::lastError(connection_);
        report();
        if (!inserted) {
            rollback();
            return Outcome::InsertRefused;
        }
        const std::string row = "id = " + std::to_string(id);
        if (!rt::db::writeBytes(connection_, "cs_gl", "测试备注", row, document)) {
            why = "the document cannot be written: " + rt::db::lastError(connection_);
            rollback();
            return Outcome::Failed;
        }
        if (!commit()) {
            why = "the commit was refused: " + rt::db::lastError(connection_);
            rollback();
            return Outcome::Failed;
        }
        return Outcome::Stored;
    }

  private:
    std::int32_t connection_ = 0;
    std::string testerNo_;
};

// Filers of one series take turns, so that a burst of reports does not starve one of them on
// refused numbers; a lock not had in time leaves the unique key and the renumbering to serve.
// The server frees it when the connection ends, however the filer ends.
class SeriesLock {
  public:
    SeriesLock(const Filing& filing, std::int32_t connection, const std::string& module)
        : filing_(filing), connection_(connection) {
        std::ostringstream name;
        name << "'testmanage.test_1." << std::hex << std::hash<std::string>{}(module) << "'";
        name_ = name.str();
        held_ = host::querySingle(connection_, "select get_lock(" + name_ + ", 10) as held",
                                  "held") == "1";
        filing_.report();
    }
    ~SeriesLock() {
        if (!held_) return;
        host::querySingle(connection_, "select release_lock(" + name_ + ") as released",
                          "released");
        filing_.report();
    }
    SeriesLock(const SeriesLock&) = delete;
    SeriesLock& operator=(const SeriesLock&) = delete;

  private:
    const Filing& filing_;
    std::int32_t connection_;
    std::string name_;  // hex digits only: a literal without escaping
    bool held_ = false;
};

std::string reportText(std::string_view version, std::string_view errorText,
                       std::string_view remark) {
    std::string text = "模块版本号：\r\n";
    text += version;
    text += "\r\n\r\n";
    text += errorText;
    text += "\r\n\r\n用户备注：\r\n";
    text += remark;
    return text;
}

}  // namespace

bool SendErrorReport(std::string_view errorNo, std::string_view testerNo, std::string_view version,
                     std::string_view errorText, std::string_view remark) {
    Filing filing(testerNo);
    filing.report();
    if (!host::hostRoutinesBound()) {
        // That line alone says why.
        std::cerr << host::missingHostRoutine() << '\n';
        return false;
    }
    const std::int32_t connection = ErrorReportConnection();
    if (connection == 0) return notFiled("the database cannot be reached");
    filing.setConnection(connection);
    // Lent only while no MainWindow works on a connection of the host's.
    if (g_dbHandle == 0) g_dbHandle = connection;

    const std::string time = host::serverTime(connection);
    filing.report();
    if (time == host::kWrong) return notFiled("the server time cannot be read");

    const std::vector<std::string> parts = rt::text::split(errorNo, "_");
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
        return notFiled("the error number names no project and module: " + std::string(errorNo));
    const std::string& project = parts[0];
    const std::string& module = parts[1];

    const SeriesLock turn(filing, connection, module);
    std::optional<std::string> number = filing.nextNumber(module);
    if (!number) return notFiled("the numbering query failed");
    const std::string tester = GetStaffNameOn(connection, testerNo);
    filing.report();
    const std::optional<std::string> text =
        rt::gbk::fromUtf8(reportText(version, errorText, remark));
    if (!text) return notFiled("the report holds a character GBK lacks");
    const rt::Bytes document = rt::compression::compress(rt::bytesOf(*text));

    for (int attempt = 1;; ++attempt) {
        const std::optional<std::string> insert = filing.insertStatement(
            {*number, std::string(errorNo), tester, module, project, "kwd", "test_1", time});
        if (!insert) return notFiled("a text cannot be escaped");
        std::string why;
        const Outcome outcome = filing.store(*insert, document, why);
        if (outcome == Outcome::Stored) return true;
        // Only a number taken meanwhile is worth another number.
        if (outcome != Outcome::InsertRefused || !filing.numberInUse(*number)) return notFiled(why);
        if (attempt == kAttempts)
            return notFiled("no free number after " + std::to_string(kAttempts) + " attempts");
        pauseBeforeNumberingAgain(attempt);
        number = filing.nextNumber(module);
        if (!number) return notFiled("the numbering query failed");
    }
}

}  // namespace testmanage
