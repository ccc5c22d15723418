// The change log side of TClientDataSet: sending pending changes to the
// provider, reconciling the records that failed, and undoing changes.
#include "platform/automation/ProviderProtocol.h"
#include "platform/dataset/TClientDataSet.h"

#include <QHash>

#include <algorithm>

using kv::ChangeLog;
using kv::Variant;

namespace {

// Maps a change-log status to the one-letter kind that the delta carries in its column 0. Any
// status other than Inserted or Deleted is sent as "U".
QString kindLetter(ChangeLog::Status status)
{
    switch (status) {
    case ChangeLog::Status::Inserted: return QStringLiteral("I");
    case ChangeLog::Status::Deleted: return QStringLiteral("D");
    default: return QStringLiteral("U");
    }
}

// Makes the same mapping as kindLetter, but to the reconcile kind that is handed to
// OnReconcileError and named by kindWord.
TUpdateKind updateKindOf(ChangeLog::Status status)
{
    switch (status) {
    case ChangeLog::Status::Inserted: return ukInsert;
    case ChangeLog::Status::Deleted: return ukDelete;
    default: return ukModify;
    }
}

QString kindWord(TUpdateKind kind)
{
    switch (kind) {
    case ukInsert: return QStringLiteral("Insert");
    case ukDelete: return QStringLiteral("Delete");
    default: return QStringLiteral("Modify");
    }
}

// Builds a row of nulls with the given width. It stands for the side of a change that has no
// values: the old side of an insert and the new side of a delete.
std::vector<Variant> nulls(std::size_t count)
{
    return std::vector<Variant>(count, Variant::null());
}

} // namespace

Variant TClientDataSet::buildDelta(const std::vector<Row>& rows) const
{
    std::vector<Variant> names;
    for (TField* field : dataFields_)
        names.push_back(Variant(field->FieldName()));
    const Variant nameArray = Variant::arrayOf(names);
    // A row's delta index is its position in rows. The provider reports failures against these
    // indexes, and applyOwnChanges matches them back the same way.
    Variant delta = Variant::createArray2D(0, int(rows.size()) - 1, 0, 3);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row row = rows[index];
        const ChangeLog::Status status = changeLog_.status(row);
        const std::vector<Variant>* originals = changeLog_.originals(row);
        const std::vector<Variant> oldValues = status == ChangeLog::Status::Inserted
            ? nulls(dataFields_.size())
            : (originals ? *originals : rowValues(row));
        const std::vector<Variant> newValues = status == ChangeLog::Status::Deleted ? nulls(dataFields_.size())
                                                                                      : rowValues(row);
        delta.at(int(index), 0) = Variant(kindLetter(status));
        delta.at(int(index), 1) = nameArray;
        delta.at(int(index), 2) = Variant::arrayOf(oldValues);
        delta.at(int(index), 3) = Variant::arrayOf(newValues);
    }
    return delta;
}

// Sends every pending row to the provider in one call and returns an error count. Successful rows
// up to the last one tried are marked applied, and each failed row is offered to OnReconcileError
// until a handler answers raAbort.
int TClientDataSet::applyOwnChanges(int maxErrors)
{
    const std::vector<Row> rows = changeLog_.pendingRows();
    if (rows.empty())
        return 0;
    // An empty provider name is reported through fail before the delta is built.
    if (providerName_.isEmpty())
        fail(QStringLiteral("Missing data provider or data packet"));
    std::vector<Variant> arguments{Variant(providerName_), buildDelta(rows), Variant(maxErrors)};
    const Variant answer = appServer()->invoke(QString::fromLatin1(kv::provider::ApplyMethod), arguments);
    // The answer must be an array of at least two elements: the reported error count first, then
    // the error table.
    if (!answer.isArray() || answer.elementCount() < 2)
        fail(QStringLiteral("Provider '%1' answered an apply with a malformed result").arg(providerName_));
    const Variant& errorTable = answer.at(answer.lowBound() + 1);
    QHash<int, QString> failures;
    // Each error-table row holds a delta index in its first column and a message in its second. A
    // table that is not a 2D array counts as no failures, and a repeated index keeps its last
    // message.
    if (errorTable.isArray() && errorTable.dimensionCount() == 2) {
        for (int row = errorTable.lowBound(1); row <= errorTable.highBound(1); ++row) {
            const int deltaIndex = errorTable.at(row, errorTable.lowBound(2)).toInt();
            failures.insert(deltaIndex, errorTable.at(row, errorTable.lowBound(2) + 1).toString());
        }
    }
    const Variant& reportedCount = answer.at(answer.lowBound());
    // Takes the larger of the reported count and the table size. For example, a reported 1 with 3
    // table rows gives 3, and a null count with 2 rows gives 2.
    const int errorCount = std::max(reportedCount.isEmptyOrNull() ? 0 : reportedCount.toInt(), int(failures.size()));
    // Beyond maxErrors the provider stops at the failure that was one too many:
    // the changes after it were never tried and stay pending with the failed ones.
    int lastTried = int(rows.size()) - 1;
    // For example, with maxErrors 1 and failures at delta indexes 2 and 5, lastTried becomes 5 and
    // rows 6 onward stay pending. A negative maxErrors never limits.
    if (maxErrors >= 0 && errorCount > maxErrors && !failures.isEmpty()) {
        const QList<int> failedIndexes = failures.keys();
        lastTried = *std::max_element(failedIndexes.begin(), failedIndexes.end());
    }

    QStringList fieldNames;
    for (TField* field : dataFields_)
        fieldNames.append(field->FieldName());
    bool reconciling = true;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row row = rows[index];
        const auto failure = failures.constFind(int(index));
        if (failure == failures.constEnd()) {
            // A successful row after lastTried was never tried, so it stays pending.
            if (int(index) <= lastTried)
                changeLog_.markApplied(row);
            continue;
        }
        // After raAbort the remaining failures get no handler call and stay pending. Later
        // successful rows are still marked applied.
        if (!reconciling)
            continue;
        const ChangeLog::Status status = changeLog_.status(row);
        EReconcileError error;
        error.Message = failure.value();
        error.UpdateKind = updateKindOf(status);
        error.Context = QStringLiteral("%1 through provider %2").arg(kindWord(error.UpdateKind), providerName_);
        // A row the change log does not show gets InvalidBookmark instead of its row number.
        error.Bookmark = changeLog_.isVisible(row) ? TBookmark(row) : InvalidBookmark;
        error.FieldNames = fieldNames;
        const std::vector<Variant>* originals = changeLog_.originals(row);
        error.OldValues = status == ChangeLog::Status::Inserted ? nulls(dataFields_.size())
                                                                : (originals ? *originals : rowValues(row));
        error.NewValues = status == ChangeLog::Status::Deleted ? nulls(dataFields_.size()) : rowValues(row);
        // With no handler the action stays raSkip, so the failed row stays pending.
        TReconcileAction action = raSkip;
        if (OnReconcileError)
            OnReconcileError(*this, error, error.UpdateKind, action);
        switch (action) {
        case raCancel:
        // Cancel and Refresh both undo the change locally through revertRow. That also marks the
        // order stale, so ApplyUpdates re-sorts once afterwards.
        case raRefresh:
            revertRow(row);
            break;
        case raMerge:
        // Merge and Correct take the row out of the change log with its current values kept.
        case raCorrect:
            changeLog_.markApplied(row);
            break;
        case raAbort:
            reconciling = false;
            break;
        case raSkip:
            break;
        }
    }
    return errorCount;
}

// Applies this data set's changes, then those of each active nested data set with the same
// maxErrors, and sums their counts. Nested data sets that were destroyed are skipped through the
// QPointer check.
int TClientDataSet::ApplyUpdates(int maxErrors)
{
    checkActive();
    CheckBrowseMode();
    if (BeforeApplyUpdates)
        BeforeApplyUpdates(*this);
    int errorCount = applyOwnChanges(maxErrors);
    for (const QPointer<TClientDataSet>& nested : std::as_const(nested_)) {
        if (nested && nested->Active())
            errorCount += nested->ApplyUpdates(maxErrors);
    }
    // The generation bump and the single deDataSetChange come after all nested applies. The order
    // is rebuilt only if a reconcile reverted a row.
    ++dataGeneration_;
    if (orderStale_) {
        orderStale_ = false;
        applyOrder(true);
    }
    notify(deDataSetChange);
    if (AfterApplyUpdates)
        AfterApplyUpdates(*this);
    return errorCount;
}

// Undoes one pending row. An insert is marked gone; any other row gets its kept originals written
// back, when there are any, and is marked unchanged. It sets orderStale_ so that callers re-sort
// once after many reverts.
void TClientDataSet::revertRow(Row row)
{
    orderStale_ = true;
    const ChangeLog::Status status = changeLog_.status(row);
    if (status == ChangeLog::Status::Inserted) {
        changeLog_.markGone(row);
        return;
    }
    if (const std::vector<Variant>* originals = changeLog_.originals(row))
        writeRow(row, *originals);
    changeLog_.markUnchanged(row);
}

void TClientDataSet::CancelUpdates()
{
    checkActive();
    // Any edit in progress is cancelled before the change log is walked.
    Cancel();
    for (const Row row : changeLog_.pendingRows())
        revertRow(row);
    ++dataGeneration_;
    orderStale_ = false;
    // Re-sorts in any case, since reverted rows may have changed or vanished. orderStale_ is
    // cleared first because this call covers it.
    applyOrder(true);
    notify(deDataSetChange);
}

void TClientDataSet::RevertRecord()
{
    checkActive();
    Cancel();
    // A negative current_ means there is no current record, so there is nothing to revert.
    if (current_ < 0)
        return;
    const Row row = order_[std::size_t(current_)];
    if (!changeLog_.isPending(row))
        return;
    revertRow(row);
    ++dataGeneration_;
    orderStale_ = false;
    applyOrder(true);
    notify(deDataSetChange);
}

// Accepts every pending change as it stands without contacting a provider. Data, order and
// notifications are left untouched.
void TClientDataSet::MergeChangeLog()
{
    checkActive();
    for (const Row row : changeLog_.pendingRows())
        changeLog_.markApplied(row);
}

void TClientDataSet::AddNestedDataSet(TClientDataSet* nested)
{
    // A null pointer, the data set itself and a duplicate are all ignored, so ApplyUpdates never
    // recurses into the same data set through this list.
    if (nested && nested != this && !nested_.contains(nested))
        nested_.append(nested);
}

// Returns only the nested data sets that are still alive.
QList<TClientDataSet*> TClientDataSet::NestedDataSets() const
{
    QList<TClientDataSet*> result;
    for (const QPointer<TClientDataSet>& nested : nested_) {
        if (nested)
            result.append(nested);
    }
    return result;
}
