/*
 * Builds the SQL text for the tables cs_item and cs_mklb, and turns dates and stored remarks into
 * the text used with them; it runs no statement itself. Text values pass through rt::db::quote for
 * the given connection, and one failed value turns the whole statement into nullopt. Selects by id
 * alone need no escaping and return a plain string. Inserts and updates share the column lists
 * from columnsOf, so both write the same columns.
 */
#include "services/catalogue_tables.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <utility>

#include "runtime/codec.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"

namespace testmanage::catalogue {
namespace {

// Replaces the first occurrence only, as the stored form asks for.
void replaceFirst(std::string& text, std::string_view from, std::string_view to) {
    // "a年b年" with "年" and "-" becomes "a-b年"; text without a match stays as it is. The new string
    // is complete before it is assigned, so the tail is still read from the old one.
    const std::size_t at = text.find(from);
    // Built anew rather than replaced in place, which GCC 12 flags with a false -Wrestrict.
    if (at != std::string::npos)
        text = text.substr(0, at).append(to).append(text, at + from.size());
}

// A column's name and the text that goes into it.
using Column = std::pair<std::string_view, std::string_view>;

// "`column`=literal" pairs joined by `separator`; nullopt when a value cannot be escaped.
std::optional<std::string> assignments(std::int32_t connection, std::span<const Column> columns,
                                       std::string_view separator) {
    // Only values are escaped. Column names go between the backticks as they are, so they must be
    // names fixed in the code. Module number M1 and project P1 joined by " and " give `模块编号`='M1'
    // and `所属项目`='P1'.
    std::string result;
    for (const auto& [column, value] : columns) {
        const std::optional<std::string> literal = rt::db::quote(connection, value);
        if (!literal) return std::nullopt;
        if (!result.empty()) result += separator;
        result += "`";
        result += column;
        result += "`=";
        result += *literal;
    }
    return result;
}

// "(`a`,`b`) values ('x','y')"; nullopt when a value cannot be escaped.
std::optional<std::string> columnsAndValues(std::int32_t connection,
                                            std::span<const Column> columns) {
    // Both lists grow in the same pass, so the n-th value always stands under the n-th name.
    std::string names;
    std::string values;
    for (const auto& [column, value] : columns) {
        const std::optional<std::string> literal = rt::db::quote(connection, value);
        if (!literal) return std::nullopt;
        if (!names.empty()) {
            names += ",";
            values += ",";
        }
        names += "`";
        names += column;
        names += "`";
        values += *literal;
    }
    return "(" + names + ") values (" + values + ")";
}

// Passes nullopt through, so a failed escape never ends up as a statement with a part left out.
std::optional<std::string> prefixed(std::string_view head, std::optional<std::string> tail,
                                    std::string_view end = {}) {
    if (!tail) return std::nullopt;
    return std::string(head) + *tail + std::string(end);
}

// `what` and `table` are inserted unescaped and must be fixed SQL; the id is a number and cannot
// carry any. "`编号`", "cs_item" and 7 give: select `编号` from cs_item where `id`=7.
std::string selectById(std::string_view what, std::string_view table, std::int64_t id) {
    return "select " + std::string(what) + " from " + std::string(table) +
           " where `id`=" + std::to_string(id);
}

// The rows whose columns all hold the given texts.
std::optional<std::string> selectWhere(std::int32_t connection, std::string_view what,
                                       std::string_view table,
                                       std::initializer_list<Column> columns) {
    // Needs at least one column, or the text would stop after "where ".
    return prefixed("select " + std::string(what) + " from " + std::string(table) + " where ",
                    assignments(connection, {columns.begin(), columns.size()}, " and "));
}

std::optional<std::string> insertInto(std::int32_t connection, std::string_view table,
                                      std::span<const Column> columns) {
    return prefixed("insert into " + std::string(table) + " ",
                    columnsAndValues(connection, columns));
}

std::optional<std::string> updateById(std::int32_t connection, std::string_view table,
                                      std::int64_t id, std::span<const Column> columns) {
    // The `id` condition comes last and confines the change to that row; without it every row of
    // the table would be overwritten.
    return prefixed("update " + std::string(table) + " set ", assignments(connection, columns, ","),
                    " where `id`=" + std::to_string(id));
}

// The nine columns after `id`, in table order.
std::array<Column, 9> columnsOf(const ProjectRow& row) {
    // Each pair ties a field to its column by name, so the pairing decides where a value lands,
    // not the order. The pairs view the row's text without owning it, so the row must outlive the
    // array.
    return {{{"名称", row.name},
             {"客户", row.customer},
             {"类型", row.typeCode},
             {"编号", row.number},
             {"负责人", row.manager},
             {"费用", row.cost},
             {"起始时间", row.startDate},
             {"结束时间", row.endDate},
             {"备注", row.remark}}};
}

std::array<Column, 9> columnsOf(const ModuleRow& row) {
    // 所属项目 takes the project's number, not its id; ModulesWithPair filters on the same value.
    return {{{"模块名称", row.name},
             {"测试人员", row.tester},
             {"所属项目", row.projectNumber},
             {"模块编号", row.number},
             {"负责人员", row.manager},
             {"版本号", row.version},
             {"起始时间", row.startDate},
             {"结束时间", row.endDate},
             {"备注", row.remark}}};
}

}  // namespace

std::string FormatCatalogueDate(const rt::DateTime& value) {
    std::string text = rt::datetime::dateTimeText(value);
    // Cuts at the last 日, dropping the mark and whatever follows, such as a time of day.
    // "2024年3月5日8时" becomes "2024年3月5" here and "2024-3-5" after the two replacements; no zeros
    // are padded in. Without the mark the text keeps its full length.
    const std::size_t lastDayMark = text.rfind("日");
    if (lastDayMark != std::string::npos) text.resize(lastDayMark);
    replaceFirst(text, "年", "-");
    replaceFirst(text, "月", "-");
    return text;
}

std::string FormatCatalogueDate(rt::ui::ControlRef dateBox) {
    // A value that does not parse gives an empty string, so the caller has to tell an empty date
    // from a real one.
    const std::optional<rt::DateTime> value = rt::datetime::parseMysql(rt::ui::dateValue(dateBox));
    return value ? FormatCatalogueDate(*value) : std::string();
}

// Reading stops at the first zero byte, or takes everything if there is none: 41 42 00 43 gives
// "AB". Zero is never the second byte of a GBK character, so the cut splits none.
std::string RemarkText(const rt::Bytes& stored) {
    // The column is a byte set: the literal that wrote it arrived in the connection's GBK.
    const auto end = std::find(stored.begin(), stored.end(), std::uint8_t{0});
    return rt::gbk::toUtf8Lenient(std::string(stored.begin(), end));
}

std::string ProjectRowById(std::int64_t id) {
    // With "*" the fields come in table order: `id` first, then the nine columns as columnsOf
    // lists them. A reader that goes by position depends on this.
    return selectById("*", "cs_item", id);
}

std::string ModuleRowById(std::int64_t id) {
    return selectById("*", "cs_mklb", id);
}

std::optional<std::string> ProjectNumberExists(std::int32_t connection, std::string_view number) {
    // The answer lies in whether a row comes back, not in the id it holds.
    return selectWhere(connection, "`id`", "cs_item", {{"编号", number}});
}

std::optional<std::string> ProjectsWithNumber(std::int32_t connection, std::string_view number) {
    // The id beside the number tells a caller which row holds it, for instance whether it is the
    // row being edited.
    return selectWhere(connection, "`编号`,`id`", "cs_item", {{"编号", number}});
}

std::string ProjectNumberById(std::int64_t id) {
    return selectById("`编号`", "cs_item", id);
}

std::optional<std::string> ProjectNameByNumber(std::int32_t connection, std::string_view number) {
    return selectWhere(connection, "`名称`", "cs_item", {{"编号", number}});
}

std::optional<std::string> ModulesWithPair(std::int32_t connection, std::string_view moduleNumber,
                                           std::string_view projectNumber) {
    // Both conditions must hold, so the same module number under another project does not match.
    return selectWhere(connection, "`模块编号`,`id`", "cs_mklb",
                       {{"模块编号", moduleNumber}, {"所属项目", projectNumber}});
}

std::string ModulePairById(std::int64_t id) {
    return selectById("`模块编号`,`所属项目`", "cs_mklb", id);
}

std::optional<std::string> InsertProject(std::int32_t connection, const ProjectRow& row) {
    // `id` is not among the columns, so its value is left to the table.
    return insertInto(connection, "cs_item", columnsOf(row));
}

std::optional<std::string> UpdateProject(std::int32_t connection, std::int64_t id,
                                         const ProjectRow& row) {
    // All nine columns are rewritten, so the row must be filled in completely; a field left empty
    // replaces the stored value with empty text.
    return updateById(connection, "cs_item", id, columnsOf(row));
}

std::optional<std::string> InsertModule(std::int32_t connection, const ModuleRow& row) {
    return insertInto(connection, "cs_mklb", columnsOf(row));
}

std::optional<std::string> UpdateModule(std::int32_t connection, std::int64_t id,
                                        const ModuleRow& row) {
    return updateById(connection, "cs_mklb", id, columnsOf(row));
}

}  // namespace testmanage::catalogue
