// TSocketConnection: the connection of a data module to one object of the
// application server: its Address, Port, ServerName (the ProgID) and ServerGUID,
// an optional object broker, the Connected state and the application-server
// object (AppServer) that client data sets and data modules call.
//
// Connecting to the address "127.0.0.1" creates the server object in this
// process by its ProgID (kv::CreateOleObject); any other address reaches it
// through the network daemon (kv::RemoteDispatch). A data module may also hand
// in an object it created itself (SetAppServer). Reading AppServer connects on
// demand.
//
// A dropped connection (the daemon is unreachable, or it no longer knows the
// object) is found by the call that meets it: that call raises an
// AutomationError "Connection to the application server ... was lost: ...",
// the connection becomes disconnected and AfterDisconnect fires once. The events
// are replaceable std::function members, as the data modules hook them.
//
// Several daemons may serve the same database: FallbackAddresses lists the ones
// that stand in for Address (same port). Opening tries Address, then each
// fallback in turn, until one is reachable; reopening after a loss starts with
// the address after the lost one, and the lost call's message names it. The
// address that answered becomes Address. After such a reopening AfterReconnect
// fires before any call goes through, so the owner can log in again on the new
// object; if it raises, the connection stays closed. The object handed out
// before the loss stays usable: its calls go on to the connection's new object.
#pragma once

#include "platform/automation/RemoteDispatch.h"
#include "platform/automation/Variant.h"
#include "platform/dataset/TCustomRemoteServer.h"
#include "platform/dataset/TSimpleObjectBroker.h"

#include <QPointer>
#include <QStringList>
#include <functional>


class TSocketConnection : public TCustomRemoteServer {
    Q_OBJECT
    Q_PROPERTY(QString Address READ Address WRITE SetAddress)
    Q_PROPERTY(int Port READ Port WRITE SetPort)
    Q_PROPERTY(QString ServerName READ ServerName WRITE SetServerName)
    Q_PROPERTY(QString ServerGUID READ ServerGUID WRITE SetServerGUID)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)

public:
    using NotifyEvent = std::function<void(TSocketConnection& sender)>;
    static constexpr const char* LocalAddress = "127.0.0.1";

    explicit TSocketConnection(QObject* owner = nullptr);
    ~TSocketConnection() override;

    QString Address() const { return address_; }
    void SetAddress(const QString& address);
    int Port() const { return port_; }
    void SetPort(int port);
    QString ServerName() const { return serverName_; }
    void SetServerName(const QString& serverName);
    QString ServerGUID() const { return serverGuid_; }
    void SetServerGUID(const QString& guid) { serverGuid_ = guid; }
    TSimpleObjectBroker* ObjectBroker() const { return objectBroker_; }
    void SetObjectBroker(TSimpleObjectBroker* broker) { objectBroker_ = broker; }
    const QStringList& FallbackAddresses() const { return fallbackAddresses_; }
    void SetFallbackAddresses(const QStringList& addresses);
    kv::RemoteOptions& RemoteOptions() { return remoteOptions_; }
    // Takes the address, fallbacks, port and remote options of `other` (closing first).
    void UseServerOf(const TSocketConnection& other);

    bool Connected() const { return server_ != nullptr; }
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close();

    // The application-server object as a Variant (type dispatch), connecting first.
    kv::Variant AppServer();
    kv::DispatchPtr appServer() override;
    kv::DispatchPtr connectedAppServer() override { return server_; }
    // Makes an object created elsewhere (in process) the application server.
    void SetAppServer(kv::DispatchPtr server);

    NotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect, AfterReconnect;

    // Called by the call that found the connection gone.
    void ConnectionLost();
    // Where the next opening goes first, for the message of a lost call.
    QString NextAddress() const;

private:
    kv::DispatchPtr createServerObject();
    kv::DispatchPtr createAt(const QString& host);
    QStringList addressesToTry() const;
    QString hostToUse() const;
    void reconnected();

    QString address_;
    QStringList fallbackAddresses_;
    bool lost_ = false;
    int port_ = 211;
    QString serverName_;
    QString serverGuid_;
    QPointer<TSimpleObjectBroker> objectBroker_;
    kv::RemoteOptions remoteOptions_;
    kv::DispatchPtr server_;
};
