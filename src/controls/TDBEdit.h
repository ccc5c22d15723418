// TDBEdit: a one-line data-aware edit. It shows the bound field's display text,
// and its edit text while it has the focus and the record is being edited; it is
// read-only in browse state and editable in edit and insert state (unless its own
// ReadOnly is set); what the user types is written through the field's set-text
// and validate handlers when the edit finishes (see TDataControl). String fields
// without a set-text handler limit the length to the field's size.
//
// It applies no edit mask (TDBMaskEdit does). The labelled and lookup edits of
// this library derive from it. Published names: "DataSource", "DataField",
// "DataSetName" (read only), "ReadOnly".
#pragma once

#include "controls/TDataControl.h"
#include "platform/dataset/TDataSource.h"

#include <QLineEdit>

class TDBEdit : public QLineEdit, public TDataControl {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString DataSetName READ DataSetName)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TDBEdit(QWidget* parent = nullptr);

protected:
    void ShowField() override;
    QString PendingText() const override { return text(); }
    void ApplyEditable(bool editable) override { setReadOnly(!editable); }
    // The text shown for the field: edit text while editing in the control, else display text.
    QString FieldText() const;
};
