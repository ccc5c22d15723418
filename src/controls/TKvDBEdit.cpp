#include "controls/TKvDBEdit.h"

TKvDBEdit::TKvDBEdit(QWidget* parent)
    : QLineEdit(parent), label_(*this)
{
}

TKvDBEdit::~TKvDBEdit() = default;

void TKvDBEdit::SetLabelPosition(int position)
{
    if (position >= lpAbove && position <= lpRight)
        label_.setPosition(TLabelPosition(position));
}

bool TKvDBEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    label_.followControl(event);
    return handled;
}
