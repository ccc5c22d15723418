/*
 * Keeps a source registered with exactly the data set it points at and relays that data set's
 * change reports to bound controls. Switching data sets or re-enabling sends a layout change and
 * then a state change, so controls rebuild from the current state. A disabled source drops reports
 * and queues none of them.
 */
#include "platform/dataset/TDataSource.h"

#include "platform/dataset/TClientDataSet.h"

TDataSource::TDataSource(QObject* owner) : QObject(owner) {}

TDataSource::~TDataSource()
{
    if (dataSet_)
        dataSet_->UnregisterDataSource(this);
}

void TDataSource::SetDataSet(TClientDataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->UnregisterDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->RegisterDataSource(this);
    DataEvent(deLayoutChange, nullptr, 0);
    DataEvent(deUpdateState, nullptr, 0);
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Controls bound to a source that comes back must show the data set as it is now.
    if (enabled_) {
        DataEvent(deLayoutChange, nullptr, 0);
        DataEvent(deUpdateState, nullptr, 0);
    }
}

int TDataSource::State() const
{
    return dataSet_ ? dataSet_->State() : dsInactive;
}

void TDataSource::DataEvent(TDataEvent event, TField* field, qint64 info)
{
    if (!enabled_)
        return;
    emit dataEvent(event, field, info);
    // State changes go only to OnStateChange; every other event goes to OnDataChange.
    if (event == deUpdateState) {
        if (OnStateChange)
            OnStateChange(*this);
        return;
    }
    if (OnDataChange)
        OnDataChange(*this, event == deFieldChange ? field : nullptr);
}
