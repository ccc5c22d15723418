#include "controls/TDBMemo.h"

#include "platform/dataset/TField.h"

#include <QSignalBlocker>

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent), TDataControl(this)
{
    setReadOnly(true);
    setTabChangesFocus(true);
    // Showing the field blocks signals, so a change seen here is the user's.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { MarkModified(); });
}

void TDBMemo::ShowField()
{
    const TField* field = Field();
    QSignalBlocker quiet(this);
    setPlainText(field ? field->Text() : QString());
}
