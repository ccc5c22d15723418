#include "conditions/TSelectPanel.h"

#include "conditions/TSelectPanelPrivate.h"
#include "controls/TYenMaskEdit.h"

#include <QKeyEvent>
#include <QMouseEvent>

// How the keys, mouse buttons and clicks of the panel's children reach the
// panel's own handlers, so that the panel behaves as one control.

QObject* TSelectPanel::reportedSender(QObject* child) const
{
    if (child == d->valueList->viewport())
        return d->valueList;
    if (child == d->fromEdit || child == d->toEdit || child == d->valueList)
        return child;
    return const_cast<TSelectPanel*>(this);
}

bool TSelectPanel::forwardKey(QObject* watched, QKeyEvent* event)
{
    QObject* sender = reportedSender(watched);
    int key = event->key();
    const KeyEvent& handler = event->type() == QEvent::KeyPress ? OnKeyDown : OnKeyUp;
    if (handler) {
        handler(sender, key, event->modifiers());
        if (key == 0)
            return true;
    }
    if (event->type() == QEvent::KeyPress && OnKeyPress && !event->text().isEmpty()) {
        QChar character = event->text().at(0);
        OnKeyPress(sender, character);
        if (character.isNull())
            return true;
    }
    return false;
}

void TSelectPanel::forwardMouse(QObject* watched, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // An event a child ignores travels on to its parent, also a child of the
    // panel: report it once.
    if (mouse->timestamp() == d->lastMouseStamp && event->type() == d->lastMouseType)
        return;
    d->lastMouseStamp = mouse->timestamp();
    d->lastMouseType = event->type();
    QObject* sender = reportedSender(watched);
    const QPoint at = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (OnMouseDown) OnMouseDown(sender, mouse->button(), mouse->modifiers(), at);
        break;
    case QEvent::MouseButtonRelease:
        if (OnMouseUp) OnMouseUp(sender, mouse->button(), mouse->modifiers(), at);
        if (OnClick && mouse->button() == Qt::LeftButton && static_cast<QWidget*>(watched)->rect().contains(at))
            OnClick(sender);
        break;
    case QEvent::MouseButtonDblClick:
        if (OnDblClick) OnDblClick(sender);
        break;
    case QEvent::MouseMove:
        if (OnMouseMove) OnMouseMove(sender, mouse->button(), mouse->modifiers(), at);
        break;
    default:
        break;
    }
}

bool TSelectPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (forwardKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Buttons and the check box keep their clicks for their own actions.
        if (!qobject_cast<QAbstractButton*>(watched))
            forwardMouse(watched, event);
        break;
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
}
