/*
 * Tracks accepted connections by their "address:port" text and shuts down those that stay idle
 * without a complete request. A background thread wakes every scanInterval and lists the process's
 * sockets on the listening port from /proc/self/fd without holding the lock. Under the lock it
 * then marks each listed peer seen, checks it with cutIfSilent, and forgets entries that are
 * neither seen nor serving. Workers call requestArrived and answerSent, which flip the serving
 * flag and restart the idle clock. `start` launches the thread, and `stop` (also run by the
 * destructor) joins it.
 */
#include "appserver/daemon/ConnectionWatch.h"

#include <QByteArray>
#include <QScopeGuard>

#include <dirent.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace kv::server {
namespace {

constexpr std::chrono::milliseconds scanInterval(200);

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    // Other families give -1, which never equals a listening port, so those sockets are skipped.
    return -1;
}

// "address:port" as the HTTP library reports a request's remote end.
QString peerText(const sockaddr_storage& address)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof(text));
    else
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof(text));
    // Built the same way as the peer text the workers pass, so a listed socket and a worker's
    // report land on the same hash key.
    return QStringLiteral("%1:%2").arg(QLatin1String(text)).arg(portOf(address));
}

} // namespace

ConnectionWatch::ConnectionWatch(std::chrono::milliseconds requestDeadline, std::function<void(const QString&)> log)
    : deadline_(requestDeadline), log_(std::move(log))
{
}

ConnectionWatch::~ConnectionWatch() { stop(); }

void ConnectionWatch::start(int listeningPort)
{
    std::lock_guard lock(mutex_);
    port_ = listeningPort;
    // A second start only replaces the port; the running thread uses the new value at its next
    // scan.
    if (thread_.joinable())
        return;
    stopping_ = false;
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            // An early wake from stop's notify rechecks stopping_; a spurious wake merely scans
            // sooner.
            wake_.wait_for(lock, scanInterval);
            if (!stopping_)
                scan(lock);
        }
    });
}

void ConnectionWatch::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ConnectionWatch::requestArrived(const QString& peer)
{
    std::lock_guard lock(mutex_);
    // operator[] creates the entry if no scan has listed this peer yet.
    connections_[peer].serving = true;
}

void ConnectionWatch::answerSent(const QString& peer)
{
    std::lock_guard lock(mutex_);
    Connection& connection = connections_[peer];
    connection.serving = false;
    // The deadline restarts after every answer, so each request on a kept-alive connection gets
    // the full deadline again.
    connection.waitingSince = Clock::now();
}

std::vector<ConnectionWatch::Accepted> ConnectionWatch::acceptedSockets(int listeningPort)
{
    std::vector<Accepted> accepted;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return accepted;
    const auto closeFolder = qScopeGuard([folder] { ::closedir(folder); });
    while (const dirent* entry = ::readdir(folder)) {
        bool number = false;
        // Entries such as "." and ".." fail the number parse and are skipped.
        const int descriptor = QByteArray(entry->d_name).toInt(&number);
        if (!number)
            continue;
        sockaddr_storage local {};
        sockaddr_storage remote {};
        socklen_t localSize = sizeof(local);
        socklen_t remoteSize = sizeof(remote);
        // Descriptors that are not sockets fail getsockname, and the listening socket itself fails
        // getpeername, so only connections accepted on the port remain.
        if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localSize) != 0
            || portOf(local) != listeningPort
            || ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0)
            continue;
        accepted.push_back({descriptor, peerText(remote)});
    }
    return accepted;
}

void ConnectionWatch::scan(std::unique_lock<std::mutex>& lock)
{
    // Listing costs several system calls per descriptor; it runs unlocked so requestArrived and
    // answerSent never wait for it.
    lock.unlock();
    const std::vector<Accepted> accepted = acceptedSockets(port_);
    lock.lock();
    const Clock::time_point now = Clock::now();
    for (Connection& connection : connections_)
        connection.seen = false;
    for (const Accepted& socket : accepted) {
        auto found = connections_.find(socket.peer);
        if (found == connections_.end())
            found = connections_.insert(socket.peer, Connection{now, false, false});
        found->seen = true;
        cutIfSilent(socket, *found, now);
    }
    for (auto connection = connections_.begin(); connection != connections_.end();) {
        // A serving entry is kept even when its socket was not listed; all others not seen are
        // dropped, so a reused peer text starts afresh.
        if (connection->seen || connection->serving)
            ++connection;
        else
            connection = connections_.erase(connection);
    }
}

// Unread bytes mean the connection still waits for a worker (its request may
// be whole); an empty buffer past the deadline means a worker is waiting for
// bytes the client is slow to send.
void ConnectionWatch::cutIfSilent(const Accepted& socket, Connection& connection, Clock::time_point now)
{
    int unread = 0;
    // With a 5000 ms deadline, a connection idle for 6000 ms with 0 unread bytes is cut, while one
    // with 3 unread bytes is left to wait for a worker.
    if (connection.serving || now - connection.waitingSince <= deadline_
        || ::ioctl(socket.descriptor, FIONREAD, &unread) != 0 || unread != 0)
        return;
    // The socket was listed without the lock: its descriptor may since have
    // been closed and given to another connection, which must not be cut.
    sockaddr_storage remote {};
    socklen_t remoteSize = sizeof(remote);
    if (::getpeername(socket.descriptor, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0
        || peerText(remote) != socket.peer)
        return;
    ::shutdown(socket.descriptor, SHUT_RDWR);
    if (log_)
        log_(QStringLiteral("%1 connection closed: no complete request within %2 ms").arg(socket.peer).arg(deadline_.count()));
}

void ConnectionWatch::cutAll()
{
    // No lock and no bookkeeping: every accepted socket on the port is shut down, whether it is
    // serving or not.
    for (const Accepted& socket : acceptedSockets(port_))
        ::shutdown(socket.descriptor, SHUT_RDWR);
}

} // namespace kv::server
