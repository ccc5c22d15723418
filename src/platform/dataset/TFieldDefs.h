// TFieldDefs: the list of field definitions of a client data set: name, type,
// size and whether a value is required. A local data set is created from them
// (CreateDataSet); a data set opened from a provider fills them from the packet.
// They describe columns only; the TField objects are what forms work with.
#pragma once

#include "platform/dataset/FieldType.h"

#include <QList>
#include <QString>

struct TFieldDef {
    QString Name;
    kv::FieldType DataType = kv::FieldType::String;
    int Size = 0;
    bool Required = false;
};

class TFieldDefs {
public:
    TFieldDef& Add(const QString& name, kv::FieldType dataType, int size = 0, bool required = false)
    {
        items_.append(TFieldDef{name, dataType, size, required});
        return items_.last();
    }
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    const TFieldDef& operator[](int index) const { return items_[index]; }
    int IndexOf(const QString& name) const
    {
        for (int index = 0; index < items_.size(); ++index) {
            if (items_[index].Name.compare(name, Qt::CaseInsensitive) == 0)
                return index;
        }
        return -1;
    }
    const QList<TFieldDef>& items() const { return items_; }

private:
    QList<TFieldDef> items_;
};
