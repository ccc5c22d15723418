// TDBCheckBox: a data-aware check box whose field holds one text for ticked
// (ValueChecked, default "Y") and one for unticked (ValueUnchecked, default "N"),
// compared without case. A value that is neither shows the box partly ticked and
// is kept until the user ticks or unticks. A click writes the new value through
// the field's set-text and validate handlers; a refused value leaves the box as it
// was. Read-only in browse state (clicks and Space do nothing).
// Published: "DataSource", "DataField", "DataSetName", "ReadOnly", "ValueChecked",
// "ValueUnchecked", "Caption".
#pragma once

#include "controls/TDataControl.h"
#include "platform/dataset/TDataSource.h"

#include <QCheckBox>

class TDBCheckBox : public QCheckBox, public TDataControl {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString DataSetName READ DataSetName)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE SetValueChecked)
    Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE SetValueUnchecked)
    Q_PROPERTY(QString Caption READ text WRITE setText)

public:
    explicit TDBCheckBox(QWidget* parent = nullptr);

    QString ValueChecked() const { return valueChecked_; }
    void SetValueChecked(const QString& value);
    QString ValueUnchecked() const { return valueUnchecked_; }
    void SetValueUnchecked(const QString& value);
    // The state a stored value shows.
    Qt::CheckState StateOf(const QString& value) const;

protected:
    void ShowField() override;
    QString PendingText() const override;
    void ApplyEditable(bool editable) override { Q_UNUSED(editable); }
    void nextCheckState() override;

private:
    QString valueChecked_ = QStringLiteral("Y");
    QString valueUnchecked_ = QStringLiteral("N");
};
