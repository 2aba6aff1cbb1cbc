// The link to the server: lost connections found and reopened, transactions kept track of, and
// the watchers of reachability.
#include <errmsg.h>
#include <mysqld_error.h>
#include <poll.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "db_state.h"

namespace rt::db {
namespace detail {
namespace {

using Clock = std::chrono::steady_clock;

// A hung server would otherwise cost each command of one click its own timeout.
constexpr auto kRetryPause = std::chrono::seconds(2);

bool meansLostServer(unsigned clientErrorNumber) {
    switch (clientErrorNumber) {
        case CR_CONNECTION_ERROR:
        case CR_CONN_HOST_ERROR:
        case CR_SERVER_GONE_ERROR:
        case CR_SERVER_LOST:
        case CR_SERVER_LOST_EXTENDED:
        case ER_CONNECTION_KILLED:
        case ER_SERVER_SHUTDOWN:
            return true;
        default:
            return false;
    }
}

// Between commands the server sends nothing, so a readable socket is a closed one (the server
// stopped or restarted, or the connection was killed).
bool droppedWhileIdle(MYSQL* mysql) {
    const my_socket socket = mysql_get_socket(mysql);
    if (static_cast<int>(socket) < 0) return true;
    pollfd watch{static_cast<int>(socket), POLLIN, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

struct Watchers {
    std::mutex mutex;
    std::map<int, ReachabilityWatcher> byToken;
    int lastToken = 0;
};

Watchers& watchers() {
    static Watchers instance;
    return instance;
}

void tellWatchers(std::int32_t handle, bool reachable) {
    std::vector<ReachabilityWatcher> called;
    {
        Watchers& w = watchers();
        std::lock_guard lock(w.mutex);
        for (const auto& [token, watcher] : w.byToken)
            called.push_back(watcher);
    }
    for (const ReachabilityWatcher& watcher : called)
        watcher(handle, reachable);
}

}  // namespace

void Connection::noteError(unsigned clientErrorNumber) {
    if (!meansLostServer(clientErrorNumber)) return;
    lost = true;
    lossReason = error;
    retryAfter = Clock::now() + kRetryPause;
    if (inTransaction) transactionLost = true;
}

bool Connection::prepareForServer() {
    // No pause here: the server that closed it may well be back.
    if (!lost && droppedWhileIdle(mysql.get())) {
        lost = true;
        lossReason = "the server closed the connection";
    }
    if (!lost) return true;
    if (inTransaction) {
        transactionLost = true;
        fail(
            "the connection to the database was lost inside a transaction, which the server "
            "has rolled back (" +
            lossReason + ")");
        return false;
    }
    if (Clock::now() < retryAfter) {
        fail("the database cannot be reached: " + lossReason);
        return false;
    }
    std::string why;
    MysqlPtr fresh = openMysql(params, &why);
    if (!fresh) {
        lossReason = why;
        retryAfter = Clock::now() + kRetryPause;
        fail("the database cannot be reached: " + why);
        return false;
    }
    mysql = std::move(fresh);
    lost = false;
    lossReason.clear();
    return true;
}

ServerCommand::ServerCommand(std::int32_t handle)
    : handle_(handle), connection_(findConnection(handle)) {
    if (!connection_) return;
    wasReachable_ = connection_->reachable;
    connection_->beginStatement();
    ready_ = connection_->prepareForServer();
}

ServerCommand::~ServerCommand() {
    if (!connection_) return;
    connection_->reachable = ready_ && !connection_->lost;
    if (!connection_->reachable || !wasReachable_) tellWatchers(handle_, connection_->reachable);
}

}  // namespace detail

bool reachable(std::int32_t connection) {
    const detail::Connection* c = detail::findConnection(connection);
    return c && c->reachable;
}

int watchReachability(ReachabilityWatcher watcher) {
    if (!watcher) return 0;
    detail::Watchers& w = detail::watchers();
    std::lock_guard lock(w.mutex);
    const int token = ++w.lastToken;
    w.byToken.emplace(token, std::move(watcher));
    return token;
}

void unwatchReachability(int token) {
    detail::Watchers& w = detail::watchers();
    std::lock_guard lock(w.mutex);
    w.byToken.erase(token);
}

bool beginTransaction(std::int32_t connection) {
    if (!execute(connection, "START TRANSACTION")) return false;
    detail::Connection* c = detail::findConnection(connection);
    if (!c) return false;
    c->inTransaction = true;
    c->transactionLost = false;
    return true;
}

namespace {

// A transaction lost with its connection is never ended on a reopened one, which would answer
// for a transaction it never saw.
bool endTransaction(std::int32_t connection, std::string_view statement) {
    detail::Connection* c = detail::findConnection(connection);
    if (!c) return false;
    if (c->transactionLost) {
        c->inTransaction = false;
        c->fail(
            "the connection to the database was lost inside the transaction, of which the "
            "server keeps nothing (" +
            c->lossReason + ")");
        return false;
    }
    const bool ended = execute(connection, statement);
    c->inTransaction = false;
    return ended;
}

}  // namespace

bool commit(std::int32_t connection) {
    return endTransaction(connection, "COMMIT");
}

// Also after a commit that failed so: the rollback that follows answers for the same loss.
bool rollback(std::int32_t connection) {
    const bool rolledBack = endTransaction(connection, "ROLLBACK");
    if (detail::Connection* c = detail::findConnection(connection)) c->transactionLost = false;
    return rolledBack;
}

bool inTransaction(std::int32_t connection) {
    const detail::Connection* c = detail::findConnection(connection);
    return c && c->inTransaction;
}

}  // namespace rt::db
