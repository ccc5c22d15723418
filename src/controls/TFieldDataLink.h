// TFieldDataLink: ties one data-aware control to one field of the data set behind
// a data source. It resolves the field by name whenever the data set opens or its
// fields change, tells the control when to show the field again (another record,
// a changed value, new fields) and when its editability may have changed (the data
// set entered or left edit or insert state), and writes typed text back through the
// field's set-text and validate handlers.
//
// It does not decide how a control shows a value or what text it writes; the
// control does that through the hooks below. A refused write (a handler that
// throws, a value the field's type rejects) is shown as an error box through the
// dialog service and reported as false, so the control keeps what the user typed.
//
// Owned by its control (a QObject child); it also watches the control's focus to
// run the control's enter and exit hooks. User-interface thread only.
#pragma once

#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class TFieldDataLink : public QObject {
    Q_OBJECT

public:
    explicit TFieldDataLink(QWidget* control);

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& fieldName);
    // The bound field of the open data set, or nullptr.
    TField* Field() const;
    TClientDataSet* DataSet() const;
    // The data set is in edit or insert state.
    bool Editing() const;
    // Editing, and the field exists and may be changed.
    bool CanModify() const;
    // Writes text through the field's set-text handler; false (after an error box) when refused.
    bool WriteText(const QString& text);

    std::function<void()> OnDataChange;    // show the field again
    std::function<void()> OnStateChange;   // editability may have changed
    std::function<void()> OnFocusIn;
    std::function<void()> OnFocusOut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handleDataEvent(int event, TField* field, qint64 info);
    void rebind();

    QWidget* control_;
    QPointer<TDataSource> source_;
    QMetaObject::Connection connection_;
    QString fieldName_;
    QPointer<TField> field_;
    bool writing_ = false;
};
