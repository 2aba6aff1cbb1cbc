/*
 * Reads and changes the rows of one kind in personmanage_sort, and decides whether a category may
 * be removed. Values are quoted through the connection before they enter a statement, and a
 * quoting failure ends the operation. New codes come from nextCode, which looks across all kinds,
 * while children lists the store's own kind only. remove deletes without asking, so checkRemovable
 * has to be called first and its answer respected.
 */
#include "category_store.h"

#include <iostream>

#include "hostsupport/sql_identifier.h"
#include "runtime/db.h"

namespace hostconfig {
namespace {

// The number after the prefix, when all of the rest is digits.
std::optional<std::uint64_t> numberAfter(std::string_view code, std::string_view prefix) {
    // A code equal to the bare prefix has no number and is passed over.
    if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view digits = code.substr(prefix.size());
    // Eighteen digits stay below the limit of 64 bits, so the multiplication below cannot
    // overflow. Longer codes count as having no number.
    if (digits.size() > 18) return std::nullopt;
    std::uint64_t number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return number;
}

// Checks the connection first, so that the error text is asked only of one that still exists.
void reportFailure(std::int32_t conn, std::string_view what) {
    std::cerr << "hostconfig: " << what << ": "
              << (rt::db::isConnection(conn) ? rt::db::lastError(conn) : "no connection") << '\n';
}

}  // namespace

CategoryStore::CategoryStore(std::int32_t conn, std::string kind, std::string codePrefix,
                             UsageRule usage)
    : conn_(conn),
      kind_(std::move(kind)),
      prefix_(std::move(codePrefix)),
      usage_(std::move(usage)) {}

// An empty vector means that the parent has no children; nullopt means that they could not be
// read. Callers must keep the two apart.
std::optional<std::vector<Category>> CategoryStore::children(std::string_view parentCode) const {
    const std::optional<std::string> parent = rt::db::quote(conn_, parentCode);
    const std::optional<std::string> kind = rt::db::quote(conn_, kind_);
    if (!parent || !kind) return std::nullopt;
    // The kind is part of the filter because the roots of every kind share the parent "0".
    rt::db::RecordSet set(rt::db::query(
        conn_,
        "select `id`, `类别编号`, `类别名称`, `上级编号` from `personmanage_sort` where "
        "`上级编号` = " +
            *parent + " and `分类项` = " + *kind + " order by `id`"));
    if (!set.valid()) {
        reportFailure(conn_, "categories could not be read");
        return std::nullopt;
    }
    std::vector<Category> categories;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        Category category;
        category.id = rt::db::fieldInt(set.handle(), "id");
        category.code = rt::db::fieldText(set.handle(), "类别编号");
        category.name = rt::db::fieldText(set.handle(), "类别名称");
        category.parentCode = rt::db::fieldText(set.handle(), "上级编号");
        categories.push_back(std::move(category));
    }
    return categories;
}

std::optional<std::string> CategoryStore::nextCode() const {
    // Escaped so that a % or _ in the prefix stands for itself in the pattern.
    const std::optional<std::string> pattern = rt::db::escapeLike(conn_, prefix_);
    if (!pattern) return std::nullopt;
    // Every kind counts: a code must name one row only, whichever kind claimed it first.
    rt::db::RecordSet set(rt::db::query(
        conn_,
        "select `类别编号` from `personmanage_sort` where `类别编号` like '" + *pattern + "%'"));
    if (!set.valid()) {
        reportFailure(conn_, "category codes could not be read");
        return std::nullopt;
    }
    std::uint64_t largest = 0;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        // The pattern also matches codes with other text after the prefix; numberAfter drops
        // those. With prefix "A", the codes "A7", "A12" and "AB3" give 7, 12 and nothing, so the
        // largest is 12.
        const std::optional<std::uint64_t> number =
            numberAfter(rt::db::fieldText(set.handle(), "类别编号"), prefix_);
        if (number && *number > largest) largest = *number;
    }
    // The example above gives "A13", and a prefix without numbered codes starts at 1. Leading
    // zeros are not kept: after "A007" comes "A8".
    return prefix_ + std::to_string(largest + 1);
}

// A successful code ends in a number and so is never empty, which lets "" stand for failure.
std::string CategoryStore::add(std::string_view parentCode, std::string_view name) {
    const std::optional<std::string> code = nextCode();
    if (!code) return {};
    const std::optional<std::string> quotedCode = rt::db::quote(conn_, *code);
    const std::optional<std::string> quotedName = rt::db::quote(conn_, name);
    const std::optional<std::string> parent = rt::db::quote(conn_, parentCode);
    const std::optional<std::string> kind = rt::db::quote(conn_, kind_);
    if (!quotedCode || !quotedName || !parent || !kind) return {};
    // The statement names no id. rename and remove need one, so a new category has to be read back
    // through children first.
    if (!rt::db::execute(conn_,
                         "insert into `personmanage_sort` (`类别编号`, `类别名称`, `上级编号`, "
                         "`类别备注`, `分类项`) values (" +
                             *quotedCode + ", " + *quotedName + ", " + *parent + ", '', " + *kind +
                             ")")) {
        reportFailure(conn_, "category could not be added");
        return {};
    }
    return *code;
}

bool CategoryStore::rename(std::int64_t id, std::string_view name) {
    const std::optional<std::string> quotedName = rt::db::quote(conn_, name);
    if (!quotedName) return false;
    if (!rt::db::execute(conn_, "update `personmanage_sort` set `类别名称` = " + *quotedName +
                                    " where `id` = " + std::to_string(id))) {
        reportFailure(conn_, "category could not be renamed");
        return false;
    }
    return true;
}

std::optional<std::int64_t> CategoryStore::count(const std::string& sql) const {
    rt::db::RecordSet set(rt::db::query(conn_, sql));
    // A count answers one row even when it finds nothing, so an empty result is treated as a
    // failure and not as 0. The statement must name its number `n`.
    if (!set.valid() || rt::db::atEnd(set.handle())) {
        reportFailure(conn_, "category use could not be checked");
        return std::nullopt;
    }
    return rt::db::fieldInt(set.handle(), "n");
}

// Children are looked for before use, so HasChildren is answered even when the usage rule is
// Unknown. A query that fails gives Unverifiable and never Removable.
RemoveCheck CategoryStore::checkRemovable(const Category& category) const {
    const std::optional<std::string> code = rt::db::quote(conn_, category.code);
    if (!code) return RemoveCheck::Unverifiable;
    // Any kind: a child of another kind under this code would lose its parent just the same.
    const std::optional<std::int64_t> children =
        count("select count(*) as `n` from `personmanage_sort` where `上级编号` = " + *code);
    if (!children) return RemoveCheck::Unverifiable;
    if (*children > 0) return RemoveCheck::HasChildren;

    switch (usage_.kind) {
        case UsageRule::Kind::None:
            return RemoveCheck::Removable;
        case UsageRule::Kind::Unknown:
            return RemoveCheck::Unverifiable;
        case UsageRule::Kind::Column:
            break;
    }
    // Table and column names cannot be quoted as values, and the constructor takes any rule, so
    // they are checked again right before they enter the statement.
    if (!hostsupport::isPlainIdentifier(usage_.table) ||
        !hostsupport::isPlainIdentifier(usage_.column)) {
        return RemoveCheck::Unverifiable;
    }
    const std::optional<std::int64_t> uses =
        count("select count(*) as `n` from " + hostsupport::backQuoted(usage_.table) + " where " +
              hostsupport::backQuoted(usage_.column) + " = " + *code);
    if (!uses) return RemoveCheck::Unverifiable;
    // A single record that names the code is enough to keep the category.
    return *uses > 0 ? RemoveCheck::InUse : RemoveCheck::Removable;
}

bool CategoryStore::remove(std::int64_t id) {
    if (!rt::db::execute(conn_,
                         "delete from `personmanage_sort` where `id` = " + std::to_string(id))) {
        reportFailure(conn_, "category could not be removed");
        return false;
    }
    return true;
}

}  // namespace hostconfig
