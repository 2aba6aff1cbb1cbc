#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// The form of the properties whose value is lines of tab-separated fields ("items", "columns",
// "buttons", "panels", "pages").
namespace rt::ui::detail {

// The fields of one line, as views into the value; a missing field reads as empty.
class TabLine {
  public:
    explicit TabLine(std::vector<std::string_view> fields) : fields_(std::move(fields)) {}

    std::string_view operator[](std::size_t index) const {
        return index < fields_.size() ? fields_[index] : std::string_view{};
    }
    std::size_t size() const { return fields_.size(); }

  private:
    std::vector<std::string_view> fields_;
};

// Keep: an empty line is an entry of its own (an empty combo item). Skip: it is nothing.
enum class EmptyLines { Keep, Skip };

// Lines end at '\n' (a '\r' before it is dropped); a '\n' at the very end starts no line.
std::vector<TabLine> tabLines(std::string_view value, EmptyLines empty);

}  // namespace rt::ui::detail
