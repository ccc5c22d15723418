// ResultLabels: the column labels and display types the query server sends with
// a result ("DisplayLabels"), and how they dress the result data set.
//
// The text holds one item per result field in field order, separated by ";";
// each item is LABEL "$" TYPE "$" LEVEL. CR/LF pairs are removed first. TYPE
// (trimmed, any case) picks the display: "D" date, "Y" year, "YM" year-month,
// "S" seconds as h:m:s, "L" a check box with the values "Y" and "N", anything
// else plain text. An empty label hides its field; LEVEL is kept but unused.
//
// Applying changes only field labels, visibility, widths, get-text handlers and
// the data set's control-type list; it never touches the rows. Items beyond the
// last field are ignored, fields beyond the last item keep their settings.
#pragma once

#include "framework/data/DateTextSettings.h"

#include <QList>
#include <QString>

class TClientDataSet;

namespace kv {

struct ResultLabel {
    QString label;
    QString type;    // trimmed, upper-cased
    QString level;

    bool operator==(const ResultLabel&) const = default;
};

QList<ResultLabel> parseResultLabels(const QString& labelText);

// Display texts of the result types.
QString resultYearText(const QString& value, const DateTextSettings& settings);
QString resultYearMonthText(const QString& stored, const DateTextSettings& settings);

void applyResultLabels(TClientDataSet& result, const QList<ResultLabel>& labels,
                       const DateTextSettings& settings);

} // namespace kv
