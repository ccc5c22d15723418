// Ordering and searching for TClientDataSet: IndexFieldNames and named indexes,
// the permutation of row numbers they give, bookmarks' positions, Locate,
// Lookup and FindKey.
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/TClientDataSet.h"

#include <QScopeGuard>

#include <algorithm>
#include <numeric>

using kv::Variant;

namespace {

// Splits on ';', trims each name and drops empty ones, so "A; ;B" gives A and B and an empty
// string gives no names.
QStringList splitFieldList(const QString& fieldNames)
{
    QStringList names;
    for (const QString& name : fieldNames.split(u';')) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            names.append(trimmed);
    }
    return names;
}

bool listContains(const QString& fieldNames, const QString& name)
{
    return splitFieldList(fieldNames).contains(name, Qt::CaseInsensitive);
}

// DEFAULT_ORDER, in any case, means the fetched order and yields no sort keys.
bool isDefaultOrderName(const QString& indexName)
{
    return indexName.compare(QLatin1String("DEFAULT_ORDER"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<kv::SortKey> TClientDataSet::activeSortKeys() const
{
    QStringList names;
    QString descending;
    QString caseInsensitive;
    TIndexOptions options = 0;
    // IndexFieldNames wins over IndexName; with neither set the list stays empty and records keep
    // their physical order.
    if (!indexFieldNames_.isEmpty()) {
        names = splitFieldList(indexFieldNames_);
    } else if (!indexName_.isEmpty() && !isDefaultOrderName(indexName_)) {
        const int index = indexDefs_.IndexOf(indexName_);
        if (index < 0)
            fail(QStringLiteral("Index '%1' not found").arg(indexName_));
        const TIndexDef& definition = indexDefs_[index];
        names = splitFieldList(definition.Fields);
        descending = definition.DescFields;
        caseInsensitive = definition.CaseInsFields;
        options = definition.Options;
    }
    std::vector<kv::SortKey> keys;
    for (const QString& name : std::as_const(names)) {
        TField* field = FieldByName(name);
        // Only fields with a store column can be sort keys; calculated fields have none.
        if (field->IsCalculated() || field->column_ < 0)
            fail(QStringLiteral("Field '%1' cannot be used in an index").arg(name));
        kv::SortKey key;
        key.column = field->column_;
        // The index options apply to every field, while DescFields and CaseInsFields name single
        // fields.
        key.descending = (options & ixDescending) != 0 || listContains(descending, name);
        key.caseInsensitive = (options & ixCaseInsensitive) != 0 || listContains(caseInsensitive, name);
        keys.push_back(key);
    }
    return keys;
}

void TClientDataSet::rebuildOrder()
{
    positionsValid_ = false;
    // While no row has changed every row is visible, so the identity permutation 0..n-1 is written
    // without checking each row.
    if (changeLog_.untouched()) {
        order_.resize(store_.rowCount());
        std::iota(order_.begin(), order_.end(), Row(0));
        return;
    }
    order_.clear();
    order_.reserve(store_.rowCount());
    for (Row row = 0; row < store_.rowCount(); ++row) {
        if (changeLog_.isVisible(row))
            order_.push_back(row);
    }
}

void TClientDataSet::applyOrder(bool keepCurrent)
{
    if (!Active())
        return;
    const std::vector<kv::SortKey> keys = activeSortKeys();
    // Remembers the physical row of the current record, because its position changes once the
    // order is rebuilt and sorted.
    const std::int64_t bookmark = keepCurrent && current_ >= 0 ? std::int64_t(order_[std::size_t(current_)]) : -1;
    const int formerPosition = current_;
    rebuildOrder();
    kv::RowSorter(store_, keys).sort(order_);
    positionsValid_ = false;
    if (order_.empty()) {
        current_ = -1;
        bof_ = eof_ = true;
        return;
    }
    // One scan finds the current record; the position table is built only when bookmarks need it.
    const auto found = bookmark >= 0 ? std::find(order_.begin(), order_.end(), Row(bookmark)) : order_.end();
    // If that row is gone or no row was kept, the old position is clamped: former position 7 with
    // 5 visible rows becomes 4.
    current_ = found != order_.end() ? int(found - order_.begin())
                                     : std::clamp(formerPosition, 0, int(order_.size()) - 1);
}

// Builds the inverse of order_: order_ {2,0} over three rows gives positions {1,-1,0}, and -1
// marks a hidden row. It is rebuilt only after an order change clears positionsValid_.
void TClientDataSet::ensurePositions() const
{
    if (positionsValid_)
        return;
    positions_.assign(store_.rowCount(), -1);
    for (std::size_t position = 0; position < order_.size(); ++position)
        positions_[order_[position]] = std::int32_t(position);
    positionsValid_ = true;
}

int TClientDataSet::positionOf(Row row) const
{
    ensurePositions();
    // Rows beyond the store have no position.
    return row < positions_.size() ? positions_[row] : -1;
}

int TClientDataSet::sortedPositionFor(Row row) const
{
    const kv::RowSorter sorter(store_, activeSortKeys());
    // The binary search needs order_ already sorted by these keys; upper_bound puts the row after
    // every row with equal keys.
    const auto found = std::upper_bound(order_.begin(), order_.end(), row,
                                        [&sorter](Row left, Row right) { return sorter.compare(left, right) < 0; });
    return int(found - order_.begin());
}

void TClientDataSet::SetIndexFieldNames(const QString& fieldNames)
{
    changeOrder(fieldNames.trimmed(), QString());
}

void TClientDataSet::SetIndexName(const QString& indexName)
{
    // An unknown index name fails here, before any state changes.
    if (!indexName.isEmpty() && !isDefaultOrderName(indexName) && indexDefs_.IndexOf(indexName) < 0)
        fail(QStringLiteral("Index '%1' not found").arg(indexName));
    changeOrder(QString(), indexName);
}

// Orders by field names or by a named index; an order that cannot be applied
// leaves the previous one in force.
void TClientDataSet::changeOrder(const QString& fieldNames, const QString& indexName)
{
    if (Active())
        CheckBrowseMode();
    // Restores the previous names if applyOrder throws, for instance on an unknown or calculated
    // field; activeSortKeys raises before order_ is rebuilt, so the old order is left intact.
    auto keepPrevious = qScopeGuard([this, savedNames = indexFieldNames_, savedIndex = indexName_] {
        indexFieldNames_ = savedNames;
        indexName_ = savedIndex;
    });
    indexFieldNames_ = fieldNames;
    indexName_ = indexName;
    applyOrder(true);
    // Dismissed only after the new order was applied.
    keepPrevious.dismiss();
    // An inactive data set only stores the names; applyOrder returned early.
    if (Active())
        notify(deDataSetChange);
}

// Reports only the direction of the first key.
bool TClientDataSet::IndexDescending() const
{
    const std::vector<kv::SortKey> keys = activeSortKeys();
    return !keys.empty() && keys.front().descending;
}

// ---- Searching ----

std::function<bool(TClientDataSet::Row)> TClientDataSet::keyMatcher(const QString& keyFields,
                                                                    const Variant& keyValues,
                                                                    TLocateOptions options)
{
    const QStringList names = splitFieldList(keyFields);
    if (names.isEmpty())
        fail(QStringLiteral("No key fields given"));
    std::vector<Variant> values;
    // One name takes a scalar value; otherwise an array with exactly one element per name is
    // needed, read from its low bound.
    if (names.size() == 1 && !keyValues.isArray()) {
        values.push_back(keyValues);
    } else {
        if (!keyValues.isArray() || keyValues.elementCount() != names.size())
            fail(QStringLiteral("%1 key values expected for '%2'").arg(names.size()).arg(keyFields));
        for (int index = 0; index < names.size(); ++index)
            values.push_back(keyValues.at(keyValues.lowBound() + index));
    }
    const Qt::CaseSensitivity sensitivity = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = (options & loPartialKey) != 0;
    std::vector<std::function<bool(Row)>> tests;
    for (int index = 0; index < names.size(); ++index) {
        TField* field = FieldByName(names[index]);
        if (field->IsCalculated())
            fail(QStringLiteral("Field '%1' cannot be used to search").arg(field->FieldName()));
        const int column = field->column_;
        const Variant& wanted = values[std::size_t(index)];
        // An Empty or Null key matches only null cells.
        if (wanted.isEmptyOrNull()) {
            tests.push_back([this, column](Row row) { return store_.isNull(column, row); });
        } else if (kv::isTextType(field->DataType()) || kv::isBinaryType(field->DataType())) {
            const QString text = wanted.toString();
            const std::string bytes = text.toStdString();
            tests.push_back([this, column, text, bytes, sensitivity, partial](Row row) {
                if (store_.isNull(column, row))
                    return false;
                const std::string_view cell = store_.textView(column, row);
                // Case-sensitive matching compares the stored UTF-8 bytes directly; only
                // case-insensitive matching decodes each cell into a QString. With loPartialKey,
                // "Sm" matches "Smith".
                if (sensitivity == Qt::CaseSensitive)
                    return partial ? cell.starts_with(bytes) : cell == bytes;
                const QString cellText = QString::fromUtf8(cell.data(), qsizetype(cell.size()));
                return partial ? cellText.startsWith(text, sensitivity) : cellText.compare(text, sensitivity) == 0;
            });
        } else {
            // Other types are converted once to the field's type, so a value that cannot convert
            // raises before any row is tested.
            const Variant converted = TField::ConvertValue(field->DataType(), wanted, field->FieldName());
            tests.push_back([this, column, converted](Row row) {
                return !store_.isNull(column, row) && store_.value(column, row) == converted;
            });
        }
    }
    // A row matches only when every field's test passes; the tests capture this, so the matcher is
    // valid only while the data set lives.
    return [tests](Row row) {
        return std::all_of(tests.begin(), tests.end(), [row](const auto& test) { return test(row); });
    };
}

bool TClientDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    checkActive();
    CheckBrowseMode();
    // Fetching the rest first lets the search cover records not yet loaded.
    if (fetchOnDemand_)
        fetchAll();
    const auto matches = keyMatcher(keyFields, keyValues, options);
    // The first match in the current order wins, so the active index decides among duplicates.
    const auto found = std::find_if(order_.begin(), order_.end(), matches);
    if (found == order_.end())
        return false;
    // Scroll events fire only when a match is found; on a miss the current record stays put.
    if (BeforeScroll)
        BeforeScroll(*this);
    current_ = int(found - order_.begin());
    bof_ = eof_ = false;
    notify(deDataSetScroll);
    if (AfterScroll)
        AfterScroll(*this);
    return true;
}

Variant TClientDataSet::Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields)
{
    checkActive();
    if (fetchOnDemand_)
        fetchAll();
    // No options means whole-value, case-sensitive matching, and Lookup neither moves the current
    // record nor fires scroll events.
    const auto matches = keyMatcher(keyFields, keyValues, 0);
    const auto found = std::find_if(order_.begin(), order_.end(), matches);
    if (found == order_.end())
        return Variant::null();
    const QStringList names = splitFieldList(resultFields);
    std::vector<Variant> results;
    for (const QString& name : names) {
        TField* field = FieldByName(name);
        // Calculated fields have no store column and give Null.
        results.push_back(field->IsCalculated() ? Variant::null() : store_.value(field->column_, *found));
    }
    // One result field gives its value alone; several give an array in the order they were named.
    if (results.size() == 1)
        return results.front();
    return Variant::arrayOf(results);
}

bool TClientDataSet::FindKey(const std::vector<Variant>& keyValues)
{
    checkActive();
    const std::vector<kv::SortKey> keys = activeSortKeys();
    if (keys.empty())
        fail(QStringLiteral("No index currently active"));
    // Fewer values than index fields match on the leading fields only.
    if (keyValues.empty() || keyValues.size() > keys.size())
        fail(QStringLiteral("%1 key values given for an index of %2 fields").arg(keyValues.size()).arg(keys.size()));
    QStringList names;
    // The key's store column is used as an index into dataFields_ to get back the field name.
    for (std::size_t index = 0; index < keyValues.size(); ++index)
        names.append(dataFields_[std::size_t(keys[index].column)]->FieldName());
    // Locate is called with no options, so the match is case-sensitive even for a case-insensitive
    // index, and it is a linear scan in index order.
    const Variant values = keyValues.size() == 1 ? keyValues.front() : Variant::arrayOf(keyValues);
    return Locate(names.join(u';'), values, 0);
}
