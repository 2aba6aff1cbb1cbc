#pragma once

#include <map>
#include <optional>
#include <string>

#include "runtime/export.h"

namespace rt {

// A small INI reader: "[section]" lines, "key=value" lines, ';' and '#' comments, UTF-8 text.
// Section and key names are compared without regard to ASCII letter case.
class RT_API IniFile {
  public:
    static std::optional<IniFile> load(const std::string& path);
    static IniFile parse(const std::string& text);

    std::string value(const std::string& section, const std::string& key,
                      const std::string& fallback = {}) const;
    bool has(const std::string& section, const std::string& key) const;

  private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

}  // namespace rt
