/*
 * A flat speed button tied to one edit widget: a click requests the same lookup that F2 would for
 * that edit. SetF2Control refuses an edit that a sibling button already serves; otherwise it
 * detaches from the old edit, installs its event filter on the new one, and aligns. The filter
 * realigns on each move or resize of the edit. control_ is a QPointer, so once the edit dies it
 * reads null and Detach and Align skip it.
 */
#include "controls/TF2Button.h"

#include "controls/ControlLookupRequest.h"
#include "platform/ui/DialogService.h"

#include <QEvent>
#include <algorithm>

TF2Button::TF2Button(QWidget* parent)
    : TGSpeedButton(parent)
{
    SetFlat(true);
    SetGlyphIndex(8);
    connect(this, &QToolButton::clicked, this, &TF2Button::Click);
}

TF2Button::~TF2Button()
{
    // Removes the event filter from an edit that is still alive.
    Detach();
}

void TF2Button::SetF2Control(QWidget* control)
{
    if (control == control_)
        return;
    // A null control skips the check, so letting go of the edit is never refused.
    if (control && ServedByAnotherButton(control)) {
        kv::MessageRequest request;
        request.type = kv::DialogType::Error;
        request.caption = window()->windowTitle();
        request.text = QStringLiteral("不能同时有两个 F2Button 指到同一个 Edit.");
        request.buttons = {kv::DialogButton::OK};
        kv::DialogService::current().showMessage(request);
        return;
    }
    Detach();
    Attach(control);
    Align();
}

bool TF2Button::ServedByAnotherButton(const QWidget* control) const
{
    if (!parentWidget())
        return false;
    // Only direct children of the same parent are compared; buttons under other parents are not
    // seen.
    const QList<TF2Button*> siblings = parentWidget()->findChildren<TF2Button*>(Qt::FindDirectChildrenOnly);
    return std::any_of(siblings.cbegin(), siblings.cend(),
                       [&](const TF2Button* sibling) { return sibling != this && sibling->F2Control() == control; });
}

void TF2Button::Attach(QWidget* control)
{
    control_ = control;
    if (control_)
        control_->installEventFilter(this);
}

void TF2Button::Detach()
{
    if (control_)
        control_->removeEventFilter(this);
    control_ = nullptr;
}

void TF2Button::SetAutoAlign(bool autoAlign)
{
    autoAlign_ = autoAlign;
    Align();
}

void TF2Button::SetGap(int gap)
{
    // The gap is clamped before the cast, e.g. 300 stores 255 and -5 stores 0.
    gap_ = quint8(std::clamp(gap, 0, 255));
    Align();
}

void TF2Button::Align()
{
    if (!autoAlign_ || !control_)
        return;
    QRect edit = control_->geometry();
    // The edit may stand in another parent; its place is then mapped into ours.
    if (control_->parentWidget() != parentWidget() && control_->parentWidget() && parentWidget())
        edit.moveTopLeft(parentWidget()->mapFromGlobal(control_->parentWidget()->mapToGlobal(edit.topLeft())));
    // The button is square, with the edit's height as its side. With the edit at x 10, width 100
    // and gap 2, it sits at x 112.
    setGeometry(edit.left() + edit.width() + gap_, edit.top(), edit.height(), edit.height());
}

// The edit has handled the event by the time a move or resize event arrives: its
// geometry is already the new one. A destroyed edit is let go through the pointer.
bool TF2Button::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Align();
    // The event is not consumed, so the edit still gets it.
    return TGSpeedButton::eventFilter(watched, event);
}

void TF2Button::Click()
{
    kv::requestLookupFor(control_);
}
