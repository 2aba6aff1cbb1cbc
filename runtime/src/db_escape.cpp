#include "db_state.h"
#include "runtime/codec.h"

namespace rt::db {

std::optional<std::string> escape(std::int32_t connection, std::string_view text) {
    detail::Connection* c = detail::findConnection(connection);
    if (!c) return std::nullopt;
    c->begin();
    // Escaped as GBK bytes by the library that knows the connection's code page: a GBK trail
    // byte may be 0x5C and must stay part of its character.
    const auto gbkText = gbk::fromUtf8(text);
    if (!gbkText) {
        c->fail(std::string(detail::kNotGbk));
        return std::nullopt;
    }
    std::string escaped(gbkText->size() * 2 + 1, '\0');
    const unsigned long length =
        mysql_real_escape_string(c->mysql.get(), escaped.data(), gbkText->data(), gbkText->size());
    if (length == static_cast<unsigned long>(-1)) {
        c->failFromClient("cannot escape a text");
        return std::nullopt;
    }
    escaped.resize(length);
    auto utf8 = gbk::toUtf8(escaped);
    if (!utf8) c->fail("the escaped text is not valid GBK");
    return utf8;
}

std::optional<std::string> quote(std::int32_t connection, std::string_view text) {
    auto escaped = escape(connection, text);
    if (!escaped) return std::nullopt;
    return "'" + *escaped + "'";
}

std::optional<std::string> escapeLike(std::int32_t connection, std::string_view text) {
    // The wildcards and the LIKE escape character are ASCII, which UTF-8 never uses inside a
    // multi-byte character, so marking them here is safe.
    std::string marked;
    marked.reserve(text.size() + 8);
    for (const char ch : text) {
        if (ch == '\\' || ch == '%' || ch == '_') marked += '\\';
        marked += ch;
    }
    return escape(connection, marked);
}

}  // namespace rt::db
