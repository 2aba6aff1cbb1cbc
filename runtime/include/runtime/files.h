#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/export.h"

namespace rt::files {

// nullopt when the file cannot be read.
RT_API std::optional<Bytes> readAll(const std::string& path);
// Writes the file whole, replacing an existing one; false on failure. Writes to a temporary
// name beside it first, so a failed write leaves the old file as it was.
RT_API bool writeAll(const std::string& path, const Bytes& content);
// Takes the next piece of a file's content; false when it cannot be written.
using PieceWriter = std::function<bool(const std::uint8_t* data, std::size_t size)>;
// As writeAll, for content that `produce` hands over piece by piece while the file is written,
// so that it is never held whole: `produce` gives each piece to the writer and answers whether
// the content came complete. When it answers false or a piece cannot be written, the file is
// left as it was.
RT_API bool writeInPieces(const std::string& path,
                          const std::function<bool(const PieceWriter&)>& produce);
RT_API bool exists(const std::string& path);
// The directory of the running program, without a trailing '/'.
RT_API std::string runDirectory();
// A folder only this user can enter (created mode 0700 on first use); empty on failure.
RT_API std::string userTempDirectory();
// Joins with exactly one '/'.
RT_API std::string joinPath(std::string_view dir, std::string_view name);

}  // namespace rt::files
