/*
 * Carries out the database and file steps behind a record's save, and the copying of an attachment
 * back to disk. On a save, the attachments are measured by compressing a bundle of them piece by
 * piece, then the document and contents are written as byte columns, with one SaveProgress adding
 * up all these steps. Writing an attachment needs the id of its freshly inserted row, so the
 * insert comes first. Failures come back as false or as an AttachmentCopy value; nothing here
 * rolls back.
 */
#include "services/test_record_tables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>

#include "frame/host.h"
#include "frame/module_state.h"
#include "rules/attachment_size.h"
#include "runtime/compression.h"
#include "runtime/db.h"
#include "runtime/files.h"
#include "runtime/ui/progress.h"

namespace testmanage::records {
namespace {

constexpr int kStoredSizeDecimals = 2;

// Lowest byte first: 258 is appended as 02 01 00 00.
void appendLittleEndian32(rt::Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Values are narrowed to 32 bits, so counts and lengths have to fit in that width.
std::array<std::uint8_t, 4> littleEndian32(std::size_t value) {
    const auto number = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
}

// The bundle's pieces in order, each a view of the numbers or of a content where it lies.
std::string sizeTextOfContents(const std::vector<std::span<const std::uint8_t>>& contents,
                               const std::function<void(std::size_t)>& consumed = {}) {
    if (contents.empty()) return rules::megabyteText(0, kStoredSizeDecimals);
    // Owns the bytes that the number pieces point at. It is filled completely before the first
    // view is taken; growing it later could move the arrays and leave the views dangling. Two
    // attachments of 10 and 20 bytes give five pieces of 4, 4, 10, 4 and 20 bytes, 42 in total.
    std::vector<std::array<std::uint8_t, 4>> numbers;
    numbers.reserve(contents.size() + 1);
    numbers.push_back(littleEndian32(contents.size()));
    for (const auto& content : contents)
        numbers.push_back(littleEndian32(content.size()));
    std::vector<std::span<const std::uint8_t>> pieces;
    pieces.reserve(2 * contents.size() + 1);
    pieces.emplace_back(numbers[0]);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        pieces.emplace_back(numbers[i + 1]);
        pieces.push_back(contents[i]);
    }
    return rules::megabyteText(rt::compression::compressedSize(pieces, consumed),
                               kStoredSizeDecimals);
}

}  // namespace

bool WriteByteColumn(std::string_view table, std::string_view field, std::string_view condition,
                     const rt::Bytes& content) {
    return rt::db::writeBytes(g_dbHandle, table, field, condition, content);
}

// Below this a save is quick enough that a notice would only flash.
constexpr std::uint64_t kNoticeFromBytes = std::uint64_t{4} << 20;

struct SaveProgress::Notice {
    Notice(std::string_view title, std::uint64_t total)
        : widget(title, "正在保存，请稍候……", total) {}
    rt::ui::ProgressNotice widget;
};

SaveProgress::SaveProgress(std::string_view title, std::uint64_t total) {
    // The limit is 4,194,304 bytes and a total of exactly that already shows the notice. Below it
    // notice_ stays null, and the other methods only count.
    if (total >= kNoticeFromBytes) notice_ = std::make_unique<Notice>(title, total);
}

// Defined here because destroying the unique_ptr needs the complete Notice, which the header only
// declares.
SaveProgress::~SaveProgress() = default;

void SaveProgress::sending(std::size_t sent) {
    // sent starts from 0 with each write, so the finished writes are added: 3 MB done and 1 MB
    // sent shows 4 MB.
    if (notice_) notice_->widget.advance(before_ + sent);
}

void SaveProgress::written(std::size_t size) {
    before_ += size;
    if (notice_) notice_->widget.advance(before_);
}

// Each attachment counts twice, once for measuring and once for sending. A 1 MB document with two
// 3 MB attachments makes 1 + 2 × 6 = 13 MB. If a save skips or repeats a step, the progress no
// longer ends at this total.
std::uint64_t SaveBytes(const rt::Bytes& document, const std::vector<PendingAttachment>& pending) {
    std::uint64_t total = document.size();
    for (const PendingAttachment& entry : pending)
        total += 2 * std::uint64_t{entry.data.size()};
    return total;
}

bool WriteByteColumn(std::string_view table, std::string_view field, std::string_view condition,
                     const rt::Bytes& content, SaveProgress& progress) {
    const bool written =
        rt::db::writeBytes(g_dbHandle, table, field, condition, content,
                           [&progress](std::size_t sent) { progress.sending(sent); });
    // Only a successful write moves the base forward; after a failed one the next write counts
    // from the same place.
    if (written) progress.written(content.size());
    return written;
}

bool InsertAttachmentRow(const AttachmentRow& row, AttachmentColumnOrder order) {
    const std::optional<std::string> number = rt::db::quote(g_dbHandle, row.recordNumber);
    const std::optional<std::string> kind = rt::db::quote(g_dbHandle, row.kind);
    const std::optional<std::string> fileName = rt::db::quote(g_dbHandle, row.fileName);
    const std::optional<std::string> project = rt::db::quote(g_dbHandle, row.project);
    const std::optional<std::string> module = rt::db::quote(g_dbHandle, row.module);
    // One text that cannot be quoted stops the insert before any SQL is built. The quoted values
    // go into the statement without added quote marks.
    if (!number || !kind || !fileName || !project || !module) return false;
    // Steers the column list and the value list alike. Changing the order in one alone would store
    // project and module in each other's columns.
    const bool projectFirst = order == AttachmentColumnOrder::ProjectThenModule;
    const std::string sql = std::string("insert into cs_fj (`编号`,`附件类别`,`文件名`,") +
                            (projectFirst ? "`项目`,`模块`" : "`模块`,`项目`") + ") values (" +
                            *number + "," + *kind + "," + *fileName + "," +
                            (projectFirst ? *project : *module) + "," +
                            (projectFirst ? *module : *project) + ")";
    return host::executeStatement(g_dbHandle, sql) != 0;
}

std::int64_t InsertedAttachmentId() {
    return rt::db::lastInsertId(g_dbHandle);
}

bool WriteAttachmentContent(std::int64_t attachmentId, const rt::Bytes& content) {
    // InsertedAttachmentId gives 0 when there is no row, and that must not become a condition in
    // an update.
    if (attachmentId <= 0) return false;
    return WriteByteColumn("cs_fj", "附件", "id=" + std::to_string(attachmentId), content);
}

bool WriteAttachmentContent(std::int64_t attachmentId, const rt::Bytes& content,
                            SaveProgress& progress) {
    if (attachmentId <= 0) return false;
    return WriteByteColumn("cs_fj", "附件", "id=" + std::to_string(attachmentId), content,
                           progress);
}

rt::Bytes AttachmentBundle(const std::vector<rt::Bytes>& contents) {
    rt::Bytes bundle;
    // 4 bytes for the count, then 4 plus the content for each attachment: a single 3-byte file
    // takes 4 + 4 + 3 = 11. sizeTextOfContents lays out its pieces in the same order, and the two
    // must stay alike for the size text to describe this bundle.
    std::size_t size = 4;
    for (const rt::Bytes& content : contents)
        size += 4 + content.size();
    bundle.reserve(size);
    appendLittleEndian32(bundle, static_cast<std::uint32_t>(contents.size()));
    for (const rt::Bytes& content : contents) {
        appendLittleEndian32(bundle, static_cast<std::uint32_t>(content.size()));
        bundle.insert(bundle.end(), content.begin(), content.end());
    }
    return bundle;
}

std::string AttachmentSizeText(const std::vector<rt::Bytes>& contents) {
    return sizeTextOfContents(
        std::vector<std::span<const std::uint8_t>>(contents.begin(), contents.end()));
}

std::string AttachmentSizeText(const std::vector<PendingAttachment>& pending) {
    // Holds views of the pending data, not copies, so pending must stay unchanged until the size
    // is known.
    std::vector<std::span<const std::uint8_t>> contents;
    contents.reserve(pending.size());
    for (const PendingAttachment& entry : pending)
        contents.emplace_back(entry.data);
    return sizeTextOfContents(contents);
}

std::string AttachmentSizeText(const std::vector<PendingAttachment>& pending,
                               SaveProgress& progress) {
    std::vector<std::span<const std::uint8_t>> contents;
    std::size_t measured = 0;
    contents.reserve(pending.size());
    for (const PendingAttachment& entry : pending) {
        contents.emplace_back(entry.data);
        measured += entry.data.size();
    }
    // The bundle's counts are a few bytes beyond the contents: the progress counts contents.
    std::string text = sizeTextOfContents(contents, [&progress, measured](std::size_t consumed) {
        // consumed also covers the numbers: for files of 10 and 20 bytes it can reach 42 while
        // measured is 30. The cap keeps the progress from running past this step and then jumping
        // back.
        progress.sending(std::min(consumed, measured));
    });
    // Closes the measuring half of what SaveBytes counted, so the sending of the contents
    // continues from there.
    progress.written(measured);
    return text;
}

AttachmentCopy CopyAttachmentToFile(std::int64_t attachmentId, const std::string& path) {
    const std::string sql = "select `附件` from cs_fj where `id`=" + std::to_string(attachmentId);
    // Stays false if the file helper never calls the reader, which tells an unopened file from a
    // failed query.
    bool asked = false;
    bool writeFailed = false;
    rt::db::FieldRead read = rt::db::FieldRead::Failed;
    const bool written = rt::files::writeInPieces(path, [&](const rt::files::PieceWriter& write) {
        asked = true;
        read = rt::db::readFirstField(g_dbHandle, sql,
                                      [&](const std::uint8_t* data, std::size_t size) {
                                          // Returning false ends the read from the server as soon
                                          // as the file refuses a piece; the flag remembers that
                                          // the file was the cause.
                                          writeFailed = !write(data, size);
                                          return !writeFailed;
                                      });
        return read == rt::db::FieldRead::Read;
    });
    if (written) return AttachmentCopy::Written;
    // Not even opened, or the bytes came but the file would not take them.
    if (!asked || writeFailed || read == rt::db::FieldRead::Read) {
        return AttachmentCopy::NotWritten;
    }
    return AttachmentCopy::Unread;
}

// Compressed before storing, unlike attachment contents, which go into their column as they are.
// ReadStoredDocument has to undo exactly this format.
rt::Bytes StoredDocument(const rt::Bytes& document) {
    return rt::compression::compress(document);
}

rt::Bytes ReadStoredDocument(const rt::Bytes& stored) {
    return rt::compression::decompress(stored);
}

}  // namespace testmanage::records
