#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arithmetic of a printed report's texts and page breaks. Lengths are GBK bytes, so that a
// Chinese character counts two.
namespace testmanage::rules {

int gbkLength(std::string_view utf8);
// The first `bytes` GBK bytes of the text, without the first half of a character cut in two.
std::string gbkPrefix(std::string_view utf8, int bytes);

struct PageLine {
    std::string text;
    bool tooLong = false;  // the joined parts are at least `width` bytes: cut to the width
};
// The parts spread over `width` bytes: the first at the left, the last at the right end, a
// middle one between them; one part stands alone.
PageLine pageLine(const std::vector<std::string>& parts, int width);

// A number rounded to `decimals` places (-1 to -3: tens, hundreds, thousands) as text, with
// a comma between thousands when asked.
std::string roundedNumberText(double value, int decimals, bool thousands);

// The rows of one page of a report paged by height: `room` is the page's height for data and
// `rowHeight` a data row's. At least two, so that each page holds a data row beside its footer
// row; 0 when the height of a row is unknown (no row to page).
int automaticPageRows(int room, int rowHeight);

}  // namespace testmanage::rules
