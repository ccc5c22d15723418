// DataSetTableModel: shows the records of a data source's data set to Qt item
// views: one row per record (a record being inserted is a row too), one column
// per visible field in field order, the field's display text in each cell
// (through its OnGetText), its DisplayLabel as the column title, and a check
// state for fields the data set's control-type list shows as "CheckBox".
//
// It keeps nothing per row: every cell is read from the data set when a view
// asks, so a million records cost no more than the rows on screen. It follows
// the data set through the data source's notifications (reset on a changed
// record set, inserted rows for an appended packet, changed cells for a changed
// record) and, with fetch on demand, asks for the next packet when a view
// scrolls to the end. Editing a cell moves the data set to that record, puts it
// in edit state and sets the field's text; posting is left to the caller.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class TDataSource;
class TField;

namespace kv {

class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { BookmarkRole = Qt::UserRole + 1, FieldNameRole };

    explicit DataSetTableModel(TDataSource* source, QObject* parent = nullptr);

    TDataSource* dataSource() const { return source_; }
    void setDataSource(TDataSource* source);
    TField* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;
    int currentRow() const { return currentRow_; }
    // The message of the last edit that the data set refused, or empty.
    QString lastError() const { return lastError_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void currentRowChanged(int row);

private:
    void handleDataEvent(int event, TField* field, qint64 info);
    void reset();
    void rebuildColumns();
    int shownRecordCount() const;
    bool isCheckBox(TField* field, QString* checkedValue) const;

    QPointer<TDataSource> source_;
    QMetaObject::Connection connection_;
    QList<QPointer<TField>> columns_;
    int rows_ = 0;
    int currentRow_ = -1;
    QString lastError_;
};

} // namespace kv
