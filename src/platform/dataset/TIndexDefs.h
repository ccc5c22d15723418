// TIndexDefs: the named indexes of a client data set. An index orders the
// records by one or more fields (names separated by ";"); DescFields lists the
// fields sorted descending, CaseInsFields those compared without regard to case,
// and the ixDescending option turns every field descending. Selecting an index by
// name (TClientDataSet::SetIndexName) sorts the data set by it.
//
// Changing a definition does not re-sort by itself: select it again.
#pragma once

#include <QList>
#include <QString>

enum TIndexOption {
    ixPrimary = 0x1,
    ixUnique = 0x2,
    ixDescending = 0x4,
    ixCaseInsensitive = 0x8,
};
using TIndexOptions = int;

struct TIndexDef {
    QString Name;
    QString Fields;
    QString DescFields;
    QString CaseInsFields;
    TIndexOptions Options = 0;
};

class TIndexDefs {
public:
    TIndexDef& Add(const QString& name, const QString& fields, TIndexOptions options = 0)
    {
        TIndexDef definition;
        definition.Name = name;
        definition.Fields = fields;
        definition.Options = options;
        items_.append(definition);
        return items_.last();
    }
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    TIndexDef& operator[](int index) { return items_[index]; }
    const TIndexDef& operator[](int index) const { return items_[index]; }
    int IndexOf(const QString& name) const
    {
        for (int index = 0; index < items_.size(); ++index) {
            if (items_[index].Name.compare(name, Qt::CaseInsensitive) == 0)
                return index;
        }
        return -1;
    }
    // The definition of that name, or nullptr.
    TIndexDef* Find(const QString& name)
    {
        const int index = IndexOf(name);
        return index < 0 ? nullptr : &items_[index];
    }

private:
    QList<TIndexDef> items_;
};
