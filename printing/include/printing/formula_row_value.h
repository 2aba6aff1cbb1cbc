#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testmanage {

// The value of a formula column in one printed row: each "[caption]" stands for the number in
// the cell of the first column with that caption (letters compared without regard to case), a
// cell that is no number counting 0. A formula that does not evaluate, or names a caption that
// is not printed, gives 0. Cell texts are read as numbers and never become part of the formula.
double FormulaRowValue(std::string_view formula, const std::vector<std::string>& captions,
                       const std::vector<std::string>& cells);

}  // namespace testmanage
