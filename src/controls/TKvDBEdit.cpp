/*
 * Gives the data-aware edit a caption label that takes its text from the bound field and follows
 * the edit as it changes.
 */
#include "controls/TKvDBEdit.h"

TKvDBEdit::TKvDBEdit(QWidget* parent)
    : TDBEdit(parent), label_(*this)
{
}

TKvDBEdit::~TKvDBEdit() = default;

void TKvDBEdit::SetDataField(const QString& fieldName)
{
    TDBEdit::SetDataField(fieldName);
    // Field() is read after the base binds the name, so the caption comes from the newly bound
    // field.
    label_.takeCaptionFrom(Field());
}

void TKvDBEdit::SetLabelPosition(int position)
{
    if (position >= lpAbove && position <= lpRight)
        label_.setPosition(TLabelPosition(position));
}

bool TKvDBEdit::event(QEvent* event)
{
    const bool handled = TDBEdit::event(event);
    label_.followControl(event);
    return handled;
}
