#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "runtime/export.h"

// The arithmetic of formula texts: decimal numbers, + - * /, parentheses, unary signs and blanks,
// and references that the caller binds to numbers. Nothing else is accepted and nothing in the
// text is ever run. One pass over the text; nesting beyond kMaxNesting is refused, so no text
// can make it recurse without bound.
namespace rt::formula {

inline constexpr int kMaxNesting = 100;

enum class References {
    None,       // any reference is a syntax error
    Bracketed,  // "[name]": the text between "[" and the first "]" after it
    CellNames,  // "B12": ASCII letters followed by digits, as one token
};

// A reference's number; nullopt leaves the formula without a value (its syntax still counts).
using Resolver = std::function<std::optional<double>(std::string_view name)>;

enum class Status {
    Value,        // well formed, with a finite value
    NoValue,      // well formed, but a division by zero, an overflow or an unbound reference
    SyntaxError,  // not a formula
};

struct Result {
    Status status = Status::SyntaxError;
    double value = 0;
};

RT_API Result evaluate(std::string_view text, References references = References::None,
                       const Resolver& resolve = {});

// The value, or nullopt for a syntax error or a formula without a value.
RT_API std::optional<double> value(std::string_view text, References references = References::None,
                                   const Resolver& resolve = {});

}  // namespace rt::formula
