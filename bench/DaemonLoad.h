// DaemonLoad: many clients at once against network daemons of the reference
// application server, each client a thread of its own with its own server
// objects, spread over the daemons in turn. A client's calls are a fixed mix:
// connecting (creating "VovEZ01O.Class1" and "KvQueryS.Class1" and logging in,
// at the start and every 200 calls), head packets of "pvdMain" fetched cursor by
// cursor, queries ("GetQueryData" and the first packet of "pvdQuery"), applies
// to "pvdMain" (a supplier of the client's own inserted, then deleted again, so
// the database ends as it began; an open head cursor is closed first, as a
// SQLite server object refuses to write while its own read snapshot is stale)
// and small questions ("Whatis",
// "ProviderRecordCount"). Every call is timed on the wall clock.
//
// An error is a call that raised or answered what the mix does not expect; the
// first few are kept with their message. The run is bounded: calls not started
// by the deadline count as errors ("not run before the deadline").
//
// DaemonProcesses starts real `kvappserver` processes over one database, one per
// loop-back address on one port, and stops them with SIGTERM when destroyed.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace kvload {

struct LoadPlan {
    QStringList hosts;
    int port = 0;
    int clients = 4;
    int callsPerClient = 20;
    std::chrono::seconds timeLimit{60};
};

struct LoadResult {
    int calls = 0;           // calls that were made, whatever their outcome
    int errors = 0;
    QStringList firstErrors; // at most ten, "client N call M: message"
    std::vector<double> latencyMilliseconds;   // sorted, one per call made
    // The same latencies by kind of call (callKind), each sorted.
    std::map<QString, std::vector<double>> latencyByKind;
    double seconds = 0;
    // The latency below which `share` (0..1) of the calls finished; 0 without calls.
    double percentile(double share) const;
};

// The value below which `share` (0..1) of the sorted `values` lie; 0 when empty.
double percentileOf(const std::vector<double>& sortedValues, double share);

// What call number `call` of a client does: "connect", "head packet", "query",
// "query packet", "insert", "delete", "whatis" or "count".
QString callKind(int call);

// The daemon's own time per call, by member ("VovEZ01O.Class1.ProviderFetch"),
// read from its log from byte `from` on: the time between the whole request
// having arrived and the answer being ready, without waiting for a worker or
// the network. Each list is sorted.
std::map<QString, std::vector<double>> daemonTimes(const QString& logFile, qint64 from = 0);

LoadResult runLoad(const LoadPlan& plan);

class DaemonProcesses {
public:
    // Starts one daemon per host, the first on a free port and the others on
    // that same port, each serving `workers` connections at once (0: the
    // daemon's default); raises std::runtime_error with the daemon's output
    // when one does not come up. `database` is what kvappserver's --db takes;
    // each daemon logs to HOST.log in `logFolder`.
    DaemonProcesses(const QString& program, const QStringList& hosts, const QString& database,
                    const QString& logFolder, int workers = 0);
    ~DaemonProcesses();
    DaemonProcesses(const DaemonProcesses&) = delete;
    DaemonProcesses& operator=(const DaemonProcesses&) = delete;

    int port() const { return port_; }

private:
    int start(const QString& program, const QString& host, int port, const QString& database,
              const QString& logFolder, int workers);

    std::vector<std::unique_ptr<QProcess>> processes_;
    int port_ = 0;
};

} // namespace kvload
