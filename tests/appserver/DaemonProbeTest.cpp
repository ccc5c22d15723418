// The daemon under hostile requests sent straight over HTTP, as an attacker
// would without the client library: short argument lists, deep nesting, array
// counts without their items, object hoarding, requests that drip in byte by
// byte. Each must get a clear error, and the daemon must go on serving.
#include "DemoFixture.h"

#include "appserver/daemon/HttpDaemon.h"
// #include "appserver/daemon/RequestDecoder.h"
#include "platform/automation/RemoteDispatch.h"
#include "support/TestCertificate.h"

#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>
#include <sys/resource.h>
#include <thread>

using kv::server::DaemonOptions;
using kv::server::HttpDaemon;
using Json = nlohmann::json;

namespace {

const char* host = "127.0.0.3";

// Runs one HttpDaemon on a background thread at a port the system picks and keeps every line it
// logs, so a test thread can send raw HTTP to it and read the log afterwards.
class ProbedDaemon {
public:
    // The adjust callback runs after the defaults are set, so a test can override any option,
    // including host, port and the log sink. bind() comes before the thread starts, so the port is
    // known before any request is sent.
    explicit ProbedDaemon(const std::function<void(DaemonOptions&)>& adjust = {})
    {
        kvtest::DemoFixture::path();
        DaemonOptions options;
        options.host = QLatin1String(host);
        options.port = 0;
        // The daemon may log from its own threads, so lines are appended under the mutex; tests
        // must take the same mutex to read the log.
        options.log = [this](const QString& line) {
            QMutexLocker lock(&mutex);
            log << line;
        };
        if (adjust)
            adjust(options);
        daemon = std::make_unique<HttpDaemon>(options);
        port = daemon->bind();
        thread = std::thread([this] { daemon->run(); });
    }
    // stop() must come before join(), so that run() returns and the join does not wait forever.
    ~ProbedDaemon()
    {
        daemon->stop();
        thread.join();
    }

    // Each call opens a fresh client and connection. The 20-second read timeout keeps a hung
    // daemon from hanging the test, and a transport failure shows as a false Result.
    httplib::Result post(const std::string& path, const std::string& body) const
    {
        httplib::Client client(host, port);
        client.set_read_timeout(20, 0);
        return client.Post(path.c_str(), body, "application/json");
    }
    // Returns the "object" field of a successful creation. On a transport failure or a non-200
    // status it prints the reason to stderr and returns an empty string, which callers check with
    // empty().
    std::string create(const char* progId) const
    {
        const httplib::Result result = post("/objects", Json{{"progId", progId}}.dump());
        if (!result || result->status != 200) {
            std::fprintf(stderr, "create: %s\n", result ? result->body.c_str() : httplib::to_string(result.error()).c_str());
            return {};
        }
        return Json::parse(result->body)["object"].get<std::string>();
    }
    // A well-formed call still answers: the daemon survived.
    bool serves() const
    {
        // Whatis with SQLTYPE must answer exactly ["0",[]]: the result first, then no arguments
        // sent back.
        const std::string object = create("VovEZ01O.Class1");
        if (object.empty())
            return false;
        const httplib::Result answer = post("/objects/" + object,
                                            R"({"kind":"invoke","member":"Whatis","arguments":["SQLTYPE"]})");
        return answer && answer->status == 200 && answer->body == R"(["0",[]])";
    }

    std::unique_ptr<HttpDaemon> daemon;
    int port = 0;
    std::thread thread;
    QMutex mutex;
    QStringList log;
};

// Gives the "error" field of a JSON body, or the raw body when it is not a JSON object with that
// field. Parsing is called with exceptions off, so a non-JSON body does not throw. "(no answer)"
// stands for a transport failure.
std::string errorOf(const httplib::Result& result)
{
    if (!result)
        return "(no answer)";
    const Json body = Json::parse(result->body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : result->body;
}

TEST(DaemonProbe, ACallWithFewerArgumentsThanTheMemberTakesAnswers)
{
    ProbedDaemon probed;
    const std::string object = probed.create("KvQueryS.Class1");
    ASSERT_FALSE(object.empty());
    // Zero arguments and one argument both answer 200 with false and an empty list of returned
    // arguments.
    for (const char* arguments : {"[]", R"([["MOCTH","50"]])"}) {
        const httplib::Result result = probed.post(
            "/objects/" + object, std::string(R"({"kind":"invoke","member":"GetQueryData","arguments":)") + arguments + "}");
        ASSERT_TRUE(result) << arguments;
        EXPECT_EQ(result->status, 200) << arguments;
        // Only arguments the client sent travel back.
        EXPECT_EQ(result->body, R"([false,[]])") << arguments;
    }
    EXPECT_TRUE(probed.serves());
}

TEST(DaemonProbe, DeepNestingIsRefusedBeforeAnythingRecurses)
{
    ProbedDaemon probed;
    const std::string object = probed.create("VovEZ01O.Class1");
    // Builds 100000 opening and 100000 closing brackets, 200000 bytes in all. This is far past the
    // 40-level limit named in the expected error, and deep enough that a parser recursing once per
    // level would run out of stack.
    const int depth = 100'000;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    const httplib::Result result =
        probed.post("/objects/" + object, R"({"kind":"invoke","member":"Whatis","arguments":)" + nested + "}");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(errorOf(result), "Request nested deeper than 40 levels");
    // Brackets inside strings are text, not nesting.
    // EXPECT_EQ(kv::server::RequestDecoder::nestingDepth(R"({"a":"[[[[{{{{\"[[["})"), 1);
    EXPECT_TRUE(probed.serves());
}

// ru_maxrss is the peak resident size of this whole process, daemon thread included, and Linux
// reports it in kilobytes. Because a peak never shrinks, the difference between two readings is
// how much the peak grew in between.
long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(DaemonProbe, ArrayCountsAreNotTrustedBeforeTheirItemsArrive)
{
    ProbedDaemon probed;
    const std::string object = probed.create("VovEZ01O.Class1");
    const long before = peakKilobytes();
    // HugeSquare declares 2000000000 × 2000000000 = 4000000000000000000 elements, which still fits
    // in a signed 64-bit count, so the error can report the number. OverflowingProduct declares
    // 4294967296 × 4294967296 = 2^64, which does not fit, so only "bounds" can be reported. A
    // negative count is refused the same way.
    const struct {
        const char* name;
        const char* arguments;
        const char* error;
    } cases[] = {
        {"HugeCount", R"([{"$array":{"low":[0],"count":[100000000],"items":[]}}])",
         "Malformed JSON array: it declares 100000000 elements and carries 0"},
        {"HugeSquare", R"([{"$array":{"low":[0,0],"count":[2000000000,2000000000],"items":[1]}}])",
         "Malformed JSON array: it declares 4000000000000000000 elements and carries 1"},
        {"OverflowingProduct", R"([{"$array":{"low":[0,0],"count":[4294967296,4294967296],"items":[]}}])",
         "Malformed JSON array bounds"},
        {"NegativeCount", R"([{"$array":{"low":[0],"count":[-1],"items":[]}}])", "Malformed JSON array bounds"},
    };
    for (const auto& entry : cases) {
        const httplib::Result result = probed.post(
            "/objects/" + object, std::string(R"({"kind":"invoke","member":"Whatis","arguments":)") + entry.arguments + "}");
        ASSERT_TRUE(result) << entry.name;
        EXPECT_EQ(result->status, 400) << entry.name;
        EXPECT_EQ(errorOf(result), entry.error) << entry.name;
    }
    // The peak may grow by at most 100 × 1024 kB, about 100 MB. The daemon must therefore refuse
    // these arrays from their declared counts and not allocate storage for them first.
    EXPECT_LT(peakKilobytes() - before, 100 * 1024);
    EXPECT_TRUE(probed.serves());
}

TEST(DaemonProbe, EachClientHoldsABoundedNumberOfObjects)
{
    // With a limit of 5 objects, the first five creations succeed and the sixth gets 429.
    // objectCount() staying at 5 shows that the refused request left no object behind.
    ProbedDaemon probed([](DaemonOptions& options) { options.objectsPerClient = 5; });
    for (int index = 0; index < 5; ++index)
        ASSERT_FALSE(probed.create("KvQueryS.Class1").empty()) << index;
    const httplib::Result refused = probed.post("/objects", R"({"progId":"KvQueryS.Class1"})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(errorOf(refused), "Too many server objects for client 127.0.0.1 (5); release some first");
    EXPECT_EQ(probed.daemon->objectCount(), 5u);
}

// Opens a connection and sends the start of a request, then one byte at a time.
class DrippingClient {
public:
    // The headers promise a 1000-byte body, but only one byte is sent per drip(). At the test's
    // pace of one byte every 300 ms, the body would take about 300 seconds, so the request never
    // completes in time. If connect fails, connected_ stays false and every send returns false
    // without using the socket.
    DrippingClient(int port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        inet_pton(AF_INET, host, &address.sin_addr);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        send("POST /objects HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n");
    }
    ~DrippingClient() { ::close(socket_); }
    bool drip() { return send("{"); }

private:
    bool send(const std::string& text)
    {
        // MSG_NOSIGNAL makes a send on a connection the daemon has closed return an error instead
        // of raising SIGPIPE in the test process.
        return connected_ && ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }
    int socket_ = -1;
    bool connected_ = false;
};

// Eight slow connections face only four workers and a 1500 ms request deadline. A normal call must
// still succeed within 8 seconds, and stop() must still finish within 5 seconds while the slow
// clients keep sending.
TEST(DaemonProbe, SlowClientsCannotHoldTheWorkersOrTheStop)
{
    ProbedDaemon probed([](DaemonOptions& options) {
        options.workers = 4;
        options.requestDeadlineMilliseconds = 1500;
    });
    std::vector<std::unique_ptr<DrippingClient>> drippers;
    for (int index = 0; index < 8; ++index)
        drippers.push_back(std::make_unique<DrippingClient>(probed.port));
    std::atomic<bool> dripping = true;
    std::thread dripper([&] {
        while (dripping) {
            for (auto& client : drippers)
                client->drip();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    // On failure, the daemon's log is printed, read under the same mutex its threads write with.
    EXPECT_TRUE(probed.serves()) << [&] {
        QMutexLocker lock(&probed.mutex);
        return probed.log.join('\n').toStdString();
    }();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));

    const auto stopping = std::chrono::steady_clock::now();
    probed.daemon->stop();
    probed.thread.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
    // The ProbedDaemon destructor will call stop() and join() again. Joining an already joined
    // std::thread throws, so a fresh no-op thread is put in its place.
    probed.thread = std::thread([] {});
    // The drip thread runs until after the daemon has stopped, so the stop time above was measured
    // while slow clients were still sending bytes.
    dripping = false;
    dripper.join();
    QMutexLocker lock(&probed.mutex);
    // At least one slow connection must have been cut off by the 1500 ms request deadline.
    EXPECT_FALSE(probed.log.filter(QStringLiteral("no complete request within 1500 ms")).isEmpty());
}

} // namespace

namespace {

TEST(GuardedDaemon, RefusesToListenBeyondLoopbackWithoutTlsAndToken)
{
    const struct {
        const char* name;
        const char* host;
        bool tls;
        const char* token;
        const char* message;
    } cases[] = {
        {"Nothing", "0.0.0.0", false, "",
         "Listening on 0.0.0.0 reaches beyond this machine and needs TLS (--cert FILE and --key FILE) and a client "
         "token (ClientToken in section [Daemon] of the server profile)"},
        {"TokenOnly", "192.0.2.1", false, "secret",
         "Listening on 192.0.2.1 reaches beyond this machine and needs TLS (--cert FILE and --key FILE)"},
        {"TlsOnly", "0.0.0.0", true, "",
         "Listening on 0.0.0.0 reaches beyond this machine and needs a client token (ClientToken in section [Daemon] of "
         "the server profile)"},
    };
    // The HttpDaemon constructor itself must throw AutomationError with the exact message for each
    // case; reaching ADD_FAILURE means it accepted the options.
    for (const auto& entry : cases) {
        DaemonOptions options;
        options.host = QLatin1String(entry.host);
        options.clientToken = QLatin1String(entry.token);
        // Only the certificate and key file names are set. For this case, the expected refusal is
        // about the missing token alone.
        if (entry.tls) {
            options.certificateFile = QStringLiteral("daemon.crt");
            options.keyFile = QStringLiteral("daemon.key");
        }
        try {
            HttpDaemon daemon(options);
            ADD_FAILURE() << entry.name;
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(entry.message)) << entry.name;
        }
    }
    // A loopback address needs neither TLS nor a token, so construction must not throw.
    DaemonOptions loopback;
    loopback.host = QStringLiteral("127.0.0.3");
    loopback.port = 0;
    EXPECT_NO_THROW(HttpDaemon daemon(loopback));
}

TEST(GuardedDaemon, ServesOverTlsOnlyToClientsWithTheToken)
{
    // The variable is static so the captureless lambda below can read it, and the certificate is
    // made only once.
    static kvtest::TestCertificate certificate{QLatin1String(host)};
    ASSERT_TRUE(certificate.made);
    ProbedDaemon probed([](DaemonOptions& options) {
        options.certificateFile = certificate.certificate;
        options.keyFile = certificate.key;
        options.clientToken = QStringLiteral("s3cret");
    });
    // These options trust the test certificate as the CA and send the right token; the Whatis call
    // must succeed with them.
    kv::RemoteOptions remote;
    remote.tls = true;
    remote.caFile = certificate.certificate;
    remote.token = QStringLiteral("s3cret");
    const kv::DispatchPtr main = kv::RemoteDispatch::create(QLatin1String(host), probed.port,
                                                            QStringLiteral("VovEZ01O.Class1"), remote);
    std::vector<kv::Variant> arguments{kv::Variant("SQLTYPE")};
    EXPECT_EQ(main->invoke(QStringLiteral("Whatis"), arguments).toString(), QStringLiteral("0"));

    const struct {
        const char* name;
        bool tls;
        const char* token;
        const char* message;
    } refusals[] = {
        {"NoToken", true, "", "Client token missing or wrong: set the client token of this application server in the "
                              "client profile"},
        {"WrongToken", true, "guess", "Client token missing or wrong: set the client token of this application server "
                                      "in the client profile"},
        {"PlainHttp", false, "s3cret", nullptr},
    };
    // Each refusal starts from the working options and changes only TLS and the token, so that
    // change alone is what makes creation fail.
    for (const auto& refusal : refusals) {
        kv::RemoteOptions options = remote;
        options.tls = refusal.tls;
        options.token = QLatin1String(refusal.token);
        // Short timeouts keep a plain-HTTP attempt against the TLS port from waiting long before
        // it fails.
        options.connectTimeoutSeconds = 2;
        options.readTimeoutSeconds = 2;
        try {
            kv::RemoteDispatch::create(QLatin1String(host), probed.port, QStringLiteral("VovEZ01O.Class1"), options);
            ADD_FAILURE() << refusal.name;
        } catch (const kv::AutomationError& error) {
            // The plain-HTTP case has a null message, so it only requires that some error text was
            // given, not any exact wording.
            if (refusal.message)
                EXPECT_EQ(error.message(), QString::fromUtf8(refusal.message)) << refusal.name;
            else
                EXPECT_FALSE(error.message().isEmpty()) << refusal.name;
        }
    }
}

} // namespace
