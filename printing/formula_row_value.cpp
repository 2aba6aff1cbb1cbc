/*
 * Evaluates a formula for one printed row by giving the evaluator a lookup from a bracketed
 * caption to the number in that row's cell.
 */
#include "printing/formula_row_value.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "runtime/formula.h"
#include "runtime/text.h"

namespace testmanage {

namespace {

char lowerAscii(char c) {
    // Only A to Z are folded; all other bytes are compared unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

}  // namespace

double FormulaRowValue(std::string_view formula, const std::vector<std::string>& captions,
                       const std::vector<std::string>& cells) {
    const auto bound = [&](std::string_view name) -> std::optional<double> {
        for (std::size_t c = 0; c < captions.size(); ++c) {
            if (!sameNoCase(captions[c], name)) continue;
            // A row shorter than the captions counts 0 for the missing cell, whereas the nullopt
            // below reports a name that matches no caption.
            return c < cells.size() ? rt::text::toNumber(cells[c]) : 0.0;
        }
        return std::nullopt;
    };
    return rt::formula::value(formula, rt::formula::References::Bracketed, bound).value_or(0);
}

}  // namespace testmanage
