#include "controls/TKvComboBox.h"

TKvComboBox::TKvComboBox(QWidget* parent)
    : QComboBox(parent), label_(*this)
{
}

TKvComboBox::~TKvComboBox() = default;

void TKvComboBox::SetLabelPosition(int position)
{
    if (position >= lpAbove && position <= lpRight)
        label_.setPosition(TLabelPosition(position));
}

bool TKvComboBox::event(QEvent* event)
{
    const bool handled = QComboBox::event(event);
    label_.followControl(event);
    return handled;
}
