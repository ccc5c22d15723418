// LookupFormStub: a top-level window standing in for a form. It records the
// lookup requests its controls send (message number and control), accepts them
// unless told to decline (`handles`), and can show itself active, so that
// controls can take the focus under the offscreen platform. Suites that use it
// link the dialog service's library (platform/ui).
#pragma once

#include "platform/ui/LookupRequestEvent.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <vector>

struct LookupRequestSeen {
    int messageNumber;
    QWidget* control;
};

class LookupFormStub : public QWidget {
public:
    LookupFormStub() { resize(400, 200); }

    void showActive()
    {
        show();
        QApplication::setActiveWindow(this);
        (void)QTest::qWaitForWindowActive(this);
    }

    std::vector<LookupRequestSeen> requests;
    bool handles = true;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kv::LookupRequestEvent::eventType())
            return QWidget::event(event);
        auto* request = static_cast<kv::LookupRequestEvent*>(event);
        requests.push_back({request->messageNumber(), request->control()});
        if (!handles)
            event->ignore();
        return handles;
    }
};
