/*
 * Keeps the message as UTF-8 in std::runtime_error; message() decodes what() back into a QString.
 */
#include "platform/automation/AutomationError.h"

namespace kv {

AutomationError::AutomationError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString AutomationError::message() const { return QString::fromStdString(what()); }

} // namespace kv
