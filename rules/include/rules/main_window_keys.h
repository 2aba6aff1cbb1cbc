#pragma once

#include <cstdint>
#include <string_view>

// The keys by which MainWindow's lists and tree are known to the host and to each other.
namespace testmanage::rules {

// The host's list schemes of the three lists.
inline constexpr std::string_view kTestListKey = "041_001";
inline constexpr std::string_view kProjectListKey = "041_002";
inline constexpr std::string_view kModuleListKey = "041_003";

// The grouping modes of the tree: item indexes of its combo box.
inline constexpr int kGroupByDate = 0;
// The one mode in which the project list shows.
inline constexpr int kGroupByProjectType = 1;
inline constexpr int kGroupByTestType = 2;

// `分类项` of the categories that the two category groupings show.
inline constexpr std::string_view kProjectTypeKind = "item";
inline constexpr std::string_view kTestTypeKind = "test";

// The date tree's levels: item value (also the depth, 1 = top) and image.
inline constexpr std::int32_t kYearNode = 1;
inline constexpr std::int32_t kMonthNode = 2;
inline constexpr std::int32_t kDayNode = 3;
inline constexpr int kYearNodeImage = 0;
inline constexpr int kMonthNodeImage = 1;
inline constexpr int kDayNodeImage = 2;
inline constexpr int kYearNodeState = 3;

// The texts of the single child that makes a category item expandable before its children
// are loaded; a root's differs from a deeper item's.
inline constexpr std::string_view kRootPlaceholderText = "adsfa";
inline constexpr std::string_view kChildPlaceholderText = "asdf";

}  // namespace testmanage::rules
