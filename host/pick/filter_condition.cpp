/*
 * Turns the filter dialog's conditions into SQL text and its operator captions into enum values.
 * conditionSql checks each field name, lets comparison write the single test and joins the
 * results; the first failure drops the whole text, so a filter with a part left out is not
 * returned.
 */
#include "filter_condition.h"

#include <algorithm>

#include "hostsupport/sql_identifier.h"
#include "runtime/db.h"

namespace hostpick {
namespace {

std::optional<std::string> comparison(std::int32_t conn, const FilterCondition& condition) {
    const std::string field = hostsupport::backQuoted(condition.field);
    switch (condition.op) {
        case FilterOperator::Contains:
        case FilterOperator::StartsWith: {
            // escapeLike's result goes between quotes and wildcards written here, while quote's
            // result below is used with none added. For the value ab, Contains ends in '%ab%' and
            // StartsWith in 'ab%'.
            const std::optional<std::string> pattern = rt::db::escapeLike(conn, condition.value);
            if (!pattern) return std::nullopt;
            const char* before = condition.op == FilterOperator::Contains ? "'%" : "'";
            return field + " like " + before + *pattern + "%'";
        }
        default:
            break;
    }
    const std::optional<std::string> value = rt::db::quote(conn, condition.value);
    if (!value) return std::nullopt;
    switch (condition.op) {
        case FilterOperator::NotEqual:
            return field + " <> " + *value;
        case FilterOperator::Greater:
            return field + " > " + *value;
        case FilterOperator::Less:
            return field + " < " + *value;
        // Both like operators have returned by now, which leaves Equal alone for this branch.
        default:
            return field + " = " + *value;
    }
}

}  // namespace

std::optional<FilterOperator> operatorNamed(std::string_view caption) {
    for (const OperatorName& name : kFilterOperators) {
        if (caption == name.caption) return name.op;
    }
    return std::nullopt;
}

std::optional<std::string> conditionSql(std::int32_t conn,
                                        const std::vector<FilterCondition>& conditions,
                                        const std::vector<std::string>& fields) {
    if (conditions.empty()) return std::string();
    std::string sql = "(";
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const FilterCondition& condition = conditions[i];
        // A field goes into the SQL as a name, which the escaping of values does not cover, so it
        // must be both in the list and a plain identifier.
        if (std::find(fields.begin(), fields.end(), condition.field) == fields.end() ||
            !hostsupport::isPlainIdentifier(condition.field)) {
            return std::nullopt;
        }
        const std::optional<std::string> part = comparison(conn, condition);
        if (!part) return std::nullopt;
        // The join belongs to the later of the two conditions: A, then B with And, then C with Or
        // gives "(A and B or C)". The first one's join is not read.
        if (i > 0) sql += condition.join == FilterJoin::Or ? " or " : " and ";
        sql += *part;
    }
    sql += ")";
    return sql;
}

}  // namespace hostpick
