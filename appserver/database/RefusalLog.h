// RefusalLog: where the server notes each client text it refused (a condition,
// an order, a colour condition), so an administrator sees what was tried and
// why it never ran.
//
// One line per refusal: "refused PLACE: REASON: TEXT", line breaks and other
// control characters of the text shown as blanks. By default the line goes to
// standard error, which the daemon's own log shares; a host or a test may
// replace the sink (setSink returns the previous one, so a scoped capture can
// put it back). Safe to use from any thread; the sink is called under a lock
// and must not log again.
#pragma once

#include <QString>
#include <functional>

namespace kv::server {

class RefusalLog {
public:
    using Sink = std::function<void(const QString& line)>;

    static void write(const QString& place, const QString& reason, const QString& text);
    static Sink setSink(Sink sink);
};

} // namespace kv::server
