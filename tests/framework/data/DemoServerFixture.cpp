/*
 * Sets up the demo database once per process, runs raw SQL on a database for arranging cases, and
 * runs the network daemon on a thread of its own. demoDatabase keeps its folder and path in
 * function-local statics, so the database is made and the server classes are registered only on
 * the first call. DaemonOnLoopback binds in its constructor before starting the serving thread,
 * and stop repeats the daemon's stop until that thread reports it has left its loop, then joins
 * it.
 */
#include "DemoServerFixture.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerClasses.h"
#include "platform/automation/ClassFactory.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

namespace kvtest {

QString demoDatabase()
{
    // Static so the temporary folder, and the SQLite file in it, lasts until the program ends
    // rather than until the first call returns.
    static QTemporaryDir folder;
    static const QString path = [] {
        // On PostgreSQL the clone is used as it is; only the SQLite file is generated here.
        const QString file = kvtest::onPostgreSql() ? kvtest::postgreSqlDemoClone() : folder.filePath("demo.sqlite");
        if (!kvtest::onPostgreSql())
            kv::server::DemoData::ensure(file);
        // Registration runs once with the database setup, on either backend, so every later caller
        // finds the server classes in the factory.
        kv::server::ServerClasses::registerAll(kv::ClassFactory::instance());
        return file;
    }();
    return path;
}

void runSql(const QString& databasePath, const QString& statement)
{
    try {
        // An AutomationError becomes a test failure with its message; FAIL returns only from
        // runSql, so the calling test goes on running.
        kv::server::Database(databasePath).execute(statement.toUtf8().constData(), {});
    } catch (const kv::AutomationError& error) {
        FAIL() << error.message().toStdString();
    }
}

DaemonOnLoopback::DaemonOnLoopback(const QString& host, int wantedPort,
                                   const std::function<void(kv::server::DaemonOptions&)>& adjust)
{
    kv::server::DaemonOptions options;
    options.host = host;
    options.port = wantedPort;
    if (adjust)
        adjust(options);
    daemon_ = std::make_unique<kv::server::HttpDaemon>(options);
    // Bound here, before the thread starts, so `port` holds the real port when the constructor
    // returns; with a wanted port of 0 this is the free one the daemon picked.
    port = daemon_->bind();
    // finished_ is set only after run returns and is atomic, because stop polls it from another
    // thread.
    thread_ = std::thread([this] {
        daemon_->run();
        finished_ = true;
    });
}

DaemonOnLoopback::~DaemonOnLoopback()
{
    stop();
}

void DaemonOnLoopback::stop()
{
    // Once joined the thread is no longer joinable, so a second stop, or the destructor after an
    // explicit stop, does nothing.
    if (!thread_.joinable())
        return;
    // A stop that comes before the server loop has started is lost: repeat it.
    while (!finished_) {
        // Retried every 10 ms until the serving thread leaves run, which covers a stop sent before
        // run had started.
        daemon_->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    thread_.join();
}

} // namespace kvtest
