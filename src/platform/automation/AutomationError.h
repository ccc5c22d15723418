// The one exception type of the automation layer: a failed conversion, a call of
// an unknown member, a class that cannot be created, a remote call that failed.
// It carries the message the user or the log will see; nothing else.
#pragma once

#include <QString>
#include <stdexcept>

namespace kv {

class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(const QString& message);
    QString message() const;
};

} // namespace kv
