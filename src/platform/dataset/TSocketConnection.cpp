/*
 * Opens the application-server object on demand and recovers after the remote end is lost.
 * appServer goes through SetConnected(true), which runs the connect hooks, creates the object at
 * the first reachable address and wraps it in a ConnectionGuard. When a guarded call fails with a
 * lost-connection message, the guard calls ConnectionLost, which drops the object and sets lost_.
 * The next opening then tries the lost address last and runs AfterReconnect. Changing the address,
 * port or server name closes the connection first.
 */
#include "platform/dataset/TSocketConnection.h"

#include "platform/automation/CancellableCall.h"
#include "platform/automation/ClassFactory.h"
#include "platform/dataset/TSimpleObjectBroker.h"

#include <QThread>

using kv::AutomationError;
using kv::DispatchPtr;
using kv::Variant;

namespace {

// The messages by which the remote layer says the other end is gone, as opposed
// to a server object that refused a call.
bool isLostConnection(const QString& message)
{
    // A message counts as a lost connection if it contains " unreachable", or if it starts with
    // "Server object " and says "does not exist". Any other error means the server refused the
    // call.
    return message.contains(QLatin1String(" unreachable"))
        || (message.startsWith(QLatin1String("Server object ")) && message.contains(QLatin1String("does not exist")));
}

// Runs `work` on the thread of `connection` (the user's thread), waiting for it:
// a call made on a worker thread (a query's) tells the connection from there.
template <typename Work>
void onConnectionThread(TSocketConnection* connection, Work work)
{
    // A blocking queued call made from the connection's own thread would deadlock, so that case
    // runs the work directly.
    if (QThread::currentThread() == connection->thread())
        work();
    else
        QMetaObject::invokeMethod(connection, work, Qt::BlockingQueuedConnection);
}

// Passes every call to the server object and turns a lost connection into a
// clear error, after telling the connection. Once lost, its calls go on to
// whatever object the connection opens next, so holders of this object need not
// ask for a new one. A call may come from a worker thread (a query's): the
// connection is then told on its own thread; a cancel goes to the object.
class ConnectionGuard : public kv::Dispatch, public kv::CancellableCall,
                        public std::enable_shared_from_this<ConnectionGuard> {
public:
    // The description is fixed here, so loss messages name the address this object was created
    // for, even after the connection moves on.
    ConnectionGuard(DispatchPtr inner, TSocketConnection* connection)
        : inner_(std::move(inner)), connection_(connection),
          description_(QStringLiteral("%1 (%2:%3)").arg(connection->ServerName(), connection->Address())
                           .arg(connection->Port()))
    {
    }

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override
    {
        return guarded([&](kv::Dispatch& target) { return target.invoke(name, arguments); });
    }
    Variant getProperty(const QString& name) override
    {
        return guarded([&](kv::Dispatch& target) { return target.getProperty(name); });
    }
    void setProperty(const QString& name, const Variant& value) override
    {
        guarded([&](kv::Dispatch& target) {
            target.setProperty(name, value);
            return Variant();
        });
    }
    bool hasMember(const QString& name) const override
    {
        // The const_cast is needed because guarded may set lost_. The boolean travels through a
        // Variant because guarded returns one.
        return const_cast<ConnectionGuard*>(this)
            ->guarded([&](kv::Dispatch& target) { return Variant(target.hasMember(name)); })
            .toBool();
    }
    // className always asks the first object, even after a loss.
    QString className() const override { return inner_->className(); }
    void cancelRunningCall() noexcept override
    {
        // A cancel reaches the object only if it supports cancellation; otherwise it does nothing.
        if (kv::CancellableCall* cancellation = kv::cancellationOf(inner_.get()))
            cancellation->cancelRunningCall();
    }

private:
    template <typename Call>
    Variant guarded(Call call)
    {
        // After a loss, every call goes to the object the connection holds at that moment.
        if (lost_)
            return callSuccessor(call);
        try {
            return call(*inner_);
        } catch (const AutomationError& error) {
            // Other errors pass on unchanged and leave lost_ false.
            if (!isLostConnection(error.message()))
                throw;
            lost_ = true;
            QString message = QStringLiteral("Connection to the application server %1 was lost: %2")
                                  .arg(description_, error.message());
            // connection_ is a QPointer, so if the connection was destroyed, telling it is skipped
            // and the error is still thrown.
            if (TSocketConnection* connection = connection_) {
                onConnectionThread(connection, [connection, &message] {
                    connection->ConnectionLost();
                    // This runs after ConnectionLost set lost_, so NextAddress sees the reordered
                    // list. Example: with a main address A and a fallback B, the message ends ";
                    // the next call goes to B:port".
                    if (const QString next = connection->NextAddress(); !next.isEmpty())
                        message += QStringLiteral("; the next call goes to %1:%2").arg(next).arg(connection->Port());
                });
            }
            // The failing call still fails; only later calls are rerouted.
            throw AutomationError(message);
        }
    }

    template <typename Call>
    Variant callSuccessor(Call call)
    {
        if (!connection_)
            throw AutomationError(QStringLiteral("Connection to the application server %1 was lost").arg(description_));
        // Reopening may make the owner drop its last reference to this object.
        const std::shared_ptr<ConnectionGuard> keepAlive = shared_from_this();
        DispatchPtr successor;
        QString failure;
        TSocketConnection* connection = connection_;
        // appServer may throw on the connection's thread. Its message is captured there and thrown
        // again as an AutomationError on the calling thread.
        onConnectionThread(connection, [connection, &successor, &failure] {
            try {
                successor = connection->appServer();
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
        });
        if (!successor)
            throw AutomationError(failure);
        // The successor is itself a ConnectionGuard, because server_ is only ever set to one, so a
        // second loss is caught there.
        return call(*successor);
    }

    DispatchPtr inner_;
    QPointer<TSocketConnection> connection_;
    QString description_;
    bool lost_ = false;
};

// Closes the connection again unless the opening it guards completed.
class OpeningGuard {
public:
    explicit OpeningGuard(DispatchPtr& server) : server_(server) {}
    ~OpeningGuard()
    {
        // When AfterReconnect throws before complete(), the new object is dropped.
        if (!completed_)
            server_.reset();
    }
    OpeningGuard(const OpeningGuard&) = delete;
    OpeningGuard& operator=(const OpeningGuard&) = delete;
    void complete() { completed_ = true; }

private:
    DispatchPtr& server_;
    bool completed_ = false;
};

} // namespace

TSocketConnection::TSocketConnection(QObject* owner) : TCustomRemoteServer(owner) {}

TSocketConnection::~TSocketConnection() = default;

// The same address keeps the open connection. A new one closes it, so the next appServer connects
// there.
void TSocketConnection::SetAddress(const QString& address)
{
    if (address == address_)
        return;
    Close();
    address_ = address;
}

void TSocketConnection::SetFallbackAddresses(const QStringList& addresses)
{
    fallbackAddresses_ = addresses;
}

void TSocketConnection::UseServerOf(const TSocketConnection& other)
{
    Close();
    SetAddress(other.Address());
    SetPort(other.Port());
    SetFallbackAddresses(other.FallbackAddresses());
    remoteOptions_ = other.remoteOptions_;
}

// Close clears lost_, so a later opening neither reorders the addresses nor runs AfterReconnect.
void TSocketConnection::Close()
{
    lost_ = false;
    SetConnected(false);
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
    // The connection's own address wins. The broker is asked only when there is no address and a
    // broker is set.
    if (!address_.isEmpty() || !objectBroker_)
        return address_;
    return objectBroker_->GetComputerForGUID(serverGuid_);
}

QStringList TSocketConnection::addressesToTry() const
{
    // Empty fallbacks and duplicates are skipped. Example: main address A with fallbacks B, "", A
    // and C gives A, B, C; after a loss it gives B, C, A.
    QStringList addresses{hostToUse()};
    for (const QString& fallback : fallbackAddresses_)
        if (!fallback.isEmpty() && !addresses.contains(fallback))
            addresses << fallback;
    // After a loss the address that was lost is tried last.
    if (lost_ && addresses.size() > 1)
        addresses.move(0, addresses.size() - 1);
    return addresses;
}

QString TSocketConnection::NextAddress() const
{
    const QStringList addresses = addressesToTry();
    // With a single address there is no other host to name, so the result is empty.
    return addresses.size() > 1 ? addresses.front() : QString();
}

DispatchPtr TSocketConnection::createAt(const QString& host)
{
    if (host == QLatin1String(LocalAddress))
        return kv::CreateOleObject(serverName_);
    return kv::RemoteDispatch::create(host, port_, serverName_, remoteOptions_);
}

DispatchPtr TSocketConnection::createServerObject()
{
    if (serverName_.isEmpty())
        throw AutomationError(QStringLiteral("%1: no server name to connect to").arg(objectName()));
    const QStringList addresses = addressesToTry();
    // The front is empty only when the first address to try is empty; the fallbacks are then not
    // tried.
    if (addresses.front().isEmpty())
        throw AutomationError(QStringLiteral("%1: no server address to connect to").arg(objectName()));
    QStringList failures;
    for (const QString& host : addresses) {
        try {
            DispatchPtr created = createAt(host);
            // Assigning address_ directly, rather than calling SetAddress, avoids a Close. Later
            // openings start at the host that answered.
            if (host != hostToUse())
                address_ = host;
            return created;
        } catch (const AutomationError& error) {
            // Only a lost-connection error moves on to the next host. Any other error, or a
            // failure with only one address, passes on unchanged.
            if (!isLostConnection(error.message()) || addresses.size() == 1)
                throw;
            failures << error.message();
        }
    }
    throw AutomationError(QStringLiteral("%1: no application server reachable: %2")
                              .arg(objectName(), failures.join(QStringLiteral("; "))));
}

void TSocketConnection::SetConnected(bool connected)
{
    // An unchanged state is a no-op, so the hooks never run twice for one state.
    if (connected == Connected())
        return;
    if (connected) {
        if (BeforeConnect)
            BeforeConnect(*this);
        // If creation throws, BeforeConnect has already run but server_ stays empty and
        // AfterConnect is skipped.
        DispatchPtr created = createServerObject();
        server_ = std::make_shared<ConnectionGuard>(std::move(created), this);
        if (lost_)
            reconnected();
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
    // The given object is wrapped like a created one, but no connect hooks run.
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

void TSocketConnection::reconnected()
{
    // If AfterReconnect throws, server_ is dropped and lost_ stays true. The exception then leaves
    // SetConnected without AfterConnect, and the next opening again counts as a reconnect.
    OpeningGuard opening(server_);
    if (AfterReconnect)
        AfterReconnect(*this);
    opening.complete();
    lost_ = false;
}

void TSocketConnection::ConnectionLost()
{
    // Several guards or calls may report the same loss. Once server_ is empty, later reports
    // change nothing, so AfterDisconnect runs once per loss.
    if (!server_)
        return;
    lost_ = true;
    // No BeforeDisconnect runs here, because the object is already unusable.
    server_.reset();
    if (AfterDisconnect)
        AfterDisconnect(*this);
}
