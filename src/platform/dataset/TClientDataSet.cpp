// Fields, states, the cursor and record editing of TClientDataSet. Fetching,
// ordering and the change log live in the ClientDataSet*.cpp files beside it.
#include "platform/dataset/TClientDataSet.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/TDataSource.h"

#include <QScopeGuard>

#include <algorithm>

using kv::DataSetError;
using kv::FieldKind;
using kv::Variant;

TClientDataSet::TClientDataSet(QObject* owner) : QObject(owner) {}

TClientDataSet::~TClientDataSet()
{
    // No events while destroying: handlers may belong to owners already half gone.
    closeProviderCursor();
    const QList<QPointer<TDataSource>> sources = dataSources_;   // each source unregisters itself
    for (const QPointer<TDataSource>& source : sources) {
        // QPointer makes sources that were already destroyed skip here.
        if (source)
            source->SetDataSet(nullptr);
    }
}

void TClientDataSet::fail(const QString& message) const
{
    // The data set's object name prefixes the message when it has one, as in "Orders: Field 'X'
    // not found".
    throw DataSetError(objectName().isEmpty() ? message : objectName() + QStringLiteral(": ") + message);
}

void TClientDataSet::checkActive() const
{
    if (!Active())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TClientDataSet::checkInactive(const QString& what) const
{
    if (Active())
        fail(QStringLiteral("Cannot %1 while the dataset is open").arg(what));
}

void TClientDataSet::checkEditing() const
{
    if (state_ != dsEdit && state_ != dsInsert)
        fail(QStringLiteral("Dataset not in edit or insert mode"));
}

void TClientDataSet::checkCanModify() const
{
    checkActive();
    if (readOnly_)
        fail(QStringLiteral("Cannot modify a read-only dataset"));
}

void TClientDataSet::notify(TDataEvent event, TField* field, qint64 info)
{
    // While controls are disabled, events are dropped but remembered, so that EnableControls sends
    // a single deDataSetChange in their place.
    if (disableCount_ > 0) {
        eventsSuppressed_ = true;
        return;
    }
    // A copy, because a handler may register or unregister sources while events are delivered.
    const QList<QPointer<TDataSource>> sources = dataSources_;
    for (const QPointer<TDataSource>& source : sources) {
        if (source)
            source->DataEvent(event, field, info);
    }
}

void TClientDataSet::setState(TDataSetState state)
{
    // Setting the same state sends no deUpdateState.
    if (state_ == state)
        return;
    state_ = state;
    notify(deUpdateState);
}

void TClientDataSet::RegisterDataSource(TDataSource* source)
{
    // Registering a source twice keeps one entry, so it receives each event once.
    if (!dataSources_.contains(source))
        dataSources_.append(source);
}

void TClientDataSet::UnregisterDataSource(TDataSource* source)
{
    dataSources_.removeAll(source);
}

void TClientDataSet::DisableControls()
{
    // Calls nest: only the outermost one records the state and clears the suppressed flag.
    if (disableCount_++ == 0) {
        stateWhenDisabled_ = state_;
        eventsSuppressed_ = false;
    }
}

void TClientDataSet::EnableControls()
{
    // An unbalanced call at count 0 is ignored, and only the call that brings the count back to 0
    // notifies.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    if (stateWhenDisabled_ != state_)
        notify(deUpdateState);
    // An open data set always gets a deDataSetChange here, even when no event was suppressed.
    if (eventsSuppressed_ || Active())
        notify(deDataSetChange);
    eventsSuppressed_ = false;
}

// ---- Fields ----

TField* TClientDataSet::FindField(const QString& fieldName) const
{
    // Names match ignoring case, and the first match wins.
    for (TField* field : fields_) {
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

TField* TClientDataSet::FieldByName(const QString& fieldName) const
{
    TField* field = FindField(fieldName);
    if (!field)
        fail(QStringLiteral("Field '%1' not found").arg(fieldName));
    return field;
}

TField* TClientDataSet::AddField(const QString& fieldName, kv::FieldType type, int size, FieldKind kind, int index)
{
    // Fields can be added only while closed, because buildStore fixes the columns at open.
    checkInactive(QStringLiteral("add a field"));
    if (FindField(fieldName))
        fail(QStringLiteral("Duplicate field name '%1'").arg(fieldName));
    auto* field = new TField(this, fieldName, type, size, kind);
    // An index of -1 or beyond the end appends.
    if (index < 0 || index > fields_.size())
        fields_.append(field);
    else
        fields_.insert(index, field);
    return field;
}

void TClientDataSet::RemoveField(TField* field)
{
    checkInactive(QStringLiteral("remove a field"));
    // A field not in the list is left undeleted.
    if (fields_.removeAll(field) > 0)
        delete field;
}

void TClientDataSet::MoveField(TField* field, int index)
{
    const int from = int(fields_.indexOf(field));
    if (from < 0)
        return;
    // The target is clamped: index 99 among 5 fields moves the field to 4. The notice is sent even
    // while closed.
    const int to = std::clamp(index, 0, int(fields_.size()) - 1);
    if (from == to)
        return;
    fields_.move(from, to);
    notify(deLayoutChange);
}

void TClientDataSet::FieldLayoutChanged()
{
    if (Active())
        notify(deLayoutChange);
}

QStringList TClientDataSet::ControlTypeOf(const QString& fieldName) const
{
    // Each entry reads "Name;Type;Value"; the first whose name matches ignoring case gives its
    // remaining parts, and an entry with no ";" is skipped.
    for (const QString& entry : ControlType) {
        const QStringList parts = entry.split(u';');
        if (parts.size() > 1 && parts.first().trimmed().compare(fieldName, Qt::CaseInsensitive) == 0)
            return parts.mid(1);
    }
    return {};
}

void TClientDataSet::buildStore()
{
    // Splits the fields into two groups. Data fields become store columns in field order;
    // calculated fields become slots of calcValues_. Each field's column_ indexes whichever group
    // it is in.
    dataFields_.clear();
    calcFields_.clear();
    std::vector<kv::FieldType> types;
    for (TField* field : std::as_const(fields_)) {
        if (field->IsCalculated()) {
            field->column_ = int(calcFields_.size());
            calcFields_.push_back(field);
        } else {
            field->column_ = int(dataFields_.size());
            dataFields_.push_back(field);
            types.push_back(field->DataType());
        }
    }
    store_.setColumns(types);
    calcValues_.assign(calcFields_.size(), Variant::null());
    // Invalidates the cached calculated values.
    calcRow_ = NoRow;
}

void TClientDataSet::destroyDefaultFields()
{
    // Copies the list because removeAll changes it during the loop. Only fields flagged
    // defaultField_, such as those CreateDataSet makes from fieldDefs_, are deleted; the others
    // survive the close.
    const QList<TField*> fields = fields_;
    for (TField* field : fields) {
        if (field->defaultField_) {
            fields_.removeAll(field);
            delete field;
        }
    }
    dataFields_.clear();
    calcFields_.clear();
}

// ---- Reading and writing field values ----

std::int64_t TClientDataSet::readRow() const
{
    // Precedence: first a row forced by readShownRow or by a calculation, then the edit buffer
    // while editing, then the current record's physical row, else NoRow.
    if (shownRow_ != NotShown)
        return shownRow_;
    if (state_ == dsEdit || state_ == dsInsert)
        return EditRow;
    if (current_ >= 0 && current_ < int(order_.size()))
        return order_[std::size_t(current_)];
    return NoRow;
}

Variant TClientDataSet::ReadFieldValue(const TField& field)
{
    // column_ is -1 after Close, so fields of a closed data set read as null.
    if (!Active() || field.column_ < 0)
        return Variant::null();
    const std::int64_t row = readRow();
    if (field.IsCalculated()) {
        // Inside OnCalcFields, values are read from the slots being filled rather than
        // recalculated, which would recurse.
        if (state_ != dsCalcFields)
            computeCalcFields(row);
        return calcValues_[std::size_t(field.column_)];
    }
    if (row == EditRow)
        return editBuffer_[std::size_t(field.column_)];
    if (row < 0)
        return Variant::null();
    return store_.value(field.column_, Row(row));
}

void TClientDataSet::computeCalcFields(std::int64_t row)
{
    // A cached result is reused only for the same row with no data change since; every write, post
    // and cursor-affecting edit bumps dataGeneration_.
    if (calcFields_.empty() || (calcRow_ == row && calcGeneration_ == dataGeneration_))
        return;
    std::fill(calcValues_.begin(), calcValues_.end(), Variant::null());
    calcRow_ = row;
    calcGeneration_ = dataGeneration_;
    if (!OnCalcFields || row == NoRow)
        return;
    // The handler reads the fields of the row being calculated, and dsCalcFields lets
    // WriteFieldValue store into calcValues_. The guard restores both, even when the handler
    // throws.
    const auto restoreShown = qScopeGuard([this, savedShown = shownRow_, savedState = state_] {
        shownRow_ = savedShown;
        state_ = savedState;
    });
    // Values of a failed calculation are not kept for this record.
    auto forgetRow = qScopeGuard([this] { calcRow_ = NoRow; });
    shownRow_ = row;
    state_ = dsCalcFields;
    OnCalcFields(*this);
    forgetRow.dismiss();
}

void TClientDataSet::WriteFieldValue(TField& field, const Variant& value)
{
    checkActive();
    if (field.IsCalculated()) {
        // Calculated fields accept writes in calc, edit or insert state, and never touch the edit
        // buffer.
        if (state_ != dsCalcFields && state_ != dsEdit && state_ != dsInsert)
            fail(QStringLiteral("Dataset not in edit or insert mode"));
        calcValues_[std::size_t(field.column_)] = value;
        return;
    }
    checkEditing();
    // A record forced by readShownRow, other than the edit row, is read-only.
    if (shownRow_ != NotShown && shownRow_ != EditRow)
        fail(QStringLiteral("Cannot modify a record that is only being shown"));
    if (field.ReadOnly())
        fail(QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayLabel()));
    Variant& slot = editBuffer_[std::size_t(field.column_)];
    // A value its validation refuses leaves the previous one in place.
    auto restoreSlot = qScopeGuard([this, &field, previous = slot] { editBuffer_[std::size_t(field.column_)] = previous; });
    // The new value is in place before OnValidate so the validator reads it. modified_, the
    // generation bump, OnChange and the notice follow only when validation passed.
    slot = value;
    if (field.OnValidate)
        field.OnValidate(field);
    restoreSlot.dismiss();
    modified_ = true;
    ++dataGeneration_;
    if (field.OnChange)
        field.OnChange(field);
    notify(deFieldChange, &field);
}

std::vector<Variant> TClientDataSet::rowValues(Row row) const
{
    std::vector<Variant> values;
    values.reserve(std::size_t(store_.columnCount()));
    for (int column = 0; column < store_.columnCount(); ++column)
        values.push_back(store_.value(column, row));
    return values;
}

void TClientDataSet::writeRow(Row row, const std::vector<Variant>& values)
{
    // values needs one entry per store column, in column order.
    for (int column = 0; column < store_.columnCount(); ++column)
        store_.setValue(column, row, values[std::size_t(column)]);
}

// ---- Opening and closing ----

void TClientDataSet::Open()
{
    if (Active())
        return;
    // BeforeOpen can throw to stop the open before anything changes.
    if (BeforeOpen)
        BeforeOpen(*this);
    if (providerName_.isEmpty())
        fail(QStringLiteral("Missing data provider or data packet"));
    {
        // A failed open leaves the data set closed and empty.
        auto clearPartialOpen = qScopeGuard([this] {
            cursor_ = 0;
            store_.clear();
            order_.clear();
            destroyDefaultFields();
        });
        openFromProvider();
        clearPartialOpen.dismiss();
    }
    state_ = dsBrowse;
    applyOrder(false);
    // The cursor goes to the first record, or -1 when empty; bof is set, and eof only when there
    // are no records.
    current_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    ++dataGeneration_;
    // deUpdateState precedes deLayoutChange, so listeners see the open state before rebuilding
    // their columns.
    notify(deUpdateState);
    notify(deLayoutChange);
    if (AfterOpen)
        AfterOpen(*this);
    if (!order_.empty() && AfterScroll)
        AfterScroll(*this);
}

void TClientDataSet::CreateDataSet()
{
    checkInactive(QStringLiteral("create the dataset"));
    // Existing data fields are kept as they are; default fields are made from fieldDefs_ only when
    // none exist.
    const bool hasDataFields = std::any_of(fields_.begin(), fields_.end(),
                                           [](TField* field) { return !field->IsCalculated(); });
    if (!hasDataFields) {
        if (fieldDefs_.Count() == 0)
            fail(QStringLiteral("Missing field definitions"));
        for (const TFieldDef& definition : fieldDefs_.items()) {
            auto* field = new TField(this, definition.Name, definition.DataType, definition.Size, FieldKind::Data);
            field->defaultField_ = true;
            field->SetRequired(definition.Required);
            fields_.append(field);
        }
    }
    if (BeforeOpen)
        BeforeOpen(*this);
    buildStore();
    // Opens an empty local data set with no provider, no records and an empty change log.
    localData_ = true;
    order_.clear();
    changeLog_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    state_ = dsBrowse;
    ++dataGeneration_;
    notify(deUpdateState);
    notify(deLayoutChange);
    if (AfterOpen)
        AfterOpen(*this);
}

void TClientDataSet::Close()
{
    if (!Active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    // Everything is discarded without saving: store, order, change log and any pending edit.
    closeProviderCursor();
    store_.clear();
    order_.clear();
    positions_.clear();
    positionsValid_ = false;
    changeLog_.clear();
    editBuffer_.clear();
    modified_ = false;
    current_ = -1;
    bof_ = eof_ = true;
    localData_ = false;
    providerRecordCount_ = -1;
    destroyDefaultFields();
    // Surviving fields lose their column, so they read null until the next open.
    for (TField* field : std::as_const(fields_))
        field->column_ = -1;
    ++dataGeneration_;
    // The state changes only after the data is gone, so deUpdateState listeners see an empty data
    // set.
    setState(dsInactive);
    notify(deLayoutChange);
    if (AfterClose)
        AfterClose(*this);
}

void TClientDataSet::EmptyDataSet()
{
    checkActive();
    // A pending edit is dropped directly, without Cancel's handlers.
    if (state_ == dsEdit || state_ == dsInsert) {
        editBuffer_.clear();
        modified_ = false;
        setState(dsBrowse);
    }
    store_.clear();
    order_.clear();
    positionsValid_ = false;
    // The change log is cleared too, so the removed records are not recorded as deletions.
    changeLog_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    ++dataGeneration_;
    notify(deDataSetChange);
}

// ---- Navigation ----

void TClientDataSet::First()
{
    checkActive();
    // A pending edit is posted or cancelled first; a failing Post stops the move.
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
    current_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    notify(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(*this);
}

void TClientDataSet::Last()
{
    checkActive();
    CheckBrowseMode();
    // All packets are fetched first, so Last reaches the true last record.
    if (fetchOnDemand_)
        fetchAll();
    if (BeforeScroll)
        BeforeScroll(*this);
    current_ = int(order_.size()) - 1;
    eof_ = true;
    bof_ = order_.empty();
    notify(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(*this);
}

void TClientDataSet::Next()
{
    MoveBy(1);
}

void TClientDataSet::Prior()
{
    MoveBy(-1);
}

// Returns the distance actually moved. With 10 records at position 8, MoveBy(5) sets eof, stops at
// 9 and returns 1; at position 2, MoveBy(-5) sets bof, stops at 0 and returns -2. BeforeScroll and
// AfterScroll run even when the cursor does not move.
int TClientDataSet::MoveBy(int distance)
{
    checkActive();
    CheckBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
    const int from = current_;
    if (distance > 0) {
        // With fetch on demand, packets are fetched until the target exists or a fetch brings
        // nothing.
        while (current_ + distance >= int(order_.size()) && fetchOnDemand_ && !AllRecordsFetched()) {
            if (!fetchMoreForCursor())
                break;
        }
        const int last = int(order_.size()) - 1;
        eof_ = current_ + distance > last;
        current_ = std::min(current_ + distance, last);
        if (current_ != from)
            bof_ = false;
    } else if (distance < 0) {
        bof_ = current_ + distance < 0;
        current_ = order_.empty() ? -1 : std::max(current_ + distance, 0);
        if (current_ != from)
            eof_ = false;
    }
    // With no records both flags hold whatever the direction.
    if (order_.empty())
        bof_ = eof_ = true;
    if (current_ != from)
        notify(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(*this);
    return current_ - from;
}

int TClientDataSet::RecNo() const
{
    // Counts from 1; during insert it is the insert position, so the new record has a number.
    if (state_ == dsInsert)
        return insertPosition_ + 1;
    return current_ + 1;
}

void TClientDataSet::SetRecNo(int recordNumber)
{
    checkActive();
    CheckBrowseMode();
    // Fetches until the requested record exists or no more arrive; the number is then clamped, so
    // 0 goes to the first record and too large a number to the last.
    while (recordNumber > int(order_.size()) && fetchOnDemand_ && !AllRecordsFetched()) {
        if (!fetchMoreForCursor())
            break;
    }
    // An empty data set returns without scroll events.
    if (order_.empty())
        return;
    if (BeforeScroll)
        BeforeScroll(*this);
    current_ = std::clamp(recordNumber, 1, int(order_.size())) - 1;
    bof_ = eof_ = false;
    notify(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(*this);
}

TBookmark TClientDataSet::GetBookmark() const
{
    // A bookmark is the physical row in the store, which sorting and deleting do not renumber.
    // While editing it is the edited record's row; a record being inserted has none.
    const std::int64_t row = readRow();
    if (row >= 0)
        return row;
    if (row == EditRow && state_ == dsEdit && current_ >= 0)
        return order_[std::size_t(current_)];
    return InvalidBookmark;
}

bool TClientDataSet::BookmarkValid(TBookmark bookmark) const
{
    // A row still in the store but removed from order_, such as a deleted one, is not valid.
    return Active() && bookmark >= 0 && bookmark < std::int64_t(store_.rowCount()) && positionOf(Row(bookmark)) >= 0;
}

void TClientDataSet::GotoBookmark(TBookmark bookmark)
{
    checkActive();
    CheckBrowseMode();
    if (!BookmarkValid(bookmark))
        fail(QStringLiteral("Record not found"));
    if (BeforeScroll)
        BeforeScroll(*this);
    current_ = positionOf(Row(bookmark));
    bof_ = eof_ = false;
    notify(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(*this);
}

// ---- Editing ----

void TClientDataSet::CheckBrowseMode()
{
    checkActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        // A changed record is posted, which may throw on a required field; an unchanged one is
        // cancelled.
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TClientDataSet::Append()
{
    checkCanModify();
    CheckBrowseMode();
    // Append places the new record after the last; Insert places it at the current record, or at 0
    // when empty.
    beginNewRecord(int(order_.size()));
}

void TClientDataSet::Insert()
{
    checkCanModify();
    CheckBrowseMode();
    beginNewRecord(std::max(current_, 0));
}

void TClientDataSet::beginNewRecord(int position)
{
    if (BeforeInsert)
        BeforeInsert(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    // One null slot per data field; calculated fields are kept apart.
    editBuffer_.assign(dataFields_.size(), Variant::null());
    insertPosition_ = position;
    ++dataGeneration_;
    // Insert state is set before OnNewRecord so the handler can write fields.
    setState(dsInsert);
    if (OnNewRecord) {
        // A record its creation handler refuses is not begun.
        auto abandonRecord = qScopeGuard([this] {
            editBuffer_.clear();
            setState(dsBrowse);
        });
        OnNewRecord(*this);
        abandonRecord.dismiss();
    }
    // Values set while creating the record are defaults, not the user's change.
    modified_ = false;
    notify(deDataSetChange);
    if (AfterInsert)
        AfterInsert(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void TClientDataSet::Edit()
{
    checkCanModify();
    // Already editing: no-op. An empty data set inserts a new record instead.
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (order_.empty()) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    // The buffer starts as a copy of the current physical row; the store is untouched until Post.
    editBuffer_ = rowValues(order_[std::size_t(current_)]);
    modified_ = false;
    ++dataGeneration_;
    setState(dsEdit);
    notify(deRecordChange);
    if (AfterEdit)
        AfterEdit(*this);
}

void TClientDataSet::checkRequiredFields() const
{
    for (TField* field : dataFields_) {
        if (!field->Required())
            continue;
        const Variant& value = editBuffer_[std::size_t(field->column_)];
        // Null or empty counts as blank, and for String and Memo so does empty text; the first
        // blank required field raises with its display label.
        const bool blank = value.isEmptyOrNull() || (kv::isTextType(field->DataType()) && value.toString().isEmpty());
        if (blank)
            fail(QStringLiteral("Field '%1' must have a value").arg(field->DisplayLabel()));
    }
}

void TClientDataSet::Post()
{
    checkActive();
    // Post outside edit or insert state does nothing.
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    if (BeforePost)
        BeforePost(*this);
    checkRequiredFields();
    const bool sorted = !activeSortKeys().empty();
    if (state_ == dsInsert) {
        // The store only grows, so a new record is a new physical row. Its shown position is its
        // sorted place, or the insert position clamped to the end.
        const Row row = store_.appendRow();
        writeRow(row, editBuffer_);
        changeLog_.markInserted(row);
        const int position = sorted ? sortedPositionFor(row) : std::min(insertPosition_, int(order_.size()));
        order_.insert(order_.begin() + position, row);
        current_ = position;
    } else {
        const Row row = order_[std::size_t(current_)];
        if (modified_) {
            // The before-image is logged before the row is overwritten. An unmodified edit writes
            // and logs nothing.
            changeLog_.markModified(row, rowValues(row));
            writeRow(row, editBuffer_);
            if (sorted) {
                order_.erase(order_.begin() + current_);
                current_ = sortedPositionFor(row);
                order_.insert(order_.begin() + current_, row);
            }
        }
    }
    // order_ may have changed, so the cached positions are stale.
    positionsValid_ = false;
    editBuffer_.clear();
    modified_ = false;
    bof_ = eof_ = false;
    ++dataGeneration_;
    setState(dsBrowse);
    notify(deDataSetChange);
    if (AfterPost)
        AfterPost(*this);
}

void TClientDataSet::Cancel()
{
    checkActive();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    const bool wasInserting = state_ == dsInsert;
    editBuffer_.clear();
    modified_ = false;
    ++dataGeneration_;
    setState(dsBrowse);
    if (wasInserting) {
        // After an abandoned insert the cursor returns to the insert position, clamped: inserting
        // at 5 among 5 records leaves it at 4.
        current_ = order_.empty() ? -1 : std::min(insertPosition_, int(order_.size()) - 1);
        bof_ = current_ <= 0;
        eof_ = order_.empty();
    }
    notify(deDataSetChange);
    if (AfterCancel)
        AfterCancel(*this);
}

void TClientDataSet::Delete()
{
    checkCanModify();
    if (state_ == dsInsert) {
        // Deleting a record being inserted only abandons it.
        Cancel();
        return;
    }
    if (order_.empty())
        fail(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    // The row stays in the store; it leaves order_ and is logged as deleted with its values.
    const Row row = order_[std::size_t(current_)];
    changeLog_.markDeleted(row, rowValues(row));
    order_.erase(order_.begin() + current_);
    positionsValid_ = false;
    editBuffer_.clear();
    modified_ = false;
    ++dataGeneration_;
    setState(dsBrowse);
    // The cursor stays at the same position, which now holds the next record, or moves to the last
    // record when the deleted one was last.
    current_ = order_.empty() ? -1 : std::min(current_, int(order_.size()) - 1);
    bof_ = current_ <= 0;
    eof_ = order_.empty();
    notify(deDataSetChange);
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

TUpdateStatus TClientDataSet::UpdateStatus() const
{
    // The record being inserted reports usInserted unless readShownRow is showing another row.
    if (state_ == dsInsert && shownRow_ == NotShown)
        return usInserted;
    const std::int64_t row = GetBookmark();
    if (row < 0)
        return usUnmodified;
    switch (changeLog_.status(Row(row))) {
    case kv::ChangeLog::Status::Inserted: return usInserted;
    case kv::ChangeLog::Status::Modified: return usModified;
    case kv::ChangeLog::Status::Deleted: return usDeleted;
    default: return usUnmodified;
    }
}

// ---- Shown rows ----

int TClientDataSet::ShownRecordCount() const
{
    // The record being inserted counts as one more shown row.
    return int(order_.size()) + (state_ == dsInsert ? 1 : 0);
}

int TClientDataSet::ShownCurrentRow() const
{
    return state_ == dsInsert ? insertPosition_ : current_;
}

std::int64_t TClientDataSet::shownToRow(int shownRow) const
{
    // Maps a view position to a physical row, with the edit row spliced in. With insertPosition_
    // 2, shown row 2 is EditRow and shown row 3 is order_[2].
    if (shownRow < 0 || shownRow >= ShownRecordCount())
        return NoRow;
    if (state_ == dsInsert) {
        if (shownRow == insertPosition_)
            return EditRow;
        return order_[std::size_t(shownRow > insertPosition_ ? shownRow - 1 : shownRow)];
    }
    if (state_ == dsEdit && shownRow == current_)
        return EditRow;
    return order_[std::size_t(shownRow)];
}

template <typename Read>
auto TClientDataSet::readShownRow(int shownRow, Read read)
{
    // Points readRow at the shown row only for the duration of read; the guard restores it even
    // when a field getter throws.
    const auto restoreShown = qScopeGuard([this, saved = shownRow_] { shownRow_ = saved; });
    shownRow_ = shownToRow(shownRow);
    return read();
}

QString TClientDataSet::DisplayTextAt(int shownRow, TField& field)
{
    return readShownRow(shownRow, [&field] { return field.DisplayText(); });
}

QString TClientDataSet::EditTextAt(int shownRow, TField& field)
{
    return readShownRow(shownRow, [&field] { return field.Text(); });
}

Variant TClientDataSet::ValueAt(int shownRow, TField& field)
{
    return readShownRow(shownRow, [&field] { return field.Value(); });
}

bool TClientDataSet::IsNullAt(int shownRow, TField& field)
{
    return readShownRow(shownRow, [&field] { return field.IsNull(); });
}

TBookmark TClientDataSet::BookmarkAt(int shownRow) const
{
    const std::int64_t row = shownToRow(shownRow);
    if (row >= 0)
        return row;
    // In edit state, the edit row's bookmark is the physical row being edited.
    if (row == EditRow && state_ == dsEdit)
        return order_[std::size_t(current_)];
    return InvalidBookmark;
}

std::size_t TClientDataSet::RecordMemoryBytes() const
{
    // Counts reserved capacity, not just used size.
    return store_.memoryBytes() + order_.capacity() * sizeof(Row) + positions_.capacity() * sizeof(std::int32_t);
}
