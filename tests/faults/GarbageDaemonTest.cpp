// A daemon that answers garbage, or dies half-way through an answer: every call
// ends in an AutomationError that names the server, nothing crashes, and the
// data module's login reports the same error instead of a session.
#include "framework/data/TdmBase.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/RemoteDispatch.h"
#include "platform/automation/VariantCodec.h"
#include "support/ConnectedForm.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using kv::Variant;

namespace {

// Loop-back address of the fake server; the port is chosen by the system when it binds.
const QString GarbageHost = QStringLiteral("127.0.0.6");

// Builds a whole HTTP/1.1 response with a fixed reason phrase, Connection: close and an exact
// length: for a body "{}", Content-Length is 2.
QByteArray httpAnswer(const QByteArray& contentType, const QByteArray& body, int status = 200)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType
        + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Answers every request to create an object properly, and every call on it with
// `callAnswer` as given (raw bytes on the socket), then closes the connection.
class GarbageDaemon {
public:
    explicit GarbageDaemon(QByteArray callAnswer) : callAnswer_(std::move(callAnswer))
    {
        // Binds port 0, so the system picks a free port, which getsockname then reads back into
        // port.
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, GarbageHost.toLatin1().constData(), &address.sin_addr);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 8);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // The thread starts last, once socket_ and port are set.
        thread_ = std::thread([this] { serve(); });
    }
    ~GarbageDaemon()
    {
        // Shutting and closing the listening socket makes the blocked accept fail, so serve
        // returns and join can finish.
        stopping_ = true;
        ::shutdown(socket_, SHUT_RDWR);
        ::close(socket_);
        thread_.join();
    }
    GarbageDaemon(const GarbageDaemon&) = delete;
    GarbageDaemon& operator=(const GarbageDaemon&) = delete;

    int port = 0;

private:
    void serve()
    {
        // Serves one client at a time: one reply per connection, then the connection is closed.
        while (!stopping_) {
            const int client = ::accept(socket_, nullptr, nullptr);
            if (client < 0)
                return;
            answer(client);
            ::close(client);
        }
    }
    void answer(int client)
    {
        QByteArray request;
        char buffer[4096];
        // Reads only up to the end of the headers; any request body is ignored, and a closed or
        // failed recv drops the client with no reply.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, got);
        }
        QByteArray reply;
        // Creating an object gets a proper answer so RemoteDispatch::create succeeds; only calls
        // on that object get the garbage under test, and anything else gets empty JSON.
        if (request.startsWith("POST /objects "))
            reply = httpAnswer("application/json", R"({"object":"1","className":"Garbage.Class1"})");
        else if (request.startsWith("POST /objects/"))
            reply = callAnswer_;
        else
            reply = httpAnswer("application/json", "{}");
        ::send(client, reply.constData(), std::size_t(reply.size()), MSG_NOSIGNAL);
    }

    QByteArray callAnswer_;
    int socket_ = -1;
    // Atomic because the destructor sets it on the test's thread while serve reads it.
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

struct GarbageCase {
    const char* name;
    QByteArray answer;
};

QByteArray binaryGarbage()
{
    // A real encoded packet with its last byte cut off and three 0xff bytes appended, so decoding
    // meets a broken packet.
    QByteArray bytes = kv::VariantCodec::encode(Variant::arrayOf({Variant(1), Variant::createArray(0, -1)}));
    bytes.truncate(bytes.size() - 1);
    return bytes + QByteArray(3, '\xff');
}

TEST(GarbageDaemon, EveryKindOfGarbageEndsInAnErrorNamingTheServer)
{
    const GarbageCase cases[] = {
        {"NotHttp", QByteArray("\x00\xff garbage \x81\x82\r\n\r\n", 16)},
        {"JsonOfTheWrongShape", httpAnswer("application/json", R"({"result": 1})")},
        {"BrokenJson", httpAnswer("application/json", "[1, [[0, ")},
        {"DeepJson", httpAnswer("application/json", QByteArray(100000, '[') + QByteArray(100000, ']'))},
        {"BrokenBinaryPacket", httpAnswer(kv::RemoteDispatch::binaryContentType, binaryGarbage())},
        {"ErrorWithoutMessage", httpAnswer("text/html", "<html>oops</html>", 500)},
        {"DiesHalfWayThroughTheAnswer",
         "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n[1, [[0, "},
        {"ClosesWithoutAnswering", QByteArray()},
    };
    for (const GarbageCase& row : cases) {
        SCOPED_TRACE(row.name);
        GarbageDaemon daemon(row.answer);
        kv::RemoteOptions options;
        // A five-second read timeout bounds the rows where the client would wait for bytes that
        // never come.
        options.readTimeoutSeconds = 5;
        const kv::DispatchPtr object = kv::RemoteDispatch::create(GarbageHost, daemon.port, "Garbage.Class1", options);
        std::vector<Variant> arguments{Variant("TODAY")};
        try {
            object->invoke("Whatis", arguments);
            ADD_FAILURE() << "no error";
        } catch (const kv::AutomationError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Application server %1:%2 ").arg(GarbageHost).arg(daemon.port)))
                << error.message().toStdString();
        }
    }
}

TEST(GarbageDaemon, LoginAgainstGarbageRaisesAndLeavesNoSession)
{
    GarbageDaemon daemon(httpAnswer("application/json", "not json at all"));
    // No database path: only the login against the fake server is under test.
    kvtest::ConnectedForm<TdmBase> session(QString(), GarbageHost, daemon.port, "dmBase", {});
    try {
        session.module->ConnectServer();
        ADD_FAILURE() << "no error";
    } catch (const kv::AutomationError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Application server %1:%2 ").arg(GarbageHost).arg(daemon.port)))
            << error.message().toStdString();
    }
    // After the failed login the module must report no connection.
    EXPECT_FALSE(session.module->IsConnected());
}

} // namespace
