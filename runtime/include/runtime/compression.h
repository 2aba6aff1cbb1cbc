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

// The largest document that compress() writes and decompress() reads back: the largest real
// documents (a few screenshots as data: URLs) store under 10 MB; a larger stated length is a
// corrupt or hostile row, refused before any of it is unpacked.
inline constexpr std::size_t kMaxDocumentSize = std::size_t{64} << 20;

// Nothing (the empty set) for a document larger than kMaxDocumentSize.
RT_API Bytes compress(const Bytes& plain);
// The size of compress() of `pieces` joined, found piece by piece without joining them or
// keeping the compressed bytes; 0 where compress() gives nothing.
RT_API std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces);
// The same, telling `consumed` how many plain bytes it has taken so far, every few megabytes.
RT_API std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces,
                                  const std::function<void(std::size_t consumed)>& consumed);
// Bytes that are not in our form, truncated or corrupt, or larger than kMaxDocumentSize,
// decompress to an empty set.
RT_API Bytes decompress(const Bytes& packed);
// The length the header of `packed` states for its plain bytes; 0 when it is not in our form.
RT_API std::size_t statedSize(const Bytes& packed);

}  // namespace rt::compression
