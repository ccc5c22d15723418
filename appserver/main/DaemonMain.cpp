// kvappserver: the network daemon of the reference application server.
//   kvappserver --listen HOST:PORT [--db FILE|LOCATION] [--cert FILE --key FILE] [--workers N]
//               [--running-calls N]
//   kvappserver --encode-password TEXT   prints TEXT as the server profile stores it
// Beyond loopback the daemon speaks HTTPS only and wants the client token of the
// server profile ([Daemon] ClientToken) on every request; without both it does
// not start.
// Without --db the database comes from the server profile, else the demo
// database (created when missing). One log line per call goes to standard
// error. SIGTERM or SIGINT stops it cleanly: no new connections, running calls
// finish, exit code 0.
#include "appserver/daemon/HttpDaemon.h"
#include "appserver/database/DatabaseLocation.h"
#include "appserver/objects/ProfilePassword.h"
#include "appserver/objects/ServerEnvironment.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

constexpr int maximumWorkers = 1024;

void writeLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool parseListen(const QString& text, QString& host, int& port)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    host = colon < 0 ? text : text.left(colon);
    if (host.isEmpty())
        return false;
    if (colon < 0) {
        port = 211;
        return true;
    }
    bool ok = false;
    port = text.mid(colon + 1).toInt(&ok);
    return ok && port >= 0 && port <= 65535;
}

} // namespace

int main(int argc, char** argv)
{
    // Signals are taken by one thread with sigwait; every other thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reference application server daemon."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("listen"), QStringLiteral("Address and port to listen on."), QStringLiteral("HOST:PORT"),
                      QStringLiteral("127.0.0.1:211")});
    parser.addOption({QStringLiteral("db"),
                      QStringLiteral("Database file or PostgreSQL location (overrides the server profile)."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("encode-password"),
                      QStringLiteral("Print a database password in the form KeelsonS.ini stores it, and exit."),
                      QStringLiteral("TEXT")});
    parser.addOption({QStringLiteral("cert"), QStringLiteral("TLS certificate file (PEM)."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("key"), QStringLiteral("TLS private key file (PEM)."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("workers"),
                      QStringLiteral("Connections served at once; each client keeps up to three open."),
                      QStringLiteral("N"), QString::number(kv::server::DaemonOptions{}.workers)});
    parser.addOption({QStringLiteral("running-calls"),
                      QStringLiteral("Calls run at once; the others wait their turn in order of arrival "
                                     "(default: three per core)."),
                      QStringLiteral("N")});
    parser.process(application);
    if (parser.isSet(QStringLiteral("encode-password"))) {
        std::puts(kv::server::ProfilePassword::encode(parser.value(QStringLiteral("encode-password"))).toUtf8().constData());
        return 0;
    }

    kv::server::DaemonOptions options;
    if (!parseListen(parser.value(QStringLiteral("listen")), options.host, options.port)) {
        writeLine(QStringLiteral("kvappserver: --listen needs HOST:PORT"));
        return 2;
    }
    bool workersOk = false;
    options.workers = parser.value(QStringLiteral("workers")).toInt(&workersOk);
    if (!workersOk || options.workers < 1 || options.workers > maximumWorkers) {
        writeLine(QStringLiteral("kvappserver: --workers needs a number from 1 to %1").arg(maximumWorkers));
        return 2;
    }
    if (parser.isSet(QStringLiteral("running-calls"))) {
        bool runningCallsOk = false;
        options.runningCalls = parser.value(QStringLiteral("running-calls")).toInt(&runningCallsOk);
        if (!runningCallsOk || options.runningCalls < 1 || options.runningCalls > maximumWorkers) {
            writeLine(QStringLiteral("kvappserver: --running-calls needs a number from 1 to %1").arg(maximumWorkers));
            return 2;
        }
    }
    if (parser.isSet(QStringLiteral("db")))
        kv::server::ServerEnvironment::setDatabasePath(parser.value(QStringLiteral("db")));
    options.log = writeLine;
    options.certificateFile = parser.value(QStringLiteral("cert"));
    options.keyFile = parser.value(QStringLiteral("key"));
    options.clientToken = kv::server::ServerEnvironment::clientToken();
    if (const QStringList missing = kv::server::missingGuards(options); !missing.isEmpty()) {
        writeLine(QStringLiteral("kvappserver: listening on %1 reaches beyond this machine and needs %2")
                      .arg(options.host, missing.join(QStringLiteral(" and "))));
        return 2;
    }

    try {
        const QString database = kv::server::ServerEnvironment::preparedDatabasePath();
        kv::server::HttpDaemon daemon(options);
        const int port = daemon.bind();
        writeLine(QStringLiteral("kvappserver: listening on %1:%2, database %3").arg(options.host).arg(port).arg(kv::server::DatabaseLocation::shown(database)));

        std::atomic<bool> finished = false;
        std::thread watcher([&] {
            int signalNumber = 0;
            sigwait(&stopSignals, &signalNumber);
            // stop() before the server runs would be lost, so repeat until run
            // returns; a call still running after the grace period is abandoned,
            // so the daemon always honours the signal within five seconds.
            const auto signalled = std::chrono::steady_clock::now();
            while (!finished) {
                daemon.stop();
                if (std::chrono::steady_clock::now() - signalled > std::chrono::milliseconds(4500)) {
                    writeLine(QStringLiteral("kvappserver: stopped without waiting for the calls still running"));
                    std::_Exit(0);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        daemon.run();
        finished = true;
        pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
        writeLine(QStringLiteral("kvappserver: stopped"));
    } catch (const std::exception& error) {
        writeLine(QStringLiteral("kvappserver: %1").arg(QString::fromUtf8(error.what())));
        return 1;
    }
    return 0;
}
