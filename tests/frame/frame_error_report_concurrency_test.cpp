// Error reports filed by several processes at once, and a filing killed halfway: every report is
// stored whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frame/error_report_connection.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "module/entry_points.h"
#include "runtime/codec.h"
#include "runtime/compression.h"
#include "runtime/db.h"
#include "testsupport/test_database.h"

namespace {

using Clock = std::chrono::steady_clock;

class FrameErrorReportConcurrency : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db_.ready());
        std::string missing;
        // The module's code runs inside this test program, so its host routines are bound here;
        // the forked children inherit the bindings.
        ASSERT_TRUE(testmanage::host::bindHostRoutines(&missing)) << missing;
        dir_ = std::filesystem::temp_directory_path() / ("frame-error-race-" + db_.name());
        std::filesystem::create_directories(dir_);
        settings_ = db_.writeSettingsFile(dir_.string());
        ASSERT_FALSE(settings_.empty());
        setenv("TM_ERROR_REPORT_SETTINGS", settings_.c_str(), 1);
        testmanage::g_dbHandle = 0;
    }
    void TearDown() override {
        // Closed while the settings file still exists, and before the next test points the module
        // at a database of its own.
        testmanage::CloseErrorReportConnection();
        testmanage::g_dbHandle = 0;
        unsetenv("TM_ERROR_REPORT_SETTINGS");
        std::filesystem::remove_all(dir_);
    }

    // A child that files through the module on a connection of its own; it never touches the
    // parent's connection and leaves by _exit, so nothing of the parent's is torn down twice.
    template <typename Body>
    pid_t spawn(Body body) {
        // fork answers 0 in the child, the child's id in the parent and -1 on failure, so callers
        // check for a positive id before waiting or killing.
        const pid_t pid = fork();
        if (pid == 0) {
            testmanage::g_dbHandle = 0;
            // The body's result becomes the exit status, which is how a child reports back to the
            // parent.
            const int code = body();
            _exit(code);
        }
        return pid;
    }

    // The connections caught inside the document write (its trigger shows as what they run).
    std::vector<std::string> writingDocuments() {
        // Runs on the parent's connection. Its own statement begins with select and so does not
        // match the pattern, and the database name keeps out work on other databases.
        rt::db::RecordSet set(rt::db::query(
            db_.connection(), "select id from information_schema.processlist where db = '" +
                                  db_.name() + "' and info like 'SET @slept%'"));
        std::vector<std::string> ids;
        // A failed query gives an invalid set and therefore an empty list, which the callers
        // cannot tell from no writer being found.
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            ids.push_back(rt::db::fieldText(set.handle(), "id"));
        return ids;
    }

    testsupport::TestDatabase db_;
    std::filesystem::path dir_;
    std::string settings_;
};

// Builds the document expected for a filing with version 1.0 and the note 备注, the values both
// tests pass; the error text is the part that varies.
std::string reportText(const std::string& errorText) {
    return "模块版本号：\r\n1.0\r\n\r\n" + errorText + "\r\n\r\n用户备注：\r\n备注";
}

// The first few, for a failure message.
std::string firstOf(const std::vector<std::string>& errorNos) {
    // An empty list gives an empty string, so comparing the result with "" is the actual check and
    // the text serves the message when it fails.
    std::string text;
    for (std::size_t i = 0; i < errorNos.size() && i < 5; ++i)
        text += errorNos[i] + " ";
    return text;
}

TEST_F(FrameErrorReportConcurrency, EightProcessesOfAHundredFilingsStoreEveryReport) {
    constexpr int kProcesses = 8;
    // An exit status carries only 0 to 255. At most 100 failures fit, whereas 256 of them would
    // read as 0 and pass for success.
    constexpr int kFilings = 100;
    // All start together: each waits for the parent to close the pipe.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        children.push_back(spawn([&, p] {
            // A read on a pipe ends only when all write ends are closed. The child inherits one
            // too, and keeping it open would make it wait for itself forever.
            close(gate[1]);
            char ignored = 0;
            while (read(gate[0], &ignored, 1) > 0) {
            }
            int failed = 0;
            for (int i = 0; i < kFilings; ++i) {
                const std::string errorNo =
                    "001_037_" + std::to_string(p) + "_" + std::to_string(i);
                // The error number is also passed as the error text, so each document is unique
                // and one stored under another filing's record is noticed.
                if (!testmanage::SendErrorReport(errorNo, "1001", "1.0", errorNo, "备注")) ++failed;
            }
            // The child leaves by _exit, which runs no destructors or exit handlers, so its
            // connection is closed explicitly.
            testmanage::CloseErrorReportConnection();
            return failed;
        }));
    }
    close(gate[0]);
    // Dropping the parent's write end opens the gate: once the children have closed theirs, the
    // pending reads return 0 and filing begins.
    close(gate[1]);

    // One deadline covers all the children together; it does not start anew for each.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    for (const pid_t child : children) {
        ASSERT_GT(child, 0);
        int status = 0;
        // With WNOHANG, waitpid answers 0 while the child is still running. A child past the
        // deadline is killed and then reaped by a blocking wait, so no zombie stays behind.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                ADD_FAILURE() << "a filer did not finish in time";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A child ended by a signal fails here, which keeps a crash apart from filings that merely
        // answered failure.
        EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "filings that answered failure";
    }

    EXPECT_EQ(db_.scalar("select count(*) from cs_gl"), std::to_string(kProcesses * kFilings));
    EXPECT_EQ(db_.scalar("select count(distinct 编号) from cs_gl"),
              std::to_string(kProcesses * kFilings));
    // Takes the part after the last underscore, so 037_test_1_800 gives 800. With 800 distinct
    // numbers and a highest of 800, the series runs from 1 to 800. The underscores are escaped
    // because LIKE takes a bare one as any character.
    EXPECT_EQ(db_.scalar("select max(cast(substring_index(编号, '_', -1) as unsigned)) from cs_gl "
                         "where 编号 like '037\\_test\\_1\\_%'"),
              std::to_string(kProcesses * kFilings))
        << "one series without gaps";

    std::map<std::string, bool> documents;
    rt::db::RecordSet rows(rt::db::query(db_.connection(), "select 错误编号, 测试备注 from cs_gl"));
    ASSERT_TRUE(rows.valid());
    for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle())) {
        const std::string errorNo = rt::db::fieldText(rows.handle(), "错误编号");
        const rt::Bytes stored = rt::db::fieldBytes(rows.handle(), "测试备注");
        // Keeps only whether the stored document equals the one expected for its own error number,
        // so a truncated or swapped document becomes false.
        documents[errorNo] = rt::compression::decompress(stored) ==
                             rt::bytesOf(rt::gbk::fromUtf8(reportText(errorNo)).value());
    }
    // Lost records and records with a wrong document are listed apart, as they point to different
    // failures.
    std::vector<std::string> missing;
    std::vector<std::string> wrongDocument;
    for (int p = 0; p < kProcesses; ++p) {
        for (int i = 0; i < kFilings; ++i) {
            const std::string errorNo = "001_037_" + std::to_string(p) + "_" + std::to_string(i);
            const auto found = documents.find(errorNo);
            if (found == documents.end()) {
                missing.push_back(errorNo);
            } else if (!found->second) {
                wrongDocument.push_back(errorNo);
            }
        }
    }
    EXPECT_EQ(firstOf(missing), "") << missing.size() << " were not stored";
    EXPECT_EQ(firstOf(wrongDocument), "") << wrongDocument.size() << " lack their report";
}

TEST_F(FrameErrorReportConcurrency, AFilingKilledBeforeItsDocumentIsWrittenLeavesNoRow) {
    // The document write waits long enough to be caught in the middle.
    ASSERT_TRUE(db_.exec(
        "create trigger slow_document before update on cs_gl for each row set @slept = sleep(60)"));
    const pid_t child = spawn([] {
        testmanage::SendErrorReport("001_037_9", "1001", "1.0", "崩溃了", "备注");
        return 0;
    });
    ASSERT_GT(child, 0);
    std::vector<std::string> writing;
    // Polls up to 400 times at 25 ms, about ten seconds, well inside the 60 seconds for which the
    // trigger holds the write.
    for (int i = 0; i < 400 && writing.empty(); ++i) {
        writing = writingDocuments();
        if (writing.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    {
        // Prints the server's connections and the row count while the write is still held, before
        // the kill changes them. The ifnull calls matter because concat gives null as soon as one
        // argument is null.
        rt::db::RecordSet set(
            rt::db::query(db_.connection(),
                          "select "
                          "concat(id,'|',ifnull(db,''),'|',command,'|',ifnull(state,''),'|',ifnull("
                          "info,'')) x from information_schema.processlist"));
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            std::cerr << "PL " << rt::db::fieldText(set.handle(), "x") << "\n";
        std::cerr << "rows " << db_.scalar("select count(*) from cs_gl") << "\n";
    }
    // SIGKILL cannot be caught, so the child gets no chance to delete its record or end its
    // transaction.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Checked only after the child has been killed and reaped, so a failure here leaves no process
    // behind. Exactly one writer is needed, because its id is used below.
    ASSERT_EQ(writing.size(), 1U) << "the filing never reached its document";
    // The server notices a dead client only after the statement: end it as it would.
    ASSERT_TRUE(db_.exec("kill " + writing[0]));
    // Waits until the held statement has left the process list before the trigger is dropped.
    for (int i = 0; i < 400 && !writingDocuments().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(db_.exec("drop trigger slow_document"));
    // Waits for the connection itself to disappear, so that the rows are not counted while the
    // server is still ending it.
    for (int i = 0; i < 400 && db_.scalar("select count(*) from information_schema.processlist "
                                          "where id = " +
                                          writing[0]) != "0";
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));

    EXPECT_EQ(db_.scalar("select count(*) from cs_gl"), "0")
        << "the record stayed without its document";
}

}  // namespace
