#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tmbench {

// "--name value", "--name=value" and bare "--flag" options; every option may repeat.
class CommandLine {
  public:
    CommandLine(int argc, char** argv, std::set<std::string> flagNames);

    bool has(const std::string& name) const;
    // The last value given for the option.
    std::optional<std::string> value(const std::string& name) const;
    std::vector<std::string> values(const std::string& name) const;
    std::string valueOr(const std::string& name, const std::string& fallback) const;
    // A count such as 10000, 100k or 1m; nullopt when absent, *bad set when malformed.
    std::optional<std::int64_t> count(const std::string& name, bool* bad) const;

    // Options not in `known`, and malformed arguments; empty when the line is sound.
    std::vector<std::string> problems(const std::set<std::string>& known) const;

  private:
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> malformed_;
};

// "10000", "100k", "1m" (k = 1 000, m = 1 000 000); nullopt when it is none of these.
std::optional<std::int64_t> parseCount(const std::string& text);

}  // namespace tmbench
