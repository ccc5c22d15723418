/*
 * Binds a control to one field of a data source's data set. SetDataSource and SetFieldName both
 * rebind. The source's dataEvent signal runs through handleDataEvent to the control's OnDataChange
 * and OnStateChange hooks. An event filter on the control forwards focus changes to OnFocusIn and
 * OnFocusOut. WriteText flags a write in progress so the resulting field-change event does not
 * refresh the control mid-write.
 */
#include "controls/TFieldDataLink.h"

#include "controls/ControlErrors.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

#include <QEvent>
#include <QScopeGuard>
#include <QWidget>

TFieldDataLink::TFieldDataLink(QWidget* control) : QObject(control), control_(control)
{
    // The control's events are filtered only to watch its focus.
    control_->installEventFilter(this);
}

void TFieldDataLink::SetDataSource(TDataSource* source)
{
    if (source_ == source)
        return;
    // The old connection is dropped first, so a replaced source no longer drives this control.
    if (connection_)
        disconnect(connection_);
    source_ = source;
    if (source_)
        connection_ = connect(source_, &TDataSource::dataEvent, this, &TFieldDataLink::handleDataEvent);
    rebind();
}

void TFieldDataLink::SetFieldName(const QString& fieldName)
{
    if (fieldName_ == fieldName)
        return;
    fieldName_ = fieldName;
    rebind();
}

TClientDataSet* TFieldDataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

TField* TFieldDataLink::Field() const
{
    const TClientDataSet* dataSet = DataSet();
    // A closed data set yields no field even while field_ still holds one.
    return dataSet && dataSet->Active() ? field_.data() : nullptr;
}

bool TFieldDataLink::Editing() const
{
    const TClientDataSet* dataSet = DataSet();
    return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
}

bool TFieldDataLink::CanModify() const
{
    const TField* field = Field();
    return Editing() && field && field->CanModify();
}

bool TFieldDataLink::WriteText(const QString& text)
{
    TField* field = Field();
    if (!field)
        return false;
    writing_ = true;
    // The guard clears the flag on every exit, including the throwing path.
    const auto resetWriting = qScopeGuard([this] { writing_ = false; });
    try {
        field->SetText(text);
        return true;
    } catch (const std::exception& error) {
        kv::ShowControlError(*control_, error);
        return false;
    }
}

void TFieldDataLink::rebind()
{
    const TClientDataSet* dataSet = DataSet();
    // Both hooks always fire, even when the field is unchanged or null, so the control redraws and
    // re-checks editability.
    field_ = dataSet && dataSet->Active() && !fieldName_.isEmpty() ? dataSet->FindField(fieldName_) : nullptr;
    if (OnDataChange)
        OnDataChange();
    if (OnStateChange)
        OnStateChange();
}

void TFieldDataLink::handleDataEvent(int event, TField* field, qint64 info)
{
    Q_UNUSED(info);
    switch (event) {
    case deFieldChange:
        // The control's own write shows itself when the control finishes; another
        // field's change leaves this control alone.
        if (field == field_ && !writing_ && OnDataChange)
            OnDataChange();
        return;
    case deLayoutChange:
        rebind();
        return;
    case deUpdateState: {
        const TField* before = field_;
        const TClientDataSet* dataSet = DataSet();
        if (dataSet && dataSet->Active() && !fieldName_.isEmpty())
            field_ = dataSet->FindField(fieldName_);
        // A new field, or a closed data set, takes the rebind path, which also clears field_ when
        // the set is closed; otherwise only the hooks fire.
        if (before != field_ || !dataSet || !dataSet->Active()) {
            rebind();
            return;
        }
        if (OnDataChange)
            OnDataChange();
        if (OnStateChange)
            OnStateChange();
        return;
    }
    // Any other event only shows the field again.
    default:
        if (OnDataChange)
            OnDataChange();
        return;
    }
}

bool TFieldDataLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_) {
        if (event->type() == QEvent::FocusIn && OnFocusIn)
            OnFocusIn();
        else if (event->type() == QEvent::FocusOut && OnFocusOut)
            OnFocusOut();
    }
    // Events are never consumed, so the control still receives its own focus events.
    return QObject::eventFilter(watched, event);
}
