// LookupRequestEvent: the lookup-request window messages (the first user message
// number plus 10 to plus 13, 0x40A to 0x40D) as a synchronous custom event.
//
// A control that wants its form to run a lookup (F2, F3, F4, F11) sends one of these
// to the form with itself as the control; the form's event() answers it at once,
// before sendLookupRequest returns. The event carries the message number so a form
// can dispatch on it exactly as the numbers are documented. Nothing here decides
// what a lookup does.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kv {

enum class LookupMessage : int {
    F2Key = 0x400 + 10,
    F3Key = 0x400 + 11,
    F4Key = 0x400 + 12,
    F11Key = 0x400 + 13,
};

class LookupRequestEvent : public QEvent {
public:
    LookupRequestEvent(LookupMessage message, QWidget* control);

    // The event type, registered with Qt once.
    static QEvent::Type eventType();
    // True for the four lookup message numbers.
    static bool isLookupMessage(int messageNumber);

    LookupMessage message() const { return message_; }
    int messageNumber() const { return int(message_); }
    // The control that asked; null when it was destroyed meanwhile.
    QWidget* control() const { return control_; }

private:
    LookupMessage message_;
    QPointer<QWidget> control_;
};

// Sends the request synchronously to `form`. Returns false without sending when the
// number is not a lookup message or there is no form; otherwise whether the form
// accepted the event (a form leaves it accepted when it handled the request).
bool sendLookupRequest(QObject* form, int messageNumber, QWidget* control);

} // namespace kv
