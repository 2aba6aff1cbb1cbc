// 外部接口_类别设置: the host's dialog that maintains one kind of category tree.
#include <cstdint>
#include <optional>
#include <string>

#include "category_session.h"
#include "category_store.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/sql_identifier.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"

namespace {

// Project types are kept in cs_item.类型. For other kinds the caller names the table and column
// (arguments 11 and 12); only plain names are taken, and without them test types cannot be
// checked, so none is removed.
hostconfig::UsageRule usageRuleOf(const std::string& kind, const std::string& table,
                                  const std::string& column) {
    using Kind = hostconfig::UsageRule::Kind;
    // This kind has a fixed place, so a table or column passed by the caller is ignored here.
    if (kind == "item") return {Kind::Column, "cs_item", "类型"};
    if (table.empty() && column.empty()) {
        // With neither name given, "test" becomes Unknown and its categories stay, while another
        // kind becomes None and only the child check guards a removal.
        return {kind == "test" ? Kind::Unknown : Kind::None, {}, {}};
    }
    if (hostsupport::isPlainIdentifier(table) && hostsupport::isPlainIdentifier(column)) {
        return {Kind::Column, table, column};
    }
    // A name that is not plain, or only one of the two given, ends here. Unknown refuses the
    // removal, where None would let it through unchecked.
    return {Kind::Unknown, {}, {}};
}

}  // namespace

// Runs the category dialog and answers 1 when it ran, 0 when it did not. kind, codePrefix, a11 and
// a12 shape the CategoryStore: which rows it reads, how new codes begin and where use is checked.
// title and label go to the dialog alone. The answer does not tell whether the user changed a
// category.
HOST_ROUTINE std::int32_t 外部接口_类别设置(std::int32_t conn, const char* kind, const char* title,
                                            const char* label, const char* codePrefix,
                                            std::int32_t a6, const char* a7, const char* a8,
                                            const char* a9, std::int32_t a10, const char* a11,
                                            const char* a12, const char* a13, const char* a14,
                                            const char* a15, std::int32_t a16, const char* menuNo,
                                            const char* employeeNo) {
    using hostsupport::journalInt;
    using hostsupport::journalText;
    // Journalled before any argument is checked, so calls that are turned down below leave a
    // record too.
    hostsupport::journal::record(
        "外部接口_类别设置",
        {journalInt(conn), journalText(kind), journalText(title), journalText(label),
         journalText(codePrefix), journalInt(a6), journalText(a7), journalText(a8), journalText(a9),
         journalInt(a10), journalText(a11), journalText(a12), journalText(a13), journalText(a14),
         journalText(a15), journalInt(a16), journalText(menuNo), journalText(employeeNo)});
    const std::optional<std::string> kindName = hostsupport::utf8Argument(kind);
    const std::optional<std::string> caption = hostsupport::utf8Argument(title);
    const std::optional<std::string> nameLabel = hostsupport::utf8Argument(label);
    const std::optional<std::string> prefix = hostsupport::utf8Argument(codePrefix);
    const std::optional<std::string> usageTable = hostsupport::utf8Argument(a11);
    const std::optional<std::string> usageColumn = hostsupport::utf8Argument(a12);
    // An empty kind is refused because the store filters its rows by kind. Title, label and prefix
    // may be empty, but text that could not be converted stops the call.
    if (!kindName || !caption || !nameLabel || !prefix || !usageTable || !usageColumn ||
        kindName->empty() || !rt::db::isConnection(conn)) {
        return 0;
    }
    hostconfig::CategoryStore store(conn, *kindName, *prefix,
                                    usageRuleOf(*kindName, *usageTable, *usageColumn));
    return hostconfig::runCategoryDialog(store, *caption, *nameLabel) ? 1 : 0;
}
