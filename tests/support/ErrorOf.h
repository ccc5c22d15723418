// errorOf: runs an action that should fail and returns the message of what it
// threw, so that a table row can compare the exact text the user would read.
// An action that does not throw gives "<no error>", which no expected message
// equals. Exceptions of other kinds than std::exception pass through.
#pragma once

#include <QString>
#include <exception>

namespace kvtest {

template <typename Action>
QString errorOf(Action&& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("<no error>");
}

} // namespace kvtest
