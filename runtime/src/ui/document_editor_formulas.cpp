/*
 * Evaluates the formula of a table cell, turning names such as "B12" into zero-based indices and
 * fetching each number through the caller's callback. The parsing and arithmetic are left to
 * formula::value.
 */
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "document_editor_tables.h"
#include "runtime/formula.h"

namespace rt::ui::detail {

namespace {

// Checked after each character, so the int sums cannot overflow however long the name is.
constexpr int kMaxCellIndex = 100000;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "B12" as (column 1, row 11); nullopt beyond the bounds of any table.
std::optional<std::pair<int, int>> cellOf(std::string_view name) {
    int column = 0;
    std::size_t at = 0;
    for (; at < name.size() && upper(name[at]) >= 'A' && upper(name[at]) <= 'Z'; ++at) {
        // Letters count in base 26 without a zero: "AA" is 1 * 26 + 1 = 27, index 26 once the 1 is
        // taken off.
        column = column * 26 + (upper(name[at]) - 'A' + 1);
        if (column > kMaxCellIndex) return std::nullopt;
    }
    int row = 0;
    for (; at < name.size(); ++at) {
        row = row * 10 + (name[at] - '0');
        if (row > kMaxCellIndex) return std::nullopt;
    }
    if (column < 1 || row < 1) return std::nullopt;
    return std::pair{column - 1, row - 1};
}

}  // namespace

std::optional<double> evaluateCellFormula(
    const QString& formula, const std::function<std::optional<double>(int, int)>& cell) {
    const std::string text = formula.toStdString();
    return formula::value(text, formula::References::CellNames,
                          [&cell](std::string_view name) -> std::optional<double> {
                              const auto at = cellOf(name);
                              if (!at) return std::nullopt;
                              // The callback takes the column first, then the row.
                              return cell(at->first, at->second);
                          });
}

}  // namespace rt::ui::detail
