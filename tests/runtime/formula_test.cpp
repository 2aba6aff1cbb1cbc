// The formula evaluator: a table of texts with their outcome, and a few seconds of random and
// mutated texts checked against values computed beside them.
#include "runtime/formula.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rt::formula::evaluate;
using rt::formula::kMaxNesting;
using rt::formula::References;
using rt::formula::Status;

// Binds the names used by the table and the fuzz test. The transparent std::less<> lets find take
// the string_view without building a string. An unknown name gives nullopt, which a well-formed
// formula must turn into NoValue, not a syntax error.
std::optional<double> lookUp(std::string_view name) {
    static const std::map<std::string, double, std::less<>> bound = {
        {"单价", 2.5}, {"数量", 4}, {"a", 1}, {"b", 2}, {"A1", 2}, {"B1", 3.5}, {"zero", 0}};
    const auto found = bound.find(name);
    if (found == bound.end()) return std::nullopt;
    return found->second;
}

// Wraps the inner text in depth pairs of brackets: nested(2, "1") is "((1))".
std::string nested(int depth, std::string_view inner) {
    return std::string(depth, '(') + std::string(inner) + std::string(depth, ')');
}

// One row of the table. The defaults let rows without a value or references stop after the status.
struct Case {
    std::string name;
    std::string text;
    Status status;
    double value = 0;
    References references = References::None;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // contents, which for some rows run to thousands of characters.
    friend void PrintTo(const Case& row, std::ostream* out) { *out << row.name; }
};

class RuntimeFormula : public ::testing::TestWithParam<Case> {};

TEST_P(RuntimeFormula, GivesItsOutcome) {
    const Case& c = GetParam();
    const rt::formula::Result result = evaluate(c.text, c.references, lookUp);
    EXPECT_EQ(result.status, c.status);
    // The number is compared only when one is expected. The last check then holds the shorter
    // function value() to the same verdict: it has a number exactly when the status is Value.
    if (c.status == Status::Value) {
        EXPECT_DOUBLE_EQ(result.value, c.value);
    }
    EXPECT_EQ(rt::formula::value(c.text, c.references, lookUp).has_value(),
              c.status == Status::Value);
}

// SyntaxError is for text that is no formula, NoValue for a well-formed one without a finite
// result. OverflowThenDivided needs the check at each step: 1e200 * 1e200 is infinite, and 1
// divided by that would come out as a harmless-looking 0. The limit rows come in pairs,
// kMaxNesting accepted and one more refused for brackets, and signs count towards a limit as well.
const Case kCases[] = {
    {"Seven", "7", Status::Value, 7},
    {"Blanks", " \t1 + 2 * 3 \r\n", Status::Value, 7},
    {"Precedence", "2+3*4-6/3", Status::Value, 12},
    {"Parentheses", "(2+3)*4", Status::Value, 20},
    {"Nesting", "((((1+2))))*((3))", Status::Value, 9},
    {"DoubleMinus", "5--3", Status::Value, 8},
    {"UnaryMinus", "-(2+3)*-2", Status::Value, 10},
    {"UnaryPlus", "+5", Status::Value, 5},
    {"Decimals", "-.5+3.+0.25", Status::Value, 2.75},
    {"Division", "7/2", Status::Value, 3.5},
    {"LeftToRight", "8/4/2-1-1", Status::Value, -1},
    {"NestingAtTheLimit", nested(kMaxNesting, "1"), Status::Value, 1},
    {"SignsAtTheLimit", std::string(kMaxNesting, '-') + "1", Status::Value, 1},
    {"DivisionByZero", "1/0", Status::NoValue},
    {"DivisionByZeroExpression", "5/(5-5)", Status::NoValue},
    {"Overflow", "1" + std::string(400, '0'), Status::NoValue},
    {"OverflowThenDivided", "1/(1" + std::string(200, '0') + "*1" + std::string(200, '0') + ")",
     Status::NoValue},
    {"JuxtaposedNumbers", "2 5", Status::SyntaxError},
    {"ThousandsComma", "1,234", Status::SyntaxError},
    {"Power", "2^3", Status::SyntaxError},
    {"NumberBeforeBracket", "12(52+13)", Status::SyntaxError},
    {"Letters", "abc", Status::SyntaxError},
    {"Exponent", "1e5", Status::SyntaxError},
    {"Empty", "", Status::SyntaxError},
    {"OnlyBlanks", "   ", Status::SyntaxError},
    {"UnclosedBracket", "(1+2", Status::SyntaxError},
    {"LeftoverBracket", "1+2)", Status::SyntaxError},
    {"EmptyBrackets", "()", Status::SyntaxError},
    {"TrailingOperator", "1+", Status::SyntaxError},
    {"LeadingStar", "*2", Status::SyntaxError},
    {"TwoPoints", "1.2.3", Status::SyntaxError},
    {"LonePoint", ".", Status::SyntaxError},
    {"FullWidthDigit", "１+1", Status::SyntaxError},
    {"NestingBeyondTheLimit", nested(kMaxNesting + 1, "1"), Status::SyntaxError},
    {"TenThousandBrackets", nested(10000, "1"), Status::SyntaxError},
    {"TenThousandSigns", std::string(10000, '-') + "1", Status::SyntaxError},
    {"BracketsNotBoundWithoutReferences", "[a]+1", Status::SyntaxError},
    {"References", "[单价]*[数量]", Status::Value, 10, References::Bracketed},
    {"ReferenceWithBlanks", " [a] + [b] * 2", Status::Value, 5, References::Bracketed},
    {"UnboundReference", "[x]+1", Status::NoValue, 0, References::Bracketed},
    {"DividedByReferenceOfZero", "[a]/[zero]", Status::NoValue, 0, References::Bracketed},
    {"JuxtaposedReferences", "[a][b]", Status::SyntaxError, 0, References::Bracketed},
    {"NumberBeforeReference", "2[a]", Status::SyntaxError, 0, References::Bracketed},
    {"UnclosedReference", "[a]+[b", Status::SyntaxError, 0, References::Bracketed},
    {"CellNames", "A1*B1+1", Status::Value, 8, References::CellNames},
    {"CellNameWithoutRow", "A+1", Status::SyntaxError, 0, References::CellNames},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RuntimeFormula, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

// A random formula with the value it must have, computed here in the same order.
struct Generated {
    std::string text;
    // Empty when some step divides by zero or overflows, where the evaluator must answer NoValue.
    std::optional<double> value;
};

class Generator {
  public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    // Builds the text and its value together. At depth 0, or on 0 or 1 out of six choices, it is a
    // number; 2 negates a smaller formula; 3 to 5 join two with an operator. Each operation has
    // its own brackets, so the expected value does not depend on precedence, which the table
    // covers instead.
    Generated formula(int depth) {
        const int choice = depth <= 0 ? 0 : pick(0, 5);
        if (choice <= 1) return number();
        if (choice == 2) {
            Generated inner = formula(depth - 1);
            return {blanks() + "-(" + inner.text + ")", negate(inner.value)};
        }
        Generated left = formula(depth - 1);
        Generated right = formula(depth - 1);
        static constexpr char kOperators[] = {'+', '-', '*', '/'};
        const char op = kOperators[pick(0, 3)];
        Generated out;
        out.text = "(" + left.text + blanks() + op + blanks() + right.text + ")" + blanks();
        out.value = combine(left.value, op, right.value);
        return out;
    }

    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

  private:
    // Quarters are exact in binary, so the text and the value say the same number.
    Generated number() {
        // Numbers run from 0 to 1000. For example, 7 quarters give the text "1.75": 7 / 4 is 1,
        // and the remainder 3 picks ".75".
        const int quarters = pick(0, 4000);
        const double v = quarters / 4.0;
        std::string text = std::to_string(quarters / 4);
        if (quarters % 4 != 0) text += quarters % 4 == 2 ? ".5" : quarters % 4 == 1 ? ".25" : ".75";
        return {blanks() + text + blanks(), v};
    }

    std::string blanks() {
        // The empty string is listed three times, so about half the places get no blank.
        static constexpr const char* kBlanks[] = {"", "", "", " ", "\t", "  "};
        return kBlanks[pick(0, 5)];
    }

    static std::optional<double> negate(std::optional<double> v) {
        if (!v) return v;
        return -*v;
    }

    static std::optional<double> combine(std::optional<double> l, char op,
                                         std::optional<double> r) {
        // A missing operand makes the whole result missing, so one failure deep inside reaches the
        // top.
        if (!l || !r) return std::nullopt;
        double v = 0;
        if (op == '+') v = *l + *r;
        if (op == '-') v = *l - *r;
        if (op == '*') v = *l * *r;
        if (op == '/') {
            // This also catches negative zero, which "-(0)" produces and which compares equal to
            // 0.
            if (*r == 0) return std::nullopt;
            v = *l / *r;
        }
        // Checked after each operation, not just at the end, because a later division could bring
        // an infinity back to a finite 0.
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }

    std::mt19937_64 random_;
};

// Makes one to four random edits: insert a character, erase one, overwrite one, or repeat a
// stretch of up to eight. The alphabet mixes formula characters with ones the grammar refuses and
// two bytes outside ASCII. The generator is taken by reference, so each call moves its random
// sequence on.
std::string mutate(std::string text, Generator& g) {
    static constexpr std::string_view kAlphabet = "0123456789.+-*/()[] \tab,^e\x80\xff";
    const int edits = g.pick(1, 4);
    for (int i = 0; i < edits; ++i) {
        // For an empty text the position is 0, which insert and substr accept; erasing and
        // overwriting are guarded separately.
        const std::size_t at =
            text.empty() ? 0
                         : static_cast<std::size_t>(g.pick(0, static_cast<int>(text.size()) - 1));
        switch (g.pick(0, 3)) {
            case 0:
                text.insert(at, 1, kAlphabet[g.pick(0, static_cast<int>(kAlphabet.size()) - 1)]);
                break;
            case 1:
                if (!text.empty()) text.erase(at, 1);
                break;
            case 2:
                if (!text.empty())
                    text[at] = kAlphabet[g.pick(0, static_cast<int>(kAlphabet.size()) - 1)];
                break;
            default:
                // substr stops at the end of the text, so the repeated stretch may be shorter than
                // the length drawn.
                text.insert(at, text.substr(at, static_cast<std::size_t>(g.pick(0, 8))));
                break;
        }
    }
    return text;
}

TEST(RuntimeFormulaFuzz, RandomAndMutatedTextsForAFewSeconds) {
    // The seed is fixed but the loop is bounded by time, so the number of formulas tried varies
    // with the machine.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    Generator g(0x5eed2026);
    long generated = 0;
    long mutated = 0;
    long mutatedValues = 0;
    while (std::chrono::steady_clock::now() < until) {
        const Generated f = g.formula(g.pick(0, 8));
        const rt::formula::Result result = evaluate(f.text);
        // Generated text is well formed by construction, so a syntax error is wrong even where
        // there is no value. This also needs the depth of at most 8 to stay within kMaxNesting.
        ASSERT_NE(result.status, Status::SyntaxError) << f.text;
        ASSERT_EQ(result.status == Status::Value, f.value.has_value()) << f.text;
        if (f.value) {
            // Exact equality is meant: both sides do the same double operations in the same order,
            // so even rounding must agree.
            ASSERT_EQ(result.value, *f.value) << f.text;
        }
        ++generated;

        const std::string text = mutate(f.text, g);
        // References are switched on because edits can produce "[a]" or "[b]", which lookUp binds.
        const rt::formula::Result m = evaluate(text, References::Bracketed, lookUp);
        if (m.status == Status::Value) {
            ASSERT_TRUE(std::isfinite(m.value)) << text;
            // A formula followed by a number is two numbers side by side; in brackets it keeps
            // its value.
            ASSERT_EQ(evaluate(text + " 1", References::Bracketed, lookUp).status,
                      Status::SyntaxError)
                << text;
            const rt::formula::Result wrapped =
                evaluate("(" + text + ")", References::Bracketed, lookUp);
            ASSERT_EQ(wrapped.status, Status::Value) << text;
            ASSERT_EQ(wrapped.value, m.value) << text;
            ++mutatedValues;
        } else {
            // A result without a value must carry 0, not a half-computed number.
            ASSERT_EQ(m.value, 0) << text;
        }
        ++mutated;
    }
    // These floors show that the loop did real work; without them a run that checked next to
    // nothing would pass.
    EXPECT_GT(generated, 1000);
    EXPECT_GT(mutatedValues, 0) << "some mutations stay formulas";
    std::printf("%ld generated, %ld mutated (%ld still with a value)\n", generated, mutated,
                mutatedValues);
}

// One pass: a text of a million characters, deep or long, is judged at once and without
// running out of stack.
TEST(RuntimeFormulaFuzz, LongTextsTakeLinearTime) {
    // The text starts with one character and grows by two, so it ends at 1000001 characters
    // holding 500001 ones, which is the (size + 1) / 2 expected below.
    std::string sum = "1";
    while (sum.size() < 1000000)
        sum += "+1";
    // Far beyond kMaxNesting: recursion that followed each bracket before refusing could exhaust
    // the stack.
    const std::string deep = nested(500000, "1");
    std::string references;
    while (references.size() < 1000000)
        references += "[a]*";
    // Completes the trailing "*". Since a is 1, the product of 250000 references stays 1 and
    // cannot overflow.
    references += "1";

    const auto start = std::chrono::steady_clock::now();
    const rt::formula::Result summed = evaluate(sum);
    EXPECT_EQ(summed.status, Status::Value);
    EXPECT_EQ(summed.value, static_cast<double>((sum.size() + 1) / 2));
    EXPECT_EQ(evaluate(deep).status, Status::SyntaxError);
    // Each bracket could open a reference that never closes; searching to the end of the text
    // again for each one would take quadratic time.
    EXPECT_EQ(evaluate(std::string(1000000, '['), References::Bracketed, lookUp).status,
              Status::SyntaxError);
    EXPECT_EQ(evaluate(references, References::Bracketed, lookUp).status, Status::Value);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The bound covers all four evaluations together. It is loose for linear work, while quadratic
    // work on a million characters means around 10^12 steps.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
