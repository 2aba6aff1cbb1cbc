#include "services/test_record_tables.h"

#include <optional>

#include "frame/host.h"
#include "frame/module_state.h"
#include "rules/attachment_size.h"
#include "runtime/compression.h"
#include "runtime/db.h"

namespace testmanage::records {
namespace {

constexpr int kStoredSizeDecimals = 2;

void appendLittleEndian32(rt::Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

bool WriteByteColumn(std::string_view table, std::string_view field, std::string_view condition,
                     const rt::Bytes& content) {
    return rt::db::writeBytes(g_dbHandle, table, field, condition, content);
}

bool InsertAttachmentRow(const AttachmentRow& row, AttachmentColumnOrder order) {
    const std::optional<std::string> number = rt::db::quote(g_dbHandle, row.recordNumber);
    const std::optional<std::string> kind = rt::db::quote(g_dbHandle, row.kind);
    const std::optional<std::string> fileName = rt::db::quote(g_dbHandle, row.fileName);
    const std::optional<std::string> project = rt::db::quote(g_dbHandle, row.project);
    const std::optional<std::string> module = rt::db::quote(g_dbHandle, row.module);
    if (!number || !kind || !fileName || !project || !module) return false;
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
    if (attachmentId <= 0) return false;
    return WriteByteColumn("cs_fj", "附件", "id=" + std::to_string(attachmentId), content);
}

rt::Bytes AttachmentBundle(const std::vector<rt::Bytes>& contents) {
    rt::Bytes bundle;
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
    const std::size_t packed =
        contents.empty() ? 0 : rt::compression::compress(AttachmentBundle(contents)).size();
    return rules::megabyteText(packed, kStoredSizeDecimals);
}

rt::Bytes StoredDocument(const rt::Bytes& document) {
    return rt::compression::compress(document);
}

rt::Bytes ReadStoredDocument(const rt::Bytes& stored) {
    return rt::compression::decompress(stored);
}

}  // namespace testmanage::records
