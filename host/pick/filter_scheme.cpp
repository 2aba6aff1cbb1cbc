/*
 * Stores a person's filter as a scheme of its own, made of the base scheme's list key, page size
 * and columns with the new condition. The texts are quoted first; then one transaction finds the
 * employee's kept filter scheme, updates it or inserts a new one, copies the columns and removes
 * leftovers. A return before the commit leaves the undoing to the guard's destructor, so the
 * commit must stay the last statement.
 */
#include "filter_scheme.h"

#include <optional>

#include "runtime/db.h"

namespace hostpick {
namespace {

// Ends a transaction of its own with a rollback unless committed; joins a caller's open one
// instead of committing its work halfway.
class SchemeTransaction {
  public:
    // The server is asked first because `start transaction` implicitly commits a transaction that
    // is already open. When the answer cannot be read, begun() stays false and the caller must not
    // write.
    explicit SchemeTransaction(std::int32_t conn) : conn_(conn) {
        rt::db::RecordSet set(rt::db::query(conn_, "select @@in_transaction as `open`"));
        if (!set.valid() || rt::db::atEnd(set.handle())) return;
        if (rt::db::fieldText(set.handle(), "open") != "0") {
            begun_ = true;
            return;
        }
        // own_ is set only by a successful start, so the destructor never rolls back a transaction
        // that this object did not open.
        own_ = begun_ = rt::db::execute(conn_, "start transaction");
    }
    ~SchemeTransaction() {
        if (own_ && !committed_) rt::db::execute(conn_, "rollback");
    }
    SchemeTransaction(const SchemeTransaction&) = delete;
    SchemeTransaction& operator=(const SchemeTransaction&) = delete;

    bool begun() const { return begun_; }
    // For a joined transaction this sends nothing and answers true; the caller's own commit
    // decides. A failed commit leaves committed_ false, so the destructor still rolls back.
    bool commit() {
        committed_ = !own_ || rt::db::execute(conn_, "commit");
        return committed_;
    }

  private:
    std::int32_t conn_;
    bool begun_ = false;
    bool own_ = false;
    bool committed_ = false;
};

// Nullopt means that the query failed, an empty string that it found no row. The two must stay
// apart: no kept scheme leads to an insert, a failure to giving up.
std::optional<std::string> firstText(std::int32_t conn, const std::string& sql, const char* field) {
    rt::db::RecordSet set(rt::db::query(conn, sql));
    if (!set.valid()) return std::nullopt;
    if (rt::db::atEnd(set.handle())) return std::string();
    return rt::db::fieldText(set.handle(), field);
}

}  // namespace

std::string storeUserFilterScheme(std::int32_t conn, const ListScheme& base,
                                  std::string_view employeeNo, std::string_view condition,
                                  std::string& why) {
    const std::optional<std::string> key = rt::db::quote(conn, base.listKey);
    const std::optional<std::string> owner = rt::db::quote(conn, employeeNo);
    const std::optional<std::string> where = rt::db::quote(conn, condition);
    const std::optional<std::string> baseNo = rt::db::quote(conn, base.schemeNo);
    if (!key || !owner || !where || !baseNo) {
        why = "a text cannot be carried by the connection";
        return {};
    }
    // lastError is read while the return value is built, before the guard's rollback runs on the
    // same connection.
    const auto fail = [&](const char* what) {
        why = std::string(what) + ": " + rt::db::lastError(conn);
        return std::string();
    };
    SchemeTransaction transaction(conn);
    if (!transaction.begun()) return fail("the transaction cannot begin");

    const std::string mine =
        "`list_key` = " + *key + " and `owner` = " + *owner + " and `is_filter` = 1";
    // The lowest `id` is kept when there are several, and `for update` asks for a lock on it until
    // the transaction ends.
    const std::optional<std::string> kept =
        firstText(conn,
                  "select `scheme_no` from `host_list_scheme` where " + mine +
                      " order by `id` limit 1 for update",
                  "scheme_no");
    if (!kept) return fail("the filter schemes cannot be read");
    std::string schemeNo = *kept;
    if (schemeNo.empty()) {
        // uuid_short() is unique on the server, so two people filtering at once get two numbers.
        const std::optional<std::string> n = firstText(conn, "select uuid_short() as `n`", "n");
        if (!n || n->empty()) return fail("no number for a filter scheme");
        // List key `orders` and number 123 give `orders_filter_123`.
        schemeNo = base.listKey + "_filter_" + *n;
    }
    const std::optional<std::string> no = rt::db::quote(conn, schemeNo);
    if (!no) return fail("the scheme number cannot be carried");
    const std::string pageSize = std::to_string(base.pageSize);

    // `&&` binds tighter than `?:`, so the delete belongs to the update only: a fresh number has
    // no columns yet, while a kept one must lose its old columns before the copy below.
    const bool stored =
        kept->empty()
            ? rt::db::execute(conn,
                              "insert into `host_list_scheme` (`scheme_no`, `list_key`, `owner`, "
                              "`is_filter`, `page_size`, `filter_condition`) values (" +
                                  *no + ", " + *key + ", " + *owner + ", 1, " + pageSize + ", " +
                                  *where + ")")
            : rt::db::execute(conn, "update `host_list_scheme` set `page_size` = " + pageSize +
                                        ", `filter_condition` = " + *where +
                                        " where `scheme_no` = " + *no) &&
                  rt::db::execute(conn,
                                  "delete from `host_list_column` where `scheme_no` = " + *no);
    if (!stored) return fail("the filter scheme cannot be stored");
    // The base must be another scheme than the one stored, or the delete above would have emptied
    // the source of this copy.
    if (!rt::db::execute(conn,
                         "insert into `host_list_column` (`scheme_no`, `position`, `field`, "
                         "`caption`, `width`, `alignment`) select " +
                             *no +
                             ", `position`, `field`, `caption`, `width`, `alignment` from "
                             "`host_list_column` where `scheme_no` = " +
                             *baseNo)) {
        return fail("the columns of the filter scheme cannot be stored");
    }
    // Schemes that earlier filters left beside this one.
    if (!rt::db::execute(conn,
                         "delete s, c from `host_list_scheme` s left join `host_list_column` c "
                         "on c.`scheme_no` = s.`scheme_no` where s.`list_key` = " +
                             *key + " and s.`owner` = " + *owner +
                             " and s.`is_filter` = 1 and s.`scheme_no` <> " + *no)) {
        return fail("old filter schemes cannot be removed");
    }
    if (!transaction.commit()) return fail("the filter scheme cannot be committed");
    return schemeNo;
}

}  // namespace hostpick
