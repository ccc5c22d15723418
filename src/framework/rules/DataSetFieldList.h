// DataSetFieldList: the field lists the browse form keeps as text, such as its
// required fields and its price and amount fields: entries separated by ";",
// each a data set name, ":" and field names separated by ","
// ("cdsMain:MA001,MA002;cdsBody:TD003").
//
// Parse reads such a text (blanks around names dropped, empty names and
// entries without ":" left out); Merge adds the fields of another list to the
// entry of their data set, comparing data set and field names without regard
// to case, so each data set keeps one entry and each field appears once; Text
// writes the list back. Plain values, no look-up of data sets or fields.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

class DataSetFieldList {
public:
    struct Entry {
        QString dataSetName;
        QStringList fieldNames;
        bool operator==(const Entry&) const = default;
    };

    DataSetFieldList() = default;
    static DataSetFieldList Parse(const QString& text);

    const QList<Entry>& entries() const { return entries_; }
    // The fields listed for a data set (name compared without case); empty when none.
    QStringList FieldsOf(const QString& dataSetName) const;
    void Merge(const DataSetFieldList& other);
    QString Text() const;

private:
    Entry* find(const QString& dataSetName);
    void MergeEntry(const Entry& added);

    QList<Entry> entries_;
};

} // namespace kv
