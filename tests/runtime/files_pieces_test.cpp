// Files written from content that arrives piece by piece: whole or not at all, as writeAll.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "temp_folder_fixture.h"

namespace {

namespace fs = std::filesystem;
using rt::Bytes;
using rt::bytesOf;

class FilesInPieces : public TempFolderTest {};

// Hands `content` over in pieces of `pieceSize`, stopping with false after `stopAfter` pieces.
auto piecesOf(const Bytes& content, std::size_t pieceSize, int stopAfter = -1) {
    return [&content, pieceSize, stopAfter](const rt::files::PieceWriter& write) {
        int handed = 0;
        for (std::size_t at = 0; at < content.size(); at += pieceSize) {
            if (handed++ == stopAfter) return false;
            if (!write(content.data() + at, std::min(pieceSize, content.size() - at))) return false;
        }
        return stopAfter < 0;
    };
}

TEST_F(FilesInPieces, PiecesMakeTheWholeFile) {
    Bytes content(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i * 31 + i / 4096);
    ASSERT_TRUE(rt::files::writeInPieces(path("a.bin"), piecesOf(content, 65536)));
    EXPECT_EQ(rt::files::readAll(path("a.bin")), content);

    ASSERT_TRUE(rt::files::writeInPieces(path("a.bin"), piecesOf(bytesOf("short"), 2)));
    EXPECT_EQ(rt::files::readAll(path("a.bin")), bytesOf("short"));
    ASSERT_TRUE(rt::files::writeInPieces(path("none"), [](const auto&) { return true; }));
    EXPECT_EQ(rt::files::readAll(path("none")), Bytes{});
    EXPECT_EQ(names(), (std::vector<std::string>{"a.bin", "none"}));
}

// Content that does not come whole, or cannot be written, never replaces the old file.
TEST_F(FilesInPieces, AnIncompleteContentLeavesTheOldFile) {
    const Bytes old = bytesOf("the old file");
    ASSERT_TRUE(rt::files::writeAll(path("doc"), old));
    const Bytes content(4 * 65536, 0x5A);

    EXPECT_FALSE(rt::files::writeInPieces(path("doc"), piecesOf(content, 65536, 2)));
    EXPECT_EQ(rt::files::readAll(path("doc")), old);
    EXPECT_FALSE(rt::files::writeInPieces(path("new"), piecesOf(content, 65536, 0)));
    EXPECT_FALSE(fs::exists(path("new")));

    // A file size limit makes the second piece fail to write; the producer hears of it.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{100000, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool heard = false;
    const bool written = rt::files::writeInPieces(path("doc"), [&](const auto& write) {
        for (std::size_t at = 0; at < content.size(); at += 65536) {
            if (!write(content.data() + at, 65536)) {
                heard = true;
                return false;
            }
        }
        return true;
    });
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(written);
    EXPECT_TRUE(heard);
    EXPECT_EQ(rt::files::readAll(path("doc")), old);
    EXPECT_EQ(names(), std::vector<std::string>{"doc"}) << "no temporary file is left behind";
}

// A path that writeAll refuses is refused before any content is asked for.
TEST_F(FilesInPieces, ARefusedPathAsksForNoContent) {
    ASSERT_TRUE(rt::files::writeAll(path("victim"), bytesOf("original")));
    fs::create_symlink(path("victim"), path("link"));
    fs::create_directory(path("folder"));
    for (const std::string& refused :
         {path("link"), path("folder"), path("missing/file"), std::string()}) {
        SCOPED_TRACE(refused);
        bool asked = false;
        EXPECT_FALSE(rt::files::writeInPieces(refused, [&](const auto&) {
            asked = true;
            return true;
        }));
        EXPECT_FALSE(asked);
    }
    EXPECT_EQ(rt::files::readAll(path("victim")), bytesOf("original"));
}

// Names up to the file-name limit of 255 bytes are written and replaced, however close to it
// they come; the temporary name beside them stays within the limit too.
TEST_F(FilesInPieces, NamesUpToTheFileNameLimitAreWritten) {
    std::string chinese;
    for (int i = 0; i < 85; ++i)
        chinese += "附";  // 255 bytes, each character 3 of them
    const struct {
        const char* name;
        std::string fileName;
    } cases[] = {
        {"245 bytes", std::string(241, 'a') + ".txt"},
        {"246 bytes", std::string(242, 'b') + ".txt"},
        {"250 bytes", std::string(246, 'c') + ".txt"},
        {"255 bytes", std::string(251, 'd') + ".txt"},
        {"255 bytes in three-byte characters", chinese},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.fileName.size(), 255u);
        ASSERT_TRUE(rt::files::writeInPieces(path(c.fileName), piecesOf(bytesOf("old"), 2)));
        ASSERT_TRUE(rt::files::writeAll(path(c.fileName), bytesOf(c.name)));
        EXPECT_EQ(rt::files::readAll(path(c.fileName)), bytesOf(c.name));
        expected.push_back(c.fileName);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected) << "no temporary file is left behind";
}

}  // namespace
