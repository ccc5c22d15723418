/*
 * Gives the data-aware combo box a caption label. Binding a field takes the caption from it, and
 * the label follows the box as it changes.
 */
#include "controls/TKvComboBox.h"

TKvComboBox::TKvComboBox(QWidget* parent)
    : TwwDBComboBox(parent), label_(*this)
{
}

TKvComboBox::~TKvComboBox() = default;

void TKvComboBox::SetDataField(const QString& fieldName)
{
    TwwDBComboBox::SetDataField(fieldName);
    label_.takeCaptionFrom(Field());
}

void TKvComboBox::SetLabelPosition(int position)
{
    // A position outside lpAbove..lpRight is ignored and leaves the label where it was.
    if (position >= lpAbove && position <= lpRight)
        label_.setPosition(TLabelPosition(position));
}

bool TKvComboBox::event(QEvent* event)
{
    const bool handled = TwwDBComboBox::event(event);
    label_.followControl(event);
    return handled;
}
