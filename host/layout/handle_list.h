#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace hostlayout {

// Window handles written in decimal and joined by ",". Every part keeps its place in the
// answer, so a part that is no number (or out of range) becomes 0, a handle naming nothing.
std::vector<std::int32_t> parseHandleList(std::string_view text);

}  // namespace hostlayout
