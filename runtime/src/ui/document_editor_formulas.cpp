#include <QString>

#include <cmath>
#include <functional>
#include <optional>

#include "document_editor_tables.h"

namespace rt::ui::detail {

namespace {

// expression := term (('+'|'-') term)*, term := factor (('*'|'/') factor)*,
// factor := ('+'|'-') factor | number | cell | '(' expression ')'.
class FormulaParser {
  public:
    FormulaParser(const QString& text, const std::function<std::optional<double>(int, int)>& cell)
        : text_(text), cell_(cell) {}

    std::optional<double> parse() {
        const std::optional<double> value = expression();
        skipSpaces();
        if (!value || at_ != text_.size() || !std::isfinite(*value)) return std::nullopt;
        return value;
    }

  private:
    static constexpr int kMaxDepth = 64;

    void skipSpaces() {
        while (at_ < text_.size() && text_[at_].isSpace())
            ++at_;
    }

    bool take(QChar c) {
        skipSpaces();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    std::optional<double> expression() {
        std::optional<double> value = term();
        while (value) {
            if (take('+')) {
                const std::optional<double> right = term();
                value = right ? std::optional(*value + *right) : std::nullopt;
            } else if (take('-')) {
                const std::optional<double> right = term();
                value = right ? std::optional(*value - *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> term() {
        std::optional<double> value = factor();
        while (value) {
            if (take('*')) {
                const std::optional<double> right = factor();
                value = right ? std::optional(*value * *right) : std::nullopt;
            } else if (take('/')) {
                const std::optional<double> right = factor();
                value = right && *right != 0 ? std::optional(*value / *right) : std::nullopt;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> factor() {
        if (++depth_ > kMaxDepth) return std::nullopt;
        std::optional<double> value;
        if (take('-')) {
            value = factor();
            if (value) value = -*value;
        } else if (take('+')) {
            value = factor();
        } else if (take('(')) {
            value = expression();
            if (!take(')')) value = std::nullopt;
        } else {
            value = atom();
        }
        --depth_;
        return value;
    }

    std::optional<double> atom() {
        skipSpaces();
        const qsizetype start = at_;
        int column = 0;
        while (at_ < text_.size() && text_[at_].isLetter() && text_[at_].unicode() < 128) {
            column = column * 26 + (text_[at_].toUpper().unicode() - 'A' + 1);
            if (column > 100000) return std::nullopt;
            ++at_;
        }
        const bool isCell = at_ > start;
        const qsizetype digits = at_;
        while (at_ < text_.size() && (text_[at_].isDigit() || (!isCell && text_[at_] == '.')))
            ++at_;
        if (at_ == digits) return std::nullopt;
        bool ok = false;
        const double number = text_.mid(digits, at_ - digits).toDouble(&ok);
        if (!ok) return std::nullopt;
        if (!isCell) return number;
        if (number < 1 || number > 100000) return std::nullopt;
        return cell_(column - 1, static_cast<int>(number) - 1);
    }

    const QString& text_;
    const std::function<std::optional<double>(int, int)>& cell_;
    qsizetype at_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<double> evaluateCellFormula(
    const QString& formula, const std::function<std::optional<double>(int, int)>& cell) {
    return FormulaParser(formula, cell).parse();
}

}  // namespace rt::ui::detail
