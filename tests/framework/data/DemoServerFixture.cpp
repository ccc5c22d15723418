#include "DemoServerFixture.h"

#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerClasses.h"
#include "platform/automation/ClassFactory.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kvtest {

QString demoDatabase()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath("demo.sqlite");
        kv::server::DemoData::ensure(file);
        kv::server::ServerClasses::registerAll(kv::ClassFactory::instance());
        return file;
    }();
    return path;
}

void runSql(const QString& databasePath, const QString& statement)
{
    sqlite3* connection = nullptr;
    sqlite3_open(databasePath.toUtf8().constData(), &connection);
    char* error = nullptr;
    const int code = sqlite3_exec(connection, statement.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_close(connection);
    ASSERT_EQ(code, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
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
    port = daemon_->bind();
    thread_ = std::thread([this] { daemon_->run(); });
}

DaemonOnLoopback::~DaemonOnLoopback()
{
    stop();
}

void DaemonOnLoopback::stop()
{
    if (!thread_.joinable())
        return;
    daemon_->stop();
    thread_.join();
}

} // namespace kvtest
