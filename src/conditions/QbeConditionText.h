// QbeConditionText: the texts the query-by-example dialog sends to the server.
// A grid row of field label, operator caption, value and logic word becomes
// one condition term; the rows together become the condition; the advanced
// page turns one field, operator and value into a parenthesised term; the
// sort list becomes an order text. The spacing is fixed: saved schemes and
// the server compare these texts.
//
// Values are data. A value that is quoted has every quote inside it doubled,
// so typed text can never end the literal. A number value is read as a number
// and written back (a value that does not read gives no term at all); the
// pieces of an "IN" list on a number field must each read as a number. What
// is not quoted here (an "IN" list on a text field is quoted piece by piece)
// never reaches the text. Free-hand text belongs to the server's guard.
//
// Pure functions over plain values; no widgets, no state, no errors.
#pragma once

#include "conditions/TRecordInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

// One operator: its caption ("等于") and its SQL text ("=", "LLIKE" ...).
struct QbeOperator {
    QString caption;
    QString sqlText;
};

// The default operator table, in order, and the table read from the
// translatable "caption\tSQL" lines (lines without a tab are skipped; no
// usable line gives the default).
QList<QbeOperator> defaultQbeOperators();
QList<QbeOperator> parseQbeOperators(const QString& lines);
// "caption\tSQL" lines of a table, as the translatable text holds them.
QString qbeOperatorLines(const QList<QbeOperator>& operators);

// One grid row as the user sees it.
struct QbeRow {
    QString field;     // display label
    QString op;        // operator caption
    QString value;
    QString logic;     // "AND" or "OR"
};

// How dated values reach their stored form: `dateMask` and `yearMonthMask` are
// the data module's masks, `dateKind` its date type (1 YYYYMMDD, 2 MMDDYYYY,
// 3 DDMMYYYY, 4 YYMMDD, 5 YYYMMDD, else none), `separator` its date separator
// and `yearMonthToStored` its year-month conversion.
struct QbeDateRules {
    QString dateMask;
    QString yearMonthMask;
    int dateKind = 1;
    QString separator = QStringLiteral("/");
    std::function<QString(const QString&)> yearMonthToStored;
};

// The stored "YYYYMMDD" of a typed date by the rules; empty when unreadable.
QString qbeStoredDate(const QString& value, const QbeDateRules& rules);

// The term of one row, with its logic word after one blank ("TA001 = 'X' AND");
// empty when the row yields nothing.
QString qbeRowText(const QbeRow& row, const TRecordInfoList& catalogue, const QList<QbeOperator>& operators,
                   const QbeDateRules& rules);

// The condition of all rows: " (t) AND (u) " (see the .cpp); empty when no row yields a term.
QString qbeGridCondition(const QList<QbeRow>& rows, const TRecordInfoList& catalogue,
                         const QList<QbeOperator>& operators, const QbeDateRules& rules);

// The advanced page's term for one field (see the .cpp); `operatorIndex` 0..8
// as the operator combo lists them. Empty when nothing is added (a date-part
// field without SQL type 0, an unreadable number, an operator out of range).
struct QbeAdvancedTerm {
    QString tableName;
    QString fieldName;
    FieldType fieldType = FieldType::String;
    bool inSelectList = false;
    int operatorIndex = 0;
    QString value;
    int sqlType = 0;
};
QString qbeAdvancedCondition(const QbeAdvancedTerm& term);

// The nine captions of the advanced page's operator combo.
QStringList qbeAdvancedOperatorCaptions();

// One sort entry: the field name, whether it is in the select list, descending.
struct QbeSortEntry {
    QString fieldName;
    bool inSelectList = false;
    bool descending = false;
};
// "T.A asc,B desc": qualified with the table unless in the select list.
QString qbeSortText(const QList<QbeSortEntry>& entries, const QString& tableName);

} // namespace kv
