// RemoteDispatch: an automation object that lives in the network daemon of the
// application server, reached over HTTP/1.1.
//
// `create(host, port, progId)` asks the daemon to create the object and answers
// a Dispatch whose calls travel to it: the member name and the arguments go as
// JSON, the answer (result and by-reference arguments written back) comes as
// JSON or, for data packets, in VariantCodec's binary form. A failure on the
// server side arrives as AutomationError with the server's message; a
// connection failure or a time-out as AutomationError naming the address.
// Dropping the last reference releases the remote object. Calls on one object
// are serialised; the object may be used from any thread.
//
// The wire protocol (the daemon implements the other side):
//   POST   /objects        {"progId": P}                 -> {"object": ID, "className": C}
//   POST   /objects/ID     {"kind": K, "member": M, "arguments": [...]}
//                          K is "invoke", "get", "set" or "has"
//                          -> [result, [[index, value], ...]] as JSON or binary: the
//                             result and the arguments the call wrote back; binary
//                             in version 2 for a client whose Accept header names it
//   DELETE /objects/ID
//   POST   /objects/ID/cancel                            -> 204: the call running on
//                          the object stops its statement and fails (CancellableCall)
// Errors answer a status >= 400 with {"error": message}. A daemon listening
// beyond loopback speaks HTTPS and wants the header "X-KV-Token: TOKEN" on every
// request (RemoteOptions).
#pragma once

#include "platform/automation/CancellableCall.h"
#include "platform/automation/Dispatch.h"

#include <memory>

namespace kv {

struct RemoteOptions {
    int connectTimeoutSeconds = 10;
    int readTimeoutSeconds = 300;     // a long query may take a while
    int writeTimeoutSeconds = 60;
    bool tls = false;                 // HTTPS, the server's certificate checked
    QString caFile;                   // trusted certificates for TLS; empty: the system's
    QString token;                    // the client token a guarded daemon asks for
    QString localAddress;             // the address of this end (a machine with several); empty: any
};

class RemoteDispatch : public Dispatch, public CancellableCall {
public:
    static DispatchPtr create(const QString& host, int port, const QString& progId, const RemoteOptions& options = {});
    ~RemoteDispatch() override;

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override;
    Variant getProperty(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    bool hasMember(const QString& name) const override;
    QString className() const override;
    // Sends the cancel on a connection of its own; returns when the daemon has it.
    void cancelRunningCall() noexcept override;

    static constexpr const char* binaryContentType = "application/x-kv-variant";
    // What a client that reads the binary form's version 2 (tables by column) accepts.
    static constexpr const char* columnsContentType = "application/x-kv-variant;version=2";

private:
    struct Connection;
    RemoteDispatch(std::shared_ptr<Connection> connection, QString objectId, QString className);
    Variant call(const char* kind, const QString& member, std::vector<Variant>& arguments) const;

    std::shared_ptr<Connection> connection_;
    QString objectId_;
    QString className_;
};

} // namespace kv
