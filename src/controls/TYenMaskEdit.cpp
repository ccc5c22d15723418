/*
 * Implements the mask edit: the constructor forwards each text change to OnChange while
 * notification is on, SetEditMask turns the framework mask into a Qt input mask through EditMask,
 * and focus, clicks, a new mask and a new text all end by putting the cursor back at the first
 * position of an empty entry.
 */
#include "controls/TYenMaskEdit.h"

#include "controls/EditMask.h"
#include "controls/EmptyEntryCursor.h"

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
    if (hasFocus())
        kv::PlaceCursorInEmptyEntry(*this);
}

QString TYenMaskEdit::Text() const
{
    return inputMask().isEmpty() ? text() : displayText();
}

void TYenMaskEdit::SetText(const QString& text)
{
    setText(text);
    if (hasFocus())
        kv::PlaceCursorInEmptyEntry(*this);
}

void TYenMaskEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter(this);
    // Runs after OnEnter, so a handler that rewrites the text still leaves the cursor reset.
    kv::PlaceCursorInEmptyEntry(*this);
}

void TYenMaskEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    kv::PlaceCursorInEmptyEntry(*this);
}

void TYenMaskEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit)
        OnExit(this);
}
