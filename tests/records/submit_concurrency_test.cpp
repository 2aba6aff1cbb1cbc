// Two processes submitting test records of the same series at once, each through its own
// SubmitWindow and module state: every record stored once under a number of its own, with its
// own document and attachment. The parent test starts this program twice as the workers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "runtime/bytes.h"
#include "runtime/compression.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/windows.h"
#include "submit_window_fixture.h"
#include "testsupport/child_process.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using namespace submit_window_fixture;
using records_session::shownMessageCodes;
using testmanage::g_pendingAttachments;

// The parent passes the database name and worker id through these two variables; a process lacking
// either is not a worker.
constexpr const char* kDatabaseVariable = "TM_SUBMIT_WORKER_DB";
constexpr const char* kWorkerVariable = "TM_SUBMIT_WORKER_ID";
constexpr int kWorkers = 2;
// With two workers this makes 200 records, the total that every count in the parent test is
// derived from.
constexpr int kRecordsPerWorker = 100;
// A refusal means the other worker stored a record meanwhile; far fewer come in practice.
constexpr int kAttemptsPerRecord = 2 * kRecordsPerWorker;
// Eleven characters long, which the left(`编号`,11) in the parent test relies on.
const std::string kSeries = "M02_test_6_";
constexpr std::string_view kTagStart = "tag-w";

// Worker "1" and sequence 7 give "tag-w1-007". The tag identifies one record across the printed
// lines, the document, the file name and the attachment, and tagsIn must be able to find it again.
std::string tagOf(const std::string& worker, int sequence) {
    char tag[48];
    std::snprintf(tag, sizeof tag, "tag-w%s-%03d", worker.c_str(), sequence);
    return tag;
}

// Every "tag-w<digits>-<digits>" in the text.
std::vector<std::string> tagsIn(const std::string& text) {
    // Answers the first position at or after the given one that holds no digit, so an unchanged
    // position means there were none.
    const auto digitsFrom = [&text](std::size_t at) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at;
    };
    std::vector<std::string> tags;
    for (std::size_t at = text.find(kTagStart); at != std::string::npos;
         at = text.find(kTagStart, at + 1)) {
        const std::size_t dash = digitsFrom(at + kTagStart.size());
        // In "tag-w1-007</p>" the worker's digits end at 6, where the dash must stand, and the
        // sequence ends at 10, giving "tag-w1-007". A start without digits or dash is passed over,
        // and the search resumes one character further on.
        if (dash == at + kTagStart.size() || dash >= text.size() || text[dash] != '-') continue;
        const std::size_t end = digitsFrom(dash + 1);
        if (end > dash + 1) tags.push_back(text.substr(at, end - at));
    }
    return tags;
}

std::string textOf(const rt::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The user's steps of the submit tests, without their fixture's database.
struct Steps : SubmitWindowTest {
    using SubmitWindowTest::openWindow;
    using SubmitWindowTest::pickModule;
    using SubmitWindowTest::pickTestType;
    using SubmitWindowTest::submit;
    using SubmitWindowTest::write;
};

// One worker: a module session signed in on the parent's database. Outside the parent's run
// there is no such database, and the worker skips.
class RecordsSubmitConcurrencyWorker : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* database = std::getenv(kDatabaseVariable);
        const char* worker = std::getenv(kWorkerVariable);
        // Leaving here keeps worker_ empty, which tells TearDown that nothing was set up.
        if (database == nullptr || worker == nullptr) {
            GTEST_SKIP() << "runs only as a worker of RecordsSubmitConcurrency";
        }
        worker_ = worker;
        // What a worker that fails midway has printed still reaches the parent.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        ASSERT_TRUE(testsupport::startUiApplication());
        ASSERT_TRUE(records_session::bindHostRoutines());
        std::string error;
        connection_ = rt::db::connect(testsupport::serverParams(database), &error);
        ASSERT_GT(connection_, 0) << error;
        testmanage::registerWindows();
        // The module state has to exist before signing in, and the session before MainWindow
        // loads. stateCreated_ records that this point was reached, so a setup that failed earlier
        // releases nothing.
        testmanage::CreateModuleState();
        stateCreated_ = true;
        records_session::signIn(connection_, "1001", "0410");
        ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow));
        rt::ui::processEvents();
    }

    void TearDown() override {
        if (worker_.empty()) return;
        // Takes things down in reverse: the windows while the module state still exists, then the
        // state, and the connection last, after the module's handle to it has been cleared.
        rt::ui::unload(kWindow);
        rt::ui::processEvents();
        records_session::unloadMainWindow();
        if (stateCreated_) testmanage::ReleaseModuleState();
        testmanage::g_dbHandle = 0;
        rt::db::disconnect(connection_);
    }

    std::string worker_;
    std::int32_t connection_ = 0;
    bool stateCreated_ = false;
};

// Prints "stored <tag> <number>" for each record and "refused <tag> <number>" for each
// refusal, for the parent.
TEST_F(RecordsSubmitConcurrencyWorker, SubmitsItsRecords) {
    for (int sequence = 1; sequence <= kRecordsPerWorker; ++sequence) {
        const std::string tag = tagOf(worker_, sequence);
        SCOPED_TRACE(tag);
        ASSERT_NO_FATAL_FAILURE(Steps::openWindow());
        ASSERT_NO_FATAL_FAILURE(Steps::pickModule(kStockModule));
        ASSERT_NO_FATAL_FAILURE(Steps::pickTestType(kInterfaceTest));
        ASSERT_NO_FATAL_FAILURE(Steps::write(("并发提交 " + tag).c_str()));
        // The attachment's content is the tag itself and its name the tag with ".txt", so the
        // parent can tell whose file ended up under which number.
        g_pendingAttachments.push_back({1, rt::Bytes(tag.begin(), tag.end()), tag + ".txt"});
        std::string number;
        std::vector<std::string> messages;
        for (int attempt = 0; attempt < kAttemptsPerRecord; ++attempt) {
            // Read before each submission, because success closes the window and a refusal may
            // leave a different number in the box for the next attempt.
            number = rt::ui::text(units::编辑框_编号);
            // Cleared for each attempt, so the codes compared below come from this submission
            // alone.
            records_session::clearJournals();
            rt::ui::clearShownMessages();
            Steps::submit();
            messages = shownMessageCodes();
            // Only the exact refusal is tried again. Success and any other message both leave the
            // loop, and the check after it tells them apart.
            if (messages != std::vector<std::string>{"001_041_00015"}) break;
            std::printf("refused %s %s\n", tag.c_str(), number.c_str());
            // The next attempt submits from this same window, so a refusal must not have closed
            // it.
            ASSERT_TRUE(rt::ui::isLoaded(kWindow));
        }
        // Also fails when every attempt was refused, since the last refusal is then still in
        // messages.
        ASSERT_EQ(messages, std::vector<std::string>{"001_041_00020"}) << "number " << number;
        ASSERT_FALSE(rt::ui::isLoaded(kWindow));
        std::printf("stored %s %s\n", tag.c_str(), number.c_str());
    }
}

using RecordsSubmitConcurrency = SubmitWindowTest;

TEST_F(RecordsSubmitConcurrency, TwoProcessesStoreEveryRecordOnceWithItsOwnDocument) {
    // The numbers are later expected to run from 1 to 200, which holds only if the series starts
    // empty.
    ASSERT_EQ(scalar("select count(*) from cs_gl where left(`编号`,11)='" + kSeries + "'"), "0");
    // Attachments present beforehand are subtracted at the end, so only those of the workers are
    // counted.
    const std::string attachmentsBefore = scalar("select count(*) from cs_fj");

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<testsupport::ChildTestRun>> workers;
    for (int id = 1; id <= kWorkers; ++id) {
        // Both processes are started before either is waited for; otherwise they would submit one
        // after the other and never compete. Each gets its own id and log file but the same
        // database.
        workers.push_back(std::make_unique<testsupport::ChildTestRun>(
            "RecordsSubmitConcurrencyWorker.*",
            std::vector<std::pair<std::string, std::string>>{{kDatabaseVariable, db_.name()},
                                                             {kWorkerVariable, std::to_string(id)}},
            testsupport::buildDir() + "/" + db_.name() + "_w" + std::to_string(id) + ".log"));
        ASSERT_TRUE(workers.back()->started());
    }
    // One deadline for both, counted from before the first start, so waiting for the second worker
    // does not extend the limit.
    const auto deadline = start + std::chrono::minutes(3);
    std::map<std::string, std::string> numberOfTag;
    int refusals = 0;
    for (const auto& worker : workers) {
        ASSERT_TRUE(worker->waitUntil(deadline)) << worker->output();
        const std::string output = worker->output();
        EXPECT_EQ(worker->exitCode(), 0) << output;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word, tag, number;
            words >> word;
            // Other lines of the worker's output, such as the test framework's own, match neither
            // word and are ignored. A "stored" line counts only with both tag and number present.
            if (word == "stored" && words >> tag >> number) {
                // A tag reported as stored twice keeps its first number and fails here.
                EXPECT_TRUE(numberOfTag.emplace(tag, number).second) << tag;
            } else if (word == "refused") {
                ++refusals;
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu records by %d processes in %.1f s, %d refusals and renumberings\n",
                numberOfTag.size(), kWorkers, seconds, refusals);
    RecordProperty("refusals", refusals);
    RecordProperty("milliseconds", static_cast<int>(seconds * 1000));
    // Stops the test if any record went unreported, as the comparisons below look each stored tag
    // up in this map.
    ASSERT_EQ(numberOfTag.size(), static_cast<std::size_t>(kWorkers * kRecordsPerWorker));

    // Each record holds the one tag it was written with, under the number its worker saw.
    std::map<std::string, std::string> tagOfNumber;
    {
        rt::db::RecordSet rows(rt::db::query(
            db_.connection(),
            "select `编号`,`测试备注`,`是否有测试附件`,`测试附件文件名` from cs_gl where "
            "`模块编号`='M02' and `测试类型`='test_6'"));
        ASSERT_TRUE(rows.valid());
        EXPECT_EQ(rt::db::rowCount(rows.handle()), kWorkers * kRecordsPerWorker);
        for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle())) {
            const std::string number = rt::db::fieldText(rows.handle(), "编号");
            // The document is stored compressed and the tag sits within its content, so it is
            // unpacked and searched instead of compared whole.
            const std::vector<std::string> tags = tagsIn(
                textOf(rt::compression::decompress(rt::db::fieldBytes(rows.handle(), "测试备注"))));
            // No tag would mean the document was lost, two that documents were mixed. Stopping
            // here also protects the use of tags[0] below.
            ASSERT_EQ(tags.size(), 1U) << number;
            const auto claimed = numberOfTag.find(tags[0]);
            // The number the worker saw when it submitted must be the one in the database, so a
            // number changed silently during the save is caught.
            EXPECT_TRUE(claimed != numberOfTag.end() && claimed->second == number) << tags[0];
            EXPECT_EQ(rt::db::fieldText(rows.handle(), "测试附件文件名"), tags[0] + ".txt");
            EXPECT_EQ(rt::db::fieldText(rows.handle(), "是否有测试附件"), "1");
            EXPECT_TRUE(tagOfNumber.emplace(number, tags[0]).second) << "twice: " << number;
        }
    }
    // No number given twice and none skipped: each is one more than the highest stored.
    std::set<std::string> expectedNumbers;
    // Comparing against the full set from M02_test_6_1 to M02_test_6_200 reveals a gap as well as
    // a number beyond the end, which a mere count would miss.
    for (int n = 1; n <= kWorkers * kRecordsPerWorker; ++n)
        expectedNumbers.insert(kSeries + std::to_string(n));
    std::set<std::string> numbers;
    for (const auto& entry : tagOfNumber)
        numbers.insert(entry.first);
    EXPECT_EQ(numbers, expectedNumbers);
    std::set<std::string> tags;
    for (const auto& entry : tagOfNumber)
        tags.insert(entry.second);
    // Numbers are already unique as keys, so fewer tags than records means that one document was
    // stored under two numbers.
    EXPECT_EQ(tags.size(), numberOfTag.size()) << "a tag on two records";

    // One attachment per record, under the record's number, holding the record's tag.
    EXPECT_EQ(scalar("select count(*) - " + attachmentsBefore + " from cs_fj"),
              std::to_string(kWorkers * kRecordsPerWorker));
    // The join limits the check to attachments whose number belongs to a stored record of the
    // series; together with the row count this shows that none hangs on a number without a record.
    rt::db::RecordSet attachments(
        rt::db::query(db_.connection(),
                      "select f.`编号`,f.`附件` from cs_fj f join cs_gl g on "
                      "g.`编号`=f.`编号` where g.`模块编号`='M02' and "
                      "g.`测试类型`='test_6'"));
    ASSERT_TRUE(attachments.valid());
    EXPECT_EQ(rt::db::rowCount(attachments.handle()), kWorkers * kRecordsPerWorker);
    std::set<std::string> attachedNumbers;
    for (; !rt::db::atEnd(attachments.handle()); rt::db::next(attachments.handle())) {
        const std::string number = rt::db::fieldText(attachments.handle(), "编号");
        // A number missing from the map yields an empty string here, which cannot equal an
        // attachment that holds a tag.
        EXPECT_EQ(textOf(rt::db::fieldBytes(attachments.handle(), "附件")), tagOfNumber[number])
            << number;
        // With 200 rows and no number repeated, each of the 200 records has exactly one
        // attachment.
        EXPECT_TRUE(attachedNumbers.insert(number).second) << "two attachments on " << number;
    }
}

}  // namespace
