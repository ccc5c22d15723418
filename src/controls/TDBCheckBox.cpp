/*
 * Maps a field's text onto a check box: the ticked and unticked texts are matched without case,
 * and any other text shows as partly checked. A click writes the flipped state's text through
 * TDataControl, and a refused write puts back the previous state.
 */
#include "controls/TDBCheckBox.h"

#include "platform/dataset/TField.h"

#include <QSignalBlocker>

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), TDataControl(this)
{
    setTristate(false);
}

void TDBCheckBox::SetValueChecked(const QString& value)
{
    valueChecked_ = value;
    // Reloading shows the current value under the new mapping and drops any pending click.
    Reload();
}

void TDBCheckBox::SetValueUnchecked(const QString& value)
{
    valueUnchecked_ = value;
    Reload();
}

Qt::CheckState TDBCheckBox::StateOf(const QString& value) const
{
    if (value.compare(valueChecked_, Qt::CaseInsensitive) == 0)
        return Qt::Checked;
    if (value.compare(valueUnchecked_, Qt::CaseInsensitive) == 0)
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void TDBCheckBox::ShowField()
{
    const TField* field = Field();
    // Signals are blocked so showing a value does not count as a user change.
    QSignalBlocker quiet(this);
    setCheckState(field ? StateOf(field->Text()) : Qt::Unchecked);
}

QString TDBCheckBox::PendingText() const
{
    return checkState() == Qt::Checked ? valueChecked_ : valueUnchecked_;
}

// The click's new state is written first; the box shows it only when the field kept it.
void TDBCheckBox::nextCheckState()
{
    // In browse state the click leaves the box unchanged.
    if (!CanEdit())
        return;
    const Qt::CheckState previous = checkState();
    {
        QSignalBlocker quiet(this);
        // From partly checked, a click goes to Checked.
        setCheckState(previous == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    MarkModified();
    // UpdateRecord writes PendingText and reloads on success; on refusal only the box's state is
    // restored here.
    if (!UpdateRecord()) {
        QSignalBlocker quiet(this);
        setCheckState(previous);
    }
}
