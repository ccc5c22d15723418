// DaemonProcess: the real application-server executable (kvappserver) serving a
// database on a loop-back address, which a test can kill with SIGKILL, as a crash
// or an operator would, and start again on the same address and port.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kvtest {

class DaemonProcess {
public:
    DaemonProcess(QString host, QString databasePath);
    ~DaemonProcess();
    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    QString host() const { return host_; }
    int port() const { return port_; }
    // Kills the daemon with SIGKILL and waits until it is gone.
    void kill();
    // Starts it again on the same address and port.
    void restart();

private:
    void start(int port);

    QString host_;
    QString databasePath_;
    int port_ = 0;
    QTemporaryDir logFolder_;
    QProcess process_;
};

} // namespace kvtest
