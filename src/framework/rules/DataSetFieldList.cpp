/*
 * Reads, merges and writes back lists of field names grouped by data set, keeping one entry per
 * data set in the order first seen.
 */
#include "framework/rules/DataSetFieldList.h"

namespace kv {

DataSetFieldList DataSetFieldList::Parse(const QString& text)
{
    DataSetFieldList list;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        // "cdsMain:" keeps an entry with no fields, which Text writes back as "cdsMain:".
        Entry parsed{part.left(colon).trimmed(), {}};
        if (parsed.dataSetName.isEmpty())
            continue;
        for (const QString& field : part.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!field.trimmed().isEmpty())
                parsed.fieldNames.append(field.trimmed());
        // Merging within the parse joins repeated data sets: "cdsMain:A;cdsMain:a,B" gives one
        // entry "cdsMain:A,B".
        list.MergeEntry(parsed);
    }
    return list;
}

QStringList DataSetFieldList::FieldsOf(const QString& dataSetName) const
{
    // Returns the first match; MergeEntry keeps names unique, so there is only one.
    for (const Entry& entry : entries_)
        if (entry.dataSetName.compare(dataSetName, Qt::CaseInsensitive) == 0)
            return entry.fieldNames;
    return {};
}

DataSetFieldList::Entry* DataSetFieldList::find(const QString& dataSetName)
{
    for (Entry& entry : entries_)
        if (entry.dataSetName.compare(dataSetName, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

void DataSetFieldList::Merge(const DataSetFieldList& other)
{
    for (const Entry& added : other.entries_)
        MergeEntry(added);
}

void DataSetFieldList::MergeEntry(const Entry& added)
{
    Entry* entry = find(added.dataSetName);
    if (!entry) {
        // The first spelling of a data set name is kept; later spellings merge into it.
        entries_.append(Entry{added.dataSetName, {}});
        // The pointer is used only before anything else is appended to entries_.
        entry = &entries_.last();
    }
    for (const QString& field : added.fieldNames)
        if (!entry->fieldNames.contains(field, Qt::CaseInsensitive))
            entry->fieldNames.append(field);
}

QString DataSetFieldList::Text() const
{
    QStringList parts;
    for (const Entry& entry : entries_)
        parts.append(entry.dataSetName + QLatin1Char(':') + entry.fieldNames.join(QLatin1Char(',')));
    return parts.join(QLatin1Char(';'));
}

} // namespace kv
