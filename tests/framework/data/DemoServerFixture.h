// What the data-module suites share to reach the reference application server:
// the demo company's database (generated once per run, server classes
// registered in process), raw SQL on it for arranging cases, and the network
// daemon on a loop-back address for the remote route.
#pragma once

#include "appserver/daemon/HttpDaemon.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

namespace kvtest {

// The demo database; tests that write work on a copy.
QString demoDatabase();

// Runs a statement directly on a database file, failing the test on error.
void runSql(const QString& databasePath, const QString& statement);

// The two ways a data module reaches its server objects.
struct ServerRoute {
    const char* name;
    const char* address;
    bool throughDaemon;
};

inline void PrintTo(const ServerRoute& route, std::ostream* stream)
{
    *stream << route.name;
}

// The network daemon serving the demo database on `host`, on `port` (0: a free
// one), with the options `adjust` sets.
class DaemonOnLoopback {
public:
    explicit DaemonOnLoopback(const QString& host, int port = 0,
                              const std::function<void(kv::server::DaemonOptions&)>& adjust = {});
    ~DaemonOnLoopback();
    DaemonOnLoopback(const DaemonOnLoopback&) = delete;
    DaemonOnLoopback& operator=(const DaemonOnLoopback&) = delete;

    // Stops serving, as a daemon that goes away would.
    void stop();
    int port = 0;

private:
    std::unique_ptr<kv::server::HttpDaemon> daemon_;
    std::thread thread_;
    std::atomic<bool> finished_ = false;
};

} // namespace kvtest
