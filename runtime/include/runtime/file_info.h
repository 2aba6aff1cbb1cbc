#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/datetime.h"
#include "runtime/export.h"

namespace rt::files {

struct FileInfo {
    std::uint64_t size = 0;
    DateTime modified;  // local time
};

// Size and last modification of the regular file at the path (a link is followed); nullopt
// when there is none or it cannot be asked about.
RT_API std::optional<FileInfo> fileInfo(const std::string& path);

}  // namespace rt::files
