/*
 * Adapts an open TClientDataSet, reached through a TDataSource, to a Qt table model without
 * copying any values. setDataSource subscribes to the source's dataEvent, and handleDataEvent
 * turns each event into the narrowest notification it can: changed cells, appended rows or a moved
 * current row. When no narrower notification fits, it falls back to reset, which rebuilds the
 * visible-field column list, the row count and the current row. Cells are read on demand through
 * the data set's shown-row accessors, so rows_ and columns_ are the only cached state, and they
 * change only between begin and end notifications. setData moves the cursor, enters edit state and
 * sets the text, keeping any refusal message in lastError_.
 */
#include "platform/dataset/DataSetTableModel.h"

#include "platform/dataset/SilentAbort.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

namespace kv {

namespace {

// Gives the data set only when a source exists, has one, and it is open; every model method goes
// through this, so a closed or detached data set reads as an empty table.
TClientDataSet* activeDataSet(const TDataSource* source)
{
    if (!source || !source->DataSet() || !source->DataSet()->Active())
        return nullptr;
    return source->DataSet();
}

} // namespace

DataSetTableModel::DataSetTableModel(TDataSource* source, QObject* parent) : QAbstractTableModel(parent)
{
    setDataSource(source);
}

void DataSetTableModel::setDataSource(TDataSource* source)
{
    // Dropping the old connection first means events from a previously shown source no longer
    // reach this model.
    if (connection_)
        disconnect(connection_);
    source_ = source;
    if (source_)
        connection_ = connect(source_, &TDataSource::dataEvent, this, &DataSetTableModel::handleDataEvent);
    // With a null source this leaves zero rows and zero columns.
    reset();
}

int DataSetTableModel::shownRecordCount() const
{
    const TClientDataSet* dataSet = activeDataSet(source_);
    // The count includes the record being inserted, so it can be one more than the stored records.
    return dataSet ? dataSet->ShownRecordCount() : 0;
}

void DataSetTableModel::rebuildColumns()
{
    columns_.clear();
    const TClientDataSet* dataSet = activeDataSet(source_);
    if (!dataSet)
        return;
    // Only visible fields become columns, in field order, so a column number is not a field index;
    // fieldAt and columnOf translate between them.
    for (TField* field : dataSet->Fields()) {
        if (field->Visible())
            columns_.append(field);
    }
}

void DataSetTableModel::reset()
{
    // The counts change only inside begin/end, so a view never reads the new row count against the
    // old columns.
    beginResetModel();
    rebuildColumns();
    rows_ = shownRecordCount();
    const TClientDataSet* dataSet = activeDataSet(source_);
    currentRow_ = dataSet ? dataSet->ShownCurrentRow() : -1;
    endResetModel();
}

// Each case either emits a precise notification and returns, or breaks out to the full reset at
// the end.
void DataSetTableModel::handleDataEvent(int event, TField* field, qint64 info)
{
    const TClientDataSet* dataSet = activeDataSet(source_);
    switch (event) {
    case deFieldChange:
    case deRecordChange: {
        const int row = dataSet ? dataSet->ShownCurrentRow() : -1;
        // A current row outside the model's rows, or no columns, emits nothing and does not reset.
        if (row >= 0 && row < rows_ && !columns_.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
        return;
    }
    case deUpdateState: {
        // Entering edit state changes one row; entering or leaving insert state adds or drops one.
        const int row = dataSet ? dataSet->ShownCurrentRow() : -1;
        // When the shown count still equals rows_, only the current row's cells changed (edit
        // state entered or left). A differing count means an insert row came or went, which falls
        // through to the reset.
        if (dataSet && shownRecordCount() == rows_ && row >= 0 && row < rows_ && !columns_.isEmpty()) {
            emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
            return;
        }
        break;
    }
    case deDataSetScroll:
        // A scroll changes only the cursor, not the data, so there is no reset and no dataChanged.
        currentRow_ = dataSet ? dataSet->ShownCurrentRow() : -1;
        emit currentRowChanged(currentRow_);
        return;
    case deRecordsAppended: {
        const int now = shownRecordCount();
        // Rows are inserted only when info equals the model's row count and the data set now shows
        // more. For example, rows_ 100, info 100 and now 150 inserts rows 100 to 149; any other
        // combination resets.
        if (info == rows_ && now > rows_) {
            beginInsertRows(QModelIndex(), rows_, now - 1);
            rows_ = now;
            endInsertRows();
            return;
        }
        break;
    }
    default:
        break;
    }
    Q_UNUSED(field);
    // Reset recomputes currentRow_, so the signal is sent after it.
    reset();
    emit currentRowChanged(currentRow_);
}

TField* DataSetTableModel::fieldAt(int column) const
{
    // columns_ holds QPointers, so a field deleted since the last rebuild reads as null here, just
    // like an out-of-range column.
    return column >= 0 && column < columns_.size() ? columns_[column].data() : nullptr;
}

int DataSetTableModel::columnOf(const QString& fieldName) const
{
    for (int column = 0; column < columns_.size(); ++column) {
        // Names match ignoring case, and columns whose field is gone are skipped; the first match
        // wins and no match gives -1.
        if (columns_[column] && columns_[column]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : rows_;
}

int DataSetTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

bool DataSetTableModel::isCheckBox(TField* field, QString* checkedValue) const
{
    // ControlTypeOf gives the parts after the field name. For the entry "Active;CheckBox;T" the
    // checked value is "T"; for "Active;CheckBox", or an empty third part, it is "Y".
    const QStringList parts = field->DataSet()->ControlTypeOf(field->FieldName());
    if (parts.isEmpty() || parts.first().trimmed().compare(QLatin1String("CheckBox"), Qt::CaseInsensitive) != 0)
        return false;
    if (checkedValue)
        *checkedValue = parts.size() > 1 && !parts[1].isEmpty() ? parts[1] : QStringLiteral("Y");
    return true;
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const
{
    TClientDataSet* dataSet = activeDataSet(source_);
    TField* field = fieldAt(index.column());
    // The row is checked against the data set's own count too, since the data set can shrink
    // before the model has been told.
    if (!dataSet || !field || index.row() < 0 || index.row() >= rows_ || index.row() >= dataSet->ShownRecordCount())
        return {};
    // A view paints inside Qt's event loop, where an exception must not escape:
    // a cell whose text cannot be made shows empty.
    try {
        switch (role) {
        case Qt::DisplayRole:
            return dataSet->DisplayTextAt(index.row(), *field);
        case Qt::EditRole:
            return dataSet->EditTextAt(index.row(), *field);
        case Qt::CheckStateRole: {
            QString checked;
            if (!isCheckBox(field, &checked))
                return {};
            // A cell is checked only when its value is not null or empty and its edit text equals
            // the checked value exactly, with case.
            return dataSet->ValueAt(index.row(), *field).isEmptyOrNull()
                    || dataSet->EditTextAt(index.row(), *field) != checked
                ? Qt::Unchecked
                : Qt::Checked;
        }
        case Qt::TextAlignmentRole:
            // Numeric kinds align right; booleans, dates and texts align left.
            return isNumericType(field->DataType()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                    : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        case BookmarkRole:
            return QVariant::fromValue(qint64(dataSet->BookmarkAt(index.row())));
        case FieldNameRole:
            return field->FieldName();
        default:
            return {};
        }
    } catch (const std::exception&) {
        // Text roles get an empty string and other roles get nothing, so a failing cell paints
        // blank.
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(QString()) : QVariant();
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        TField* field = fieldAt(section);
        if (!field)
            return {};
        if (role == Qt::DisplayRole)
            return field->DisplayLabel();
        if (role == FieldNameRole)
            return field->FieldName();
        return {};
    }
    // The vertical header numbers rows from 1.
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const
{
    TField* field = fieldAt(index.column());
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only when its field reports CanModify.
    if (field->CanModify())
        result |= Qt::ItemIsEditable;
    return result;
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TClientDataSet* dataSet = activeDataSet(source_);
    TField* field = fieldAt(index.column());
    // Only EditRole writes; other roles are refused.
    if (!dataSet || !field || role != Qt::EditRole || index.row() >= rows_)
        return false;
    lastError_.clear();
    try {
        // SetRecNo counts from 1, so view row 4 is record 5. It also posts or cancels a pending
        // edit of another record before moving, which can throw.
        if (dataSet->ShownCurrentRow() != index.row())
            dataSet->SetRecNo(index.row() + 1);
        // Edit does nothing when already editing, so several cells of one record share one edit.
        dataSet->Edit();
        field->SetText(value.toString());
        return true;
    } catch (const SilentAbort&) {
        // The field's validation has told the user already.
        return false;
    } catch (const std::exception& error) {
        // The view only sees false; lastError() gives the reason afterwards.
        lastError_ = QString::fromUtf8(error.what());
        return false;
    }
}

bool DataSetTableModel::canFetchMore(const QModelIndex& parent) const
{
    const TClientDataSet* dataSet = activeDataSet(source_);
    // Fetching applies only at top level, with fetch on demand on and records still on the server.
    return !parent.isValid() && dataSet && dataSet->FetchOnDemand() && !dataSet->AllRecordsFetched();
}

void DataSetTableModel::fetchMore(const QModelIndex& parent)
{
    TClientDataSet* dataSet = activeDataSet(source_);
    if (parent.isValid() || !dataSet)
        return;
    try {
        // Qt calls fetchMore from view code, so a failure cannot escape and is kept in lastError_
        // instead.
        dataSet->GetNextPacket();
    } catch (const std::exception& error) {
        lastError_ = QString::fromUtf8(error.what());
    }
}

} // namespace kv
