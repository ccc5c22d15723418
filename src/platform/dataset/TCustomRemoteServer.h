// TCustomRemoteServer: what a client data set needs of its connection: the
// application-server object whose providers it fetches from and applies to.
// The socket connection implements it; tests implement it over a local double.
//
// appServer() connects on demand and raises (AutomationError or DataSetError)
// when no server object can be reached; it never returns a null pointer.
// connectedAppServer() never connects: it answers the object only while
// connected (closing a data set after its connection dropped must not reconnect).
#pragma once

#include "platform/automation/Dispatch.h"

#include <QObject>

class TCustomRemoteServer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual kv::DispatchPtr appServer() = 0;
    virtual kv::DispatchPtr connectedAppServer() { return appServer(); }
};
