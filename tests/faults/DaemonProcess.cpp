/*
 * Runs the application server binary as a child process for the fault tests. The constructor
 * starts it on port 0, reads the port it reports from its log, and keeps that port so restart can
 * bring it up again on the same address and port. kill returns at once when the process is not
 * running, so the destructor, restart and the tests may all call it in any order.
 */
#include "DaemonProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <utility>

namespace kvtest {

namespace {

QString daemonProgram()
{
    // The server binary is looked for beside the test binary.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kvappserver"));
}

} // namespace

DaemonProcess::DaemonProcess(QString host, QString databasePath)
    : host_(std::move(host)), databasePath_(std::move(databasePath))
{
    // Port 0 lets the system pick a free port; start reads back which one from the log.
    start(0);
}

DaemonProcess::~DaemonProcess()
{
    kill();
}

// The daemon logs every call: its output goes to a file, so that a long test
// never stalls it on a full pipe.
void DaemonProcess::start(int port)
{
    const QString logPath = logFolder_.filePath(QStringLiteral("daemon.log"));
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // Truncating on each start leaves only this run's output in the log, so after a restart the
    // port is read from the new lines.
    process_.setStandardOutputFile(logPath, QIODevice::Truncate);
    process_.start(daemonProgram(), {QStringLiteral("--listen"), QStringLiteral("%1:%2").arg(host_).arg(port),
                                     QStringLiteral("--db"), databasePath_});
    ASSERT_TRUE(process_.waitForStarted(10000)) << process_.errorString().toStdString();
    QByteArray output;
    int listening = 0;
    for (QDeadlineTimer deadline(20000); listening == 0 && !deadline.hasExpired(); QThread::msleep(20)) {
        QFile log(logPath);
        output = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
        const qsizetype at = output.indexOf("listening on ");
        const qsizetype comma = at < 0 ? -1 : output.indexOf(',', at);
        if (comma > 0)
            listening = output.mid(at, comma - at).split(':').last().toInt();
    }
    ASSERT_GT(listening, 0) << output.toStdString();
    port_ = listening;
}

void DaemonProcess::kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Waiting until the process is gone lets restart or a later test use the same port.
    process_.waitForFinished(10000);
}

void DaemonProcess::restart()
{
    kill();
    start(port_);
}

} // namespace kvtest
