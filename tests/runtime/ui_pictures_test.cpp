/*
 * Checks picture groups, which are a small header with the cell size followed by one PNG sheet,
 * and the icons made for file names. Helpers build PNG bytes and groups by hand and decode the
 * answers back to images, so that comparisons run on pixels and not on encoded bytes. Some groups
 * come from makePictureGroup and others are hand-built, which covers both writing and reading.
 * Malformed groups are expected to give a count of 0 and empty bytes.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>
#include <vector>

#include "runtime/ui/pictures.h"
#include "testsupport/qt_application.h"

namespace {

using rt::Bytes;

Bytes png(const QImage& image) {
    QByteArray data;
    // The buffer writes into data through a pointer, so data is declared first and outlives it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

Bytes solid(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return png(image);
}

// Bytes that do not decode leave the image null, with size 0 by 0, so the size checks in the tests
// also catch a failed decoding.
QImage decoded(const Bytes& bytes) {
    QImage image;
    image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
    return image;
}

// Writes both numbers as 32 bits, low byte first: 16 becomes 10 00 00 00 in hex. The cast to
// unsigned turns -16 into F0 FF FF FF, which lets a test store a negative size.
Bytes header(int cellWidth, int cellHeight) {
    Bytes bytes = rt::bytesOf("TMPG");
    for (int value : {cellWidth, cellHeight}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(
                static_cast<std::uint8_t>((static_cast<std::uint32_t>(value) >> shift)));
        }
    }
    return bytes;
}

Bytes withHeader(int cellWidth, int cellHeight, const Bytes& image) {
    Bytes bytes = header(cellWidth, cellHeight);
    bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kHalfBlue(0, 0, 255, 128);

TEST(UiPictures, MadeGroupAnswersEachCellScaledWithAlpha) {
    // Sources smaller and larger than the cell: every one is scaled into it.
    const Bytes group = rt::ui::makePictureGroup(
        {solid(8, 8, kRed), solid(40, 40, kGreen), solid(16, 16, kHalfBlue)}, 16, 16);
    ASSERT_FALSE(group.empty());
    EXPECT_EQ(rt::ui::pictureCount(group), 3);
    const QColor expected[] = {kRed, kGreen, kHalfBlue};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QImage cell = decoded(rt::ui::pictureFromGroup(group, i));
        ASSERT_EQ(cell.size(), QSize(16, 16));
        // Corners are looked at as well as the middle, so a picture that did not fill its cell
        // would fail. Sources of a single colour let the comparison be exact after scaling, alpha
        // 128 included.
        for (QPoint at : {QPoint(0, 0), QPoint(8, 8), QPoint(15, 15)}) {
            EXPECT_EQ(cell.pixelColor(at).rgba(), expected[i].rgba());
        }
    }
    // Indexes start at 0, so -1 and 3 are the nearest ones outside a group of three.
    EXPECT_TRUE(rt::ui::pictureFromGroup(group, -1).empty());
    EXPECT_TRUE(rt::ui::pictureFromGroup(group, 3).empty());
}

TEST(UiPictures, CellsRunRowByRowAcrossTheSheet) {
    // A sheet of 3 columns and 2 rows, as groups from elsewhere come: cell i has red = 40 * i.
    QImage sheet(3 * 10, 2 * 10, QImage::Format_ARGB32);
    for (int i = 0; i < 6; ++i) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Example: cell 4 has column 1 and row 1, so it fills pixels 10 to 19 both ways
                // with red 160. The largest red, 200 for cell 5, still fits in a byte.
                sheet.setPixelColor((i % 3) * 10 + x, (i / 3) * 10 + y, QColor(40 * i, 0, 7));
            }
        }
    }
    const Bytes group = withHeader(10, 10, png(sheet));
    // The hand-built header holds no count; it follows from the sizes: 30 / 10 columns times 20 /
    // 10 rows give 6.
    EXPECT_EQ(rt::ui::pictureCount(group), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QImage cell = decoded(rt::ui::pictureFromGroup(group, i));
        ASSERT_EQ(cell.size(), QSize(10, 10));
        EXPECT_EQ(cell.pixelColor(0, 0), QColor(40 * i, 0, 7));
        EXPECT_EQ(cell.pixelColor(9, 9), QColor(40 * i, 0, 7));
    }
}

TEST(UiPictures, MalformedGroupsAnswerNothing) {
    // With cells of 16 by 16 this sheet makes a well-formed group of two, so each case that alters
    // it is refused for its own defect.
    const Bytes sheet = solid(32, 16, kRed);
    Bytes wrongMagic = withHeader(16, 16, sheet);
    wrongMagic[0] = 'X';
    Bytes truncated = withHeader(16, 16, sheet);
    // Half the length still covers the whole header, so the cut falls in the PNG data.
    truncated.resize(truncated.size() / 2);
    const struct {
        const char* name;
        Bytes group;
    } cases[] = {
        {"empty", {}},
        {"header only", header(16, 16)},
        {"wrong magic", wrongMagic},
        {"zero cell width", withHeader(0, 16, sheet)},
        {"negative cell height", withHeader(16, -16, sheet)},
        {"cell larger than the sheet", withHeader(64, 16, sheet)},
        {"truncated image", truncated},
        {"not an image", withHeader(16, 16, rt::bytesOf("not a png at all"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::ui::pictureCount(c.group), 0);
        EXPECT_TRUE(rt::ui::pictureFromGroup(c.group, 0).empty());
    }
    EXPECT_TRUE(rt::ui::makePictureGroup({}, 16, 16).empty());
    EXPECT_TRUE(rt::ui::makePictureGroup({solid(4, 4, kRed)}, 0, 16).empty());
    // The first picture is good: one that does not decode is enough to refuse the whole group, and
    // it is not just skipped.
    EXPECT_TRUE(rt::ui::makePictureGroup({solid(4, 4, kRed), rt::bytesOf("junk")}, 16, 16).empty());
}

TEST(UiPictures, FileTypeIconsAreSquarePngsOfTheAskedSize) {
    testsupport::qtApplication();
    for (int size : {16, 32, 48}) {
        // A name without an extension and the empty name must give an icon as well.
        for (const char* name : {"a.txt", "b.doc", "c.png", "noext", ""}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
            const QImage icon = decoded(rt::ui::fileTypeIcon(name, size));
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(icon.size(), QSize(size, size));
            // Something is drawn: not a blank transparent square.
            bool painted = false;
            // Both loops stop at the first pixel that is not fully transparent.
            for (int y = 0; y < size && !painted; ++y) {
                for (int x = 0; x < size && !painted; ++x)
                    painted = qAlpha(icon.pixel(x, y)) > 0;
            }
            EXPECT_TRUE(painted);
        }
    }
}

TEST(UiPictures, FileTypeIconsComeFromTheIconTheme) {
    testsupport::qtApplication();
    // With the theme found, text and image files get their own icons; with the drawn fallback
    // alone they would be the same page.
    const QImage text = decoded(rt::ui::fileTypeIcon("a.txt", 32));
    const QImage image = decoded(rt::ui::fileTypeIcon("c.png", 32));
    const QImage document = decoded(rt::ui::fileTypeIcon("b.doc", 32));
    EXPECT_NE(text, image);
    EXPECT_NE(text, document);
    // Neither the base name nor the case of the extension matters: both names give the same
    // pixels.
    EXPECT_EQ(text, decoded(rt::ui::fileTypeIcon("other.TXT", 32)));
}

}  // namespace
