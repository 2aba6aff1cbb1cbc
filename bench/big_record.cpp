/*
 * Replaces the one oversized test record of a generated database: it deletes the earlier one,
 * works out the next number of the series, and inserts the new record followed by its two
 * attachments. All content comes from one seeded generator, so the same seed and day give the same
 * bytes. bench_info is only read here, so the caller has to store the returned number there for
 * the next run to find it.
 */
#include "big_record.h"

#include <iostream>
#include <vector>

#include "bench_catalogue.h"
#include "connection_options.h"
#include "document_maker.h"
#include "record_batches.h"
#include "record_plan.h"
#include "rng.h"
#include "runtime/compression.h"

namespace tmbench {
namespace {

// An index from 0, and 1 / 10 = 0 puts the module in project P01.
constexpr int kModule = 1;  // M002
constexpr const char* kType = "test_2";

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

std::optional<std::string> writeBigRecord(std::int32_t connection, std::int32_t day,
                                          std::uint64_t seed) {
    const std::string module = catalogue::moduleCode(kModule);
    const std::string project = catalogue::projectCode(catalogue::projectOfModule(kModule));
    // An earlier big record goes first, so that the series' next number is computed without it.
    const auto earlier =
        scalar(connection, "SELECT `value` FROM `bench_info` WHERE `name`='big_record'");
    if (earlier && !earlier->empty()) {
        if (!run(connection, "DELETE FROM `cs_fj` WHERE `编号`=" + quoted(*earlier)) ||
            !run(connection, "DELETE FROM `cs_gl` WHERE `编号`=" + quoted(*earlier))) {
            return std::nullopt;
        }
    }
    const std::string prefix = module + "_" + kType + "_";
    // SUBSTRING counts from 1, so the number starts one past the prefix: "M002_test_2_" has 12
    // characters, and position 13 of M002_test_2_57 gives 57. The cast makes 10 larger than 9,
    // which a text comparison would not, and an empty series gives 0, so numbering starts at 1.
    // The pattern escapes each underscore, a wildcard in LIKE, and spells the type out, so it has
    // to change together with kType.
    const auto largest = scalar(connection, "SELECT COALESCE(MAX(CAST(SUBSTRING(`编号`, " +
                                                std::to_string(prefix.size() + 1) +
                                                ") AS UNSIGNED)), 0) FROM `cs_gl` "
                                                "WHERE `编号` LIKE '" +
                                                module + "\\_test\\_2\\_%'");
    if (!largest) return std::nullopt;
    const std::string number = prefix + std::to_string(std::stoll(*largest) + 1);
    const std::string date = dateText(day);

    Rng rng(seed, 0xB16);
    // The document and both attachments draw from the same generator, so changing the order of
    // these calls changes the bytes.
    const rt::Bytes document = rt::compression::compress(
        rt::bytesOf(documents::largeTestDocument(rng, date, kBigDocumentBytes)));
    std::vector<documents::Attachment> files;
    files.push_back(documents::largeAttachment(rng, "现场录像.mp4", kBigAttachmentBytes));
    files.push_back(documents::largeAttachment(rng, "内存转储.dmp", kBigAttachmentBytes));
    std::vector<rt::Bytes> contents;
    for (const auto& file : files)
        contents.push_back(file.content);

    std::string record =
        "INSERT INTO `cs_gl` (`编号`,`测试人员`,`模块编号`,`所属项目`,`测试类型`,`测试提交时间`,"
        "`测试备注`,`是否有测试附件`,`测试附件文件名`,`测试附件大小`) VALUES (" +
        quoted(number) + "," + quoted(catalogue::staffName(2)) + "," + quoted(module) + "," +
        quoted(project) + "," + quoted(kType) + "," + quoted(dateTimeText(day, 12 * 3600)) + ",";
    appendHexLiteral(record, document);
    record += ",1," + quoted(files[0].fileName + "," + files[1].fileName) + "," +
              quoted(documents::sizeText(contents)) + ")";
    if (!run(connection, record)) return std::nullopt;
    for (const auto& file : files) {
        // Each file has its own statement, as a hex literal takes two characters per byte: 50 MB
        // becomes about 100 MB of SQL, which the server's max_allowed_packet must admit.
        std::string attachment =
            "INSERT INTO `cs_fj` (`编号`,`附件类别`,`文件名`,`项目`,`模块`,`附件`) VALUES (" +
            quoted(number) + ",'测试附件'," + quoted(file.fileName) + "," + quoted(project) + "," +
            quoted(module) + ",";
        appendHexLiteral(attachment, file.content);
        attachment += ")";
        if (!run(connection, attachment)) return std::nullopt;
    }
    std::cout << "big record " << number << ": document " << document.size() / 1024
              << " KB stored, two attachments of " << (kBigAttachmentBytes >> 20) << " MB"
              << std::endl;
    return number;
}

}  // namespace tmbench
