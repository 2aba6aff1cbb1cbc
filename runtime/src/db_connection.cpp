/*
 * Opens connections to the MySQL server and keeps them, together with the record sets, in
 * registries that give out integer handles. connect has openMysql build a session that speaks GBK,
 * then stores it with its parameters under a new handle. The find, add and take functions all
 * reach the registries through state(), which starts the client library on first use and gives
 * null once the process-wide state has ended. Connection parameters can also be read from the
 * database section of a settings file.
 */
#include <atomic>
#include <charconv>
#include <utility>

#include "db_state.h"
#include "runtime/codec.h"
#include "runtime/handles.h"
#include "runtime/ini.h"

namespace rt::db {
namespace detail {
namespace {

// The client library and every object made with it. Members end in reverse order: record
// sets and connections are freed before the library itself is ended.
class State {
  public:
    // The registries already exist here, because member initializers run before this body. A
    // failed start is only remembered; openMysql tests it and reports the error.
    State() { libraryReady_ = mysql_library_init(0, nullptr, nullptr) == 0; }
    ~State() {
        // Raised before anything is freed, so code that calls state() while the registries are
        // being emptied already gets null.
        gone().store(true);
        resultSets_.reset();
        connections_.reset();
        // Only a successful mysql_library_init is paired with an end.
        if (libraryReady_) mysql_library_end();
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    bool libraryReady() const { return libraryReady_; }
    HandleRegistry<Connection>& connections() { return *connections_; }
    HandleRegistry<ResultSet>& resultSets() { return *resultSets_; }

    // Set once the state has ended, so that a handle released by another static object at
    // process end finds nothing instead of a destroyed registry.
    static std::atomic<bool>& gone() {
        static std::atomic<bool> flag{false};
        return flag;
    }

  private:
    bool libraryReady_ = false;
    std::unique_ptr<HandleRegistry<Connection>> connections_ =
        std::make_unique<HandleRegistry<Connection>>();
    std::unique_ptr<HandleRegistry<ResultSet>> resultSets_ =
        std::make_unique<HandleRegistry<ResultSet>>();
};

State* state() {
    State::gone();  // constructed first, so it outlives the state
    static State instance;
    // After the destructor has run, the static still has an address but no registries, so the flag
    // decides whether it may be handed out.
    return State::gone().load() ? nullptr : &instance;
}

// The client library takes a null host, password, database or socket as not given. The pointer
// belongs to `text` and is good only as long as that string lives unchanged.
const char* orNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

// Where a connection goes, for error texts: never the password.
std::string describe(const ConnectParams& params) {
    // A socket path takes precedence over host and port, as it does in openMysql. User app with no
    // host and port 3307 reads 'app' at localhost:3307; port 0 is left out.
    std::string where =
        params.socket.empty()
            ? (params.host.empty() ? std::string("localhost") : params.host) +
                  (params.port ? std::string(":").append(std::to_string(params.port))
                               : std::string())
            : params.socket;
    return "'" + params.user + "' at " + where;
}

}  // namespace

void Connection::failFromClient(std::string_view context) {
    std::string text(context);
    text += ": ";
    text += clientText(mysql_error(mysql.get()));
    // The text is set before noteError runs, because noteError copies the connection's error as
    // the reason when the server is lost.
    fail(std::move(text));
    noteError(mysql_errno(mysql.get()));
}

// Gives an empty pointer on failure and writes the reason if `error` is not null. prepareForServer
// also reopens lost connections through here, so a reopened session gets the same options and
// character set as the first.
MysqlPtr openMysql(const ConnectParams& params, std::string* error) {
    const auto failWith = [error](std::string text) {
        if (error) *error = std::move(text);
        return MysqlPtr();
    };
    State* s = state();
    if (!s || !s->libraryReady()) return failWith("the MySQL client library did not start");

    // The handshake already carries these names, so they go in the connection's code page.
    const auto user = gbk::fromUtf8(params.user);
    const auto password = gbk::fromUtf8(params.password);
    const auto database = gbk::fromUtf8(params.database);
    if (!user || !password || !database) {
        return failWith("cannot connect as " + describe(params) + ": the user, password " +
                        "or database name holds a character that GBK lacks");
    }

    // Owned from here on, so each early return below closes the handle. The error texts are built
    // before that happens, while mysql_error can still be read from it.
    MysqlPtr opened(mysql_init(nullptr));
    MYSQL* mysql = opened.get();
    if (!mysql) return failWith("the MySQL client library is out of memory");

    const unsigned noLocalFiles = 0;
    // These options act on the connect itself, so they must be set before mysql_real_connect.
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &params.connectTimeout);
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &params.readTimeout);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &params.writeTimeout);
    // With this off, the client refuses LOAD DATA LOCAL, so the server cannot have it send a file
    // from this machine.
    mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "gbk");
    if (!params.socket.empty()) {
        // A configured socket path must be what is used, so the protocol is fixed instead of left
        // to the library's choice.
        const unsigned protocol = MYSQL_PROTOCOL_SOCKET;
        mysql_options(mysql, MYSQL_OPT_PROTOCOL, &protocol);
    }

    // Found rows: an UPDATE that writes a value a row already has still counts that row.
    const char* host = params.socket.empty() ? orNull(params.host) : "localhost";
    // writeBytes depends on this flag: it takes 0 affected rows to mean that its condition
    // selected no row. A port of 0 leaves the choice to the library.
    if (!mysql_real_connect(mysql, host, user->c_str(), orNull(*password), orNull(*database),
                            params.port, orNull(params.socket), CLIENT_FOUND_ROWS)) {
        return failWith("cannot connect as " + describe(params) + ": " +
                        clientText(mysql_error(mysql)));
    }
    // Sets the character set on the live session and in the client library, where
    // mysql_real_escape_string looks it up; escape needs that to keep GBK trail bytes whole.
    if (mysql_set_character_set(mysql, "gbk") != 0) {
        return failWith("cannot set the character set gbk on the connection as " +
                        describe(params) + ": " + clientText(mysql_error(mysql)));
    }
    return opened;
}

std::string clientText(const char* gbk) {
    // A null pointer gives an empty text.
    return gbk ? rt::gbk::toUtf8Lenient(gbk) : std::string();
}

Connection* findConnection(std::int32_t handle) {
    State* s = state();
    // Handles start above 0, since 0 is what the add functions return for failure. The registry
    // keeps ownership; the pointer must not be used after the handle has been taken.
    return s && handle > 0 ? s->connections().find(handle) : nullptr;
}
std::int32_t addConnection(std::unique_ptr<Connection> connection) {
    State* s = state();
    // Once the state has ended, the connection passed in is closed on return and the caller gets
    // 0.
    return s ? s->connections().add(std::move(connection)) : 0;
}
std::unique_ptr<Connection> takeConnection(std::int32_t handle) {
    State* s = state();
    // Ownership passes to the caller, so dropping the result closes the connection.
    return s && handle > 0 ? s->connections().take(handle) : nullptr;
}
ResultSet* findResultSet(std::int32_t handle) {
    State* s = state();
    return s && handle > 0 ? s->resultSets().find(handle) : nullptr;
}
std::int32_t addResultSet(std::unique_ptr<ResultSet> resultSet) {
    State* s = state();
    return s ? s->resultSets().add(std::move(resultSet)) : 0;
}
std::unique_ptr<ResultSet> takeResultSet(std::int32_t handle) {
    State* s = state();
    return s && handle > 0 ? s->resultSets().take(handle) : nullptr;
}

}  // namespace detail

using detail::Connection;

namespace {

std::optional<unsigned> positiveNumber(const std::string& text) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "30" passes, while "30s", " 30", "-1", "0", an empty text
    // and a value too large for unsigned give nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ConnectParams> paramsFromSettingsFile(const std::string& path) {
    const auto ini = IniFile::load(path);
    if (!ini) return std::nullopt;
    const std::string section = "database";
    ConnectParams params;
    params.host = ini->value(section, "host");
    params.socket = ini->value(section, "socket");
    params.database = ini->value(section, "database");
    params.user = ini->value(section, "user");
    params.password = ini->value(section, "password");
    // A port such as 70000 is ignored, and params keeps the port it started with.
    if (const auto port = positiveNumber(ini->value(section, "port")); port && *port <= 65535) {
        params.port = *port;
    }
    // Each pair points into params, so the assignment writes the timeout there. An unusable value
    // leaves the default, so 0 cannot get in from the file.
    for (const auto& [key, seconds] : {std::pair{"connect_timeout", &params.connectTimeout},
                                       std::pair{"read_timeout", &params.readTimeout},
                                       std::pair{"write_timeout", &params.writeTimeout}}) {
        if (const auto value = positiveNumber(ini->value(section, key))) *seconds = *value;
    }
    return params;
}

std::int32_t connect(const ConnectParams& params, std::string* error) {
    auto connection = std::make_unique<Connection>();
    connection->mysql = detail::openMysql(params, error);
    if (!connection->mysql) return 0;
    // Kept for later: prepareForServer reopens with these parameters and connectLike copies them.
    connection->params = params;
    const std::int32_t handle = detail::addConnection(std::move(connection));
    if (handle == 0) {
        if (error) *error = "the MySQL commands have ended";
        return 0;
    }
    if (error) error->clear();
    return handle;
}

std::int32_t connectLike(std::int32_t connection, std::string* error) {
    const Connection* model = detail::findConnection(connection);
    if (!model) {
        if (error) *error = "not a connection: " + std::to_string(connection);
        return 0;
    }
    // A copy, so that connect does not read from a Connection the registry owns and may release.
    const ConnectParams params = model->params;
    return connect(params, error);
}

void disconnect(std::int32_t connection) {
    // The returned pointer is dropped at once, which destroys the Connection; an unknown handle
    // does nothing.
    detail::takeConnection(connection);
}

bool isConnection(std::int32_t connection) {
    return detail::findConnection(connection) != nullptr;
}

std::string lastError(std::int32_t connection) {
    const Connection* c = detail::findConnection(connection);
    // An unknown handle gives an empty text too, so an empty answer does not prove that the
    // connection exists.
    return c ? c->error : std::string();
}

}  // namespace rt::db
