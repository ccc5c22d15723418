// TClientDataSet: a table of records held on the client, filled from a named
// provider of an application-server object (or created locally), navigated with
// a cursor, edited record by record, and applied back to the provider.
//
// What it does:
// - fields (TField) made from the provider's packet, or persistent fields added
//   before opening, which then fix the columns; calculated fields filled by
//   OnCalcFields; FieldDefs for local data sets (CreateDataSet);
// - states dsInactive, dsBrowse, dsEdit, dsInsert; First/Prior/Next/Last,
//   Bof/Eof, RecNo, RecordCount (records fetched so far), bookmarks, Locate,
//   Lookup and FindKey;
// - packets of PacketRecords records (-1 all, 0 field definitions only), the next
//   packet on GetNextPacket or, with FetchOnDemand, when the cursor needs it; the
//   data request parameter (RequestParam, [where text, order text]) goes with the
//   first fetch;
// - a change log: ChangeCount, ApplyUpdates(maxErrors) with one OnReconcileError
//   per failed record (failed records stay pending, applied ones are merged; when
//   more records fail than maxErrors allows, the provider stops at that failure
//   and the changes after it stay pending too), CancelUpdates, RevertRecord;
// - ordering by IndexFieldNames ("A;B") or by a named index of IndexDefs (with
//   descending fields); the order is a permutation of row numbers, so re-sorting
//   never moves data and bookmarks stay valid;
// - the data-set events as replaceable std::function members;
// - DisableControls/EnableControls and change notifications to data sources.
//
// What it does not do: filters, aggregates, lookup fields, master-detail
// filtering. Nested data sets are only applied together with their master
// (AddNestedDataSet). Of the reconcile actions, raSkip (the default) and raAbort
// leave the record pending, raCancel and raRefresh restore its fetched values,
// raMerge and raCorrect take it as applied.
//
// Records live in a ColumnStore (typed columns, no allocation per numeric cell),
// built for results of a million rows. The data set is not thread-safe: it runs
// on the user-interface thread like everything that uses it. Errors are
// DataSetError; provider failures propagate as the automation layer raised them.
#pragma once

#include "platform/automation/Variant.h"
#include "platform/dataset/ChangeLog.h"
#include "platform/dataset/ColumnStore.h"
#include "platform/dataset/RowSorter.h"
#include "platform/dataset/TCustomRemoteServer.h"
#include "platform/dataset/TDataEvent.h"
#include "platform/dataset/TField.h"
#include "platform/dataset/TFieldDefs.h"
#include "platform/dataset/TIndexDefs.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };
enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum TReconcileAction { raSkip, raAbort, raMerge, raCorrect, raCancel, raRefresh };
enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
using TLocateOptions = int;
using TBookmark = std::int64_t;
inline constexpr TBookmark InvalidBookmark = -1;

// One failed record of an apply, as OnReconcileError sees it.
struct EReconcileError {
    QString Message;
    QString Context;          // what was being done: "Insert", "Modify" or "Delete" and the provider
    int ErrorCode = 0;
    int PreviousError = 0;
    TUpdateKind UpdateKind = ukModify;
    TBookmark Bookmark = InvalidBookmark;   // the record, when it is still in the data set
    QStringList FieldNames;
    std::vector<kv::Variant> OldValues;
    std::vector<kv::Variant> NewValues;
};

class TClientDataSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ProviderName READ ProviderName WRITE SetProviderName)
    Q_PROPERTY(int PacketRecords READ PacketRecords WRITE SetPacketRecords)
    Q_PROPERTY(bool FetchOnDemand READ FetchOnDemand WRITE SetFetchOnDemand)
    Q_PROPERTY(QString IndexFieldNames READ IndexFieldNames WRITE SetIndexFieldNames)
    Q_PROPERTY(QString IndexName READ IndexName WRITE SetIndexName)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    using Row = kv::ColumnStore::Row;

public:
    using DataSetNotifyEvent = std::function<void(TClientDataSet& dataSet)>;
    using ReconcileErrorEvent = std::function<void(TClientDataSet& dataSet, const EReconcileError& error,
                                                   TUpdateKind updateKind, TReconcileAction& action)>;

    explicit TClientDataSet(QObject* owner = nullptr);
    ~TClientDataSet() override;

    // Connection to the provider.
    TCustomRemoteServer* RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TCustomRemoteServer* server) { remoteServer_ = server; }
    QString ProviderName() const { return providerName_; }
    void SetProviderName(const QString& name) { providerName_ = name; }
    int PacketRecords() const { return packetRecords_; }
    void SetPacketRecords(int records) { packetRecords_ = records; }
    bool FetchOnDemand() const { return fetchOnDemand_; }
    void SetFetchOnDemand(bool onDemand) { fetchOnDemand_ = onDemand; }
    kv::Variant RequestParam() const { return requestParam_; }
    void SetRequestParam(const kv::Variant& param) { requestParam_ = param; }
    // Sends a parameter to the provider with the next opening; returns Empty.
    kv::Variant DataRequest(const kv::Variant& data);
    // Fetches the next packet; returns the number of records it brought.
    int GetNextPacket();
    bool AllRecordsFetched() const { return cursor_ == 0; }
    // The provider's count of all records of the result, -1 when it did not say.
    std::int64_t ProviderRecordCount() const { return providerRecordCount_; }

    // Opening and closing.
    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool CanModify() const { return Active() && !readOnly_; }
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    void CreateDataSet();
    void EmptyDataSet();

    // Fields.
    const QList<TField*>& Fields() const { return fields_; }
    int FieldCount() const { return int(fields_.size()); }
    TField* FindField(const QString& fieldName) const;
    TField* FieldByName(const QString& fieldName) const;
    // Adds a persistent field (only while closed). index -1 appends.
    TField* AddField(const QString& fieldName, kv::FieldType type, int size = 0,
                     kv::FieldKind kind = kv::FieldKind::Data, int index = -1);
    void RemoveField(TField* field);
    void MoveField(TField* field, int index);
    // The data-aware grid's control types: entries "FIELD;CheckBox;Y;N", "FIELD;CustomEdit;COMBO".
    QStringList ControlType;
    // The entry's parts after the field name, or empty.
    QStringList ControlTypeOf(const QString& fieldName) const;

    // Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return order_.empty() && state_ != dsInsert; }
    int RecordCount() const { return int(order_.size()); }
    int RecNo() const;
    void SetRecNo(int recordNumber);
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;
    bool Locate(const QString& keyFields, const kv::Variant& keyValues, TLocateOptions options = 0);
    kv::Variant Lookup(const QString& keyFields, const kv::Variant& keyValues, const QString& resultFields);
    // Locates the record whose current index fields equal the values.
    bool FindKey(const std::vector<kv::Variant>& keyValues);

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    void CheckBrowseMode();
    TUpdateStatus UpdateStatus() const;

    // Change log.
    int ChangeCount() const { return changeLog_.count(); }
    int ApplyUpdates(int maxErrors);
    void CancelUpdates();
    void RevertRecord();
    void MergeChangeLog();
    // Data sets whose changes are applied and walked together with this one.
    void AddNestedDataSet(TClientDataSet* nested);
    QList<TClientDataSet*> NestedDataSets() const;

    // Order.
    QString IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& fieldNames);
    QString IndexName() const { return indexName_; }
    void SetIndexName(const QString& indexName);
    TIndexDefs& IndexDefs() { return indexDefs_; }
    // True when the active order sorts its first field descending.
    bool IndexDescending() const;

    // Controls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Reading any shown row without moving the cursor (grids, table models).
    // Rows count from 0; while inserting, the new record is one of them.
    int ShownRecordCount() const;
    int ShownCurrentRow() const;
    QString DisplayTextAt(int shownRow, TField& field);
    QString EditTextAt(int shownRow, TField& field);
    kv::Variant ValueAt(int shownRow, TField& field);
    bool IsNullAt(int shownRow, TField& field);
    TBookmark BookmarkAt(int shownRow) const;

    // Memory held by the records (storage, order and change log), for measurement.
    std::size_t RecordMemoryBytes() const;

    DataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetNotifyEvent BeforeScroll, AfterScroll;
    DataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    DataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    DataSetNotifyEvent BeforeDelete, AfterDelete;
    DataSetNotifyEvent OnNewRecord, OnCalcFields;
    DataSetNotifyEvent BeforeApplyUpdates, AfterApplyUpdates;
    ReconcileErrorEvent OnReconcileError;

    // Used by TField and TDataSource.
    kv::Variant ReadFieldValue(const TField& field);
    void WriteFieldValue(TField& field, const kv::Variant& value);
    void FieldLayoutChanged();
    void RegisterDataSource(TDataSource* source);
    void UnregisterDataSource(TDataSource* source);

private:
    static constexpr std::int64_t NoRow = -1;      // no record: fields read null
    static constexpr std::int64_t EditRow = -2;    // the record being edited or inserted
    static constexpr std::int64_t NotShown = -3;   // read the cursor's record

    [[noreturn]] void fail(const QString& message) const;
    void checkActive() const;
    void checkInactive(const QString& what) const;
    void checkEditing() const;
    void checkCanModify() const;
    void notify(TDataEvent event, TField* field = nullptr, qint64 info = 0);
    void setState(TDataSetState state);

    // Fetching (ClientDataSetFetch.cpp).
    kv::DispatchPtr appServer() const;
    kv::Variant fetchPacket(std::int64_t cursor, int packetSize);
    // Thread-safe against the loading of rows: reads only the provider's name and request.
    kv::Variant fetchPacketFrom(kv::Dispatch& server, std::int64_t cursor, int packetSize) const;
    void openFromProvider();
    void bindPacketFields(const kv::Variant& definitions);
    int loadPacketRows(const kv::Variant& packet);
    void loadWholeResult(kv::Variant firstPacket);
    void takeCursorOf(const kv::Variant& packet);   // the next cursor and the known total
    void closeProviderCursor();
    bool fetchMoreForCursor();
    void fetchAll();
    void buildStore();
    void destroyDefaultFields();

    // Order (ClientDataSetIndex.cpp).
    std::vector<kv::SortKey> activeSortKeys() const;
    void applyOrder(bool keepCurrent);
    void changeOrder(const QString& fieldNames, const QString& indexName);
    void rebuildOrder();
    void ensurePositions() const;
    int positionOf(Row row) const;
    int sortedPositionFor(Row row) const;

    // Cursor.
    std::int64_t readRow() const;
    std::int64_t shownToRow(int shownRow) const;
    template <typename Read>
    auto readShownRow(int shownRow, Read read);
    std::vector<kv::Variant> rowValues(Row row) const;
    void writeRow(Row row, const std::vector<kv::Variant>& values);
    void computeCalcFields(std::int64_t row);
    void beginNewRecord(int position);
    void checkRequiredFields() const;

    // Change log (ClientDataSetUpdates.cpp).
    kv::Variant buildDelta(const std::vector<Row>& rows) const;
    int applyOwnChanges(int maxErrors);
    void revertRow(Row row);

    // Locate.
    std::function<bool(Row)> keyMatcher(const QString& keyFields, const kv::Variant& keyValues,
                                                     TLocateOptions options);

    QPointer<TCustomRemoteServer> remoteServer_;
    QString providerName_;
    int packetRecords_ = -1;
    bool fetchOnDemand_ = true;
    kv::Variant requestParam_;
    std::int64_t cursor_ = 0;
    std::int64_t providerRecordCount_ = -1;
    bool readOnly_ = false;
    bool localData_ = false;

    TDataSetState state_ = dsInactive;
    QList<TField*> fields_;
    TFieldDefs fieldDefs_;
    std::vector<TField*> dataFields_;      // by storage column
    std::vector<TField*> calcFields_;      // by calculated slot
    kv::ColumnStore store_;
    std::vector<int> packetColumnOf_;      // packet column feeding each storage column
    kv::ChangeLog changeLog_;
    std::vector<Row> order_;
    mutable std::vector<std::int32_t> positions_;
    mutable bool positionsValid_ = false;
    bool orderStale_ = false;              // a revert brought back or removed records
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    std::vector<kv::Variant> editBuffer_;
    int insertPosition_ = 0;
    bool modified_ = false;
    std::vector<kv::Variant> calcValues_;
    std::int64_t calcRow_ = NoRow;
    std::uint64_t calcGeneration_ = 0;
    std::uint64_t dataGeneration_ = 1;
    std::int64_t shownRow_ = NotShown;       // row read instead of the cursor's

    QString indexFieldNames_;
    QString indexName_;
    TIndexDefs indexDefs_;

    int disableCount_ = 0;
    bool eventsSuppressed_ = false;
    TDataSetState stateWhenDisabled_ = dsInactive;
    QList<QPointer<TDataSource>> dataSources_;
    QList<QPointer<TClientDataSet>> nested_;
};

// The data-aware library's client data set, under the name the form definitions use.
class TwwClientDataSet : public TClientDataSet {
    Q_OBJECT

public:
    using TClientDataSet::TClientDataSet;
};
