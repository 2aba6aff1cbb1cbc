#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/module_state.h"
#include "runtime/bytes.h"

// How the test record tables cs_gl and cs_fj are written and read: byte-set columns, attachment
// rows with their content, the attachment size text and the stored documents. These helpers run
// inside a writer's transaction on g_dbHandle and leave messages, audit entries, location
// reports and the rollback to the writer.
namespace testmanage::records {

// Every test record (the main window's refresh).
inline constexpr std::string_view kAllTestRecordsStatement = "select * from cs_gl";

// Writes `content` into `field` of the rows of `table` that `condition` (a WHERE condition
// without "where") selects, on g_dbHandle; true when written.
bool WriteByteColumn(std::string_view table, std::string_view field, std::string_view condition,
                     const rt::Bytes& content);

// Counts what a save sends, for the notice that a save of more than a few megabytes shows
// (nothing is shown for less). One per save; every write of the save reports through it.
class SaveProgress {
  public:
    SaveProgress(std::string_view title, std::uint64_t total);
    ~SaveProgress();
    SaveProgress(const SaveProgress&) = delete;
    SaveProgress& operator=(const SaveProgress&) = delete;

    // Called with the bytes of the current write sent so far.
    void sending(std::size_t sent);
    // The current write is done; the next one counts on from its end.
    void written(std::size_t size);

  private:
    struct Notice;
    std::unique_ptr<Notice> notice_;
    std::uint64_t before_ = 0;
};

// The work of a record's save in bytes: measuring every pending attachment, then sending its
// document and each attachment.
std::uint64_t SaveBytes(const rt::Bytes& document, const std::vector<PendingAttachment>& pending);

bool WriteByteColumn(std::string_view table, std::string_view field, std::string_view condition,
                     const rt::Bytes& content, SaveProgress& progress);

// One cs_fj row as a writer inserts it before its content.
struct AttachmentRow {
    std::string recordNumber;  // 编号: the owning record's cs_gl.编号
    std::string kind;          // 附件类别: "测试附件" or "反馈附件"
    std::string fileName;      // 文件名, without directory
    std::string project;       // 项目: the record's 所属项目
    std::string module;        // 模块: the record's 模块编号
};

// The submit and modify windows name 项目 before 模块, the feedback window 模块 before 项目.
enum class AttachmentColumnOrder { ProjectThenModule, ModuleThenProject };

// Storing one attachment, in three steps so that the writer can put its audit entry and its
// messages between them:
//   1. InsertAttachmentRow: the cs_fj row through the host (false: not inserted; a text GBK
//      cannot carry is not sent at all);
//   2. InsertedAttachmentId: the id the server gave that row on g_dbHandle, 0 when there is
//      none. Taken from the insert itself, never as the largest id, which another connection's
//      insert can be; nothing may run a statement on g_dbHandle between steps 1 and 2;
//   3. WriteAttachmentContent: the file's bytes, uncompressed, into 附件 of that row only.
bool InsertAttachmentRow(const AttachmentRow& row, AttachmentColumnOrder order);
std::int64_t InsertedAttachmentId();
bool WriteAttachmentContent(std::int64_t attachmentId, const rt::Bytes& content);
bool WriteAttachmentContent(std::int64_t attachmentId, const rt::Bytes& content,
                            SaveProgress& progress);

// The measured bundle: the count, then per attachment its length and content, every number a
// 32-bit little-endian integer.
rt::Bytes AttachmentBundle(const std::vector<rt::Bytes>& contents);
// 测试附件大小 / 反馈附件大小: the compressed length of the bundle in MB rounded to 2
// decimals, followed by "MB"; "0MB" without attachments. The bundle is compressed piece by
// piece and never built, so measuring holds no second copy of the contents.
std::string AttachmentSizeText(const std::vector<rt::Bytes>& contents);
std::string AttachmentSizeText(const std::vector<PendingAttachment>& pending);
std::string AttachmentSizeText(const std::vector<PendingAttachment>& pending,
                               SaveProgress& progress);

// What became of a copy of a stored attachment.
enum class AttachmentCopy {
    Written,
    Unread,      // the row is gone or the query failed: nothing was written
    NotWritten,  // the file could not be written; an old file there is as it was
};
// Copies 附件 of the cs_fj row `attachmentId` into the file at `path`, streamed from the server
// into a temporary file beside it that replaces the file only once the content is whole.
AttachmentCopy CopyAttachmentToFile(std::int64_t attachmentId, const std::string& path);

// 测试备注 / 反馈备注: a document's bytes as stored, and back. Bytes that are no stored
// document read back as the empty document.
rt::Bytes StoredDocument(const rt::Bytes& document);
rt::Bytes ReadStoredDocument(const rt::Bytes& stored);

}  // namespace testmanage::records
