// FetchedPacketServer: a stand-in connection that hands a client data set the
// packet a query already fetched, so the data set opens from rows that are
// here instead of asking the server again.
//
// The form fetches a query's rows away from the user's thread (QueryFetch) and
// opens the result data set from them only once they are all here; the data
// set keeps its own connection and borrows this one for that one opening
// (TdmKvQuery::OpenBodyFrom). The packet is handed out once, to the first
// fetch of any provider; a later fetch raises. Used on the user's thread only.
#pragma once

#include "platform/automation/Variant.h"
#include "platform/dataset/TCustomRemoteServer.h"

class FetchedPacketServer : public TCustomRemoteServer {
    Q_OBJECT

public:
    explicit FetchedPacketServer(kv::Variant packet, QObject* parent = nullptr);
    kv::DispatchPtr appServer() override { return object_; }

private:
    kv::DispatchPtr object_;
};
