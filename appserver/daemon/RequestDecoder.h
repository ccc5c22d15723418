// RequestDecoder: turns the body of a call request, as it arrived from the
// network, into the member name, the call kind and the argument Variants.
//
// Everything a client sends is hostile until checked, so the checks run in an
// order that never spends more than the bytes received: the size first, then the
// nesting depth by a scan of the raw text (before any parser or serialiser could
// recurse), then the JSON envelope, then every array's declared bounds against
// the items it really carries (before any array is allocated), and only then the
// Variant decoding. Each refusal raises RequestError with the HTTP status and a
// clear message. Stateless; any thread may use it.
#pragma once

#include "platform/automation/AutomationError.h"
#include "platform/automation/Variant.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace kv::server {

class RequestError : public AutomationError {
public:
    RequestError(int status, const QString& message) : AutomationError(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

struct DecodedCall {
    QString kind;      // "invoke", "get", "set" or "has"
    QString member;
    std::vector<Variant> arguments;
};

struct RequestBounds {
    std::size_t maximumBytes = 8 * 1024 * 1024;
    int maximumDepth = 40;              // JSON nesting of the whole body
    std::size_t maximumElements = 4'000'000;   // array elements of all arguments together
};

class RequestDecoder {
public:
    static DecodedCall decodeCall(const QByteArray& body, const RequestBounds& bounds = {});
    // The ProgID of a creation request.
    static QString decodeCreation(const QByteArray& body, const RequestBounds& bounds = {});
    // The deepest nesting of arrays and objects in a JSON text (strings skipped).
    static int nestingDepth(const QByteArray& json);
};

} // namespace kv::server
