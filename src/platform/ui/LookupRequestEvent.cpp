/*
 * Builds and sends the lookup-request event. Its Qt event type is registered once, on first use,
 * and message numbers are checked against the four consecutive lookup numbers.
 */
#include "platform/ui/LookupRequestEvent.h"

#include <QCoreApplication>

namespace kv {

LookupRequestEvent::LookupRequestEvent(LookupMessage message, QWidget* control)
    : QEvent(eventType()), message_(message), control_(control)
{
}

QEvent::Type LookupRequestEvent::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool LookupRequestEvent::isLookupMessage(int messageNumber)
{
    // The range test works because the four numbers are consecutive: 0x40B passes, while 0x409 and
    // 0x40E do not.
    return messageNumber >= int(LookupMessage::F2Key) && messageNumber <= int(LookupMessage::F11Key);
}

bool sendLookupRequest(QObject* form, int messageNumber, QWidget* control)
{
    if (!form || !LookupRequestEvent::isLookupMessage(messageNumber))
        return false;
    LookupRequestEvent event(LookupMessage(messageNumber), control);
    // QEvent starts accepted; a form that ignores the request calls ignore().
    return QCoreApplication::sendEvent(form, &event) && event.isAccepted();
}

} // namespace kv
