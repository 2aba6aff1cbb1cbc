/*
 * Computes an arithmetic formula while parsing it, by recursive descent and without building a
 * tree. The grammar rules call each other down to a number or a reference, whose value comes from
 * the caller's resolver, and all move one shared position through the text. Two flags record
 * trouble on the way: one for broken syntax, which stops the parse, and one for a missing or
 * non-finite value, which lets it go on. The numbers returned after trouble are only placeholders;
 * the flags decide the final status.
 */
#include "runtime/formula.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace rt::formula {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Plain ASCII ranges, so the outcome does not depend on the locale.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// expression := term (('+' | '-') term)*
// term       := factor (('*' | '/') factor)*
// factor     := ('+' | '-') factor | '(' expression ')' | number | reference
// After the first syntax error every rule returns at once, so each character is looked at a
// bounded number of times. Arithmetic that fails (NoValue) goes on parsing to judge the syntax.
class Parser {
  public:
    Parser(std::string_view text, References references, const Resolver& resolve)
        : text_(text), references_(references), resolve_(resolve) {}

    Result run() {
        const double result = expression();
        skipBlanks();
        // Text left over after a complete expression is an error, as in "1 2" or "1e5", where the
        // number ends before the e.
        if (!broken_ && at_ != text_.size()) broken_ = true;
        // Syntax is judged before the value: "1/0)" is a SyntaxError although the division has
        // already set noValue_.
        if (broken_) return {Status::SyntaxError, 0};
        if (noValue_ || !std::isfinite(result)) return {Status::NoValue, 0};
        return {Status::Value, result};
    }

  private:
    void skipBlanks() {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }

    bool take(char c) {
        // The blanks stay skipped even when the character does not match, which is harmless
        // because blanks between tokens mean nothing.
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // A value that is no longer finite leaves the whole formula without one: 1/(big*big) must
    // not come back as 0.
    double checked(double v) {
        if (!std::isfinite(v)) noValue_ = true;
        return v;
    }

    double expression() {
        double result = term();
        while (!broken_) {
            if (take('+')) {
                // Adding each term to the running result makes the operators group from the left:
                // 10-4-3 is 6-3, which is 3.
                result = checked(result + term());
            } else if (take('-')) {
                result = checked(result - term());
            } else {
                break;
            }
        }
        return result;
    }

    double term() {
        double result = factor();
        while (!broken_) {
            if (take('*')) {
                result = checked(result * factor());
            } else if (take('/')) {
                const double divisor = factor();
                // A factor that broke the syntax also returns 0 and lands here; both flags are
                // then set and run reports the syntax error.
                if (divisor == 0) {
                    noValue_ = true;
                    result = 0;
                } else {
                    result = checked(result / divisor);
                }
            } else {
                break;
            }
        }
        return result;
    }

    double factor() {
        if (broken_) return 0;
        skipBlanks();
        if (at_ >= text_.size()) {
            broken_ = true;
            return 0;
        }
        const char c = text_[at_];
        if (c == '+' || c == '-' || c == '(') {
            // Signs and parentheses are what makes factor recurse, so both count towards the limit
            // that bounds the stack: "-(-1)" reaches depth 3. Returning without lowering depth_ is
            // fine once broken_ is set, as the parse is over.
            if (depth_ >= kMaxNesting) {
                broken_ = true;
                return 0;
            }
            ++depth_;
            ++at_;
            double result = 0;
            if (c == '(') {
                result = expression();
                if (!broken_ && !take(')')) broken_ = true;
            } else {
                // The sign takes a single factor, so it binds tighter than the operators and may
                // follow one: "2*-3" is -6 and "--2" is 2.
                result = factor();
                if (c == '-') result = -result;
            }
            --depth_;
            return result;
        }
        if (isDigit(c) || c == '.') return number();
        if (references_ == References::Bracketed && c == '[') return bracketed();
        if (references_ == References::CellNames && isLetter(c)) return cellName();
        broken_ = true;
        return 0;
    }

    // digits ["." digits] | "." digits
    double number() {
        const std::size_t start = at_;
        while (at_ < text_.size() && isDigit(text_[at_]))
            ++at_;
        const std::size_t intDigits = at_ - start;
        std::size_t fracDigits = 0;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            const std::size_t fracStart = at_;
            while (at_ < text_.size() && isDigit(text_[at_]))
                ++at_;
            fracDigits = at_ - fracStart;
        }
        // "3." and ".5" both pass; a lone "." has no digit on either side and fails.
        if (intDigits == 0 && fracDigits == 0) {
            broken_ = true;
            return 0;
        }
        double result = 0;
        // from_chars ignores the locale, so the point is the decimal separator everywhere.
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + at_, result,
                                                  std::chars_format::fixed);
        if (error == std::errc::result_out_of_range) {
            // Too large to be a double (a tiny one is never out of range in fixed notation).
            noValue_ = true;
            return 0;
        }
        if (error != std::errc{} || end != text_.data() + at_) broken_ = true;
        return result;
    }

    double bound(std::string_view name) {
        // An unset resolver is allowed and leaves every reference without a value.
        const std::optional<double> result = resolve_ ? resolve_(name) : std::nullopt;
        if (!result) {
            noValue_ = true;
            return 0;
        }
        // A resolver may hand back infinity or NaN, so its values pass the same test as computed
        // ones.
        return checked(*result);
    }

    double bracketed() {
        // The name runs to the first closing bracket, so it cannot contain one. Blanks inside are
        // part of it: "[ a ]" asks the resolver for " a ".
        const std::size_t close = text_.find(']', at_ + 1);
        if (close == std::string_view::npos) {
            broken_ = true;
            return 0;
        }
        const std::string_view name = text_.substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        return bound(name);
    }

    double cellName() {
        const std::size_t start = at_;
        while (at_ < text_.size() && isLetter(text_[at_]))
            ++at_;
        const std::size_t digits = at_;
        while (at_ < text_.size() && isDigit(text_[at_]))
            ++at_;
        // Letters must be followed directly by digits: "AB12" is a reference, while "A" and "A 1"
        // are syntax errors.
        if (at_ == digits) {
            broken_ = true;
            return 0;
        }
        return bound(text_.substr(start, at_ - start));
    }

    std::string_view text_;
    References references_;
    // Held by reference, as text_ is a view: the caller's resolver and text must both outlive the
    // parser.
    const Resolver& resolve_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool broken_ = false;
    bool noValue_ = false;
};

}  // namespace

Result evaluate(std::string_view text, References references, const Resolver& resolve) {
    return Parser(text, references, resolve).run();
}

std::optional<double> value(std::string_view text, References references, const Resolver& resolve) {
    const Result result = evaluate(text, references, resolve);
    // Drops the difference between a syntax error and a missing value; callers that need it use
    // evaluate.
    if (result.status != Status::Value) return std::nullopt;
    return result.value;
}

}  // namespace rt::formula
