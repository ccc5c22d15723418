// ConnectionWatch: cuts the daemon's connections that take too long to deliver a
// request, so that clients sending a byte now and then cannot hold the workers.
//
// The HTTP library hands a connection to a worker and reads with a time-out per
// read, which a slow client renews with every byte. The watch looks at the
// daemon's accepted sockets (those whose local port is the listening port) a few
// times a second and shuts down any that has been waiting for a complete
// request longer than the deadline since it was first seen or since its last
// answer, while a worker has read all it sent; a connection whose request is
// being served, or that still waits in the queue with its bytes unread, is
// never cut. `cutAll`
// shuts every accepted socket down at once (used when the daemon stops).
// Every request passes `requestArrived` and `answerSent`, so the scan lists the
// sockets (a few system calls each) without the lock those take, and holds it
// only to compare the list with what it knows: a scan never holds up the
// workers, however long the scanning thread waits for a core.
// Linux only (it reads /proc/self/fd). Thread-safe; owns its scanning thread.
#pragma once

#include <QHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kv::server {

class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionWatch(std::chrono::milliseconds requestDeadline, std::function<void(const QString&)> log);
    ~ConnectionWatch();

    void start(int listeningPort);
    void stop();
    // Called by the worker serving the peer "address:port" when a request has
    // arrived whole, and when its answer has been written.
    void requestArrived(const QString& peer);
    void answerSent(const QString& peer);
    void cutAll();

private:
    struct Connection {
        Clock::time_point waitingSince;
        bool serving = false;
        bool seen = false;
    };
    struct Accepted {
        int descriptor;
        QString peer;
    };
    // The daemon's accepted sockets now, read without the lock.
    static std::vector<Accepted> acceptedSockets(int listeningPort);
    void scan(std::unique_lock<std::mutex>& lock);
    void cutIfSilent(const Accepted& socket, Connection& connection, Clock::time_point now);

    std::chrono::milliseconds deadline_;
    std::function<void(const QString&)> log_;
    std::atomic<int> port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    QHash<QString, Connection> connections_;   // by peer "address:port"
    std::thread thread_;
};

} // namespace kv::server
