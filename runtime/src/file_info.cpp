/*
 * Reports the size and local modification time of a regular file, following links, and nothing for
 * a directory or an unreachable path.
 */
#include "runtime/file_info.h"

#include <sys/stat.h>

#include <ctime>

namespace rt::files {

std::optional<FileInfo> fileInfo(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::tm local{};
    const std::time_t seconds = info.st_mtime;
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return FileInfo{static_cast<std::uint64_t>(info.st_size),
                    DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec}};
}

}  // namespace rt::files
