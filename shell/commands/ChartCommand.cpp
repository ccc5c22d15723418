/*
 * Implements the chart script command: it looks up the named component through the form commands,
 * requires a QChartView and walks its chart's series in order. Bar series are flattened so that
 * each bar set prints as its own series at x values 0, 1, 2 and so on, while XY series print their
 * points as they stand. One SeriesPrinter numbers the printed series across the whole chart.
 */
#include "ChartCommand.h"

#include "ShellOutput.h"
#include "platform/automation/AutomationError.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QXYSeries>
#include <QAbstractBarSeries>

namespace kvshell {

namespace {

QString number(double value)
{
    // Fifteen significant digits in 'g' format: 3.0 prints as 3, 2.5 as 2.5 and 1e20 as 1e+20.
    return QString::number(value, 'g', 15);
}

// The category labels along the chart's horizontal axis that `series` uses, if
// it is a category axis.
QStringList categoriesOf(QAbstractSeries& series)
{
    // Only a horizontal QBarCategoryAxis counts; with none, the list is empty and every label
    // falls back to the x number.
    for (QAbstractAxis* axis : series.attachedAxes()) {
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis); categories && axis->orientation() == Qt::Horizontal)
            return categories->categories();
    }
    return {};
}

class SeriesPrinter {
public:
    void print(const QString& title, const QStringList& categories, const QList<QPointF>& points)
    {
        ShellOutput::line(QStringLiteral("series %1 %2").arg(title).arg(points.size()));
        for (const QPointF& point : points) {
            // The x value is rounded to pick a category: with [Jan, Feb], x 1.0 prints Feb, while
            // x 2 or -1 falls outside and prints as the number.
            const int category = qRound(point.x());
            const QString label = category >= 0 && category < categories.size() ? categories.at(category)
                                                                                 : number(point.x());
            ShellOutput::line(QStringLiteral("point %1 %2 %3").arg(index_).arg(label, number(point.y())));
        }
        // The index advances once per series, after its points, so each point line carries the
        // index of the series line above it.
        ++index_;
    }

private:
    int index_ = 0;
};

} // namespace

void ChartCommand::registerInto(ScriptRunner& runner)
{
    runner.addCommand(QStringLiteral("chart"), [this](const QString& name) { run(name); });
}

void ChartCommand::run(const QString& name) const
{
    if (name.isEmpty())
        throw kv::AutomationError(QStringLiteral("chart needs NAME"));
    // component() already throws for an unknown name; this check catches a widget that exists but
    // is no chart view.
    auto* view = qobject_cast<QChartView*>(form_.component(name));
    if (!view)
        throw kv::AutomationError(QStringLiteral("%1 is not a chart").arg(name));
    SeriesPrinter printer;
    for (QAbstractSeries* series : view->chart()->series()) {
        const QStringList categories = categoriesOf(*series);
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) {
                QList<QPointF> points;
                // Bar values are placed at their positions 0, 1, 2 and so on, so they line up with
                // the category labels in order.
                for (int index = 0; index < set->count(); ++index)
                    points.append(QPointF(index, set->at(index)));
                printer.print(set->label(), categories, points);
            }
        } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            // Series of any other type print nothing and take no index.
            printer.print(xy->name(), categories, xy->points());
        }
    }
}

} // namespace kvshell
