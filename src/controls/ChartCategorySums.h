// ChartCategorySums: the points a bar-and-line chart shows for a data set: one
// category per distinct display text of the category field, in the order the
// data set shows its rows (its sort order: the first row of a category places
// it), and per category the sums of the bar field and of the line field over
// the category's rows. A null value adds nothing.
//
// It reads the rows the data set shows without moving its cursor (the rows
// fetched so far), and never changes the data set. An inactive data set, or a
// field it lacks, gives no categories. GUI thread only, like the data set.
#pragma once

#include <QList>
#include <QString>

class TClientDataSet;

namespace kv {

struct ChartCategory {
    QString label;
    double barSum = 0;
    double lineSum = 0;
};

QList<ChartCategory> chartCategorySums(TClientDataSet& dataSet, const QString& categoryField,
                                       const QString& barField, const QString& lineField);

} // namespace kv
