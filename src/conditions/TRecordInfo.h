// TRecordInfo and TRecordInfoList: the field catalogue of the query-by-example
// dialog. One TRecordInfo per field the dialog offers: its display label, the
// edit mask and pick list of the control that shows it on the calling form,
// the text that addresses it in SQL, its type and whether it is a check box.
// TRecordInfoList keeps them in field order, keyed by field name, and finds
// them by display label (case-insensitively) as the grid shows labels.
//
// Which fields enter and what their SQL name is are decided here
// (qbeSqlName, isQbeOfferedType); reading the calling form's controls is the
// dialog's business. Plain values; no widgets, no errors.
#pragma once

#include "platform/dataset/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct TRecordInfo {
    QString fieldName;
    QString displayLabel;
    QString editMask;
    QStringList pickList;   // "caption" or "caption\tcode"
    QString sqlName;
    kv::FieldType fieldType = kv::FieldType::String;
    bool checkBox = false;

    bool IsNumber() const;
    // The code of the pick-list item whose caption is `value`; nullopt when no
    // item has that caption (an item without a code gives an empty code).
    std::optional<QString> CodeOf(const QString& value) const;
};

class TRecordInfoList {
public:
    void Clear() { infos_.clear(); }
    void Add(const TRecordInfo& info) { infos_.append(info); }
    int Count() const { return int(infos_.size()); }
    const TRecordInfo& At(int index) const { return infos_.at(index); }
    const TRecordInfo* FindByName(const QString& fieldName) const;
    const TRecordInfo* FindByLabel(const QString& displayLabel) const;
    // "FIELD=label" lines, in field order.
    QStringList Lines() const;

private:
    QList<TRecordInfo> infos_;
};

namespace kv {

// The select list the dialog uses for the table "ATTACH" in place of the form's.
QString attachSelectList();

// Text and number fields are offered; every other type is not.
bool isQbeOfferedType(FieldType type);
bool isQbeNumberType(FieldType type);

// The SQL name of `fieldName`: "TABLE.FIELD" for the ERP's numbered columns
// (a name ending in two digits of at least 01) and for the table "ATTACH";
// else the select-list expression in front of the name (from the last ","
// before it) when the name is a whole word of the list, else "TABLE.FIELD".
// Nullopt when the field is not offered (an empty select list and a name
// that is not a numbered column).
std::optional<QString> qbeSqlName(const QString& fieldName, const QString& tableName, const QString& selectList);

// True when the name ends in two digits forming a number of at least 1.
bool isNumberedColumn(const QString& fieldName);

} // namespace kv
