#include "derived_rows.h"

namespace hostpick {

std::string derivedRows(std::string_view statement, std::string_view condition) {
    // A trailing ';' would end the statement inside the parentheses.
    std::size_t end = statement.size();
    while (end > 0 &&
           (statement[end - 1] == ';' || statement[end - 1] == ' ' || statement[end - 1] == '\t' ||
            statement[end - 1] == '\r' || statement[end - 1] == '\n')) {
        --end;
    }
    std::string from = " from (" + std::string(statement.substr(0, end)) + ") as `t`";
    if (!condition.empty()) from += " where (" + std::string(condition) + ")";
    return from;
}

}  // namespace hostpick
