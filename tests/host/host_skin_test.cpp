// The skin's colours and picture files, read as the module reads them: the path from the
// routine, the file whole, a picture out of a group by index.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostsupport/call_journal.h"
#include "runtime/bytes.h"
#include "runtime/codec.h"
#include "runtime/files.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/qt_application.h"

namespace {

using Colour = std::int32_t();
using Path = const char*();

// Pictures are told apart as texts: GCC 12 at -O3 reports a false -Wstringop-overread when
// byte vectors are ordered.
std::string textOf(const rt::Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

QImage imageOf(const rt::Bytes& bytes) {
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
    return image;
}

// More than one colour (alpha included): not a blank or a plain fill.
bool hasDrawing(const QImage& image) {
    if (image.isNull()) return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (argb.pixel(x, y) != first) return true;
        }
    }
    return false;
}

std::vector<int> range(int from, int to) {
    std::vector<int> values;
    for (int i = from; i <= to; ++i)
        values.push_back(i);
    return values;
}

class HostSkin : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        testsupport::qtApplication();
        ASSERT_TRUE(rt::ui::ensureApplication());
        // A cache folder of this run, so that the files are made here, not taken from before.
        char pattern[] = "/tmp/host-skin-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        cacheRoot_ = pattern;
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) oldRuntimeDir_ = old;
        setenv("XDG_RUNTIME_DIR", cacheRoot_.c_str(), 1);
        library_.emplace("hostskin");
        ASSERT_TRUE(library_->loaded()) << library_->error();
    }
    static void TearDownTestSuite() {
        library_.reset();
        if (oldRuntimeDir_) {
            setenv("XDG_RUNTIME_DIR", oldRuntimeDir_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(cacheRoot_, ignored);
    }
    void SetUp() override { ASSERT_TRUE(library_ && library_->loaded()); }

    template <typename Signature>
    static Signature* routine(const std::string& name) {
        auto* found = library_ ? library_->routine<Signature>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The routine's path in UTF-8, as the module would open it.
    static std::string pathFrom(const std::string& name) {
        Path* get = routine<Path>(name);
        if (get == nullptr) return {};
        const char* answer = get();
        return rt::gbk::toUtf8(answer != nullptr ? answer : "").value_or("");
    }
    static rt::Bytes fileOf(const std::string& name) {
        const std::string path = pathFrom(name);
        EXPECT_FALSE(path.empty()) << name;
        return rt::files::readAll(path).value_or(rt::Bytes{});
    }

    static inline std::optional<testsupport::HostLibrary> library_;
    static inline std::string cacheRoot_;
    static inline std::optional<std::string> oldRuntimeDir_;
};

TEST_F(HostSkin, ColoursAreALightBackgroundAndADarkerBorder) {
    const std::int32_t background = routine<Colour>("外部接口_界面色_取背景颜色")();
    const std::int32_t border = routine<Colour>("外部接口_界面色_取边框颜色")();
    int backgroundSum = 0;
    int borderSum = 0;
    for (int shift : {0, 8, 16}) {
        EXPECT_GE((background >> shift) & 0xFF, 0xD0) << "channel " << shift;
        backgroundSum += (background >> shift) & 0xFF;
        borderSum += (border >> shift) & 0xFF;
    }
    EXPECT_EQ(background & 0xFF000000, 0);
    EXPECT_EQ(border & 0xFF000000, 0);
    EXPECT_LT(borderSum + 90, backgroundSum);
    EXPECT_FALSE(hostsupport::journal::entriesOf("外部接口_界面色_取背景颜色").empty());
}

// Every index the module's windows name is a drawn picture that is not the generic one; every
// other index of the group is the generic picture, never a blank.
TEST_F(HostSkin, PictureGroupsHoldADrawnPictureAtEveryIndexTheModuleNames) {
    std::vector<int> superButtons;
    for (int first : {21, 30, 33, 36, 39, 78, 96, 120, 123, 126, 135}) {
        for (int i : range(first, first + 2))
            superButtons.push_back(i);
    }
    const struct {
        const char* routine;
        std::vector<int> named;
        int unnamed;  // an index no window uses
        bool triples;
    } groups[] = {
        {"外部接口_界面色_取工具条图片组",
         {0, 3, 4, 9, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141},
         1,
         false},
        {"外部接口_界面色_取超级按钮图片组", superButtons, 50, true},
        {"外部接口_界面色_取树型框小图片图片组", {0, 1, 2}, -1, false},
    };
    for (const auto& group : groups) {
        SCOPED_TRACE(group.routine);
        const rt::Bytes bytes = fileOf(group.routine);
        const int count = rt::ui::pictureCount(bytes);
        ASSERT_GT(count, group.named.back());
        const rt::Bytes generic =
            group.unnamed >= 0 ? rt::ui::pictureFromGroup(bytes, group.unnamed) : rt::Bytes{};
        for (int index = 0; index < count; ++index) {
            EXPECT_TRUE(hasDrawing(imageOf(rt::ui::pictureFromGroup(bytes, index))))
                << "picture " << index;
        }
        std::set<std::string> distinct;
        for (int index : group.named) {
            const rt::Bytes picture = rt::ui::pictureFromGroup(bytes, index);
            EXPECT_NE(picture, generic) << "picture " << index << " is the generic one";
            distinct.insert(textOf(picture));
        }
        // No two named pictures alike: in the super-button group not even a state of one.
        EXPECT_EQ(distinct.size(), group.named.size());
        if (group.triples) {
            // Hot is lighter than normal, pressed darker.
            const auto brightness = [&bytes](int index) {
                const QImage image = imageOf(rt::ui::pictureFromGroup(bytes, index));
                qint64 sum = 0;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        sum += qGray(image.pixel(x, y)) * qAlpha(image.pixel(x, y));
                    }
                }
                return sum;
            };
            EXPECT_GT(brightness(37), brightness(36));
            EXPECT_LT(brightness(38), brightness(36));
        }
    }
}

TEST_F(HostSkin, BannerAndPaneButtonPicturesAreImages) {
    const QImage banner = imageOf(fileOf("外部接口_界面色_取子窗口图片"));
    EXPECT_EQ(banner.size(), QSize(800, 60));
    EXPECT_TRUE(hasDrawing(banner));

    std::set<std::string> pictures;
    for (const char* kind : {"最小化", "最大化", "恢复"}) {
        for (const char* state : {"正常", "点燃", "禁止", "按下"}) {
            const std::string name = std::string("外部接口_界面色_取") + kind + state + "图片";
            SCOPED_TRACE(name);
            const rt::Bytes bytes = fileOf(name);
            const QImage image = imageOf(bytes);
            EXPECT_EQ(image.size(), QSize(16, 16));
            EXPECT_TRUE(hasDrawing(image));
            pictures.insert(textOf(bytes));
        }
    }
    EXPECT_EQ(pictures.size(), 12u);
}

TEST_F(HostSkin, AFileThatHasGoneIsMadeAgain) {
    const std::string path = pathFrom("外部接口_界面色_取超级按钮图片组");
    ASSERT_FALSE(path.empty());
    const rt::Bytes before = rt::files::readAll(path).value_or(rt::Bytes{});
    ASSERT_GT(rt::ui::pictureCount(before), 137);
    ASSERT_TRUE(std::filesystem::remove(path));
    EXPECT_EQ(pathFrom("外部接口_界面色_取超级按钮图片组"), path);
    EXPECT_EQ(rt::files::readAll(path).value_or(rt::Bytes{}), before);
    // Under the user's own folder.
    EXPECT_EQ(path.rfind(cacheRoot_, 0), 0u) << path;
}

}  // namespace
