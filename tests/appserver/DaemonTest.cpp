// The network daemon: remote objects answer as the in-process ones do, errors
// arrive with their message, it survives a bounded loopback load, and the real
// executable stops cleanly on SIGTERM. Loopback addresses only.
#include "DemoFixture.h"

#include "appserver/daemon/HttpDaemon.h"
#include "appserver/demo/DemoData.h"
#include "platform/automation/ProviderProtocol.h"
#include "platform/automation/RemoteDispatch.h"
#include "platform/automation/VariantCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <thread>

using kv::RemoteDispatch;
using kv::Variant;
using kv::server::DaemonOptions;
using kv::server::DemoIdentity;
using kv::server::HttpDaemon;

namespace {

const QString loopback = QStringLiteral("127.0.0.2");

// Connect takes these arguments: the program code, the demo user, company and database, then two
// flags given as the strings "True" and "False". Connect answers 0 when it accepts them, which the
// tests below expect.
Variant login() { return Variant::arrayOf({"VENQ31", DemoIdentity::user, DemoIdentity::company, DemoIdentity::databaseName, "True", "False"}); }

// Runs an HttpDaemon on a background thread for the life of one test and gathers its log lines.
// The constructor's order matters. DemoFixture::path() comes first, so the demo database exists
// and is the server's database. bind() runs on the calling thread, so port is set before the
// constructor returns. Only then does run() start on the worker thread.
class RunningDaemon {
public:
    RunningDaemon()
    {
        // Called only for its side effect: it generates the demo file once and names it as the
        // server's database. Objects created by ProgID then open that file.
        kvtest::DemoFixture::path();
        DaemonOptions options;
        options.host = loopback;
        // Port 0 lets the system choose a free port, and bind() returns the port chosen.
        options.port = 0;
        // The daemon calls this while the test thread may be reading through logLines(), so both
        // sides take logMutex.
        options.log = [this](const QString& line) {
            QMutexLocker lock(&logMutex);
            log << line;
        };
        daemon = std::make_unique<HttpDaemon>(options);
        port = daemon->bind();
        thread = std::thread([this] { daemon->run(); });
    }
    // Stopping in the destructor joins the thread even when a failed ASSERT leaves the test early.
    // Destroying a std::thread that is still joinable would call std::terminate.
    ~RunningDaemon() { stop(); }
    void stop()
    {
        // After a join the thread is no longer joinable. A second stop, such as an explicit call
        // followed by the destructor, therefore returns here.
        if (!thread.joinable())
            return;
        // The daemon is asked to stop before the join, since the join waits for run() to return.
        daemon->stop();
        thread.join();
    }
    // Returns a copy taken under the lock, so the caller can filter it while the daemon keeps
    // appending.
    QStringList logLines()
    {
        QMutexLocker lock(&logMutex);
        return log;
    }

    std::unique_ptr<HttpDaemon> daemon;
    int port = 0;
    std::thread thread;
    // Guards log. The log callback and logLines() both take it.
    QMutex logMutex;
    QStringList log;
};

TEST(Daemon, RemoteObjectsAnswerLikeLocalOnesAndLogEachCall)
{
    RunningDaemon running;
    // The object is created as "VOVEZ01O" but reports "VovEZ01O". The ProgID therefore matches
    // without regard to case, and the answer carries the registered spelling.
    const kv::DispatchPtr main = RemoteDispatch::create(loopback, running.port, QStringLiteral("VOVEZ01O.Class1"));
    EXPECT_EQ(main->className(), QStringLiteral("VovEZ01O.Class1"));
    std::vector<Variant> arguments{login()};
    // Connect must succeed first. SvrData is then read from the same remote object.
    EXPECT_EQ(main->invoke(QStringLiteral("Connect"), arguments).toInt(), 0);
    std::vector<Variant> none;
    EXPECT_TRUE(main->invoke(QStringLiteral("SvrData"), none).toString().startsWith(QStringLiteral("USER_GROUP=G01")));
    EXPECT_TRUE(main->hasMember(QStringLiteral("GetRecCount")));

    // A large packet comes back in the binary form, a by-reference argument is written back.
    const kv::DispatchPtr query = RemoteDispatch::create(loopback, running.port, QStringLiteral("KvQueryS.Class1"));
    // Only slots 0, 1 and 12 are filled: the table name, "50" and the array of conditions. The
    // other slots stay empty.
    Variant request = Variant::createArray(0, 13);
    request[0] = "MOCTH";
    request[1] = "50";
    request[12] = Variant::arrayOf({"MOCTH.TH005='S001'", "MOCTK.TK004='S001'"});
    // The second argument starts empty and is passed by reference. GetQueryData writes true into
    // it, and RemoteDispatch copies that value back into queryArguments, as the next check proves.
    std::vector<Variant> queryArguments{request, Variant()};
    EXPECT_TRUE(query->invoke(QStringLiteral("GetQueryData"), queryArguments).toBool());
    EXPECT_EQ(queryArguments[1], Variant(true));
    // The fetch reads the provider that GetQueryData filled on the same object. Element 2 of the
    // packet it returns is the two-dimensional table of rows.
    std::vector<Variant> fetch{Variant("pvdQuery"), Variant(-1), Variant(0), Variant()};
    const Variant packet = query->invoke(QLatin1String(kv::provider::FetchMethod), fetch);
    // A high bound above 10 makes the table large enough to travel in the binary form.
    EXPECT_GT(packet[2].highBound(1), 10);
    EXPECT_EQ(packet[2].at(0, 0).toString(), QStringLiteral("1"));

    // Each call leaves one log line holding ClassName.Member and the status, with a space on each
    // side. Searching with the spaces keeps a member name from matching inside a longer one. Each
    // search must find exactly one line.
    const QStringList log = running.logLines();
    EXPECT_TRUE(log.filter(QStringLiteral(" VovEZ01O.Class1.Connect 200 ")).size() == 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral(" KvQueryS.Class1.ProviderFetch 200 ")).size() == 1);
}

// A client that reads the binary form's version 2 says so in its Accept header;
// one that does not (an older client) still gets the row-by-row form. Both read
// the same packet.
TEST(Daemon, SendsATableInTheBinaryVersionTheClientReads)
{
    RunningDaemon running;
    // Speaks the daemon's HTTP protocol directly rather than through RemoteDispatch, so each
    // request can choose its own Accept header.
    httplib::Client client(loopback.toStdString(), running.port);
    // POST /objects with a progId creates an object. The "object" field of the answer names it,
    // and every later call posts to /objects/ followed by that name.
    const httplib::Result created = client.Post("/objects", R"({"progId":"KvQueryS.Class1"})", "application/json");
    ASSERT_TRUE(created && created->status == 200);
    const std::string path = "/objects/" + nlohmann::json::parse(created->body)["object"].get<std::string>();
    Variant request = Variant::createArray(0, 13);
    request[0] = "MOCTH";
    request[1] = "50";
    request[12] = Variant::arrayOf({"MOCTH.TH005='S001'", "MOCTK.TK004='S001'"});
    // Builds the JSON body of an invoke request: the member name, and the arguments encoded by
    // VariantCodec::toJson.
    const auto call = [](const char* member, const Variant& arguments) {
        return R"({"kind":"invoke","member":")" + std::string(member)
            + R"(","arguments":)" + kv::VariantCodec::toJson(arguments).toStdString() + "}";
    };
    // GetQueryData must run on this object before the fetch, since the fetch reads the provider it
    // fills.
    ASSERT_EQ(client.Post(path, call("GetQueryData", Variant::arrayOf({request, Variant()})), "application/json")->status, 200);
    const std::string fetch = call(kv::provider::FetchMethod, Variant::arrayOf({"pvdQuery", -1, 0, Variant()}));

    // Pairs an Accept header with the four-byte signature the answer body must start with. Listing
    // only application/x-kv-variant gets "KVB1"; sending RemoteDispatch::columnsContentType gets
    // "KVB2".
    struct Reader {
        const char* accept;
        const char* signature;
    };
    std::vector<Variant> packets;
    for (const Reader reader : {Reader{"application/x-kv-variant, application/json", "KVB1"},
                                Reader{RemoteDispatch::columnsContentType, "KVB2"}}) {
        const httplib::Result answer = client.Post(path, {{"Accept", reader.accept}}, fetch, "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << reader.accept;
        EXPECT_EQ(answer->body.substr(0, 4), reader.signature) << reader.accept;
        // Element 0 of the decoded body is the call's result. Its element 2 is the table compared
        // below.
        packets.push_back(kv::VariantCodec::decode(QByteArray::fromStdString(answer->body)).at(0).at(2));
    }
    EXPECT_GT(packets[0].highBound(1), 10);
    // Equal decoded tables prove that both binary versions carry the same packet.
    EXPECT_TRUE(packets[0] == packets[1]);
}

TEST(Daemon, ErrorsArriveWithTheirMessage)
{
    RunningDaemon running;
    // Each action must throw kv::AutomationError. A null message asks only for some non-empty
    // text. That is the case for an unknown method and for port 1, where nothing listens.
    const struct {
        const char* name;
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {"UnknownClass", [&] { RemoteDispatch::create(loopback, running.port, QStringLiteral("Excel.Application")); },
         "Invalid class string: Excel.Application"},
        {"UnknownMethod", [&] {
             auto object = RemoteDispatch::create(loopback, running.port, QStringLiteral("KvQueryS.Class1"));
             std::vector<Variant> none;
             object->invoke(QStringLiteral("NoSuchMethod"), none);
         }, nullptr},
        {"RefusedFilter", [&] {
             // The filter holds a statement separator, so the server refuses the fetch. Its
             // non-ASCII message must reach the client unchanged over HTTP.
             auto object = RemoteDispatch::create(loopback, running.port, QStringLiteral("VovEZ01O.Class1"));
             std::vector<Variant> loginArguments{login()};
             object->invoke(QStringLiteral("Connect"), loginArguments);
             std::vector<Variant> arguments{Variant("pvdMain"), Variant(-1), Variant(0),
                                            Variant::arrayOf({"1=1); DELETE FROM PURMA; --", ""})};
             object->invoke(QLatin1String(kv::provider::FetchMethod), arguments);
         }, "拒绝执行: 条件不可包含语句分隔符 ;"},
        {"NobodyListening", [&] { RemoteDispatch::create(loopback, 1, QStringLiteral("KvQueryS.Class1")); }, nullptr},
    };
    for (const auto& entry : cases) {
        try {
            entry.action();
            // Reached only when the action did not throw, which is itself the failure.
            ADD_FAILURE() << entry.name;
        } catch (const kv::AutomationError& error) {
            if (entry.message)
                EXPECT_EQ(error.message(), QString::fromUtf8(entry.message)) << entry.name;
            else
                EXPECT_FALSE(error.message().isEmpty()) << entry.name;
        }
    }
    // Refusals are logged too: the refused fetch with status 500 and its message, and the unknown
    // class under the member "(create)" with status 404. Chaining two filters requires both texts
    // on the same line.
    const QStringList log = running.logLines();
    EXPECT_EQ(log.filter(QStringLiteral(" VovEZ01O.Class1.ProviderFetch 500 ")).filter(QStringLiteral("拒绝执行: 条件不可包含语句分隔符 ;")).size(), 1)
        << log.join('\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral(" Excel.Application.(create) 404 "))
                  .filter(QStringLiteral("Invalid class string: Excel.Application")).size(), 1);
}

TEST(Daemon, SurvivesABoundedLoopbackLoadAndStopsCleanly)
{
    RunningDaemon running;
    // The expected total is 20 × 200 = 4000. Each client adds 199 loop answers (calls 1 to 199)
    // plus one for Connect.
    constexpr int clients = 20;
    constexpr int callsPerClient = 200;
    std::atomic<int> errors = 0;
    std::atomic<int> answered = 0;
    QMutex failureMutex;
    QStringList failures;
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        threads.emplace_back([&, client] {
            // step records the call in progress, so a thrown error reports where it happened. A
            // step of 0 means the failure came during create or Connect.
            int step = 0;
            try {
                const kv::DispatchPtr main = RemoteDispatch::create(loopback, running.port, QStringLiteral("VovEZ01O.Class1"));
                std::vector<Variant> arguments{login()};
                if (main->invoke(QStringLiteral("Connect"), arguments).toInt() != 0)
                    ++errors;
                for (int call = 1; call < callsPerClient; ++call) {
                    std::vector<Variant> callArguments;
                    QString method = QStringLiteral("Whatis");
                    // Every third call (3, 6, … 198, which is 66 calls) fetches pvdMain with a
                    // filter built from the client number padded to three digits. Client 7, for
                    // example, gives MA001>='S007'. The other 133 calls ask Whatis for "TODAY".
                    if (call % 3 == 0) {
                        method = QLatin1String(kv::provider::FetchMethod);
                        callArguments = {Variant("pvdMain"), Variant(5), Variant(0),
                                         Variant::arrayOf({QStringLiteral("MA001>='S%1'").arg(client, 3, 10, QChar('0')), ""})};
                    } else {
                        callArguments = {Variant("TODAY")};
                    }
                    step = call;
                    const Variant result = main->invoke(method, callArguments);
                    if (result.isEmptyOrNull())
                        ++errors;
                    else
                        ++answered;
                }
                // Counts the Connect call, so a client that finishes adds exactly callsPerClient
                // to answered.
                ++answered;
            } catch (const std::exception& error) {
                ++errors;
                QMutexLocker lock(&failureMutex);
                failures << QStringLiteral("call %1: %2").arg(step).arg(QString::fromUtf8(error.what()));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(errors.load(), 0) << failures.join('\n').toStdString();
    EXPECT_EQ(answered.load(), clients * callsPerClient);
    // Stops the daemon only after every client thread has joined. The thread must then no longer
    // be joinable.
    running.stop();
    EXPECT_FALSE(running.thread.joinable());
}

// Finds the kvappserver executable in KV_BINARY_DIR when that variable is set, otherwise beside
// the test executable.
QString daemonProgram()
{
    const QString folder = qEnvironmentVariableIsSet("KV_BINARY_DIR") ? qEnvironmentVariable("KV_BINARY_DIR")
                                                                      : QCoreApplication::applicationDirPath();
    return QDir(folder).filePath(QStringLiteral("kvappserver"));
}

TEST(DaemonProgram, ServesAndStopsCleanlyOnSigterm)
{
    QProcess process;
    // Merged channels let the port announcement and the log lines be read from one stream,
    // whichever channel the program writes each to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 in --listen lets the system choose a port; the program then reports the one it bound.
    process.start(daemonProgram(), {QStringLiteral("--listen"), loopback + QStringLiteral(":0"), QStringLiteral("--db"),
                                    kvtest::DemoFixture::path()});
    ASSERT_TRUE(process.waitForStarted(5000));
    QByteArray output;
    int port = 0;
    while (port == 0 && process.waitForReadyRead(10000)) {
        output += process.readAll();
        const int at = output.indexOf("listening on ");
        if (at >= 0 && output.indexOf(',', at) > 0)
            port = output.mid(at, output.indexOf(',', at) - at).split(':').last().toInt();
    }
    ASSERT_GT(port, 0) << output.toStdString();

    const kv::DispatchPtr main = RemoteDispatch::create(loopback, port, QStringLiteral("VovEZ01O.Class1"));
    std::vector<Variant> arguments{login()};
    EXPECT_EQ(main->invoke(QStringLiteral("Connect"), arguments).toInt(), 0);

    ::kill(pid_t(process.processId()), SIGTERM);
    // The SIGTERM sent just above must end the program by itself within ten seconds, with a normal
    // exit and code 0.
    ASSERT_TRUE(process.waitForFinished(10000));
    output += process.readAll();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The Connect made above must appear in the program's own log before its stop message.
    EXPECT_TRUE(output.contains(" VovEZ01O.Class1.Connect 200 ")) << output.toStdString();
    EXPECT_TRUE(output.contains("kvappserver: stopped"));
}

TEST(DaemonProgram, RefusesBadArguments)
{
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.2:notaport")}, "kvappserver: --listen needs HOST:PORT"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.2:0"), QStringLiteral("--workers"), QStringLiteral("0")},
         "kvappserver: --workers needs a number from 1 to 1024"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.2:0"), QStringLiteral("--workers"), QStringLiteral("many")},
         "kvappserver: --workers needs a number from 1 to 1024"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.2:0"), QStringLiteral("--running-calls"), QStringLiteral("0")},
         "kvappserver: --running-calls needs a number from 1 to 1024"},
        {{QStringLiteral("--listen"), QStringLiteral("127.0.0.2:0"), QStringLiteral("--running-calls"), QStringLiteral("all")},
         "kvappserver: --running-calls needs a number from 1 to 1024"},
    };
    // Each bad set of arguments must make the program exit with code 2 and print exactly the
    // message, trimmed, on standard error. Both a non-number and 0 are refused for --workers and
    // --running-calls.
    for (const auto& entry : cases) {
        QProcess process;
        process.start(daemonProgram(), entry.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 2) << entry.message;
        EXPECT_EQ(process.readAllStandardError().trimmed(), QByteArray(entry.message));
    }
}

} // namespace
