// The test record tables: the size text of the attachment bundle, the attachment row and its
// content, the byte-set columns and the stored documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "runtime/compression.h"
#include "runtime/db.h"
#include "services/test_record_tables.h"
#include "testsupport/test_database.h"

namespace {

namespace records = testmanage::records;

// The same seed gives the same bytes on every run, because the standard fixes the sequence of
// std::mt19937; the cast keeps the low 8 bits of each draw. Contents that go into one bundle get
// different seeds, so that compression cannot store one as a repeat of the other.
rt::Bytes randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    rt::Bytes bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Puts four bytes together lowest first: E8 03 00 00 reads as 0x3E8, which is 1000. Each byte is
// widened before its shift, since a bare uint8_t would be promoted to a signed int and a high top
// byte would not fit after the shift by 24. Bytes at to at + 3 must exist.
std::uint32_t littleEndian32(const rt::Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The expected layout is a 4-byte count, then a 4-byte length before each content: 4 + (4 + 1000)
// + (4 + 2000) = 3012 bytes. The second length therefore stands at 8 + 1000 = 1008 and its content
// at 1012.
TEST(RecordsAttachmentSize, BundleHoldsCountLengthsAndContents) {
    const rt::Bytes first(1000, 'a');
    const rt::Bytes second = randomBytes(2000, 7);
    const rt::Bytes bundle = records::AttachmentBundle({first, second});
    // Fatal on purpose: the fixed offsets below would read past the end of a shorter bundle.
    ASSERT_EQ(bundle.size(), 3012u);
    EXPECT_EQ(littleEndian32(bundle, 0), 2u);
    EXPECT_EQ(littleEndian32(bundle, 4), 1000u);
    EXPECT_EQ(rt::Bytes(bundle.begin() + 8, bundle.begin() + 1008), first);
    EXPECT_EQ(littleEndian32(bundle, 1008), 2000u);
    EXPECT_EQ(rt::Bytes(bundle.begin() + 1012, bundle.end()), second);
    // With no contents the count is still written, so the bundle is four zero bytes and not empty.
    EXPECT_EQ(records::AttachmentBundle({}), (rt::Bytes{0, 0, 0, 0}));
}

// A megabyte is 1048576 bytes here and the text has at most two decimals, with no trailing zeros:
// 1234567 / 1048576 = 1.177 gives 1.18MB, and 2 * 1310720 / 1048576 gives 2.5MB. Some 2000
// incompressible bytes are 0.002 and come out as 0MB.
TEST(RecordsAttachmentSize, SizeTextIsTheCompressedBundleInMegabytes) {
    const struct {
        const char* name;
        std::vector<rt::Bytes> contents;
        const char* text;
    } cases[] = {
        {"no attachment", {}, "0MB"},
        {"one empty file", {rt::Bytes{}}, "0MB"},
        {"1 000 and 2 000 bytes", {rt::Bytes(1000, 'a'), randomBytes(2000, 1)}, "0MB"},
        {"3 MB that compress to nothing", {rt::Bytes(3 * 1048576, 0)}, "0MB"},
        // Random bytes do not shrink: the bundle's length plus the compression's few bytes.
        {"1 234 567 random bytes", {randomBytes(1234567, 2)}, "1.18MB"},
        {"two random files of 1.25 MB",
         {randomBytes(1310720, 3), randomBytes(1310720, 4)},
         "2.5MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(records::AttachmentSizeText(c.contents), c.text);
    }
}

TEST(RecordsStoredDocument, ReadsBackTheBytesUnchanged) {
    // Holds a zero byte, a backslash and 0xFF, which text handling could cut short, escape or
    // reject.
    const rt::Bytes document = {'<',  'p',  '>', 0x00, 0x5C, 0xE4, 0xB9,
                                0x97, 0xFF, '<', '/',  'p',  '>'};
    // Without this check the round trip below would also pass if both functions handed their input
    // straight back.
    EXPECT_NE(records::StoredDocument(document), document);
    EXPECT_EQ(records::ReadStoredDocument(records::StoredDocument(document)), document);
    EXPECT_EQ(records::ReadStoredDocument(records::StoredDocument({})), rt::Bytes{});
    // Bytes that are not in the stored form read back as empty, the same answer as for a stored
    // empty document, so the result alone does not tell the two apart.
    EXPECT_EQ(records::ReadStoredDocument(rt::bytesOf("not a stored document")), rt::Bytes{});
}

// The host routines are bound once for the suite, while each test gets its own db member. The
// tested functions take no connection, so SetUp publishes it through the module's globals.
class RecordsTestRecordTables : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string missing;
        bound_ = testmanage::host::bindHostRoutines(&missing);
    }

    // A fatal failure here skips the test body. Clearing the journal last makes the statement
    // counts below cover the test's own calls only.
    void SetUp() override {
        ASSERT_TRUE(bound_) << "the stand-in host libraries must be found";
        ASSERT_TRUE(db.ready());
        testmanage::g_dbHandle = db.connection();
        testmanage::g_employeeNo = "1001";
        hostsupport::journal::clear();
    }

    // The globals outlive the fixture but db does not, so the handle is dropped before db is
    // destroyed.
    void TearDown() override {
        testmanage::g_dbHandle = 0;
        testmanage::g_employeeNo.clear();
    }

    // 编号|附件类别|文件名|项目|模块|length of 附件 (NULL: -) per row, in id order.
    std::string attachmentRows() {
        // The ifnull is needed because concat_ws skips NULL arguments: a row without content would
        // lose its last field. It also keeps NULL, shown as -, apart from empty content, shown as
        // 0.
        return db.scalar(
            "select group_concat(concat_ws('|', `编号`, `附件类别`, `文件名`, `项目`, `模块`, "
            "ifnull(length(`附件`), '-')) order by id separator ';') from cs_fj");
    }

    testsupport::TestDatabase db;
    static bool bound_;
};

bool RecordsTestRecordTables::bound_ = false;

TEST_F(RecordsTestRecordTables, AttachmentContentGoesToTheRowJustInsertedOnly) {
    // A row of the same record from before, and another user's insert that lands between this
    // connection's insert and its content: both have to stay without this content.
    ASSERT_TRUE(
        db.exec("insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`) values "
                "('M1_test_1_1', '测试附件', 'old.txt', 'P1', 'M1')"));
    // A separate connection has its own last insert id, which is what lets the test tell "my last
    // row" from "the newest row".
    const std::int32_t other = rt::db::connectLike(db.connection());
    ASSERT_GT(other, 0);
    ASSERT_NE(testmanage::host::beginTransaction(db.connection(), "cs_gl,cs_fj"), 0);

    // The name has a quote, which must be escaped, and 乗, whose second GBK byte is 0x5C, the code
    // of a backslash. Escaping that works byte by byte would damage the character.
    ASSERT_TRUE(records::InsertAttachmentRow({"M1_test_1_1", "测试附件", "说明'乗.doc", "P1", "M1"},
                                             records::AttachmentColumnOrder::ProjectThenModule));
    ASSERT_TRUE(rt::db::execute(other,
                                "insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`) "
                                "values ('M9_test_1_1', '测试附件', 'theirs.txt', 'P9', 'M9')"));
    // Read after the other connection's insert, so an id taken from the highest row would point at
    // theirs.txt.
    const std::int64_t id = records::InsertedAttachmentId();
    const rt::Bytes content = randomBytes(70000, 5);
    ASSERT_TRUE(records::WriteAttachmentContent(id, content));
    ASSERT_NE(testmanage::host::commitTransaction(db.connection(), "cs_gl,cs_fj"), 0);
    rt::db::disconnect(other);

    EXPECT_EQ(attachmentRows(),
              "M1_test_1_1|测试附件|old.txt|P1|M1|-;"
              "M1_test_1_1|测试附件|说明'乗.doc|P1|M1|70000;"
              "M9_test_1_1|测试附件|theirs.txt|P9|M9|-");
    EXPECT_EQ(db.scalar("select `文件名` from cs_fj where id = " + std::to_string(id)),
              "说明'乗.doc");
    // Confirms that the other insert really came later; otherwise the test would not show that the
    // id belongs to this connection.
    EXPECT_LT(id, std::stoll(db.scalar("select max(id) from cs_fj")));
    rt::db::RecordSet set(rt::db::query(
        db.connection(), "select `附件` from cs_fj where id = " + std::to_string(id)));
    ASSERT_TRUE(set.valid());
    EXPECT_EQ(rt::db::fieldBytes(set.handle(), "附件"), content) << "stored uncompressed";

    const auto statements = hostsupport::journal::entriesOf("外部接口_执行语句");
    // One entry only: the inserts made through db.exec and rt::db::execute are not journalled
    // under this name, and neither is the content write. Fatal because the next check reads
    // element 0.
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].arguments[1],
              "insert into cs_fj (`编号`,`附件类别`,`文件名`,`项目`,`模块`) values "
              "('M1_test_1_1','测试附件','说明\\'乗.doc','P1','M1')");
}

// Columns and values have to swap together. The row then reads P1|M1 as it does with the other
// order, so only the journalled statement shows the difference. The empty content is stored with
// length 0 and not as NULL.
TEST_F(RecordsTestRecordTables, FeedbackAttachmentsNameTheModuleBeforeTheProject) {
    ASSERT_TRUE(records::InsertAttachmentRow({"M1_test_1_2", "反馈附件", "a.png", "P1", "M1"},
                                             records::AttachmentColumnOrder::ModuleThenProject));
    ASSERT_TRUE(records::WriteAttachmentContent(records::InsertedAttachmentId(), rt::Bytes{}));
    EXPECT_EQ(attachmentRows(), "M1_test_1_2|反馈附件|a.png|P1|M1|0");
    EXPECT_NE(hostsupport::journal::entriesOf("外部接口_执行语句")
                  .at(0)
                  .arguments[1]
                  .find("(`编号`,`附件类别`,`文件名`,`模块`,`项目`) values "
                        "('M1_test_1_2','反馈附件','a.png','M1','P1')"),
              std::string::npos);
}

TEST_F(RecordsTestRecordTables, FailedStepsAnswerFailure) {
    // A refused insert leaves no id to write to.
    ASSERT_TRUE(
        db.exec("create trigger refuse before insert on cs_fj for each row "
                "signal sqlstate '45000' set message_text = 'refused'"));
    EXPECT_FALSE(records::InsertAttachmentRow({"N1", "测试附件", "a", "P", "M"},
                                              records::AttachmentColumnOrder::ProjectThenModule));
    EXPECT_EQ(records::InsertedAttachmentId(), 0);
    // The id 0 left by the refused insert is turned down as a target.
    EXPECT_FALSE(records::WriteAttachmentContent(records::InsertedAttachmentId(), {1, 2}));
    // A name GBK cannot carry never reaches the host.
    EXPECT_FALSE(records::InsertAttachmentRow({"N1", "测试附件", "😀", "P", "M"},
                                              records::AttachmentColumnOrder::ProjectThenModule));
    // The one entry is the insert the trigger refused, which did reach the host; the emoji name
    // added none.
    EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_执行语句").size(), 1u);
    // The trigger covers cs_fj only, so this failure comes from the condition, which matches no
    // row of cs_gl.
    EXPECT_FALSE(records::WriteByteColumn("cs_gl", "测试备注", "`编号`='none'", {1}));
    EXPECT_EQ(attachmentRows(), "");
}

// Two records are present and the condition names the second, so a write that ignored its
// condition would show up in the first.
TEST_F(RecordsTestRecordTables, StoredDocumentIsWrittenByConditionAndReadBack) {
    ASSERT_TRUE(db.exec("insert into cs_gl (`编号`) values ('M1_test_1_1'), ('M1_test_1_2')"));
    const rt::Bytes document = rt::bytesOf("<html><body><p>登录失败 \\ 乗</p></body></html>");
    ASSERT_TRUE(records::WriteByteColumn("cs_gl", "测试备注", "`编号`='M1_test_1_2'",
                                         records::StoredDocument(document)));
    rt::db::RecordSet set(
        rt::db::query(db.connection(), "select `编号`, `测试备注` from cs_gl order by id"));
    ASSERT_TRUE(set.valid());
    // The set starts on its first row, the lower id; a single next() then moves to the record that
    // was written.
    EXPECT_TRUE(rt::db::isNull(set.handle(), "测试备注")) << "the other record keeps none";
    ASSERT_TRUE(rt::db::next(set.handle()));
    EXPECT_EQ(records::ReadStoredDocument(rt::db::fieldBytes(set.handle(), "测试备注")), document);
}

}  // namespace
