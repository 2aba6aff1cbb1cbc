#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a person puts together in the filter dialog, and the SQL condition it stands for.
namespace hostpick {

enum class FilterOperator { Equal, NotEqual, Contains, Greater, Less, StartsWith };
enum class FilterJoin { And, Or };

struct FilterCondition {
    FilterJoin join = FilterJoin::And;  // with the condition before it; unused on the first
    std::string field;
    FilterOperator op = FilterOperator::Equal;
    std::string value;
};

struct OperatorName {
    FilterOperator op;
    const char* caption;
};
// In the order the dialog offers them.
inline constexpr std::array<OperatorName, 6> kFilterOperators = {{
    {FilterOperator::Equal, "等于"},
    {FilterOperator::NotEqual, "不等于"},
    {FilterOperator::Contains, "包含"},
    {FilterOperator::Greater, "大于"},
    {FilterOperator::Less, "小于"},
    {FilterOperator::StartsWith, "开始于"},
}};
inline constexpr const char* kJoinAnd = "并且";
inline constexpr const char* kJoinOr = "或者";

std::optional<FilterOperator> operatorNamed(std::string_view caption);

// The conditions as one parenthesised SQL condition; AND binds before OR, as people read
// "A 并且 B 或者 C". Values go through the connection's escaping; a field outside `fields` or
// a value the connection cannot take gives nullopt. No condition gives "".
std::optional<std::string> conditionSql(std::int32_t conn,
                                        const std::vector<FilterCondition>& conditions,
                                        const std::vector<std::string>& fields);

}  // namespace hostpick
