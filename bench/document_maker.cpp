/*
 * Builds the made-up contents of test records: HTML documents, error texts, PNG images and
 * attached files, with all variety drawn from the caller's Rng. Small helpers return HTML
 * fragments that the document functions join between kHead and the closing tags. Images are packed
 * with zlib, framed as PNG chunks and put into the HTML as base64 text. Because the Rng is passed
 * by reference and advances, adding, dropping or reordering a draw changes what later calls
 * produce from the same seed.
 */
#include "document_maker.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "runtime/compression.h"
#include "runtime/text.h"
#include "sample_text.h"

namespace tmbench::documents {
namespace {

const std::string kParagraphStyle =
    "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px;\">";

// Opens html and body in the style of Qt's rich text export. Whoever starts a document with it
// must append "</body></html>".
const std::string kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
    "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style "
    "type=\"text/css\">\np, li { white-space: pre-wrap; }\nhr { height: 1px; border-width: 0; "
    "}\n</style></head><body style=\" font-family:'宋体'; font-size:9pt; font-weight:400; "
    "font-style:normal;\">\n";

std::string heading(const std::string& text) {
    return "<h3 style=\" margin-top:14px; margin-bottom:12px; margin-left:0px; "
           "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
           "font-size:large; font-weight:700;\">" +
           text + "</span></h3>\n";
}

// The body goes in unescaped, which lets the spans made by emphasised through; a literal < or & in
// plain text would be read as markup.
std::string paragraphHtml(const std::string& body) {
    return kParagraphStyle + body + "</p>\n";
}

std::string emphasised(Rng& rng, const std::string& text) {
    static const std::vector<std::string> styles = {
        " font-weight:700;", " color:#ff0000;", " font-weight:700; color:#0000ff;",
        " text-decoration: underline;", " font-style:italic;"};
    return "<span style=\"" + rng.pick(styles) + "\">" + text + "</span>";
}

// Takes rows parted by line breaks and cells parted by bars: "a|b\nc|d" becomes two rows of two
// cells.
std::string tableHtml(const std::string& cells) {
    std::string html =
        "<table border=\"1\" style=\" margin-top:12px; margin-bottom:0px; margin-left:0px; "
        "margin-right:0px; border-collapse:collapse;\" cellspacing=\"0\" cellpadding=\"4\">\n";
    for (const std::string& row : rt::text::split(cells, "\n")) {
        html += "<tr>";
        for (const std::string& cell : rt::text::split(row, "|"))
            html += "\n<td>" + kParagraphStyle + cell + "</p></td>";
        html += "</tr>\n";
    }
    return html + "</table>\n";
}

std::string logExcerpt(Rng& rng, const std::string& date) {
    std::string html;
    // Seconds since midnight. Each line adds 0 or more, so times don't run backwards, and twelve
    // lines of at most 90 seconds move the clock by 18 minutes at most.
    int second = rng.between(8 * 3600, 18 * 3600);
    const int lines = rng.between(4, 12);
    for (int i = 0; i < lines; ++i) {
        second += rng.between(0, 90);
        html += kParagraphStyle + "<span style=\" font-family:'Courier New';\">" +
                sample::logLine(rng, date, second) + "</span></p>\n";
    }
    return html;
}

std::string imageHtml(Rng& rng) {
    const rt::Bytes png = screenshotPng(rng, rng.between(32, 96), rng.between(16, 48));
    return kParagraphStyle + "<img src=\"data:image/png;base64," + base64(png) + "\" /></p>\n";
}

// PNG stores its integers with the highest byte first: 1280 (0x500) is written as 00 00 05 00.
void appendUint32Be(rt::Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Writes length, type, data and checksum. The length counts the data alone, while the CRC also
// covers the four type letters, so both are worked out separately. `type` must have at least four
// characters.
void appendChunk(rt::Bytes& png, const char* type, const rt::Bytes& data) {
    appendUint32Be(png, static_cast<std::uint32_t>(data.size()));
    // An offset rather than a pointer, since the inserts below may move the buffer.
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, png.data() + typeAt, static_cast<uInt>(4 + data.size()));
    appendUint32Be(png, static_cast<std::uint32_t>(crc));
}

// Lowest byte first, the reverse of the PNG helper; the value has to fit in 32 bits.
void appendUint32Le(rt::Bytes& out, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::string csvMeasurements(Rng& rng, const std::string& date) {
    std::string csv = "时间,请求数,平均耗时(ms),最大耗时(ms),错误数\n";
    const int rows = rng.between(40, 160);
    int second = 9 * 3600;
    for (int i = 0; i < rows; ++i) {
        // One row a minute, the first at 09:01; a 160th row would be stamped 11:40.
        second += 60;
        char line[96];
        std::snprintf(line, sizeof line, "%s %02d:%02d:00,%d,%d,%d,%d\n", date.c_str(),
                      second / 3600, (second / 60) % 60, rng.between(100, 5000),
                      rng.between(5, 400), rng.between(400, 9000), rng.below(12));
        csv += line;
    }
    return csv;
}

}  // namespace

std::string testDocument(Rng& rng, const std::string& date) {
    std::string html = kHead + heading(sample::title(rng));
    const int paragraphs = rng.between(4, 16);
    for (int i = 0; i < paragraphs; ++i) {
        std::string body = sample::paragraph(rng);
        // The highlighted phrase is appended inside the same paragraph, before paragraphHtml
        // closes it.
        if (rng.chance(0.2)) body += emphasised(rng, sample::title(rng));
        html += paragraphHtml(body);
    }
    if (rng.chance(0.5)) html += tableHtml(sample::tableCells(rng));
    if (rng.chance(0.3)) html += logExcerpt(rng, date);
    if (rng.chance(0.35)) html += imageHtml(rng);
    // largeTestDocument searches for this closing body tag to place its photo, so the two must
    // stay in step.
    return html + "</body></html>";
}

std::string feedbackDocument(Rng& rng) {
    std::string html = kHead + heading(rng.chance(0.7) ? "已修复" : "已处理");
    const int paragraphs = rng.between(1, 4);
    for (int i = 0; i < paragraphs; ++i)
        html += paragraphHtml(sample::feedbackParagraph(rng));
    if (rng.chance(0.2)) html += tableHtml(sample::tableCells(rng));
    return html + "</body></html>";
}

// Parts are separated by CRLF, unlike the bare line feeds used in the HTML documents.
std::string errorReportText(Rng& rng) {
    return "模块版本号：\r\n2.0.00." + std::to_string(rng.between(1, 9)) + "." +
           std::to_string(rng.between(1000, 1231)) + "\r\n\r\n" + sample::errorMessage(rng) +
           "\r\n\r\n用户备注：\r\n" + sample::paragraph(rng);
}

rt::Bytes screenshotPng(Rng& rng, int width, int height) {
    rt::Bytes raw;
    // Each row is one filter byte plus three bytes a pixel: 48 by 32 pixels take 145 * 32 = 4640
    // bytes.
    raw.reserve(static_cast<std::size_t>((width * 3 + 1) * height));
    const int barHeight = height / 4;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        // Decided once a row, so text-like rows alternate with blank ones. At height 32 the bar
        // fills rows 0 to 7, row 8 stays blank and text may begin at row 9.
        const bool textRow = y > barHeight && rng.chance(0.6);
        for (int x = 0; x < width; ++x) {
            // Bar pixels are D4 D4 E8, a bluish grey; the rest are near white, or a dark grey
            // below 96 where a text row gets a speck.
            std::uint8_t shade = y < barHeight ? 0xD4 : 0xF8;
            if (textRow && rng.chance(0.3)) shade = static_cast<std::uint8_t>(rng.below(96));
            raw.push_back(shade);
            raw.push_back(shade);
            raw.push_back(static_cast<std::uint8_t>(y < barHeight ? 0xE8 : shade));
        }
    }
    // compressBound gives the worst-case size for the buffer. compress2 then overwrites packedSize
    // with the real length, and the resize cuts off the unused tail, which would otherwise end up
    // in the IDAT chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    rt::Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    rt::Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    rt::Bytes header;
    appendUint32Be(header, static_cast<std::uint32_t>(width));
    appendUint32Be(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    // The format demands IHDR first and IEND last; IEND carries no data but still has its length
    // and CRC.
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

rt::Bytes noisePng(Rng& rng, int width, int height) {
    rt::Bytes raw;
    raw.reserve(static_cast<std::size_t>((width * 3 + 1) * height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            // One 64-bit draw serves a whole pixel: its three lowest bytes become red, green and
            // blue.
            const std::uint64_t v = rng.next();
            raw.push_back(static_cast<std::uint8_t>(v));
            raw.push_back(static_cast<std::uint8_t>(v >> 8));
            raw.push_back(static_cast<std::uint8_t>(v >> 16));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    rt::Bytes packed(packedSize);
    // Level 1, the fastest: random bytes hardly shrink, so a higher level would cost time on a
    // large photo and gain next to nothing.
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 1);
    packed.resize(packedSize);

    rt::Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    rt::Bytes header;
    appendUint32Be(header, static_cast<std::uint32_t>(width));
    appendUint32Be(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

std::string largeTestDocument(Rng& rng, const std::string& date, std::size_t storedBytes) {
    std::string html = testDocument(rng, date);
    // Base64 of random bytes packs back to about 3/4 of its text: the photo's bytes are what
    // the stored document ends up holding.
    const int width = 1280;
    // A row holds 3840 colour bytes, so 5 MB (5242880) gives 1365 rows. Sizes below one row still
    // yield a height of 1, as a PNG may not have zero rows.
    const int height = std::max(1, static_cast<int>(storedBytes / (3 * width)));
    const std::string photo = kParagraphStyle + "<img src=\"data:image/png;base64," +
                              base64(noisePng(rng, width, height)) + "\" /></p>\n";
    // Searched from the end to find the closing tag, so the photo lands inside the body; without
    // one it is appended.
    const std::size_t end = html.rfind("</body>");
    html.insert(end == std::string::npos ? html.size() : end, photo);
    return html;
}

Attachment largeAttachment(Rng& rng, const std::string& fileName, std::size_t bytes) {
    rt::Bytes content(bytes);
    for (std::size_t i = 0; i < bytes; i += 8) {
        const std::uint64_t v = rng.next();
        // Spreads one draw over eight bytes and stops at the end of the content: for 10 bytes the
        // second draw fills two. Zero bytes give an empty file.
        for (std::size_t k = 0; k < 8 && i + k < bytes; ++k)
            content[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    return {fileName, std::move(content)};
}

Attachment attachment(Rng& rng, const std::string& date) {
    // Draws 0 to 3; the default branch stands for 3, the list of steps, and also gives every path
    // a return.
    switch (rng.below(4)) {
        case 0: {
            std::string log;
            int second = rng.between(8 * 3600, 17 * 3600);
            const int lines = rng.between(30, 120);
            for (int i = 0; i < lines; ++i) {
                second += rng.between(0, 20);
                log += sample::logLine(rng, date, second) + "\n";
            }
            return {rng.chance(0.5) ? "日志.txt" : "运行日志.log", rt::bytesOf(log)};
        }
        case 1:
            return {"测试数据.csv", rt::bytesOf(csvMeasurements(rng, date))};
        case 2:
            return {"截图.png", screenshotPng(rng, rng.between(48, 160), rng.between(32, 96))};
        default: {
            std::string text = "复现步骤\n";
            const int steps = rng.between(5, 20);
            for (int i = 1; i <= steps; ++i)
                text += std::to_string(i) + ". " + sample::paragraph(rng) + "\n";
            return {"复现步骤.txt", rt::bytesOf(text)};
        }
    }
}

// Builds the bundle in memory to measure its packed size. Contents of 3 and 5 bytes make 4 + (4 +
// 3) + (4 + 5) = 20 bytes before packing. With no contents nothing is packed and the length stays
// 0; a packed bundle under about 5 KB rounds to 0 as well.
std::string sizeText(const std::vector<rt::Bytes>& contents) {
    double length = 0;
    if (!contents.empty()) {
        rt::Bytes bundle;
        appendUint32Le(bundle, contents.size());
        for (const rt::Bytes& content : contents) {
            appendUint32Le(bundle, content.size());
            bundle.insert(bundle.end(), content.begin(), content.end());
        }
        length = static_cast<double>(rt::compression::compressedSize({bundle}));
    }
    return rt::text::fromNumber(rt::text::round(length / 1048576.0, 2)) + "MB";
}

std::string base64(const rt::Bytes& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    // One or two bytes are left over. Two give three digits and one "=", so "Ma" becomes "TWE="; a
    // single byte gives two digits and "==".
    if (i < bytes.size()) {
        std::uint32_t v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace tmbench::documents
