/*
 * Adds an edit mask to TDBEdit, applied only while the control has focus and may edit. PendingText
 * turns the masked display text back into stored text through the parsed mask; without an active
 * mask it is the plain text.
 */
#include "controls/TDBMaskEdit.h"

#include "controls/EmptyEntryCursor.h"
#include "platform/dataset/TField.h"

#include <QSignalBlocker>

TDBMaskEdit::TDBMaskEdit(QWidget* parent) : TDBEdit(parent) {}

void TDBMaskEdit::SetEditMask(const QString& mask)
{
    editMask_ = mask;
    Reload();
}

QString TDBMaskEdit::EffectiveEditMask() const
{
    if (!editMask_.isEmpty())
        return editMask_;
    const TField* field = Field();
    return field ? field->EditMask() : QString();
}

void TDBMaskEdit::ShowField()
{
    // The mask only while editing: a browsing edit shows the display text as it is.
    const bool masked = hasFocus() && CanEdit();
    {
        QSignalBlocker quiet(this);
        // The mask is set before TDBEdit::ShowField puts in the text, so the text is fitted to the
        // mask now in force.
        setInputMask(masked ? kv::EditMask::parse(EffectiveEditMask()).qtInputMask : QString());
    }
    TDBEdit::ShowField();
}

QString TDBMaskEdit::PendingText() const
{
    // No mask in force means the control is browsing or no mask is set; the typed text is then
    // stored as it is.
    if (inputMask().isEmpty())
        return text();
    return kv::EditMask::parse(EffectiveEditMask()).storedText(displayText());
}

void TDBMaskEdit::mousePressEvent(QMouseEvent* event)
{
    TDBEdit::mousePressEvent(event);
    // Runs after the base handler has placed the cursor at the click, so an empty entry's cursor
    // moves to the first position.
    kv::PlaceCursorInEmptyEntry(*this);
}
