// VenQ31MonthChart: the chart of the monthly statistics, chtMonth, beside the
// result grid. After a query of the monthly-statistics page it shows, per month
// of the result, a bar of the received quantity (LB004) and a point of a line of
// the received amount (LB005), each the sum over the month's items, in the
// order the grid shows the months; after a query of any other page it is hidden
// and reads nothing, so the grid has the page to itself.
//
// The sums are what a buyer compares month by month: a month holds one row per
// item, and the item range of the page narrows the chart to the items asked for.
// Tooltips show the sums as the user's number switches show the result's own
// quantity and amount (the amount in the company currency).
//
// The chart is a child of the result page (owned by it); this object only places
// and drives it and is owned by the form. GUI thread only.
#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class TDBBarLineChart;
class TFDBGrid;
class TdmKvQuery;

class VenQ31MonthChart {
public:
    static constexpr int MonthlyPage = 6;

    // Puts the chart right of `grid` in the result page's layout; `companyCurrency`
    // gives the currency the amounts are shown in.
    VenQ31MonthChart(QWidget& resultPage, TFDBGrid& grid, TdmKvQuery& module, std::function<QString()> companyCurrency);
    // The chart outlives this object (its page owns it): it is left unbound.
    ~VenQ31MonthChart();
    VenQ31MonthChart(const VenQ31MonthChart&) = delete;
    VenQ31MonthChart& operator=(const VenQ31MonthChart&) = delete;

    // Shows the chart for a result of `queriedPage`, or hides it.
    void FollowQuery(int queriedPage);
    // Shows the values again (the number switches changed).
    void Refresh();

    TDBBarLineChart* Chart() const;

private:
    QString ValueText(const QString& fieldName, double value) const;

    QPointer<TDBBarLineChart> chart_;
    TdmKvQuery& module_;
    std::function<QString()> companyCurrency_;
};
