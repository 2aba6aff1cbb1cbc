#include "document_bounds.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace rt::ui::detail {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A tag's name runs as far as the html reader reads it, so that "</table-x>" closes no table.
bool isNameChar(char c) {
    return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '>' || c == '/' ||
             c == '<' || c == '=' || c == '"' || c == '\'');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (lower(text[at + i]) != prefix[i]) return false;
    }
    return true;
}

// Elements that hold nothing, so they end where they start.
bool isEmptyElement(const std::string& name) {
    return name == "br" || name == "img" || name == "hr";
}

// Elements whose content the reader may take as raw text.
bool isRawTextElement(const std::string& name) {
    return name == "style" || name == "script" || name == "title" || name == "textarea";
}

struct Open {
    std::string name;
    bool table = false;
};

// Reads the html as the layout would be handed it, stopping at the first bound passed. Where the
// reading is uncertain (comments, raw text) an element is taken as opened and no close as
// closing: the counts can only come out higher than the html reader's, never lower.
class Measure {
  public:
    explicit Measure(QByteArrayView html) : html_(html) {}

    QString run() {
        while (at_ < html_.size() && reason_.isEmpty()) {
            const qsizetype next = html_.indexOf('<', at_);
            const qsizetype textEnd = next < 0 ? html_.size() : next;
            addMarkup(textEnd - at_);
            at_ = textEnd;
            if (next >= 0 && reason_.isEmpty()) readTag();
        }
        return reason_;
    }

  private:
    void refuse(const char* reason, qsizetype limit = 0) {
        if (!reason_.isEmpty()) return;
        reason_ = QString::fromUtf8(reason);
        if (limit > 0) reason_ = reason_.arg(limit);
    }

    void addMarkup(qsizetype size) {
        markup_ += size;
        if (markup_ > kMaxMarkupSize) refuse("文字与标记超过 %1 MB", kMaxMarkupSize >> 20);
    }

    void readTag() {
        const qsizetype start = at_;
        if (startsWithNoCase(html_, at_, "<!--")) {
            const qsizetype end = html_.indexOf("-->", at_ + 4);
            const qsizetype stop = end < 0 ? html_.size() : end + 3;
            countOpensIn(at_ + 4, end < 0 ? html_.size() : end);
            at_ = stop;
        } else if (at_ + 1 < html_.size() && html_[at_ + 1] == '/') {
            at_ += 2;
            const std::string name = readName();
            skipTagRest();
            close(name);
        } else if (at_ + 1 < html_.size() && isLetter(html_[at_ + 1])) {
            ++at_;
            const std::string name = readName();
            const qsizetype attributes = at_;
            skipTagRest();
            const bool cell = name == "td" || name == "th";
            open(name, cell ? cellWeight(attributes, at_) : 1);
            if (isRawTextElement(name)) skipRawText(name);
        } else if (at_ + 1 < html_.size() && (html_[at_ + 1] == '!' || html_[at_ + 1] == '?')) {
            // "<!doctype ...>", "<?xml ...?>": up to the first '>'.
            const qsizetype end = html_.indexOf('>', at_);
            countOpensIn(at_ + 2, end < 0 ? html_.size() : end);
            at_ = end < 0 ? html_.size() : end + 1;
        } else {
            ++at_;
        }
        addMarkup(at_ - start - dataUrlBytes_);
        dataUrlBytes_ = 0;
    }

    std::string readName() {
        std::string name;
        while (at_ < html_.size() && isNameChar(html_[at_]))
            name.push_back(lower(html_[at_++]));
        return name;
    }

    // The attributes up to the tag's '>'; quoted values read whole, data: URLs set aside.
    void skipTagRest() {
        while (at_ < html_.size()) {
            const char c = html_[at_];
            if (c == '>') {
                ++at_;
                return;
            }
            if (c == '"' || c == '\'') {
                const qsizetype end = html_.indexOf(c, at_ + 1);
                const qsizetype stop = end < 0 ? html_.size() : end;
                if (startsWithNoCase(html_, at_ + 1, "data:")) {
                    dataUrlBytes_ += stop - at_ - 1;
                } else {
                    countOpensIn(at_ + 1, stop);
                }
                at_ = end < 0 ? stop : stop + 1;
                continue;
            }
            // The reader may end the tag here and start another.
            if (c == '<') countOpensIn(at_, at_ + 2 + nameLength(at_ + 1));
            ++at_;
        }
    }

    void skipRawText(const std::string& name) {
        const QByteArray closeTag = "</" + QByteArray::fromStdString(name);
        qsizetype end = at_;
        while (end < html_.size()) {
            end = html_.indexOf("</", end);
            if (end < 0) end = html_.size();
            if (end == html_.size() || startsWithNoCase(html_, end, closeTag)) break;
            end += 2;
        }
        countOpensIn(at_, end);
        at_ = end;
    }

    // Text that the reader may yet take as tags: each "<name" counts as an element opened.
    void countOpensIn(qsizetype from, qsizetype to) {
        for (qsizetype i = html_.indexOf('<', from); i >= 0 && i + 1 < to && reason_.isEmpty();
             i = html_.indexOf('<', i + 1)) {
            if (!isLetter(html_[i + 1])) continue;
            std::string name;
            for (qsizetype j = i + 1; j < to && isNameChar(html_[j]); ++j)
                name.push_back(lower(html_[j]));
            open(name);
        }
    }

    qsizetype nameLength(qsizetype from) const {
        qsizetype end = from;
        while (end < html_.size() && isNameChar(html_[end]))
            ++end;
        return end - from;
    }

    // A table cell costs the layout as much as a few paragraphs, and its spans a little each.
    qsizetype cellWeight(qsizetype from, qsizetype to) const {
        return 3 + (spanOf(from, to, "colspan") + spanOf(from, to, "rowspan")) / 10;
    }

    // The number after the first "name=" in the tag, quoted or not; 0 without one.
    qsizetype spanOf(qsizetype from, qsizetype to, QByteArrayView name) const {
        for (qsizetype i = from; i + name.size() < to; ++i) {
            if (!startsWithNoCase(html_, i, name)) continue;
            qsizetype at = i + name.size();
            while (at < to &&
                   (html_[at] == ' ' || html_[at] == '=' || html_[at] == '"' || html_[at] == '\''))
                ++at;
            qsizetype value = 0;
            for (; at < to && html_[at] >= '0' && html_[at] <= '9' && value < kMaxLayoutWork; ++at)
                value = value * 10 + (html_[at] - '0');
            return value;
        }
        return 0;
    }

    void open(const std::string& name, qsizetype weight = 1) {
        work_ += weight << tables_;
        if (work_ > kMaxLayoutWork) refuse("内容过于复杂");
        if (name == "img" && ++images_ > kMaxImages) refuse("图片多于 %1 张", kMaxImages);
        if (isEmptyElement(name)) return;
        const bool table = name == "table";
        open_.push_back({name, table});
        if (table && ++tables_ > kMaxNestedTables) refuse("表格嵌套超过 %1 层", kMaxNestedTables);
        if (std::ssize(open_) > kMaxNestedElements)
            refuse("元素嵌套超过 %1 层", kMaxNestedElements);
    }

    void close(const std::string& name) {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (it->name != name) continue;
            const auto keep = open_.size() - static_cast<std::size_t>(it - open_.rbegin()) - 1;
            for (std::size_t i = keep; i < open_.size(); ++i)
                tables_ -= open_[i].table ? 1 : 0;
            open_.resize(keep);
            return;
        }
    }

    QByteArrayView html_;
    qsizetype at_ = 0;
    qsizetype markup_ = 0;
    qsizetype dataUrlBytes_ = 0;
    qsizetype work_ = 0;
    int images_ = 0;
    int tables_ = 0;
    std::vector<Open> open_;
    QString reason_;
};

}  // namespace

QString documentRefusal(QByteArrayView html) {
    return Measure(html).run();
}

QString plainTextRefusal(qsizetype size) {
    if (size <= kMaxMarkupSize) return {};
    return QString::fromUtf8("文字超过 %1 MB").arg(kMaxMarkupSize >> 20);
}

QString refusalText(const QString& reason) {
    return QString::fromUtf8("此文档无法显示：") + reason;
}

}  // namespace rt::ui::detail
