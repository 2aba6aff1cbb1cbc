#pragma once

#include "runtime/bytes.h"
#include "runtime/export.h"

// Stored documents: a header of our own (magic "TMZ1", original length as 32-bit little endian)
// followed by a zlib stream. Rows already stored depend on this form: keep it stable.
namespace rt::compression {

RT_API Bytes compress(const Bytes& plain);
// Bytes that are not in our form, truncated or corrupt, decompress to an empty set.
RT_API Bytes decompress(const Bytes& packed);

}  // namespace rt::compression
