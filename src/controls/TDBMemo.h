// TDBMemo: a data-aware multi-line text (memo and long string fields). It shows
// the field's text, is read-only in browse state and editable in edit and insert
// state, and writes what was typed through the field's set-text and validate
// handlers when it loses the focus or on UpdateRecord. Enter makes a new line
// here, as forms expect of memos. Published: "DataSource", "DataField",
// "DataSetName", "ReadOnly", "Text".
#pragma once

#include "controls/TDataControl.h"
#include "platform/dataset/TDataSource.h"

#include <QPlainTextEdit>

class TDBMemo : public QPlainTextEdit, public TDataControl {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString DataSetName READ DataSetName)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString Text READ toPlainText WRITE setPlainText)

public:
    explicit TDBMemo(QWidget* parent = nullptr);

protected:
    void ShowField() override;
    QString PendingText() const override { return toPlainText(); }
    void ApplyEditable(bool editable) override { setReadOnly(!editable); }
};
