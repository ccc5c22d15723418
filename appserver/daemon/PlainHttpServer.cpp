/*
 * Serves one accepted plain-HTTP connection per call to process_and_close_socket. ConnectionStream
 * wraps the socket, keeps bytes read ahead between requests and collects each answer in a write
 * buffer. The loop waits for a request's first bytes with one poll, lets the library parse the
 * request and answer into the stream, then sends the answer with flush. It ends on idle time-out,
 * a failed send, a close or the end of the keep-alive count, and the socket is then shut down and
 * closed.
 */
#include "appserver/daemon/PlainHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace kv::server {
namespace {

// Waits for `events` on `socket` for at most `milliseconds`; false on time-out,
// error or a hang-up without them.
bool await(socket_t socket, short events, int milliseconds)
{
    pollfd watched{socket, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, milliseconds);
        // EINTR restarts the poll with the full time-out. A hang-up or error also ends the wait
        // with true, so the caller's recv or send meets it.
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (watched.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

int millisecondsOf(time_t seconds, time_t microseconds)
{
    // Combines the library's second and microsecond fields, e.g. 30 s and 500000 µs give 30500 ms.
    return int(seconds * 1000 + microseconds / 1000);
}

void addressOf(socket_t socket, bool remote, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int got = remote ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                           : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    // On failure ip and port keep their values; a family other than IPv4 or IPv6 gives an empty
    // ip.
    if (got != 0)
        return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

// One connection's bytes: reads through a buffer that outlives a request, and
// writes into one that `flush` sends once the answer is whole.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t socket, int readMilliseconds, int writeMilliseconds)
        : socket_(socket), readMilliseconds_(readMilliseconds), writeMilliseconds_(writeMilliseconds)
    {
    }

    // Until the next request's first bytes are here: false when the connection
    // closed or stayed idle for `milliseconds`.
    bool awaitRequest(int milliseconds) const
    {
        // Bytes already read ahead for a pipelined request count as arrived, with no poll.
        return buffered() > 0 || await(socket_, POLLIN, milliseconds);
    }

    bool is_readable() const override { return buffered() > 0 || await(socket_, POLLIN, readMilliseconds_); }
    bool is_writable() const override { return await(socket_, POLLOUT, writeMilliseconds_); }

    ssize_t read(char* into, size_t size) override
    {
        if (buffered() == 0) {
            // A client that waits for an interim answer ("100 Continue") before
            // sending its body gets it first.
            if (!flush() || !is_readable())
                return -1;
            // A recv of 0 (peer closed) or -1 is passed to the library as is.
            const ssize_t received = receive();
            if (received <= 0)
                return received;
        }
        // With 100 bytes buffered and a request for 40, 40 are copied and 60 stay for the next
        // read.
        const std::size_t taken = std::min(size, buffered());
        std::memcpy(into, readBuffer_.data() + readFrom_, taken);
        readFrom_ += taken;
        return ssize_t(taken);
    }

    ssize_t write(const char* bytes, size_t size) override
    {
        // Never sends and never fails; header and body writes pile up here until flush.
        writeBuffer_.append(bytes, size);
        return ssize_t(size);
    }

    // Sends what was written; false when the peer does not take it in time.
    bool flush()
    {
        std::size_t sent = 0;
        while (sent < writeBuffer_.size()) {
            if (!is_writable())
                return false;
            // Partial sends resume at the next unsent byte; MSG_NOSIGNAL makes a closed peer give
            // an error instead of SIGPIPE.
            const ssize_t written = ::send(socket_, writeBuffer_.data() + sent, writeBuffer_.size() - sent, MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            sent += std::size_t(written);
        }
        writeBuffer_.clear();
        return true;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(socket_, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(socket_, false, ip, port); }
    socket_t socket() const override { return socket_; }

private:
    std::size_t buffered() const { return readEnd_ - readFrom_; }

    ssize_t receive()
    {
        for (;;) {
            const ssize_t received = ::recv(socket_, readBuffer_.data(), readBuffer_.size(), 0);
            if (received < 0 && errno == EINTR)
                continue;
            // Called only when the buffer is empty, so resetting both indices loses no bytes; a
            // failed or closed recv leaves nothing buffered.
            readFrom_ = 0;
            readEnd_ = received > 0 ? std::size_t(received) : 0;
            return received;
        }
    }

    socket_t socket_;
    int readMilliseconds_;
    int writeMilliseconds_;
    std::vector<char> readBuffer_ = std::vector<char>(16 * 1024);
    std::size_t readFrom_ = 0;
    std::size_t readEnd_ = 0;
    std::string writeBuffer_;
};

} // namespace

bool PlainHttpServer::process_and_close_socket(socket_t sock)
{
    ConnectionStream stream(sock, millisecondsOf(read_timeout_sec_, read_timeout_usec_),
                            millisecondsOf(write_timeout_sec_, write_timeout_usec_));
    bool served = false;
    // Runs while keep-alive requests remain and the server's listening socket is still valid,
    // which ends the loop once the server stops listening.
    for (std::size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (!stream.awaitRequest(int(keep_alive_timeout_sec_ * 1000)))
            break;
        bool closed = false;
        // The last allowed request is told to close the connection; `closed` reports that the
        // library decided to close it.
        served = process_request(stream, left == 1, closed, nullptr);
        if (!stream.flush() || !served || closed)
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

} // namespace kv::server
