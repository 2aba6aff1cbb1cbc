/*
 * Turns a slice of planned records into two multi-row INSERT texts, one for the records and one
 * for their attachments. For each record buildBatch seeds a generator, makes and compresses the
 * documents, then appends the values in the order of the column lists. Text goes in through
 * appendText and binary content through appendHexLiteral, both of which extend the same growing
 * string. The row and byte counters are raised along with the text.
 */
#include "record_batches.h"

#include "bench_catalogue.h"
#include "document_maker.h"
#include "rng.h"
#include "runtime/codec.h"
#include "runtime/compression.h"
#include "runtime/text.h"

namespace tmbench {
namespace {

// buildBatch writes its 19 values by position, so a column added or moved here needs the same
// change there.
const char* const kRecordColumns =
    "INSERT INTO `cs_gl` (`编号`,`错误编号`,`测试人员`,`模块编号`,`所属项目`,`格式`,`测试类型`,"
    "`测试提交时间`,`测试备注`,`是否有测试附件`,`测试附件文件名`,`测试附件大小`,`修改情况`,"
    "`修改人员`,`修改时间`,`是否有反馈附件`,`反馈附件文件名`,`反馈附件大小`,`反馈备注`) "
    "VALUES ";

const char* const kAttachmentColumns =
    "INSERT INTO `cs_fj` (`编号`,`附件类别`,`文件名`,`项目`,`模块`,`附件`) VALUES ";

// Copies the text as it stands, without escaping, so the values passed in must hold no quote or
// backslash.
void appendText(std::string& out, const std::string& text) {
    out += '\'';
    out += text;
    out += '\'';
}

}  // namespace

void appendHexLiteral(std::string& out, const rt::Bytes& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (bytes.empty()) {
        out += "''";
        return;
    }
    out += "X'";
    // The string is resized once and filled through a pointer, two digits a byte: 0x4F becomes 4F.
    // The pointer is taken after the resize, which may move the buffer.
    const std::size_t at = out.size();
    out.resize(at + 2 * bytes.size());
    char* p = out.data() + at;
    for (const std::uint8_t b : bytes) {
        *p++ = kDigits[b >> 4];
        *p++ = kDigits[b & 15];
    }
    out += '\'';
}

// An empty range leaves only the INSERT head with rows at 0, which is not a complete statement.
BatchSql buildBatch(const std::vector<RecordSpec>& specs, std::size_t begin, std::size_t end,
                    std::uint64_t seed, std::uint64_t serialBase) {
    BatchSql batch;
    batch.records.reserve((end - begin) * 6000);
    batch.records = kRecordColumns;
    for (std::size_t i = begin; i < end; ++i) {
        const RecordSpec& spec = specs[i];
        // The stream follows the record's serial, not its place in the batch: with base 0, record
        // 5 uses stream 1005 however the records are split. Starting at 1000 keeps clear of
        // streams 1 and 2, which the planning uses.
        Rng rng(seed, 1000 + serialBase + i);
        const std::string number = recordNumber(spec);
        const std::string module = catalogue::moduleCode(spec.module);
        const std::string project = catalogue::projectCode(catalogue::projectOfModule(spec.module));
        const std::string submitted = dateTimeText(spec.day, spec.second);
        const bool errorReport = spec.type < 0;

        rt::Bytes document;
        if (errorReport) {
            // If the conversion to GBK fails, an empty document is compressed and stored, and the
            // batch goes on.
            const auto gbk = rt::gbk::fromUtf8(documents::errorReportText(rng));
            document = rt::compression::compress(rt::bytesOf(gbk.value_or("")));
        } else {
            document = rt::compression::compress(
                rt::bytesOf(documents::testDocument(rng, dateText(spec.day))));
        }
        // All content of a record draws on one generator: document, files, error number, then
        // feedback. Changing this order would change the data a given seed produces.
        std::vector<documents::Attachment> files;
        for (int f = 0; f < spec.attachments; ++f)
            files.push_back(documents::attachment(rng, dateText(spec.day)));

        std::string& out = batch.records;
        if (i != begin) out += ',';
        out += '(';
        appendText(out, number);
        out += ',';
        if (errorReport) {
            appendText(out,
                       project + "_" + module + "_2003_0" + std::to_string(rng.between(10, 99)));
        } else {
            out += "NULL";
        }
        out += ',';
        appendText(out, catalogue::staffName(spec.staff));
        out += ',';
        appendText(out, module);
        out += ',';
        appendText(out, project);
        out += errorReport ? ",'kwd'," : ",NULL,";
        appendText(out, testTypeCode(spec));
        out += ',';
        appendText(out, submitted);
        out += ',';
        appendHexLiteral(out, document);
        batch.blobBytes += document.size();
        // Writes no attachment values, in step with the plan, which gives error reports no files.
        if (errorReport) {
            out += ",0,NULL,''";
        } else {
            std::vector<std::string> names;
            std::vector<rt::Bytes> contents;
            for (const auto& file : files) {
                names.push_back(file.fileName);
                contents.push_back(file.content);
            }
            out += files.empty() ? ",0," : ",1,";
            appendText(out, rt::text::join(names, ","));
            out += ',';
            appendText(out, documents::sizeText(contents));
        }
        if (spec.answered) {
            out += ",1,";
            appendText(out, catalogue::staffName(spec.staff + 11));
            out += ',';
            appendText(out, dateTimeText(spec.answerDay, spec.answerSecond));
            out += ",0,'','0MB',";
            const rt::Bytes feedback =
                rt::compression::compress(rt::bytesOf(documents::feedbackDocument(rng)));
            appendHexLiteral(out, feedback);
            batch.blobBytes += feedback.size();
        } else {
            // Seven values, as many as the answered branch writes, so both kinds of row fit the
            // column list.
            out += ",0,NULL,NULL,0,NULL,'',NULL";
        }
        out += ')';
        ++batch.rows;

        for (const auto& file : files) {
            // The head is written with the batch's first file, so the text stays empty when no
            // record has one; later files only add a comma.
            if (batch.attachments.empty()) {
                batch.attachments.reserve(files.size() * 12000);
                batch.attachments = kAttachmentColumns;
            } else {
                batch.attachments += ',';
            }
            std::string& a = batch.attachments;
            a += '(';
            appendText(a, number);
            a += ",'测试附件',";
            appendText(a, file.fileName);
            a += ',';
            appendText(a, project);
            a += ',';
            appendText(a, module);
            a += ',';
            appendHexLiteral(a, file.content);
            a += ')';
            ++batch.attachmentRows;
            batch.blobBytes += file.content.size();
        }
    }
    return batch;
}

}  // namespace tmbench
