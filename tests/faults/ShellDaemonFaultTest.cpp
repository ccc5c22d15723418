// The reference shell plays a session on the module while the application
// server's daemon is killed under it, as a user at the keyboard would meet it:
// the commands that need the lost server each show a box and the form goes on;
// once the daemon is back, the next query logs in again and runs.
//
// The shell runs as a process of its own (TesselShell with the module library);
// the test reads what it prints and kills or restarts the daemon when the
// session reaches the line that says so, while the script waits.
#include "DaemonProcess.h"

#include "appserver/demo/DemoData.h"
#include "support/ProfileInstallation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using kv::server::DemoIdentity;

namespace {

const QString DaemonHost = QStringLiteral("127.0.0.6");

QString binary(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

// An installation whose client profile names the daemon, on a simplified-Chinese system.
void writeInstallation(kvtest::ProfileInstallation& installation, const QString& databasePath, int port)
{
    installation.writeRegistry("[HKEY_LOCAL_MACHINE\\Software\\KVT\\Keelson]\nClientPath="
                               + installation.clientFolder().toUtf8() + "\nServerPath="
                               + installation.serverFolder().toUtf8() + "\nProfileType=0\n");
    installation.writeClientFile("KeelsonC.ini", QStringLiteral("[Client Components]\nLangType=CHS\n\n"
                                                                "[CodePage]\nUICodePage=936\nDBCodePage=936\n\n"
                                                                "[Server Information]\nComputerName=%1\nServerPort=%2\n")
                                                     .arg(DaemonHost)
                                                     .arg(port)
                                                     .toUtf8());
    installation.writeServerFile("KeelsonS.ini", "[DBE Setting]\nMainDBType=SQLITE\nMainDBName="
                                                     + databasePath.toUtf8() + "\n");
    for (const char* folder : {"client/Log", "client/c_Data", "client/MultiLanguage"})
        QDir().mkpath(installation.folder.filePath(QString::fromLatin1(folder)));
}

// The shell playing `script`; each line it prints is handed to `onLine` as it comes.
class ShellProcess {
public:
    ShellProcess(const QString& scriptPath, std::function<void(const QString&)> onLine) : onLine_(std::move(onLine))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("KVT_CODEPAGE"), QStringLiteral("936"));
        process_.setProcessEnvironment(environment);
        process_.start(binary("TesselShell"),
                       {QStringLiteral("--offscreen"), QStringLiteral("--library"), binary("Venq31c.so"),
                        QStringLiteral("--user"), QString::fromLatin1(DemoIdentity::user), QStringLiteral("--company"),
                        QString::fromLatin1(DemoIdentity::company), QStringLiteral("--database"),
                        QString::fromLatin1(DemoIdentity::databaseName), QStringLiteral("--script"), scriptPath});
    }
    ~ShellProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    // Every line printed until the shell ends (or two minutes pass).
    QStringList run()
    {
        for (QDeadlineTimer deadline(120000); !deadline.hasExpired();) {
            const bool running = process_.waitForReadyRead(200) || process_.state() != QProcess::NotRunning;
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                lines_ << line;
                onLine_(line);
            }
            if (!running && !process_.canReadLine())
                break;
        }
        return lines_;
    }
    QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }

private:
    QProcess process_;
    std::function<void(const QString&)> onLine_;
    QStringList lines_;
};

TEST(ShellDaemonFaultTest, CommandsThatMeetTheLostServerShowABoxAndTheNextQueryLogsInAgain)
{
    kvtest::ProfileInstallation installation;
    const QString database = installation.folder.filePath("server/demo.sqlite");
    QDir().mkpath(installation.serverFolder());
    kv::server::DemoData::ensure(database);
    kvtest::DaemonProcess daemon(DaemonHost, database);
    writeInstallation(installation, database, daemon.port());
    // The supplier on record 40 is the last of the first packet: the step past it
    // fetches from the server. The script waits while the test kills the daemon
    // and, later, starts it again. Logged in again, the form is still on that
    // supplier, which has no documents; the first supplier has payables.
    const QString script = installation.folder.writeFile(
        "lost.kvs", "cell gdHead 40\n"
                    "get edMA001 Text\n"
                    "wait 5000\n"
                    "click btnNext\n"
                    "status\n"
                    "key F9\n"
                    "get pgBody ActivePageIndex\n"
                    "wait 8000\n"
                    "key F9\n"
                    "status\n"
                    "cell gdHead 1\n"
                    "key F9\n"
                    "get pgBody ActivePageIndex\n");
    ShellProcess shell(script, [&daemon](const QString& line) {
        if (line == QLatin1String("get edMA001.Text=S040"))
            daemon.kill();
        else if (line == QLatin1String("get pgBody.ActivePageIndex=0"))
            daemon.restart();
    });
    const QStringList lines = shell.run();

    const QString server = QStringLiteral("%1:%2").arg(DaemonHost).arg(daemon.port());
    const QString kept = QStringLiteral("\\nWhat you typed is kept; repeat the command once the application server is "
                                        "running again.");
    const QString unreachable = "Application server " + server + " unreachable: no connection could be made (is the "
                                                                 "server running?)";
    const QString onSupplier40 = "status 浏览 |  | 单据笔数 | 40/41 | " + DaemonHost + " - " + QString::number(daemon.port());
    const QStringList expected = {
        "notify 256",
        "init 0",
        "notify 272",
        "get edMA001.Text=S040",
        "box error 委外供应商信息查询[江南精工] :: Connection to the application server VOVEZ01O.Class1 (" + server
            + ") was lost: " + unreachable + kept,
        onSupplier40,
        "box error 委外供应商信息查询[江南精工] :: " + unreachable + kept,
        "get pgBody.ActivePageIndex=0",
        "box warning 委外供应商信息查询[江南精工] :: 没有任何符合的信息.",
        onSupplier40,
        "get pgBody.ActivePageIndex=7",
        "notify 320",
        "notify 304",
        "result 2",
    };
    EXPECT_EQ(lines.join('\n').toStdString(), expected.join('\n').toStdString()) << shell.errors().toStdString();
}

} // namespace
