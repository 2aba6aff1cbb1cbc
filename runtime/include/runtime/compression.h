#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/export.h"

// Stored documents: a header of our own (magic "TMZ1", original length as 32-bit little endian)
// followed by a zlib stream. Rows already stored depend on this form: keep it stable.
namespace rt::compression {

RT_API Bytes compress(const Bytes& plain);
// The size of compress() of `pieces` joined, found piece by piece without joining them or
// keeping the compressed bytes; 0 where compress() gives nothing.
RT_API std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces);
// The same, telling `consumed` how many plain bytes it has taken so far, every few megabytes.
RT_API std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces,
                                  const std::function<void(std::size_t consumed)>& consumed);
// Bytes that are not in our form, truncated or corrupt, decompress to an empty set.
RT_API Bytes decompress(const Bytes& packed);

}  // namespace rt::compression
