/*
 * Splits the arguments into name and value pairs, kept in the order given, and answers questions
 * about them. The constructor reports nothing itself: malformed arguments are set aside until
 * problems() lists them together with unknown names. Numeric values go through parseCount, which
 * other code can also call directly.
 */
#include "command_line.h"

#include <charconv>

namespace tmbench {

CommandLine::CommandLine(int argc, char** argv, std::set<std::string> flagNames) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--", 0) != 0 || argument.size() == 2) {
            malformed_.push_back(argument);
            continue;
        }
        std::string name = argument.substr(2);
        const std::size_t equals = name.find('=');
        // The first equals sign splits, so a value may contain more of them. This form is tested
        // before the flag names, so --help=x is accepted too.
        if (equals != std::string::npos) {
            options_.emplace_back(name.substr(0, equals), name.substr(equals + 1));
        } else if (flagNames.count(name) != 0) {
            options_.emplace_back(name, "1");
        } else if (i + 1 < argc) {
            // Takes the next argument whatever it looks like, even one that begins with two
            // dashes.
            options_.emplace_back(name, argv[++i]);
        } else {
            malformed_.push_back(argument + " (no value)");
        }
    }
}

bool CommandLine::has(const std::string& name) const {
    for (const auto& option : options_) {
        if (option.first == name) return true;
    }
    return false;
}

// The last occurrence wins, while values() keeps them all.
std::optional<std::string> CommandLine::value(const std::string& name) const {
    std::optional<std::string> found;
    for (const auto& option : options_) {
        if (option.first == name) found = option.second;
    }
    return found;
}

std::vector<std::string> CommandLine::values(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& option : options_) {
        if (option.first == name) found.push_back(option.second);
    }
    return found;
}

std::string CommandLine::valueOr(const std::string& name, const std::string& fallback) const {
    return value(name).value_or(fallback);
}

// Both a missing and an unreadable option give nullopt, and `bad` tells them apart. It is set but
// never cleared, so one variable can serve several calls.
std::optional<std::int64_t> CommandLine::count(const std::string& name, bool* bad) const {
    const std::optional<std::string> text = value(name);
    if (!text) return std::nullopt;
    const std::optional<std::int64_t> parsed = parseCount(*text);
    if (!parsed && bad != nullptr) *bad = true;
    return parsed;
}

std::vector<std::string> CommandLine::problems(const std::set<std::string>& known) const {
    std::vector<std::string> found;
    for (const std::string& argument : malformed_)
        found.push_back("unexpected argument " + argument);
    for (const auto& option : options_) {
        if (known.count(option.first) == 0) found.push_back("unknown option --" + option.first);
    }
    return found;
}

// Reads a whole number with an optional k or m: "20k" gives 20000 and "3M" gives 3000000. A lone
// "k", a sign in front or other trailing text gives nullopt.
std::optional<std::int64_t> parseCount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::int64_t unit = 1;
    std::string digits = text;
    const char last = digits.back();
    if (last == 'k' || last == 'K') unit = 1000;
    if (last == 'm' || last == 'M') unit = 1000000;
    if (unit != 1) digits.pop_back();
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 0) {
        return std::nullopt;
    }
    return value * unit;
}

}  // namespace tmbench
