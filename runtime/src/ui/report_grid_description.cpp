// A grid description: text lines "key value", the first one "grid 1"; keys rows, columns,
// height (of every row), width (of every column), face and size (of every cell). Anything else
// is no description.
#include <charconv>
#include <map>
#include <string>
#include <string_view>

#include "report_grid_pages.h"
#include "runtime/text.h"

namespace rt::ui::detail {

namespace {

// Bounds for the numbers in a description; the row and column limits cap how large a grid reset is
// asked to build.
constexpr int kMaxRows = 1'000'000;
constexpr int kMaxColumns = 1'000;
constexpr int kMaxLength = 100'000;

// The whole text must be one decimal number: from_chars takes no leading blank or plus sign, and a
// rest as in "12x" fails the end check. An empty text fails too, which is how a missing key is
// refused.
bool number(const std::string& text, int low, int high, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

bool loadDescription(GridModel& model, std::string_view description) {
    const std::vector<std::string> lines = rt::text::split(description, "\n");
    if (lines.empty() || rt::text::trim(lines.front()) != "grid 1") return false;
    std::map<std::string, std::string, std::less<>> values;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string line = rt::text::trim(lines[i]);
        if (line.empty()) continue;
        const auto blank = line.find(' ');
        if (blank == std::string::npos) return false;
        // A repeated key keeps its last value. The first blank alone splits the line, so a face
        // name may itself contain blanks.
        values[line.substr(0, blank)] = rt::text::trim(line.substr(blank + 1));
    }
    int rows = 0;
    int columns = 0;
    int height = 0;
    int width = 0;
    int size = 0;
    const auto get = [&values](std::string_view key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    const std::string face = get("face");
    // Each of the six keys must be there with a valid value, so a count of six also rules out
    // unknown keys. The model is touched only after this check: a refused description leaves the
    // old grid as it was.
    if (values.size() != 6 || face.empty() || !number(get("rows"), 0, kMaxRows, rows) ||
        !number(get("columns"), 0, kMaxColumns, columns) ||
        !number(get("height"), 0, kMaxLength, height) ||
        !number(get("width"), 0, kMaxLength, width) || !number(get("size"), 1, kMaxLength, size))
        return false;
    model.reset(rows, columns, height, width, face, size);
    return true;
}

}  // namespace rt::ui::detail
