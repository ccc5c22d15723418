/*
 * Drives a load test against server daemons. DaemonProcesses starts one daemon per host and learns
 * each bound port from its log. runLoad starts one thread per client; each Client runs calls whose
 * kind kindOf picks from the call number. Each call is timed, and Tally gathers latencies, errors
 * and unrun calls under a mutex. After the threads join, the latencies are sorted so percentileOf
 * can index them. daemonTimes reads the daemon's own per-member timings from its log file.
 */
#include "DaemonLoad.h"

#include "appserver/demo/DemoData.h"
#include "platform/automation/ProviderProtocol.h"
#include "platform/automation/RemoteDispatch.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <stdexcept>
#include <thread>

namespace kvload {
namespace {

using kv::DispatchPtr;
using kv::Variant;
using kv::server::DemoIdentity;
using Clock = std::chrono::steady_clock;

// Every 200th call reconnects, starting with call 0, so each client logs in before any other call.
constexpr int callsPerSession = 200;
constexpr int keptErrors = 10;

Variant loginArray()
{
    return Variant::arrayOf({DemoIdentity::program, DemoIdentity::user, DemoIdentity::company,
                             DemoIdentity::databaseName, "True", "False"});
}

Variant queryRequest()
{
    // Bounds 0 to 13 give the 14 elements QueryServer expects; elements 7 to 10 stay empty.
    Variant request = Variant::createArray(0, 13);
    request[0] = "PURLB";
    request[1] = "50";
    request[2] = "";
    request[3] = 1;
    request[4] = "";
    request[5] = DemoIdentity::databaseName;
    request[6] = DemoIdentity::company;
    request[11] = QStringLiteral("PURLB.LB001='%1'").arg(QLatin1String(DemoIdentity::supplier));
    // A null page argument means the query gets no page texts.
    request[12] = Variant::null();
    request[13] = "CHS";
    return request;
}

// One change to "pvdMain": kind, field names, old values, new values.
Variant delta(const char* kind, const Variant& fields, const Variant& oldValues, const Variant& newValues)
{
    // One row (row 0) with four columns, 0 to 3.
    Variant rows = Variant::createArray2D(0, 0, 0, 3);
    rows.at(0, 0) = kind;
    rows.at(0, 1) = fields;
    rows.at(0, 2) = oldValues;
    rows.at(0, 3) = newValues;
    return rows;
}

enum class Kind { Connect, HeadPacket, Query, QueryPacket, Insert, Delete, WhatIs, Count };

// Outside reconnects, each ten calls hold four head packets and one of each other kind. For
// example, call 205 gives 5, a query packet; call 200 is a reconnect even though 200 % 10 is 0.
Kind kindOf(int call)
{
    if (call % callsPerSession == 0)
        return Kind::Connect;
    switch (call % 10) {
    case 0:
    case 1:
    case 2:
    case 3:
        return Kind::HeadPacket;
    case 4: return Kind::Query;
    case 5: return Kind::QueryPacket;
    case 6: return Kind::Insert;
    case 7: return Kind::Delete;
    case 8: return Kind::WhatIs;
    default: return Kind::Count;
    }
}

class RejectedAnswer : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void expect(bool condition, const char* what)
{
    if (!condition)
        throw RejectedAnswer(what);
}

// What one client does; each call of `step` is one timed call of the mix.
class Client {
public:
    Client(const QString& host, int port, int number) : host_(host), port_(port), number_(number) {}

    void step(int call)
    {
        switch (kindOf(call)) {
        case Kind::Connect: return connect();
        case Kind::HeadPacket: return nextHeadPacket();
        case Kind::Query: return query();
        case Kind::QueryPacket: return queryPacket();
        case Kind::Insert: return insertOwnSupplier();
        case Kind::Delete: return deleteOwnSupplier();
        case Kind::WhatIs: return whatIs();
        case Kind::Count: return recordCount();
        }
    }

private:
    void connect()
    {
        // The old remote objects are released before new ones are created.
        main_.reset();
        query_.reset();
        kv::RemoteOptions options;
        options.localAddress = QStringLiteral("127.0.1.%1").arg(number_ % 250 + 1);
        main_ = kv::RemoteDispatch::create(host_, port_, QStringLiteral("VovEZ01O.Class1"), options);
        query_ = kv::RemoteDispatch::create(host_, port_, QStringLiteral("KvQueryS.Class1"), options);
        std::vector<Variant> arguments{loginArray()};
        // Connect answers 0 on success.
        expect(main_->invoke(QStringLiteral("Connect"), arguments).toInt() == 0, "login refused");
        // A new session has no open head cursor.
        cursor_ = 0;
    }

    void nextHeadPacket()
    {
        // Fetches ten rows. Only the first fetch of a cursor sends the where and order pair; later
        // ones continue from cursor_.
        std::vector<Variant> arguments{Variant("pvdMain"), Variant(10), Variant(cursor_),
                                       cursor_ == 0 ? Variant::arrayOf({"MA001>='S0'", "MA001"}) : Variant()};
        const Variant packet = main_->invoke(QLatin1String(kv::provider::FetchMethod), arguments);
        expect(packet.isArray() && packet.elementCount() == 4 && packet[2].isArray(), "head packet without rows");
        // Element 0 of the packet is the cursor the next fetch continues.
        cursor_ = packet[0].toInt64();
    }

    void query()
    {
        std::vector<Variant> arguments{queryRequest(), Variant()};
        // GetQueryData returns true when the query was found, even if it then failed.
        expect(query_->invoke(QStringLiteral("GetQueryData"), arguments).toBool(), "query refused");
    }

    void queryPacket()
    {
        // A count of -1 and cursor 0 ask for the query's rows from a new cursor.
        std::vector<Variant> arguments{Variant("pvdQuery"), Variant(-1), Variant(0), Variant()};
        const Variant packet = query_->invoke(QLatin1String(kv::provider::FetchMethod), arguments);
        expect(packet.isArray() && packet[2].isArray(), "query packet without rows");
    }

    void apply(const Variant& change)
    {
        // On SQLite a server object cannot write while its own head cursor holds
        // a read snapshot that another daemon's write has made stale.
        if (cursor_ != 0) {
            std::vector<Variant> close{Variant("pvdMain"), Variant(cursor_)};
            main_->invoke(QLatin1String(kv::provider::CloseMethod), close);
            cursor_ = 0;
        }
        // Passes a maximum error count of 0.
        std::vector<Variant> arguments{Variant("pvdMain"), change, Variant(0)};
        const Variant answer = main_->invoke(QLatin1String(kv::provider::ApplyMethod), arguments);
        expect(answer.isArray(), "apply answered nothing");
        // A nonzero first element counts as failure; the message is taken from column 1 of the
        // first row of element 1.
        if (answer[0].toInt() != 0)
            throw RejectedAnswer(QStringLiteral("apply failed: %1")
                                     .arg(answer[1].isArray() ? answer[1].at(answer[1].lowBound(1), 1).toString() : QString())
                                     .toStdString());
    }

    void insertOwnSupplier()
    {
        // The count rises before the insert, so the delete that follows in the same ten calls
        // removes the same key; client 3's fifth insert uses "L3-5".
        ++inserted_;
        apply(delta("I", Variant::arrayOf({"MA001", "MA002"}), Variant::arrayOf({Variant(), Variant()}),
                    Variant::arrayOf({ownKey(), QStringLiteral("负载%1").arg(number_)})));
    }

    void deleteOwnSupplier()
    {
        apply(delta("D", Variant::arrayOf({"MA001", "MA002"}), Variant::arrayOf({ownKey(), Variant()}),
                    Variant::arrayOf({Variant(), Variant()})));
    }

    void whatIs()
    {
        std::vector<Variant> arguments{Variant("TODAY")};
        // The server date is expected as eight characters.
        expect(main_->invoke(QStringLiteral("Whatis"), arguments).toString().size() == 8, "no server date");
    }

    void recordCount()
    {
        std::vector<Variant> arguments{Variant("pvdMain"), Variant()};
        expect(main_->invoke(QLatin1String(kv::provider::RecordCountMethod), arguments).toInt64() > 0,
               "no head records");
    }

    // Ten characters at most, as the key column holds: "L" + client + "-" + count.
    QString ownKey() const { return QStringLiteral("L%1-%2").arg(number_).arg(inserted_); }

    QString host_;
    int port_;
    int number_;
    DispatchPtr main_;
    DispatchPtr query_;
    std::int64_t cursor_ = 0;
    int inserted_ = 0;
};

class Tally {
public:
    // Called for every call, failed ones included, so latencies count failures too.
    void record(int call, double milliseconds)
    {
        QMutexLocker lock(&mutex_);
        ++result_.calls;
        result_.latencyMilliseconds.push_back(milliseconds);
        result_.latencyByKind[callKind(call)].push_back(milliseconds);
    }
    void fail(const QString& what)
    {
        QMutexLocker lock(&mutex_);
        ++result_.errors;
        // Every error is counted, but only the first ten messages are kept.
        if (result_.firstErrors.size() < keptErrors)
            result_.firstErrors << what;
    }
    void notRun(int calls)
    {
        QMutexLocker lock(&mutex_);
        result_.errors += calls;
        // Each call skipped at the deadline counts as one error.
        if (result_.firstErrors.size() < keptErrors)
            result_.firstErrors << QStringLiteral("%1 calls not run before the deadline").arg(calls);
    }
    // Moves the result out; it is meant to be called once, after all client threads have joined.
    LoadResult take() { return std::move(result_); }

private:
    QMutex mutex_;
    LoadResult result_;
};

void runClient(const LoadPlan& plan, int number, Clock::time_point deadline, Tally& tally)
{
    // Clients are dealt to hosts in turn: with three hosts, client 4 uses host 1.
    Client client(plan.hosts.at(number % plan.hosts.size()), plan.port, number);
    for (int call = 0; call < plan.callsPerClient; ++call) {
        // The deadline is checked before each call; the remaining calls are counted as not run,
        // and the client stops.
        if (Clock::now() > deadline) {
            tally.notRun(plan.callsPerClient - call);
            return;
        }
        const Clock::time_point start = Clock::now();
        try {
            client.step(call);
        } catch (const std::exception& error) {
            // A failed call is recorded as an error and still timed below.
            tally.fail(QStringLiteral("client %1 call %2: %3").arg(number).arg(call).arg(QString::fromUtf8(error.what())));
        }
        tally.record(call, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

} // namespace

double percentileOf(const std::vector<double>& sortedValues, double share)
{
    if (sortedValues.empty())
        return 0;
    // Rounds to the nearest rank. With 101 values, share 0.95 gives index 95; with 10 values,
    // share 0.5 gives 4.5 + 0.5 and index 5.
    const auto index = std::size_t(share * double(sortedValues.size() - 1) + 0.5);
    // Clamps shares above 1 to the last value.
    return sortedValues[std::min(index, sortedValues.size() - 1)];
}

double LoadResult::percentile(double share) const
{
    return percentileOf(latencyMilliseconds, share);
}

QString callKind(int call)
{
    static const char* const names[] = {"connect", "head packet", "query", "query packet",
                                        "insert",  "delete",      "whatis", "count"};
    // The names must stay in the order of the Kind enumerators, since the enum value indexes them.
    return QLatin1String(names[int(kindOf(call))]);
}

std::map<QString, std::vector<double>> daemonTimes(const QString& logFile, qint64 from)
{
    // A call's line: "TIME ADDRESS CLASS.MEMBER STATUS 1.2ms[ MESSAGE]".
    std::map<QString, std::vector<double>> times;
    QFile log(logFile);
    // Reading starts at byte offset from, so only lines written after that point count; an
    // unreadable log gives no times.
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
        return times;
    while (!log.atEnd()) {
        const QList<QByteArray> parts = log.readLine().trimmed().split(' ');
        // Lines without a fifth field ending in "ms" are not call lines and are skipped.
        if (parts.size() < 5 || !parts[4].endsWith("ms"))
            continue;
        bool ok = false;
        // "1.2ms" loses its last two characters and reads as 1.2.
        const double milliseconds = parts[4].chopped(2).toDouble(&ok);
        if (ok)
            times[QString::fromUtf8(parts[2])].push_back(milliseconds);
    }
    // Sorted so percentileOf can index each member's times directly.
    for (auto& [member, values] : times)
        std::sort(values.begin(), values.end());
    return times;
}

LoadResult runLoad(const LoadPlan& plan)
{
    Tally tally;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + plan.timeLimit;
    std::vector<std::thread> clients;
    for (int number = 0; number < plan.clients; ++number)
        clients.emplace_back([&, number] { runClient(plan, number, deadline, tally); });
    for (std::thread& client : clients)
        client.join();
    LoadResult result = tally.take();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Sorted once here so percentile needs no copy.
    std::sort(result.latencyMilliseconds.begin(), result.latencyMilliseconds.end());
    for (auto& [kind, values] : result.latencyByKind)
        std::sort(values.begin(), values.end());
    return result;
}

DaemonProcesses::DaemonProcesses(const QString& program, const QStringList& hosts, const QString& database,
                                 const QString& logFolder, int workers)
{
    // Each later daemon is started with the port the previous one actually bound.
    for (const QString& host : hosts)
        port_ = start(program, host, port_, database, logFolder, workers);
}

DaemonProcesses::~DaemonProcesses()
{
    for (const std::unique_ptr<QProcess>& process : processes_) {
        ::kill(pid_t(process->processId()), SIGTERM);
        if (!process->waitForFinished(10'000))
            process->kill();
    }
}

int DaemonProcesses::start(const QString& program, const QString& host, int port, const QString& database,
                           const QString& logFolder, int workers)
{
    // The daemon logs a line per call: to a file, as a pipe nobody reads would stall it.
    const QString logFile = QDir(logFolder).filePath(host + QStringLiteral(".log"));
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(logFile);
    QStringList arguments{QStringLiteral("--listen"), QStringLiteral("%1:%2").arg(host).arg(port),
                          QStringLiteral("--db"), database};
    if (workers > 0)
        arguments << QStringLiteral("--workers") << QString::number(workers);
    process->start(program, arguments);
    QByteArray output;
    int bound = 0;
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(20);
    // Polls the log every 20 ms for up to 20 seconds, and stops early if the daemon exits.
    while (bound == 0 && Clock::now() < giveUp && process->state() != QProcess::NotRunning) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QFile log(logFile);
        // Only the first 4096 bytes are read, where the listening line is looked for.
        output = log.open(QIODevice::ReadOnly) ? log.read(4096) : QByteArray();
        const qsizetype at = output.indexOf("listening on ");
        const qsizetype comma = at < 0 ? -1 : output.indexOf(',', at);
        if (comma > 0)
            bound = output.mid(at, comma - at).split(':').last().toInt();
    }
    // Kept even when start fails, so the destructor still stops the process.
    processes_.push_back(std::move(process));
    if (bound == 0)
        throw std::runtime_error(QStringLiteral("%1 did not start on %2:%3: %4")
                                     .arg(program, host)
                                     .arg(port)
                                     .arg(QString::fromUtf8(output))
                                     .toStdString());
    // The port the daemon reports is returned, which can differ from the one it was asked for.
    return bound;
}

} // namespace kvload
