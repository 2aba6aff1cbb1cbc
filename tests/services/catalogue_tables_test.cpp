// The stored date text and the statements of the catalogue tables, run on the real server.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/db.h"
#include "services/catalogue_tables.h"
#include "testsupport/test_database.h"

namespace {

namespace catalogue = testmanage::catalogue;

TEST(CatalogueTables, DateTextIsYearMonthDayWithoutLeadingZerosOrTime) {
    // The second and third values differ only in their time, midnight and 13:07:09, and must give
    // the same text. December 30 and October 1 show that two-digit parts are kept whole.
    const struct {
        rt::DateTime value;
        const char* stored;
    } cases[] = {
        {{2006, 12, 30, 0, 0, 0}, "2006-12-30"}, {{2006, 1, 5, 0, 0, 0}, "2006-1-5"},
        {{2006, 1, 5, 13, 7, 9}, "2006-1-5"},    {{2010, 10, 1, 0, 0, 1}, "2010-10-1"},
        {{1999, 9, 9, 23, 59, 59}, "1999-9-9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(catalogue::FormatCatalogueDate(c.value), c.stored);
    }
}

// GoogleTest makes a new fixture object for each test, so each one also constructs its own
// TestDatabase.
class CatalogueTablesOnServer : public ::testing::Test {
  protected:
    // A fatal failure in SetUp() skips the test body, so no statement is tried on a database that
    // is not ready.
    void SetUp() override { ASSERT_TRUE(db.ready()); }

    // A statement that could not be built counts as a failure, just like one that the server
    // refuses; it is never sent.
    bool run(const std::optional<std::string>& sql) {
        return sql.has_value() && rt::db::execute(db.connection(), *sql);
    }

    // The fields of the first row joined by '|'; "<none>" without a row, "<failed>" on failure.
    std::string firstRow(const std::optional<std::string>& sql) {
        // Kept apart from "<failed>", so that a mismatch shows whether building the statement or
        // running it went wrong.
        if (!sql) return "<not built>";
        rt::db::RecordSet set(rt::db::query(db.connection(), *sql));
        if (!set.valid()) return "<failed>";
        if (rt::db::atEnd(set.handle())) return "<none>";
        std::string row;
        for (int i = 0; i < rt::db::fieldCount(set.handle()); ++i) {
            if (i > 0) row += "|";
            // Fields are read by name, so the index is first turned into the name of its column.
            row += rt::db::fieldText(set.handle(), rt::db::fieldName(set.handle(), i));
        }
        return row;
    }

    testsupport::TestDatabase db;
};

TEST_F(CatalogueTablesOnServer, ProjectRowsAreStoredAsTypedAndFoundByTheirKeys) {
    // Blanks around the number stay; quotes, backslashes and a GBK trail byte 0x5C (乗) are
    // only ever literal text.
    catalogue::ProjectRow project{"测'试\\项目",
                                  "客户乙",
                                  "item_2",
                                  " P乗1 ",
                                  "张三",
                                  "1,000",
                                  catalogue::FormatCatalogueDate({2006, 12, 30, 0, 0, 0}),
                                  catalogue::FormatCatalogueDate({2007, 1, 5, 9, 30, 0}),
                                  "第一行\n第二行"};
    ASSERT_TRUE(run(catalogue::InsertProject(db.connection(), project)));
    ASSERT_TRUE(run(catalogue::InsertProject(
        db.connection(), {"其他", "", "item_2", "P2", "", "", "2006-1-1", "2006-1-2", ""})));
    // The ids are read back from the server, not assumed; the smallest one belongs to the project
    // inserted first.
    const std::string id = db.scalar("select id from cs_item where `名称` = '其他'");
    const std::string firstId = db.scalar("select min(id) from cs_item");

    // The dates come back as full date and time values: "2006-12-30" gains 00:00:00, and
    // "2007-1-5" returns as 2007-01-05. The 9:30 given for the end date was already dropped by
    // FormatCatalogueDate().
    EXPECT_EQ(firstRow(catalogue::ProjectRowById(std::stoll(firstId))),
              firstId +
                  "|测'试\\项目|客户乙|item_2| P乗1 |张三|1,000|2006-12-30 00:00:00|"
                  "2007-01-05 00:00:00|第一行\n第二行");
    EXPECT_EQ(firstRow(catalogue::ProjectNumberExists(db.connection(), " P乗1 ")), firstId);
    // The same number without its blanks is a different key and finds nothing.
    EXPECT_EQ(firstRow(catalogue::ProjectNumberExists(db.connection(), "P乗1")), "<none>");
    EXPECT_EQ(firstRow(catalogue::ProjectsWithNumber(db.connection(), "P2")), "P2|" + id);
    EXPECT_EQ(firstRow(catalogue::ProjectNumberById(std::stoll(id))), "P2");
    EXPECT_EQ(firstRow(catalogue::ProjectNameByNumber(db.connection(), " P乗1 ")), "测'试\\项目");
    // The quotes belong to the number searched for. If they ended the literal, the condition would
    // hold for every row and a name would come back.
    EXPECT_EQ(firstRow(catalogue::ProjectNameByNumber(db.connection(), "' or '1'='1")), "<none>");

    // Only the number and the end date change; the other fields are written again with their
    // earlier values.
    project.number = "P3";
    project.endDate = catalogue::FormatCatalogueDate({2008, 2, 29, 0, 0, 0});
    ASSERT_TRUE(run(catalogue::UpdateProject(db.connection(), std::stoll(firstId), project)));
    EXPECT_EQ(
        db.scalar("select concat(`编号`, '|', `结束时间`) from cs_item where id = " + firstId),
        "P3|2008-02-29 00:00:00");
    EXPECT_EQ(db.scalar("select `编号` from cs_item where id = " + id), "P2") << "untouched";

    // Only the start of the row is compared: the list has to begin with the id of the first
    // project, whatever columns follow.
    EXPECT_EQ(firstRow(std::string(catalogue::kProjectListStatement)).substr(0, firstId.size()),
              firstId);
    EXPECT_EQ(firstRow(std::string(catalogue::kProjectPickerStatement)), firstId + "|测'试\\项目");
    catalogue::ProjectRow unwritable;
    unwritable.name = "😀";
    EXPECT_FALSE(catalogue::InsertProject(db.connection(), unwritable).has_value())
        << "a text GBK cannot carry builds no statement";
}

// Both modules have the number M'1 and differ in their project, so a lookup by number alone could
// not tell them apart. The quote in the number also has to pass through each statement as plain
// text.
TEST_F(CatalogueTablesOnServer, ModulesAreKeyedByNumberAndProject) {
    ASSERT_TRUE(run(catalogue::InsertModule(
        db.connection(), {"登录", "李四", "P1", "M'1", "王五", "v1.0",
                          catalogue::FormatCatalogueDate({2006, 3, 1, 0, 0, 0}),
                          catalogue::FormatCatalogueDate({2006, 3, 31, 0, 0, 0}), "备注"})));
    ASSERT_TRUE(run(catalogue::InsertModule(
        db.connection(), {"登录", "", "P2", "M'1", "", "", "2006-1-1", "2006-1-1", ""})));
    const std::string first = db.scalar("select id from cs_mklb where `所属项目` = 'P1'");
    const std::string second = db.scalar("select id from cs_mklb where `所属项目` = 'P2'");

    EXPECT_EQ(firstRow(catalogue::ModulesWithPair(db.connection(), "M'1", "P2")), "M'1|" + second);
    // The number exists, but not in project P3, so the pair is not found.
    EXPECT_EQ(firstRow(catalogue::ModulesWithPair(db.connection(), "M'1", "P3")), "<none>");
    EXPECT_EQ(firstRow(catalogue::ModulePairById(std::stoll(first))), "M'1|P1");
    EXPECT_EQ(firstRow(catalogue::ModuleRowById(std::stoll(first))),
              first + "|登录|李四|P1|M'1|王五|v1.0|2006-03-01 00:00:00|2006-03-31 00:00:00|备注");

    // Updates by id. The other module, which had the same number until now, must keep M'1 while
    // this one becomes M2.
    ASSERT_TRUE(
        run(catalogue::UpdateModule(db.connection(), std::stoll(second),
                                    {"注册", "", "P2", "M2", "", "", "2006-1-1", "2006-1-1", ""})));
    EXPECT_EQ(firstRow(catalogue::ModulePairById(std::stoll(second))), "M2|P2");
    EXPECT_EQ(firstRow(catalogue::ModulePairById(std::stoll(first))), "M'1|P1");
    // The two list statements must each return both modules, including the one with empty text
    // fields.
    for (std::string_view list :
         {catalogue::kModuleListStatement, catalogue::kModuleListOnOpenStatement}) {
        rt::db::RecordSet set(rt::db::query(db.connection(), list));
        ASSERT_TRUE(set.valid());
        EXPECT_EQ(rt::db::rowCount(set.handle()), 2);
    }
}

TEST_F(CatalogueTablesOnServer, RemarkIsShownUpToItsFirstZeroByte) {
    catalogue::ProjectRow row;
    row.number = "P1";
    row.startDate = row.endDate = "2006-1-1";
    ASSERT_TRUE(run(catalogue::InsertProject(db.connection(), row)));
    rt::Bytes stored = {0xB1, 0xB8, 0xD7, 0xA2, 0x00, 0xC4, 0xDA};  // "备注", NUL, "内"
    // The bytes replace the remark of the row just inserted, which the condition finds by its
    // number P1.
    ASSERT_TRUE(rt::db::writeBytes(db.connection(), "cs_item", "备注", "`编号`='P1'", stored));
    rt::db::RecordSet set(rt::db::query(db.connection(), "select `备注` from cs_item"));
    ASSERT_TRUE(set.valid());
    // Of the seven bytes, the four before the zero are decoded to two characters; the two after it
    // are not shown.
    EXPECT_EQ(catalogue::RemarkText(rt::db::fieldBytes(set.handle(), "备注")), "备注");
    // A remark without any bytes gives an empty text.
    EXPECT_EQ(catalogue::RemarkText({}), "");
}

}  // namespace
