/*
 * Parses INI text into a map of sections, each a map from key to value, and answers lookups from
 * it. Section and key names pass through the same normalisation when stored and when looked up, so
 * the two meet whatever the letter case. Lines that fit no known form are skipped, and only an
 * unreadable file makes loading fail.
 */
#include "runtime/ini.h"

#include <string_view>

#include "runtime/files.h"
#include "runtime/text.h"

namespace rt {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Names in profile files are matched regardless of ASCII letter case, as people edit them by
// hand ("[Database]" and "database=" alike).
std::string nameKey(std::string_view name) {
    std::string key = text::trim(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

}  // namespace

std::optional<IniFile> IniFile::load(const std::string& path) {
    const auto content = files::readAll(path);
    if (!content) return std::nullopt;
    return parse(std::string(viewOf(*content)));
}

IniFile IniFile::parse(const std::string& text) {
    IniFile ini;
    std::string_view rest = text;
    if (rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());
    // Keys before the first header are stored under the empty section name.
    std::string section;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string line = text::trim(rest.substr(0, end));
        // The last line may lack a newline; then everything that remains is consumed, which ends
        // the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // In "[Database]" the bracket is at 9, so 8 characters are taken. Without a closing
            // bracket the previous section stays in force.
            if (close != std::string::npos) section = nameKey(line.substr(1, close - 1));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = nameKey(line.substr(0, equals));
        if (key.empty()) continue;
        // Only the first equals sign separates, so "url=a=b" stores "a=b". A repeated key keeps
        // its last value.
        ini.sections_[section][key] = text::trim(std::string_view(line).substr(equals + 1));
    }
    return ini;
}

std::string IniFile::value(const std::string& section, const std::string& key,
                           const std::string& fallback) const {
    const auto s = sections_.find(nameKey(section));
    if (s == sections_.end()) return fallback;
    const auto k = s->second.find(nameKey(key));
    // A key that is present with an empty value returns that empty value; the fallback is for
    // absent keys only.
    return k == s->second.end() ? fallback : k->second;
}

bool IniFile::has(const std::string& section, const std::string& key) const {
    const auto s = sections_.find(nameKey(section));
    return s != sections_.end() && s->second.contains(nameKey(key));
}

}  // namespace rt
