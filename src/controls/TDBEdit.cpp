/*
 * Binds a QLineEdit to a field: typing marks the control modified, Return writes the text, and
 * ShowField sets the text and length limit without emitting signals.
 */
#include "controls/TDBEdit.h"

#include "platform/dataset/TField.h"

#include <QSignalBlocker>

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent), TDataControl(this)
{
    setReadOnly(true);
    // textEdited fires only for user typing, never for setText, so showing the field does not mark
    // it modified.
    connect(this, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    connect(this, &QLineEdit::returnPressed, this, [this] { UpdateRecord(); });
}

QString TDBEdit::FieldText() const
{
    const TField* field = Field();
    if (!field)
        return {};
    return hasFocus() && CanEdit() ? field->Text() : field->DisplayText();
}

void TDBEdit::ShowField()
{
    const TField* field = Field();
    // A set-text handler may take a longer text than is stored (a date typed with separators).
    const int size = field && field->DataType() == kv::FieldType::String && !field->OnSetText ? field->Size() : 0;
    QSignalBlocker quiet(this);
    // 32767 is QLineEdit's default limit, used when the field sets no size.
    setMaxLength(size > 0 ? size : 32767);
    setText(FieldText());
    // The cursor goes to the start so a long text shows its beginning.
    setCursorPosition(0);
}
