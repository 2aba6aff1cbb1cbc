#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "record_plan.h"
#include "runtime/bytes.h"

namespace tmbench {

// One multi-row INSERT into cs_gl and, when some of its records have attachments, one into
// cs_fj. Blobs are X'…' literals, so the statements are ASCII apart from the names and pass
// the connection's GBK conversion unchanged.
struct BatchSql {
    std::string records;
    std::string attachments;  // empty without attachments
    std::size_t rows = 0;
    std::size_t attachmentRows = 0;
    std::size_t blobBytes = 0;  // documents and files, as stored
};

// Records specs[begin, end). Each record's content comes from a generator seeded by the run's
// seed and its serial (serialBase + index), whichever thread builds it.
// `bytes` as an X'…' literal ('' when empty), appended to `out`.
void appendHexLiteral(std::string& out, const rt::Bytes& bytes);

BatchSql buildBatch(const std::vector<RecordSpec>& specs, std::size_t begin, std::size_t end,
                    std::uint64_t seed, std::uint64_t serialBase);

}  // namespace tmbench
