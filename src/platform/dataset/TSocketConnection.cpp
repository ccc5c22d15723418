#include "platform/dataset/TSocketConnection.h"

#include "platform/automation/ClassFactory.h"
#include "platform/dataset/TSimpleObjectBroker.h"

using kv::AutomationError;
using kv::DispatchPtr;
using kv::Variant;

namespace {

// The messages by which the remote layer says the other end is gone, as opposed
// to a server object that refused a call.
bool isLostConnection(const QString& message)
{
    return message.contains(QLatin1String(" unreachable"))
        || (message.startsWith(QLatin1String("Server object ")) && message.contains(QLatin1String("does not exist")));
}

// Passes every call to the server object and turns a lost connection into a
// clear error, after telling the connection.
class ConnectionGuard : public kv::Dispatch {
public:
    ConnectionGuard(DispatchPtr inner, TSocketConnection* connection)
        : inner_(std::move(inner)), connection_(connection),
          description_(QStringLiteral("%1 (%2:%3)").arg(connection->ServerName(), connection->Address())
                           .arg(connection->Port()))
    {
    }

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override
    {
        return guarded([&] { return inner_->invoke(name, arguments); });
    }
    Variant getProperty(const QString& name) override
    {
        return guarded([&] { return inner_->getProperty(name); });
    }
    void setProperty(const QString& name, const Variant& value) override
    {
        guarded([&] {
            inner_->setProperty(name, value);
            return Variant();
        });
    }
    bool hasMember(const QString& name) const override
    {
        return const_cast<ConnectionGuard*>(this)->guarded([&] { return Variant(inner_->hasMember(name)); }).toBool();
    }
    QString className() const override { return inner_->className(); }

private:
    template <typename Call>
    Variant guarded(Call call)
    {
        try {
            return call();
        } catch (const AutomationError& error) {
            if (!isLostConnection(error.message()))
                throw;
            if (connection_)
                connection_->ConnectionLost();
            throw AutomationError(QStringLiteral("Connection to the application server %1 was lost: %2")
                                      .arg(description_, error.message()));
        }
    }

    DispatchPtr inner_;
    QPointer<TSocketConnection> connection_;
    QString description_;
};

} // namespace

TSocketConnection::TSocketConnection(QObject* owner) : TCustomRemoteServer(owner) {}

TSocketConnection::~TSocketConnection() = default;

void TSocketConnection::SetAddress(const QString& address)
{
    if (address == address_)
        return;
    Close();
    address_ = address;
}

void TSocketConnection::SetPort(int port)
{
    if (port == port_)
        return;
    Close();
    port_ = port;
}

void TSocketConnection::SetServerName(const QString& serverName)
{
    if (serverName == serverName_)
        return;
    Close();
    serverName_ = serverName;
}

QString TSocketConnection::hostToUse() const
{
    if (!address_.isEmpty() || !objectBroker_)
        return address_;
    return objectBroker_->GetComputerForGUID(serverGuid_);
}

DispatchPtr TSocketConnection::createServerObject()
{
    const QString host = hostToUse();
    if (serverName_.isEmpty())
        throw AutomationError(QStringLiteral("%1: no server name to connect to").arg(objectName()));
    if (host.isEmpty())
        throw AutomationError(QStringLiteral("%1: no server address to connect to").arg(objectName()));
    if (host == QLatin1String(LocalAddress))
        return kv::CreateOleObject(serverName_);
    return kv::RemoteDispatch::create(host, port_, serverName_, remoteOptions_);
}

void TSocketConnection::SetConnected(bool connected)
{
    if (connected == Connected())
        return;
    if (connected) {
        if (BeforeConnect)
            BeforeConnect(*this);
        DispatchPtr created = createServerObject();
        server_ = std::make_shared<ConnectionGuard>(std::move(created), this);
        if (AfterConnect)
            AfterConnect(*this);
        return;
    }
    if (BeforeDisconnect)
        BeforeDisconnect(*this);
    server_.reset();
    if (AfterDisconnect)
        AfterDisconnect(*this);
}

void TSocketConnection::SetAppServer(DispatchPtr server)
{
    if (!server) {
        Close();
        return;
    }
    server_ = std::make_shared<ConnectionGuard>(std::move(server), this);
}

DispatchPtr TSocketConnection::appServer()
{
    SetConnected(true);
    return server_;
}

Variant TSocketConnection::AppServer()
{
    return Variant(appServer());
}

void TSocketConnection::ConnectionLost()
{
    if (!server_)
        return;
    server_.reset();
    if (AfterDisconnect)
        AfterDisconnect(*this);
}
