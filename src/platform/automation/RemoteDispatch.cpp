#include "platform/automation/RemoteDispatch.h"

#include "platform/automation/VariantCodec.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <mutex>

namespace kv {
namespace {

using Json = nlohmann::json;

QString serverMessage(const httplib::Result& result, const QString& address)
{
    const Json body = Json::parse(result->body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return QString::fromStdString(body["error"].get<std::string>());
    return QStringLiteral("Application server %1 answered HTTP status %2").arg(address).arg(result->status);
}

// What went wrong on the way, in words a user can act on.
QString transportFailure(httplib::Error error)
{
    switch (error) {
    case httplib::Error::Connection:
        return QStringLiteral("no connection could be made (is the server running?)");
    case httplib::Error::ConnectionTimeout:
        return QStringLiteral("no connection within the time allowed");
    case httplib::Error::Read:
        return QStringLiteral("the answer broke off or never came");
    case httplib::Error::Write:
        return QStringLiteral("the request could not be sent");
    default:
        return QString::fromStdString(httplib::to_string(error));
    }
}

} // namespace

struct RemoteDispatch::Connection {
    Connection(const QString& host, int port, const RemoteOptions& options)
        : address(QStringLiteral("%1:%2").arg(host).arg(port)),
          baseUrl(QStringLiteral("%1://%2:%3").arg(options.tls ? QStringLiteral("https") : QStringLiteral("http"), host)
                      .arg(port).toStdString()),
          client(baseUrl),
          token(options.token.toStdString()),
          settings(options)
    {
        configure(client, options);
    }

    static void configure(httplib::Client& client, const RemoteOptions& options)
    {
        if (options.tls) {
            client.enable_server_certificate_verification(true);
            if (!options.caFile.isEmpty())
                client.set_ca_cert_path(options.caFile.toStdString());
        }
        client.set_connection_timeout(options.connectTimeoutSeconds, 0);
        client.set_read_timeout(options.readTimeoutSeconds, 0);
        client.set_write_timeout(options.writeTimeoutSeconds, 0);
        client.set_keep_alive(true);
        // A request goes out as header and body; without this the body waits for
        // the daemon's delayed acknowledgement of the header (tens of milliseconds).
        client.set_tcp_nodelay(true);
        if (!options.localAddress.isEmpty())
            client.set_socket_options([local = options.localAddress.toStdString()](socket_t socket) {
                sockaddr_in address{};
                address.sin_family = AF_INET;
                if (::inet_pton(AF_INET, local.c_str(), &address.sin_addr) == 1)
                    ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
            });
    }

    // The call on `path` is running on the kept connection (whose lock it
    // holds): the cancel goes on a connection of its own, briefly, so it never
    // waits for the call it is to stop.
    void cancel(const std::string& path) noexcept
    {
        try {
            httplib::Client side(baseUrl);
            configure(side, settings);
            side.set_connection_timeout(2, 0);
            side.set_read_timeout(5, 0);
            httplib::Headers headers;
            if (!token.empty())
                headers.emplace("X-KV-Token", token);
            side.Post(path, headers, std::string(), "application/json");
        } catch (...) {
            // A cancel that cannot be delivered leaves the call to end by itself.
        }
    }

    httplib::Result post(const std::string& path, const std::string& body)
    {
        std::lock_guard lock(mutex);
        dropStaleConnection();
        httplib::Headers headers{{"Accept", std::string(RemoteDispatch::columnsContentType) + ", application/json"}};
        if (!token.empty())
            headers.emplace("X-KV-Token", token);
        httplib::Result result = client.Post(path, headers, body, "application/json");
        lastExchange = std::chrono::steady_clock::now();
        if (!result)
            throw AutomationError(
                QStringLiteral("Application server %1 unreachable: %2").arg(address, transportFailure(result.error())));
        return result;
    }

    // The daemon closes connections that stay idle for a few seconds; a request
    // sent on such a connection just as it closes would be lost, so a connection
    // idle for longer than reuseWindow is closed here and opened afresh.
    void dropStaleConnection()
    {
        if (std::chrono::steady_clock::now() - lastExchange > reuseWindow)
            client.stop();
    }

    void release(const std::string& path)
    {
        std::lock_guard lock(mutex);
        dropStaleConnection();
        // Releasing must not hold up the caller when the daemon is gone.
        client.set_connection_timeout(1, 0);
        client.Delete(path, token.empty() ? httplib::Headers{} : httplib::Headers{{"X-KV-Token", token}});
    }

    static constexpr std::chrono::milliseconds reuseWindow{2000};
    QString address;
    std::string baseUrl;
    std::mutex mutex;
    httplib::Client client;
    std::string token;
    RemoteOptions settings;
    std::chrono::steady_clock::time_point lastExchange;
};

DispatchPtr RemoteDispatch::create(const QString& host, int port, const QString& progId, const RemoteOptions& options)
{
    auto connection = std::make_shared<Connection>(host, port, options);
    const httplib::Result result = connection->post("/objects", Json{{"progId", progId.toStdString()}}.dump());
    if (result->status >= 400)
        throw AutomationError(serverMessage(result, connection->address));
    const Json body = Json::parse(result->body, nullptr, false);
    if (!body.is_object() || !body.contains("object") || !body["object"].is_string())
        throw AutomationError(QStringLiteral("Application server %1 answered without an object").arg(connection->address));
    const QString className = body.contains("className") && body["className"].is_string()
        ? QString::fromStdString(body["className"].get<std::string>())
        : progId;
    return DispatchPtr(new RemoteDispatch(connection, QString::fromStdString(body["object"].get<std::string>()), className));
}

RemoteDispatch::RemoteDispatch(std::shared_ptr<Connection> connection, QString objectId, QString className)
    : connection_(std::move(connection)), objectId_(std::move(objectId)), className_(std::move(className))
{
}

RemoteDispatch::~RemoteDispatch()
{
    try {
        connection_->release("/objects/" + objectId_.toStdString());
    } catch (...) {
        // The daemon drops idle objects by itself; nothing to report here.
    }
}

Variant RemoteDispatch::call(const char* kind, const QString& member, std::vector<Variant>& arguments) const
{
    // The arguments' JSON goes in as the codec wrote it, not parsed and written again.
    std::string request = R"({"arguments":)";
    request += VariantCodec::toJson(Variant::arrayOf(arguments)).toStdString();
    request += R"(,"kind":)" + Json(kind).dump() + R"(,"member":)" + Json(member.toStdString()).dump() + '}';
    const httplib::Result result = connection_->post("/objects/" + objectId_.toStdString(), request);
    if (result->status >= 400)
        throw AutomationError(serverMessage(result, connection_->address));
    // Read in place: a result packet can run to tens of megabytes, and decoding
    // copies what it keeps.
    const QByteArray body = QByteArray::fromRawData(result->body.data(), qsizetype(result->body.size()));
    Variant answer;
    try {
        answer = VariantCodec::isBinary(body) ? VariantCodec::decode(body) : VariantCodec::fromJson(body);
    } catch (const AutomationError& error) {
        throw AutomationError(QStringLiteral("Application server %1 answered %2.%3 with a malformed packet: %4")
                                  .arg(connection_->address, className_, member, error.message()));
    }
    if (!answer.isArray() || answer.elementCount() != 2)
        throw AutomationError(QStringLiteral("Application server %1 answered %2.%3 in an unknown shape")
                                  .arg(connection_->address, className_, member));
    const Variant& written = answer.at(answer.lowBound() + 1);
    if (written.isArray()) {
        for (const Variant& pair : written.arrayElements()) {
            if (!pair.isArray() || pair.elementCount() != 2)
                continue;
            const int index = pair.at(pair.lowBound()).toInt();
            if (index >= 0 && index < int(arguments.size()))
                arguments[std::size_t(index)] = pair.at(pair.lowBound() + 1);
        }
    }
    return answer.at(answer.lowBound());
}

void RemoteDispatch::cancelRunningCall() noexcept
{
    connection_->cancel("/objects/" + objectId_.toStdString() + "/cancel");
}

Variant RemoteDispatch::invoke(const QString& name, std::vector<Variant>& arguments)
{
    return call("invoke", name, arguments);
}

Variant RemoteDispatch::getProperty(const QString& name)
{
    std::vector<Variant> none;
    return call("get", name, none);
}

void RemoteDispatch::setProperty(const QString& name, const Variant& value)
{
    std::vector<Variant> arguments{value};
    call("set", name, arguments);
}

bool RemoteDispatch::hasMember(const QString& name) const
{
    std::vector<Variant> none;
    return call("has", name, none).toBool();
}

QString RemoteDispatch::className() const
{
    return className_;
}

} // namespace kv
