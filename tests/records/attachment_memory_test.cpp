// A 50 MB attachment stored, saved as a file and opened: the copies come out whole, and none of
// the three steps holds a second copy of the content. Measured in a child process of its own, so
// that no other test's memory weighs in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "frame/module_state.h"
#include "module/register_windows.h"
#include "records/main_window_controller.h"
#include "records/main_window_record_display.h"
#include "rules/attachment_size.h"
#include "runtime/bytes.h"
#include "runtime/compression.h"
#include "runtime/files.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/report_list.h"
#include "services/test_record_tables.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

namespace fs = std::filesystem;
namespace records = testmanage::records;
namespace units = testmanage::forms::main_window;

constexpr std::size_t kAttachmentBytes = std::size_t{50} << 20;

// A field of /proc/self/status in bytes; 0 when it cannot be read.
std::size_t statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stoull(line.substr(key.size() + 1)) << 10;
    }
    return 0;
}

// What `step` adds to the peak resident memory beyond what was resident before it.
template <class Step>
std::size_t peakAddedBy(Step&& step) {
    // "5" starts a new peak at the resident size of now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const std::size_t before = statusBytes("VmRSS");
    step();
    const std::size_t peak = statusBytes("VmHWM");
    return peak > before ? peak - before : 0;
}

constexpr std::uint64_t kHashStart = 14695981039346656037ULL;

std::uint64_t hashOf(const std::uint8_t* data, std::size_t size, std::uint64_t hash) {
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ULL;
    return hash;
}

// Read in pieces, as the file may be as large as the attachment.
std::optional<std::uint64_t> fileHash(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> piece(std::size_t{1} << 20);
    std::uint64_t hash = kHashStart;
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        if (got <= 0) {
            ::close(fd);
            return got == 0 ? std::optional<std::uint64_t>(hash) : std::nullopt;
        }
        hash = hashOf(piece.data(), static_cast<std::size_t>(got), hash);
    }
}

// Bytes that neither repeat nor compress.
rt::Bytes generatedBytes(std::size_t count) {
    rt::Bytes bytes(count);
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (std::uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = static_cast<std::uint8_t>(state >> 32);
    }
    return bytes;
}

double megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / 1048576.0;
}

// The session of the child: the module on a test database of its own, MainWindow loaded, the
// user's folder in a sandbox; all of it undone when it ends.
class ChildSession {
  public:
    ChildSession() {
        std::string pattern = (fs::temp_directory_path() / "attachment-memory-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        sandbox_ = pattern;
        fs::create_directory(sandbox_ / "xdg");
        fs::permissions(sandbox_ / "xdg", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", (sandbox_ / "xdg").c_str(), 1);
        if (!testsupport::startUiApplication() || !records_session::bindHostRoutines() ||
            !db_.ready()) {
            return;
        }
        testmanage::registerWindows();
        testmanage::CreateModuleState();
        stateCreated_ = true;
        records_session::signIn(db_.connection(), "1001", "0410");
        if (!rt::ui::loadNonModal(testmanage::forms::MainWindow)) return;
        rt::ui::processEvents();
        testmanage::BindRecordDisplayEvents();
        ready_ = true;
    }
    ~ChildSession() {
        records_session::unloadMainWindow();
        if (stateCreated_) testmanage::ReleaseModuleState();
        testmanage::g_dbHandle = 0;
        std::error_code error;
        if (!sandbox_.empty()) fs::remove_all(sandbox_, error);
    }
    ChildSession(const ChildSession&) = delete;
    ChildSession& operator=(const ChildSession&) = delete;

    bool ready() const { return ready_; }
    const fs::path& sandbox() const { return sandbox_; }

  private:
    fs::path sandbox_;
    testsupport::TestDatabase db_;
    bool stateCreated_ = false;
    bool ready_ = false;
};

// Runs in the child: 0 when the copies are whole and every step stayed within its bound.
int storeSaveAndOpen() {
    const ChildSession session;
    if (!session.ready()) {
        std::fprintf(stderr, "the session did not start\n");
        return 2;
    }
    // The pending attachment holds the file's bytes by design; storing adds no copy of them.
    testmanage::g_pendingAttachments = {{1, generatedBytes(kAttachmentBytes), "big.bin"}};
    const rt::Bytes& content = testmanage::g_pendingAttachments.front().data;
    const std::uint64_t expected = hashOf(content.data(), content.size(), kHashStart);
    std::int64_t id = 0;
    const std::size_t written = peakAddedBy([&] {
        if (!records::InsertAttachmentRow({"CS-900", "测试附件", "big.bin", "P01", "M01"},
                                          records::AttachmentColumnOrder::ProjectThenModule)) {
            return;
        }
        id = records::InsertedAttachmentId();
        if (!records::WriteAttachmentContent(id, content)) id = 0;
    });
    std::string sizeText;
    const std::size_t measured = peakAddedBy(
        [&] { sizeText = records::AttachmentSizeText(testmanage::g_pendingAttachments); });
    // The bundle built whole and compressed, as measuring must give without building it.
    const std::string bundleText = testmanage::rules::megabyteText(
        rt::compression::compress(records::AttachmentBundle({content})).size(), 2);
    testmanage::g_pendingAttachments.clear();
    testmanage::g_pendingAttachments.shrink_to_fit();
    if (id <= 0) {
        std::fprintf(stderr, "the attachment was not stored\n");
        return 2;
    }

    const rt::ui::ControlRef list = units::超级列表框_附件内容;
    rt::ui::listClear(list);
    rt::ui::listAddRow(list, "big.bin", -1, static_cast<std::int32_t>(id));
    rt::ui::listSetCurrentRow(list, 0);
    testmanage::MainWindowController& controller = *testmanage::g_mainWindowController;

    const fs::path saved = session.sandbox() / "saved.bin";
    rt::ui::queueSaveFileAnswer(saved.string());
    const std::size_t savedPeak = peakAddedBy([&] { controller.SaveAttachmentAs(list); });
    const std::size_t openedPeak = peakAddedBy([&] { controller.OpenAttachment(list); });
    const std::vector<std::string> opened = rt::ui::shellOpened();

    std::fprintf(stderr,
                 "attachment %.1f MB: stored +%.1f MB (content written +%.1f MB, size text %s "
                 "+%.1f MB), saved +%.1f MB, opened +%.1f MB\n",
                 megabytes(kAttachmentBytes), megabytes(std::max(written, measured)),
                 megabytes(written), sizeText.c_str(), megabytes(measured), megabytes(savedPeak),
                 megabytes(openedPeak));
    bool whole = fileHash(saved) == expected;
    whole = opened.size() == 1 && fileHash(opened.front()) == expected && whole;
    whole = sizeText == bundleText && sizeText.rfind("50", 0) == 0 && whole;
    if (!whole) std::fprintf(stderr, "a copy is not the attachment\n");
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine and shadow memory make resident sizes say nothing here.
    const bool bounded = true;
#else
    const auto within = [](std::size_t added, double share) {
        return static_cast<double>(added) < share * static_cast<double>(kAttachmentBytes);
    };
    const bool bounded = within(written, 0.2) && within(measured, 0.2) && within(savedPeak, 1.2) &&
                         within(openedPeak, 1.2);
    if (!bounded) std::fprintf(stderr, "a step held more than one copy\n");
#endif
    std::fflush(stderr);
    return whole && bounded ? 0 : 1;
}

TEST(RecordsAttachmentMemory, StoringSavingAndOpeningHoldNoSecondCopy) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(storeSaveAndOpen()), ::testing::ExitedWithCode(0), "stored \\+");
}

}  // namespace
