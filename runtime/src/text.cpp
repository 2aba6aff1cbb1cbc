/*
 * Converts between text and doubles, rounds doubles on their decimal digits, and offers small
 * string helpers for trimming, splitting, replacing and joining. The functions share no state:
 * each takes views or values and returns a new result. Reading is lenient, so text that does not
 * begin with a number gives 0 instead of an error. Rounding goes through the digit string made by
 * decimalOf, and reading falls back on decimalMagnitude when a number does not fit a double.
 */
#include "runtime/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace rt::text {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes outside A to Z pass unchanged, so the bytes of multi-byte UTF-8 characters are compared
// exactly by replaceNoCase.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Position of the leading digit relative to the decimal point (1 for "5", -2 for "0.005"),
// for telling an overflow from an underflow.
long decimalMagnitude(std::string_view number) {
    long magnitude = 0;
    bool seenPoint = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!isDigit(c)) {
            break;
        } else if (c != '0') {
            // Counts the integer digits from the first nonzero one: "120.5" gives 3. Zeros before
            // it count only after the point, where each one lowers the result.
            if (!seenPoint) {
                for (; i < number.size() && isDigit(number[i]); ++i) {
                    ++magnitude;
                }
            }
            break;
        } else if (seenPoint) {
            --magnitude;
        }
    }
    const auto e = number.find_first_of("eE", i);
    long exponent = 0;
    if (e != std::string_view::npos && e + 1 < number.size()) {
        const char* first = number.data() + e + 1;
        // from_chars accepts a minus sign but not a plus, so the plus is stepped over. "1e+400"
        // then yields 1 + 400 = 401, and "1e-400" yields -399.
        if (*first == '+') ++first;
        std::from_chars(first, number.data() + number.size(), exponent);
    }
    return magnitude + exponent;
}

// The shortest decimal digits that read back as |value|, and the power of ten of the first one.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Needs a finite input, because the parsing relies on the 'e' that scientific format writes; round
// checks this first. 2.675 is written as "2.675e+00" and becomes digits "2675" with exponent 0,
// while 0.05 becomes "5" with exponent -2.
Decimal decimalOf(double magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal decimal;
    const auto e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c != '.') decimal.digits.push_back(c);
    }
    const char* first = text.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, text.data() + text.size(), decimal.exponent);
    return decimal;
}

}  // namespace

// Reads the longest number at the start and ignores what follows it: " 12abc" gives 12, and "abc",
// "-" and "+-5" give 0. The sign is taken off by hand because from_chars refuses a leading plus.
double toNumber(std::string_view text) {
    const auto start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Only digits or a point and a digit begin a number: no "inf", "nan" or hex.
    const bool startsNumber =
        !text.empty() &&
        (isDigit(text[0]) || (text[0] == '.' && text.size() > 1 && isDigit(text[1])));
    if (!startsNumber) return 0;
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars leaves the value untouched when it is out of range and does not say in which
    // direction, so the digits decide. result.ptr ends the matched number, which keeps trailing
    // text out of the test.
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view number(text.data(),
                                      static_cast<std::size_t>(result.ptr - text.data()));
        value = decimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

std::string fromNumber(double value) {
    // Catches negative zero too, which would otherwise print as "-0".
    if (value == 0) return "0";
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Plain decimals across the range people type; powers of ten beyond it.
    const auto format = magnitude >= 1e-6 && magnitude < 1e21 ? std::chars_format::fixed
                                                              : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

// Rounds halves away from zero, because the work is done on the magnitude and the sign is put back
// at the end. A negative count of decimals rounds to tens, hundreds or thousands; counts outside
// -3 to 3 are clamped.
double round(double value, int decimals) {
    decimals = std::clamp(decimals, -3, 3);
    if (value == 0) return 0.0;
    if (!std::isfinite(value)) return value;
    // Round the decimal form the user sees (2.675, not 2.67499999...) as on a desk calculator.
    Decimal decimal = decimalOf(std::fabs(value));
    // Number of leading digits that survive. For 2.675 to 2 decimals it is 0 + 1 + 2 = 3, so '5'
    // is the digit that decides and "267" becomes "268", read back as 268e-2.
    const long keep = static_cast<long>(decimal.exponent) + 1 + decimals;
    if (keep >= static_cast<long>(decimal.digits.size())) return value;
    // The first digit lies more than one place below the rounding place, so it cannot round up.
    // With keep at 0 it still can: 0.05 to 1 decimal has no digits left, gains a '1' and gives
    // 0.1.
    if (keep < 0) return 0.0;
    const bool up = decimal.digits[static_cast<std::size_t>(keep)] >= '5';
    decimal.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        auto at = decimal.digits.size();
        for (; at > 0 && decimal.digits[at - 1] == '9'; --at) {
            decimal.digits[at - 1] = '0';
        }
        // The carry ran through all kept digits. 9.996 to 2 decimals turns "999" into "000", then
        // "1000" with exponent 1, and the last power stays at -2, giving 10.
        if (at == 0) {
            decimal.digits.insert(decimal.digits.begin(), '1');
            ++decimal.exponent;
        } else {
            ++decimal.digits[at - 1];
        }
    }
    if (decimal.digits.empty()) return 0.0;
    const int lastPower = decimal.exponent + 1 - static_cast<int>(decimal.digits.size());
    const std::string text = decimal.digits + "e" + std::to_string(lastPower);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    if (rounded == 0) return 0.0;
    return value < 0 ? -rounded : rounded;
}

std::string trimLeft(std::string_view text) {
    const auto start = text.find_first_not_of(kBlanks);
    return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string trimRight(std::string_view text) {
    const auto end = text.find_last_not_of(kBlanks);
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string trim(std::string_view text) {
    // The temporary string from trimRight lives until the full expression ends, so the view passed
    // to trimLeft stays valid.
    return trimLeft(trimRight(text));
}

// Empty text gives no parts, but empty fields are kept: "a,,b" gives three parts and "a," gives
// two. An empty separator cannot divide anything, so the whole text is one part.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    for (;;) {
        const auto at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + separator.size());
    }
    return parts;
}

std::string replaceNoCase(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match at every position without moving forward, and the loop below
    // would never end.
    if (from.empty()) return std::string(text);
    const auto sameLetter = [](char a, char b) { return lowerAscii(a) == lowerAscii(b); };
    std::string out;
    out.reserve(text.size());
    auto rest = text.begin();
    for (;;) {
        const auto hit = std::search(rest, text.end(), from.begin(), from.end(), sameLetter);
        out.append(rest, hit);
        if (hit == text.end()) break;
        out.append(to);
        // The search goes on after the match in the source text, so inserted text is not searched
        // again: replacing "a" with "aa" in "banana" ends with "baanaanaa".
        rest = hit + static_cast<std::ptrdiff_t>(from.size());
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

std::string fromLogical(bool value) {
    return value ? "真" : "假";
}

bool toLogical(std::string_view text) {
    // Exact comparison: surrounding blanks, "1" or "true" all give false.
    return text == "真";
}

}  // namespace rt::text
