// TSimpleObjectBroker: a list of application-server machines a socket
// connection may use when it has no address of its own. The connection takes
// the first listed server; there is no load balancing. Data modules clear a
// connection's broker before connecting to the address of the client profile.
#pragma once

#include <QObject>
#include <QStringList>

class TSimpleObjectBroker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Server addresses, in the order they are tried.
    QStringList Servers;

    QString GetComputerForGUID(const QString& guid) const
    {
        Q_UNUSED(guid);
        return Servers.isEmpty() ? QString() : Servers.first();
    }
};
