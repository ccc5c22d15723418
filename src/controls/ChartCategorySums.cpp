/*
 * Groups the data set's shown rows by the display text of the category field, and sums the bar and
 * line fields for each group. Groups keep the order in which their labels first appear. A hash
 * maps each label to its index in the result list, so each row needs only one lookup.
 */
#include "controls/ChartCategorySums.h"

#include "platform/automation/Variant.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <QHash>

namespace kv {

namespace {

double valueAt(TClientDataSet& dataSet, int row, TField& field)
{
    return dataSet.IsNullAt(row, field) ? 0.0 : dataSet.ValueAt(row, field).toDouble();
}

} // namespace

QList<ChartCategory> chartCategorySums(TClientDataSet& dataSet, const QString& categoryField,
                                       const QString& barField, const QString& lineField)
{
    if (!dataSet.Active())
        return {};
    TField* category = dataSet.FindField(categoryField);
    TField* bar = dataSet.FindField(barField);
    TField* line = dataSet.FindField(lineField);
    if (!category || !bar || !line)
        return {};
    QList<ChartCategory> categories;
    QHash<QString, qsizetype> indexOfLabel;
    const int rowCount = dataSet.ShownRecordCount();
    for (int row = 0; row < rowCount; ++row) {
        const QString label = dataSet.DisplayTextAt(row, *category);
        auto found = indexOfLabel.constFind(label);
        if (found == indexOfLabel.constEnd()) {
            // Example: rows labelled A, B, A put A at index 0 and B at index 1, and the third row
            // adds into A's sums.
            found = indexOfLabel.insert(label, categories.size());
            categories.append({label});
        }
        ChartCategory& sums = categories[*found];
        sums.barSum += valueAt(dataSet, row, *bar);
        sums.lineSum += valueAt(dataSet, row, *line);
    }
    return categories;
}

} // namespace kv
