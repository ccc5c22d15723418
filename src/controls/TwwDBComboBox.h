// TwwDBComboBox: a data-aware drop-down list whose items are "text\tcode": the
// list shows the text and the field stores the code. An item without a tab stores
// its text. The field's value selects the item with that code; a value no item
// has shows as itself (greyed, as the placeholder) and is kept, never replaced.
//
// Items may come as one list ("Items", each entry "text\tcode") or one by one
// through the toolkit's item text (a translated "Items_3" of "审核\t1" is split the
// same way), so translation and code-page conversion rewrite only the texts.
// Only a choice the user makes writes the field (through its set-text and
// validate handlers); selecting in code does not. Read-only in browse state.
// Grids use TextOfCode to show a "CustomEdit" column through a combo of the form.
// Published: "DataSource", "DataField", "DataSetName", "ReadOnly", "Items".
#pragma once

#include "controls/TDataControl.h"
#include "platform/dataset/TDataSource.h"

#include <QComboBox>
#include <QStringList>

class TwwDBComboBox : public QComboBox, public TDataControl {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(QString DataSetName READ DataSetName)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)

public:
    explicit TwwDBComboBox(QWidget* parent = nullptr);

    // Every item as "text\tcode" (or the text alone when it stores itself).
    QStringList Items() const;
    void SetItems(const QStringList& items);
    QString CodeAt(int index) const;
    int IndexOfCode(const QString& code) const;
    // The text shown for a stored code; the code itself when no item has it.
    QString TextOfCode(const QString& code) const;

protected:
    void ShowField() override;
    QString PendingText() const override;
    void ApplyEditable(bool editable) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void splitItems(int first, int last);

    bool acceptsChoice_ = false;
    bool splitting_ = false;
};
