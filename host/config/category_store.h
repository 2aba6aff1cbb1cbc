#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rows of one kind of personmanage_sort, as the category dialog maintains them.
namespace hostconfig {

struct Category {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::string parentCode;
};

// Where the records keep category codes, so that a category still named by one is never
// removed. Unknown: the place cannot be checked, and nothing may be removed.
struct UsageRule {
    enum class Kind { None, Column, Unknown };
    Kind kind = Kind::None;
    std::string table;  // plain identifiers only
    std::string column;
};

enum class RemoveCheck { Removable, HasChildren, InUse, Unverifiable };

class CategoryStore {
  public:
    CategoryStore(std::int32_t conn, std::string kind, std::string codePrefix, UsageRule usage);

    // The categories of the kind whose parent is `parentCode` ("0" for the roots), in id order;
    // nullopt when the table cannot be read.
    std::optional<std::vector<Category>> children(std::string_view parentCode) const;
    // Adds a child with the next free code of the prefix; answers the code, "" on failure.
    std::string add(std::string_view parentCode, std::string_view name);
    bool rename(std::int64_t id, std::string_view name);
    RemoveCheck checkRemovable(const Category& category) const;
    bool remove(std::int64_t id);

  private:
    // Prefix + (the largest number in use after the prefix + 1).
    std::optional<std::string> nextCode() const;
    std::optional<std::int64_t> count(const std::string& sql) const;

    std::int32_t conn_;
    std::string kind_;
    std::string prefix_;
    UsageRule usage_;
};

}  // namespace hostconfig
