// TDataControl: what every data-aware control of this library shares, mixed into
// a Qt widget: its binding (DataSource, DataField), its own ReadOnly flag, the
// replaceable OnEnter and OnExit handlers, and the rules for when it shows the
// field and when it writes back.
//
// Rules: the control shows the field of the data set's current record and follows
// every change of it. It may be changed only while the data set is in edit or
// insert state, the field may be modified and the control's own ReadOnly is off;
// in browse state it is read-only. What the user types is kept as pending text and
// written through the field's set-text and validate handlers when the control
// finishes (Enter, leaving the control, or UpdateRecord). A refused write shows an
// error box and keeps the pending text, so nothing typed is lost.
//
// Tool-bar buttons do not take the focus, so a form posting a record must first
// call UpdatePendingEdits for the data set: every control of it with pending text
// writes it then. The control class supplies how it shows a value, which text is
// pending and how it becomes editable (the three pure virtual functions).
#pragma once

#include "controls/TFieldDataLink.h"

#include <QString>
#include <functional>

class QWidget;

class TDataControl {
public:
    using ControlEvent = std::function<void(QWidget& sender)>;

    virtual ~TDataControl();

    TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(TDataSource* source) { link_->SetDataSource(source); }
    QString DataField() const { return link_->FieldName(); }
    void SetDataField(const QString& fieldName) { link_->SetFieldName(fieldName); }
    // Name of the bound data set, empty when none (help keys ask for it).
    QString DataSetName() const;
    TField* Field() const { return link_->Field(); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // True while the user may change the value.
    bool CanEdit() const { return !readOnly_ && link_->CanModify(); }
    bool Modified() const { return modified_; }

    // Writes pending text; false when the field refused it (the text stays).
    bool UpdateRecord();
    // Every control bound to `dataSet` writes its pending text; false when one refused.
    static bool UpdatePendingEdits(const TClientDataSet* dataSet);

    ControlEvent OnEnter;
    ControlEvent OnExit;

protected:
    explicit TDataControl(QWidget* self);

    // Shows the field's value (or nothing without a field); pending text is dropped.
    virtual void ShowField() = 0;
    // The text to write for what the user entered.
    virtual QString PendingText() const = 0;
    // Makes the widget accept or refuse the user's changes.
    virtual void ApplyEditable(bool editable) = 0;

    // Called by the control when the user changed the value.
    void MarkModified() { modified_ = true; }
    // Re-shows the field (after a write or a refusal elsewhere).
    void Reload();
    TFieldDataLink& Link() { return *link_; }

private:
    void handleFocusIn();
    void handleFocusOut();

    QWidget* self_;
    TFieldDataLink* link_;
    bool readOnly_ = false;
    bool modified_ = false;
};
