#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hostpick {

// " from (<statement>) as `t` [where (<condition>)]": the statement as a derived table, so
// that its own columns, joins and conditions stay as the caller wrote them and a scheme's
// condition applies to its rows.
std::string derivedRows(std::string_view statement, std::string_view condition);

// The same rows named by their table, for a statement that is no more than
// "select * from <table> [where <condition>]": queries over the table itself can then choose
// their index. nullopt for any other statement.
struct TableRows {
    std::string table;      // back-quoted
    std::string condition;  // "" for every row; else each part in parentheses, joined by "and"
};
std::optional<TableRows> tableRows(std::string_view statement, std::string_view condition);

}  // namespace hostpick
