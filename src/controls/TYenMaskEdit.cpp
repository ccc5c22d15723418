#include "controls/TYenMaskEdit.h"

#include "controls/EditMask.h"

TYenMaskEdit::TYenMaskEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (notifyChanges_ && OnChange)
            OnChange(this);
    });
}

void TYenMaskEdit::SetEditMask(const QString& mask)
{
    editMask_ = mask;
    setInputMask(kv::EditMask::parse(mask).qtInputMask);
}

QString TYenMaskEdit::Text() const
{
    return inputMask().isEmpty() ? text() : displayText();
}

void TYenMaskEdit::SetText(const QString& text)
{
    setText(text);
}

void TYenMaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
}

void TYenMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
}
