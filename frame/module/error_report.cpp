// 外部接口_发送错误: files another module's error as a test record of the module reported.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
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

    bool numberInUse(const std::string& number) const {
        const std::optional<std::string> literal = rt::db::quote(connection_, number);
        if (!literal) return false;
        const bool inUse =
            host::recordExists(connection_, "select id from cs_gl where 编号 = " + *literal) > 0;
        report();
        return inUse;
    }

    // Writes the document into the row just inserted; without it the row is taken away again.
    void writeDocument(std::int64_t id, const rt::Bytes& document) const {
        const std::string row = "id = " + std::to_string(id);
        if (rt::db::writeBytes(connection_, "cs_gl", "测试备注", row, document)) return;
        host::executeStatement(connection_, "delete from cs_gl where " + row);
        report();
    }

  private:
    std::int32_t connection_ = 0;
    std::string testerNo_;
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

void SendErrorReport(std::string_view errorNo, std::string_view testerNo, std::string_view version,
                     std::string_view errorText, std::string_view remark) {
    Filing filing(testerNo);
    filing.report();
    if (!host::hostRoutinesBound()) {
        std::cerr << host::missingHostRoutine() << '\n';
        return;
    }
    const std::int32_t connection = ErrorReportConnection();
    if (connection == 0) return;
    filing.setConnection(connection);
    // Lent only while no MainWindow works on a connection of the host's.
    if (g_dbHandle == 0) g_dbHandle = connection;

    const std::string time = host::serverTime(connection);
    filing.report();
    if (time == host::kWrong) return;

    const std::vector<std::string> parts = rt::text::split(errorNo, "_");
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return;
    const std::string& project = parts[0];
    const std::string& module = parts[1];

    std::optional<std::string> number = filing.nextNumber(module);
    if (!number) return;
    const std::string tester = GetStaffNameOn(connection, testerNo);
    filing.report();
    const std::optional<std::string> document =
        rt::gbk::fromUtf8(reportText(version, errorText, remark));
    if (!document) return;

    // A filing at the same moment may take the number between our look and our insert; the
    // unique key refuses the second, which is numbered once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<std::string> insert = filing.insertStatement(
            {*number, std::string(errorNo), tester, module, project, "kwd", "test_1", time});
        if (!insert) return;
        if (host::executeStatement(connection, *insert) != 0) {
            filing.writeDocument(rt::db::lastInsertId(connection),
                                 rt::compression::compress(rt::bytesOf(*document)));
            return;
        }
        filing.report();
        if (attempt > 0 || !filing.numberInUse(*number)) return;
        number = filing.nextNumber(module);
        if (!number) return;
    }
}

}  // namespace testmanage
