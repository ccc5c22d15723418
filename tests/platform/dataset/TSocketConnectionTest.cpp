// The socket connection: in process for 127.0.0.1, through a daemon otherwise,
// and what a dropped connection does to the call that meets it.
#include "DataSetFixture.h"

#include "platform/automation/ClassFactory.h"
#include "platform/automation/ProviderProtocol.h"
#include "platform/automation/VariantCodec.h"
#include "platform/dataset/TSimpleObjectBroker.h"
#include "platform/dataset/TSocketConnection.h"
#include "support/ErrorOf.h"
#include "support/RowNames.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace kv::test {
namespace {

// The class name registered with ClassFactory in SetUp and reported by the daemon double.
const char* const testProgId = "Test.SupplierServer";

// Each call builds a separate server, so the fixture's local object and each daemon's object count
// their fetches apart.
std::shared_ptr<ProviderDouble> makeServer()
{
    auto server = std::make_shared<ProviderDouble>();
    server->addProvider(QStringLiteral("pvdMain"), supplierTable());
    return server;
}

// Just enough of the daemon's wire for one object: create it, call it.
class DaemonDouble {
public:
    explicit DaemonDouble(const QString& address = QStringLiteral("127.0.0.2"), int wantedPort = 0) : host(address)
    {
        // Creation always answers object id "1", whatever the request asked.
        http_.Post("/objects", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"object":"1","className":"Test.SupplierServer"})", "application/json");
        });
        // Arguments arrive as JSON and are copied from the array's low bound. The reply carries
        // the result together with the arguments as they stand after the call, and an
        // AutomationError becomes status 500 with its message.
        http_.Post(R"(/objects/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            const nlohmann::json body = nlohmann::json::parse(request.body);
            Variant arguments = VariantCodec::fromJson(QByteArray::fromStdString(body["arguments"].dump()));
            std::vector<Variant> values;
            for (int index = 0; index < arguments.elementCount(); ++index)
                values.push_back(arguments.at(arguments.lowBound() + index));
            try {
                const Variant result = object->invoke(QString::fromStdString(body["member"].get<std::string>()), values);
                response.set_content(VariantCodec::toJson(Variant::arrayOf({result, Variant::arrayOf(values)})).toStdString(),
                                     "application/json");
            } catch (const AutomationError& error) {
                response.status = 500;
                response.set_content(nlohmann::json{{"error", error.message().toStdString()}}.dump(), "application/json");
            }
        });
        // Releasing an object is accepted and does nothing.
        http_.Delete(R"(/objects/(\w+))", [](const httplib::Request&, httplib::Response&) {});
        http_.set_keep_alive_max_count(1);   // so stopping does not wait for an idle client
        if (wantedPort == 0)
            port = http_.bind_to_any_port(host.toStdString());
        else if (http_.bind_to_port(host.toStdString(), wantedPort))
            port = wantedPort;
        // The constructor waits until the server runs, so a test never connects before it accepts.
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DaemonDouble() { stop(); }
    // Repeated stops are harmless: once the thread is joined it is no longer joinable, so the
    // destructor after an explicit stop returns at once.
    void stop()
    {
        if (!thread_.joinable())
            return;
        http_.stop();
        thread_.join();
    }

    const QString host;
    int port = 0;
    std::shared_ptr<ProviderDouble> object = makeServer();

private:
    httplib::Server http_;
    std::thread thread_;
};

// SetUp registers the local server under the class name, so an in-process connection creates it.
// The connection is named MIDAS, a name the expected failure messages begin with, and disconnects
// counts AfterDisconnect calls.
class SocketConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClassFactory::instance().registerClass(QString::fromLatin1(testProgId), [this] { return local; });
        connection.setObjectName(QStringLiteral("MIDAS"));
        connection.SetServerName(QString::fromLatin1(testProgId));
        connection.AfterDisconnect = [this](TSocketConnection&) { ++disconnects; };
        dataSet.setObjectName(QStringLiteral("cdsBody"));
        dataSet.SetRemoteServer(&connection);
        dataSet.SetProviderName(QStringLiteral("pvdMain"));
    }
    // Unregistering keeps this fixture's factory entry out of other tests.
    void TearDown() override { ClassFactory::instance().unregisterClass(QString::fromLatin1(testProgId)); }

    std::shared_ptr<ProviderDouble> local = makeServer();
    TSocketConnection connection;
    TClientDataSet dataSet;
    int disconnects = 0;
};

// Opening the data set connects the connection, and a single fetch brings all five rows; closing
// the connection fires AfterDisconnect once.
TEST_F(SocketConnectionTest, LoopbackAddressCreatesTheServerInProcess)
{
    connection.SetAddress(QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(connection.Connected());
    dataSet.Open();
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(dataSet.RecordCount(), 5);
    EXPECT_EQ(local->fetchCalls, 1);
    EXPECT_TRUE(connection.AppServer().isDispatch());
    EXPECT_EQ(connection.AppServer().toDispatch()->className(), QStringLiteral("Test.Provider"));
    connection.Close();
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(disconnects, 1);
}

struct ConnectFailureCase {
    const char* name;
    const char* address;
    const char* serverName;
    const char* message;
};

class ConnectFailureTest : public SocketConnectionTest, public ::testing::WithParamInterface<ConnectFailureCase> {};

TEST_P(ConnectFailureTest, RaisesAndStaysDisconnected)
{
    connection.SetAddress(QString::fromLatin1(GetParam().address));
    connection.SetServerName(QString::fromLatin1(GetParam().serverName));
    connection.SetPort(1);
    QString message;
    try {
        connection.Open();
    } catch (const AutomationError& error) {
        message = error.message();
    }
    EXPECT_TRUE(message.startsWith(QString::fromUtf8(GetParam().message))) << message.toStdString();
    EXPECT_FALSE(connection.Connected());
    // A failed open never counts as a disconnect.
    EXPECT_EQ(disconnects, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Connect, ConnectFailureTest,
    ::testing::Values(ConnectFailureCase{"NoAddress", "", "Test.SupplierServer", "MIDAS: no server address to connect to"},
                      ConnectFailureCase{"NoServerName", "127.0.0.1", "", "MIDAS: no server name to connect to"},
                      ConnectFailureCase{"UnknownProgId", "127.0.0.1", "No.Such", "Invalid class string: No.Such"},
                      ConnectFailureCase{"NothingListening", "127.0.0.2", "Test.SupplierServer",
                                         "Application server 127.0.0.2:1 unreachable"}),
    kvtest::RowName());

TEST_F(SocketConnectionTest, ObjectBrokerGivesTheAddressWhenNoneIsSet)
{
    TSimpleObjectBroker broker;
    broker.Servers << QStringLiteral("127.0.0.1");
    connection.SetObjectBroker(&broker);
    connection.Open();
    EXPECT_TRUE(connection.Connected());
}

// A server that is handed in counts as connected without Open, and the data set fetches from it.
TEST_F(SocketConnectionTest, HandedInServerCountsAsConnected)
{
    connection.SetAppServer(local);
    EXPECT_TRUE(connection.Connected());
    dataSet.Open();
    EXPECT_EQ(local->fetchCalls, 1);
}

TEST_F(SocketConnectionTest, OtherAddressGoesThroughTheDaemonAndADropIsReportedOnce)
{
    DaemonDouble daemon;
    connection.SetAddress(daemon.host);
    connection.SetPort(daemon.port);
    // With two rows per packet and no fetch on demand, Open brings only S01 and S02, and the next
    // packet must be asked for explicitly.
    dataSet.SetPacketRecords(2);
    dataSet.SetFetchOnDemand(false);
    dataSet.Open();
    EXPECT_EQ(dataSet.RecordCount(), 2);
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("北方"));
    EXPECT_EQ(daemon.object->fetchCalls, 1);
    EXPECT_EQ(local->fetchCalls, 0);

    // After the stop, the next fetch finds nothing listening at the daemon's address and port.
    daemon.stop();
    QString message;
    try {
        dataSet.GetNextPacket();
    } catch (const AutomationError& error) {
        message = error.message();
    }
    const QString expected = QStringLiteral("Connection to the application server Test.SupplierServer (127.0.0.2:%1) was lost: "
                                            "Application server 127.0.0.2:%1 unreachable")
                                 .arg(daemon.port);
    EXPECT_TRUE(message.startsWith(expected)) << message.toStdString();
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(disconnects, 1);
    // Rows fetched before the drop stay in the data set.
    EXPECT_EQ(dataSet.RecordCount(), 2);
    dataSet.Close();            // does not try to reconnect for the provider's cursor
    EXPECT_EQ(disconnects, 1);
}

TEST_F(SocketConnectionTest, AfterDisconnectMayCloseDataSetsOfTheConnection)
{
    DaemonDouble daemon;
    connection.SetAddress(daemon.host);
    connection.SetPort(daemon.port);
    // The handler closes the data set while the sender already reports itself disconnected.
    connection.AfterDisconnect = [this](TSocketConnection& sender) {
        ++disconnects;
        dataSet.Close();
        EXPECT_FALSE(sender.Connected());
    };
    dataSet.SetPacketRecords(2);
    dataSet.Open();
    daemon.stop();
    // Last needs the remaining packets, so its fetch meets the dropped daemon and throws.
    EXPECT_THROW(dataSet.Last(), AutomationError);
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(dataSet.Active());
}

TEST_F(SocketConnectionTest, ALostConnectionGoesOnWithTheNextAddressAfterTheOwnerReconnected)
{
    DaemonDouble first;
    // Sharing the port makes the fallback address differ from the first only in host.
    DaemonDouble second(QStringLiteral("127.0.0.3"), first.port);
    ASSERT_EQ(second.port, first.port);
    connection.SetAddress(first.host);
    connection.SetFallbackAddresses({second.host});
    connection.SetPort(first.port);
    QStringList reconnects;
    // One refusal means the first reconnect throws and the second is accepted.
    int refusals = 1;
    // The handler records each address it is asked about, and throwing refuses the reconnect.
    connection.AfterReconnect = [&](TSocketConnection& sender) {
        reconnects << sender.Address();
        if (refusals-- > 0)
            throw AutomationError(QStringLiteral("login refused"));
    };
    // A holder of the server object keeps using it across the loss.
    const kv::DispatchPtr held = connection.AppServer().toDispatch();
    // The arguments follow ProviderDouble's order: provider name, packet size -1 for every row,
    // cursor 0 for a new cursor, and an empty parameter.
    const auto fetch = [&held] {
        std::vector<Variant> arguments{Variant("pvdMain"), Variant(-1), Variant(0), Variant()};
        return held->invoke(QLatin1String(kv::provider::FetchMethod), arguments);
    };
    fetch();

    // After this stop, the held object's next call fails, and its message names the address the
    // following call will use.
    first.stop();
    const QString lost = kvtest::errorOf(fetch);
    EXPECT_TRUE(lost.startsWith(QStringLiteral("Connection to the application server Test.SupplierServer (127.0.0.2:%1) "
                                               "was lost: Application server 127.0.0.2:%1 unreachable: ")
                                    .arg(first.port)))
        << lost.toStdString();
    EXPECT_TRUE(lost.endsWith(QStringLiteral("; the next call goes to 127.0.0.3:%1").arg(first.port))) << lost.toStdString();
    EXPECT_EQ(disconnects, 1);

    // The owner's refusal keeps the connection closed; the next call tries again.
    EXPECT_EQ(kvtest::errorOf(fetch), "login refused");
    // Because the owner refused, the connection stays closed after the failed reconnect.
    EXPECT_FALSE(connection.Connected());
    // The third call reconnects to the second daemon, so both recorded attempts name the second
    // host.
    EXPECT_NO_THROW(fetch());
    EXPECT_EQ(reconnects, QStringList({second.host, second.host}));
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(connection.Address(), second.host);
    // The lost call and the refused call reached no server object, so each daemon served exactly
    // one fetch.
    EXPECT_EQ(first.object->fetchCalls, 1);
    EXPECT_EQ(second.object->fetchCalls, 1);
}

// Settings are copied without opening anything, so none of these addresses is ever contacted.
TEST_F(SocketConnectionTest, UseServerOfCopiesAddressesPortAndOptions)
{
    TSocketConnection main;
    main.SetAddress(QStringLiteral("10.0.0.5"));
    main.SetFallbackAddresses({QStringLiteral("10.0.0.6")});
    main.SetPort(2110);
    main.RemoteOptions().token = QStringLiteral("s3cret");
    main.RemoteOptions().tls = true;
    connection.UseServerOf(main);
    EXPECT_EQ(connection.Address(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(connection.FallbackAddresses(), QStringList{QStringLiteral("10.0.0.6")});
    EXPECT_EQ(connection.Port(), 2110);
    EXPECT_EQ(connection.RemoteOptions().token, QStringLiteral("s3cret"));
    EXPECT_TRUE(connection.RemoteOptions().tls);
}

} // namespace
} // namespace kv::test
