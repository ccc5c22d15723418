// A top-level window standing in for a form: it records the lookup requests its
// controls send (message number and control) and can show itself active, so
// that controls can take the focus under the offscreen platform.
#pragma once

#include "platform/ui/LookupRequestEvent.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <ostream>
#include <vector>

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ")";
}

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

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kv::LookupRequestEvent::eventType())
            return QWidget::event(event);
        auto* request = static_cast<kv::LookupRequestEvent*>(event);
        requests.push_back({request->messageNumber(), request->control()});
        return true;
    }
};
