/*
 * Sits between a database client and the server on a Unix socket of its own and cuts all
 * connections at a chosen command. A background thread polls the listener, a wake pipe and both
 * ends of each link, passes the bytes on and records the client's commands. Arming picks the
 * command; a cut closes the links and turns new clients away until a restart call lets them in
 * again. The thread and the test's calls share this state under one mutex.
 */
#include "testsupport/server_cut.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace testsupport {
namespace {

// Command codes of the MySQL protocol: the first payload byte of a client's command packet.
constexpr unsigned char kQuit = 0x01;
constexpr unsigned char kQuery = 0x03;
constexpr unsigned char kPrepare = 0x16;
constexpr std::size_t kTextBytes = 100;

std::string commandName(unsigned char command) {
    switch (command) {
        case kQuery:
            return "query: ";
        case kPrepare:
            return "prepare: ";
        case 0x0e:
            return "ping";
        case 0x17:
            return "execute";
        case 0x18:
            return "long data";
        case 0x19:
            return "close statement";
        default:
            return "command " + std::to_string(command);
    }
}

// send() may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a vanished peer into an error return; without it SIGPIPE could end the test process.
bool sendAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path has to fit together with its closing NUL, so a path exactly as long as sun_path is
    // refused too.
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// One client connection and its partner to the server. links_ owns the object; whoever takes it
// out closes both descriptors and deletes it.
struct ServerCut::Link {
    int client = -1;
    int server = -1;
    // The client's stream: a packet header (and, for a command, its first byte) is held until
    // whole, so that a cut before a command leaves none of it on its way.
    unsigned char header[5] = {};
    // Bytes of header filled so far; back to 0 once the header is complete.
    int held = 0;
    std::size_t remaining = 0;  // payload bytes of the current packet still to pass
    std::size_t capture = 0;    // of them, bytes still wanted for the command's text
    bool cutAfterPacket = false;
    // The server's greeting carries the session id.
    std::string greeting;
    // Stays -1 until the greeting has been read far enough.
    std::int64_t session = -1;
};

// Clients have to connect with params_, which differs from the server's own parameters in its
// socket. The thread starts last, after the socket listens; a step that fails returns before that
// and leaves no thread running.
ServerCut::ServerCut(const rt::db::ConnectParams& server) : server_(server), params_(server) {
    char dir[] = "/tmp/tm-cut-XXXXXX";
    if (::mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    params_.socket = dir_ + "/s";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, params_.socket.c_str(), params_.socket.size() + 1);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    listener_ = fd;
    thread_ = std::thread([this] { serve(); });
}

ServerCut::~ServerCut() {
    {
        std::lock_guard lock(mutex_);
        // Set before the wake byte is written, so the thread finds it as soon as poll() returns.
        // After the join nothing else touches links_, and they are freed without the lock.
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    for (Link* link : links_) {
        ::close(link->client);
        ::close(link->server);
        delete link;
    }
    if (listener_ >= 0) ::close(listener_);
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
    if (!dir_.empty()) {
        ::unlink(params_.socket.c_str());
        ::rmdir(dir_.c_str());
    }
}

// Counting starts anew here, from 1 and over all links together: arm(2, Moment::Before) passes the
// first command and cuts instead of passing the second. Any other moment cuts once the command's
// packet has gone to the server. With n at 0 or below no command matches.
void ServerCut::arm(int n, Moment moment) {
    std::lock_guard lock(mutex_);
    armedAt_ = n;
    moment_ = moment;
    texts_.clear();
    cut_ = false;
}

int ServerCut::commands() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(texts_.size());
}

std::vector<std::string> ServerCut::commandTexts() const {
    std::lock_guard lock(mutex_);
    return texts_;
}

bool ServerCut::hasCut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

// The action runs on the serving thread with mutex_ held, so it must not call the methods here
// that take that mutex.
void ServerCut::setAtCut(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    atCut_ = std::move(action);
}

// Asks the real server, past the cut, until none of the cut sessions is in its process list; a
// session still alive there could go on working or hold locks. Returns false if the server cannot
// be reached or ten seconds pass, yet new clients are let in either way.
bool ServerCut::restart() {
    std::vector<std::int64_t> sessions;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock, so that the wait below runs without it and each id is waited
        // for once.
        sessions.swap(cutSessions_);
    }
    bool ended = true;
    if (!sessions.empty()) {
        std::string list;
        for (const std::int64_t id : sessions)
            list += (list.empty() ? "" : ",") + std::to_string(id);
        const std::int32_t admin = rt::db::connect(server_);
        ended = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (admin != 0 && std::chrono::steady_clock::now() < deadline) {
            const rt::db::RecordSet left(rt::db::query(
                admin, "select count(*) as n from information_schema.processlist where id in (" +
                           list + ")"));
            if (left.valid() && rt::db::fieldInt(left.handle(), "n") == 0) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        rt::db::disconnect(admin);
    }
    std::lock_guard lock(mutex_);
    refusing_ = false;
    return ended;
}

void ServerCut::wake() {
    const unsigned char byte = 1;
    if (wakeWrite_ >= 0) (void)!::write(wakeWrite_, &byte, 1);
}

void ServerCut::serve() {
    for (;;) {
        // Built anew each round because links come and go. poll() then waits without the lock,
        // which leaves the test free to call arm() or read the counts meanwhile.
        std::vector<pollfd> fds;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            fds.push_back({wakeRead_, POLLIN, 0});
            fds.push_back({listener_, POLLIN, 0});
            for (const Link* link : links_) {
                fds.push_back({link->client, POLLIN, 0});
                fds.push_back({link->server, POLLIN, 0});
            }
        }
        // An interrupted poll() is simply tried again.
        if (::poll(fds.data(), fds.size(), -1) < 0) continue;
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (fds[0].revents != 0) {
            unsigned char drain[64];
            (void)!::read(wakeRead_, drain, sizeof drain);
        }
        if (fds[1].revents != 0) accept();
        // A link found by its descriptors: the ones handled before may have cut them all.
        for (std::size_t i = 2; i < fds.size(); ++i) {
            // Any event counts, a hang-up or error as well: the recv() that follows then fails or
            // returns nothing, and the link is closed.
            if (fds[i].revents == 0) continue;
            const auto found = std::find_if(links_.begin(), links_.end(), [&](const Link* l) {
                return l->client == fds[i].fd || l->server == fds[i].fd;
            });
            if (found == links_.end()) continue;
            Link& link = **found;
            if (fds[i].fd == link.client) {
                fromClient(link);
            } else {
                fromServer(link);
            }
        }
    }
}

void ServerCut::accept() {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // A server that is down answers no one.
    const int server = refusing_ ? -1 : connectTo(server_.socket);
    if (server < 0) {
        ::close(client);
        return;
    }
    Link* link = new Link;
    link->client = client;
    link->server = server;
    links_.push_back(link);
}

// Splits the client's stream into packets: three length bytes, lowest first, a sequence number,
// then the payload. Sequence 0 with a payload marks a command. Reads need not match packets, so
// the position is kept in the link. For "select 1" the header is 09 00 00 00 and the fifth byte
// 03; length is 9, remaining is 9 - (5 - 4) = 8, and the recorded text becomes "query: select 1".
void ServerCut::fromClient(Link& link) {
    unsigned char data[65536];
    const ssize_t got = ::recv(link.client, data, sizeof data, 0);
    if (got <= 0) {
        // The client went: the server sees it go too.
        ::close(link.client);
        ::close(link.server);
        links_.erase(std::find(links_.begin(), links_.end(), &link));
        delete &link;
        return;
    }
    const std::size_t size = static_cast<std::size_t>(got);
    std::size_t i = 0;
    while (i < size) {
        if (link.remaining > 0) {
            const std::size_t take = std::min(link.remaining, size - i);
            const std::size_t text = std::min(link.capture, take);
            if (text > 0) texts_.back().append(reinterpret_cast<const char*>(data + i), text);
            link.capture -= text;
            // cutAll() deletes this link too, so the method has to return at once and not touch it
            // again.
            if (!sendAll(link.server, data + i, take)) return cutAll();
            i += take;
            link.remaining -= take;
            if (link.remaining == 0 && link.cutAfterPacket) return cutAll();
            continue;
        }
        link.header[link.held++] = data[i++];
        if (link.held < 4) continue;
        const std::size_t length =
            link.header[0] | (link.header[1] << 8) | (std::size_t{link.header[2]} << 16);
        const bool command = link.header[3] == 0 && length > 0;
        // The command byte must be known before anything is sent, or a cut before the command
        // would come too late.
        if (command && link.held < 5) continue;
        const int headerBytes = link.held;
        link.held = 0;
        link.remaining = length - static_cast<std::size_t>(headerBytes - 4);
        // A quit is passed on but neither recorded nor counted, so it cannot trigger a cut.
        if (command && link.header[4] != kQuit) {
            texts_.push_back(commandName(link.header[4]));
            const bool textual = link.header[4] == kQuery || link.header[4] == kPrepare;
            link.capture = textual ? kTextBytes : 0;
            if (static_cast<int>(texts_.size()) == armedAt_) {
                if (moment_ == Moment::Before) return cutAll();
                link.cutAfterPacket = true;
            }
        }
        if (!sendAll(link.server, link.header, static_cast<std::size_t>(headerBytes)))
            return cutAll();
        // A command of a single byte, such as a ping, is already complete with its header and
        // never enters the payload branch above.
        if (link.remaining == 0 && link.cutAfterPacket) return cutAll();
    }
}

// Server bytes pass through unparsed and at once; a copy is collected only until the session id is
// known.
void ServerCut::fromServer(Link& link) {
    unsigned char data[65536];
    const ssize_t got = ::recv(link.server, data, sizeof data, 0);
    if (got <= 0 || !sendAll(link.client, data, static_cast<std::size_t>(got))) {
        ::close(link.client);
        ::close(link.server);
        links_.erase(std::find(links_.begin(), links_.end(), &link));
        delete &link;
        return;
    }
    if (link.session >= 0) return;
    // Header, protocol version, server version up to its NUL, then the session id.
    link.greeting.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(got));
    // The search starts behind the four header bytes and the protocol version. With version
    // "10.11" the NUL is at 10 and the id at 11 to 14, so 15 bytes are needed; id bytes 2a 01 00
    // 00 give 42 + 256 = 298.
    const std::size_t nul = link.greeting.find('\0', 5);
    if (nul == std::string::npos || link.greeting.size() < nul + 5) return;
    const auto byte = [&](std::size_t at) {
        return static_cast<std::int64_t>(static_cast<unsigned char>(link.greeting[at]));
    };
    link.session = byte(nul + 1) | byte(nul + 2) << 8 | byte(nul + 3) << 16 | byte(nul + 4) << 24;
}

// Runs on the serving thread with mutex_ held. The action goes first, while the links are still
// open, so clients notice the loss only after it is done. With an action set no session ids are
// kept, and restart() has nothing to wait for.
void ServerCut::cutAll() {
    // A server that died ends no session: the one started after it knows none of them.
    if (atCut_) atCut_();
    for (Link* link : links_) {
        if (link->session >= 0 && !atCut_) cutSessions_.push_back(link->session);
        ::shutdown(link->client, SHUT_RDWR);
        ::close(link->client);
        ::close(link->server);
        delete link;
    }
    links_.clear();
    refusing_ = true;
    cut_ = true;
}

}  // namespace testsupport
