// HttpDaemon: serves the reference server's objects to remote clients over
// HTTP/1.1 (the protocol is described in platform/automation/RemoteDispatch.h).
//
// Only the server's own ProgIDs can be created remotely. Requests are bounded in
// size and nesting (RequestDecoder), a whole request must arrive within a
// deadline (ConnectionWatch), each client address holds a bounded number of
// objects, reads and writes time out, idle keep-alive connections are closed, and a
// fixed pool of workers serves at most `workers` connections at once while at
// most `queuedConnections` more wait (further ones wait in the listen backlog).
// Of the calls that have arrived whole, at most `runningCalls` run at once and
// the others wait in order of arrival (CallQueue); a call running past a tenth of
// a second gives its place to the next one; a cancel does not wait, as it must
// reach the call it stops while that call runs.
// Every call writes one log line naming the object and the member, e.g.
// "VovEZ01O.Class1.Connect". `stop` may be called from any thread; `run`
// returns once the workers have finished.
#pragma once

#include "appserver/daemon/ObjectTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kv::server {

struct DaemonOptions {
    QString host = QStringLiteral("127.0.0.1");
    int port = 211;                         // 0: any free port
    int workers = 32;
    int queuedConnections = 128;
    int runningCalls = 0;                   // 0: three per core of the machine
    std::size_t requestLimitBytes = 8 * 1024 * 1024;
    int readTimeoutSeconds = 30;
    int writeTimeoutSeconds = 120;
    int keepAliveSeconds = 5;
    int requestDeadlineMilliseconds = 20'000; // a whole request, however slowly it drips
    std::size_t objectLimit = 4096;
    std::size_t objectsPerClient = 64;      // objects one client address may hold
    int objectIdleSeconds = 1800;
    std::size_t binaryThreshold = 256;      // answers with more scalars go binary
    // TLS (both files given: HTTPS only) and the client token (non-empty: every
    // request carries it in "X-KV-Token"). Beyond loopback both are required:
    // see missingGuards.
    QString certificateFile;
    QString keyFile;
    QString clientToken;
    std::function<void(const QString& line)> log;
};

// What a daemon listening on `options.host` still lacks to be reachable safely
// beyond this machine: empty on loopback, else the missing pieces by name.
QStringList missingGuards(const DaemonOptions& options);

class HttpDaemon {
public:
    explicit HttpDaemon(DaemonOptions options);
    ~HttpDaemon();

    // Binds the listening socket; answers the port (useful with port 0); raises on failure.
    int bind();
    void run();
    void stop();
    std::size_t objectCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kv::server
