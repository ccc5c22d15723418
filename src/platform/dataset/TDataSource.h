// TDataSource: the link between a client data set and the controls that show
// it. Grids, data-aware edits and table models bind to a data source, never to
// the data set itself, so a form can switch a control to another data set, or
// silence every control of a data set at once (Enabled false), in one place.
//
// The data set reports each change to all of its data sources; an enabled source
// passes it on as the Qt signal dataEvent and calls its replaceable handlers:
// OnDataChange (a field, the record, the records or the cursor position changed;
// the field is given for a field change, else nullptr) and OnStateChange.
// A data set with disabled controls reports nothing until EnableControls.
#pragma once

#include "platform/dataset/TDataEvent.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TClientDataSet;
class TField;

class TDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    using DataChangeEvent = std::function<void(TDataSource& sender, TField* field)>;
    using NotifyEvent = std::function<void(TDataSource& sender)>;

    explicit TDataSource(QObject* owner = nullptr);
    ~TDataSource() override;

    TClientDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TClientDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The data set's state, dsInactive without a data set.
    int State() const;

    DataChangeEvent OnDataChange;
    NotifyEvent OnStateChange;

    // Called by the data set.
    void DataEvent(TDataEvent event, TField* field, qint64 info);

signals:
    void dataEvent(int event, TField* field, qint64 info);

private:
    QPointer<TClientDataSet> dataSet_;
    bool enabled_ = true;
};

// The data-aware library's data source, under the name the form definitions use.
class TwwDataSource : public TDataSource {
    Q_OBJECT

public:
    using TDataSource::TDataSource;
};
