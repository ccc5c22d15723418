/*
 * Builds the monthly-statistics chart and places it beside the result grid. The constructor
 * creates the chart hidden and binds it to the month, quantity and amount columns and to a tooltip
 * formatter. It then moves the grid into a new row shared with the chart. FollowQuery binds the
 * chart to the body data source and shows it only after a monthly query; Refresh redraws it after
 * the number settings change. The destructor clears the callback and data source, because the
 * page, not this object, owns the chart.
 */
#include "venq31/VenQ31MonthChart.h"

#include "controls/TDBBarLineChart.h"
#include "controls/TFDBGrid.h"
#include "framework/data/ResultNumberFormats.h"
#include "framework/data/TdmKvQuery.h"
#include "platform/dataset/TField.h"

#include <QBoxLayout>

namespace {

// The columns of the result that the chart reads. ValueText matches the amount column's name
// case-insensitively.
const QString MonthField = QStringLiteral("LB003");
const QString QuantityField = QStringLiteral("LB004");
const QString AmountField = QStringLiteral("LB005");

// The grid keeps three parts of the width, the chart two: the grid's columns
// are many, the chart reads at a glance.
constexpr int GridStretch = 3;
constexpr int ChartStretch = 2;

} // namespace

VenQ31MonthChart::VenQ31MonthChart(QWidget& resultPage, TFDBGrid& grid, TdmKvQuery& module,
                                   std::function<QString()> companyCurrency)
    : module_(module)
    , companyCurrency_(std::move(companyCurrency))
{
    chart_ = new TDBBarLineChart(&resultPage);
    chart_->setObjectName(QStringLiteral("chtMonth"));
    chart_->SetFields(MonthField, QuantityField, AmountField);
    // The lambda captures this. The destructor clears it, because the chart lives on after this
    // object and must not call into it.
    chart_->ValueText = [this](TField& field, double value) { return ValueText(field.FieldName(), value); };
    chart_->setVisible(false);

    // When the page's layout is not a box layout, or the grid is not a direct item of it, the
    // chart stays a hidden child of the page and is placed in no layout.
    auto* column = qobject_cast<QBoxLayout*>(resultPage.layout());
    const int gridIndex = column ? column->indexOf(&grid) : -1;
    if (gridIndex < 0)
        return;
    // takeAt hands back the layout item that wraps the grid. Deleting that item frees the item
    // only; the grid itself is added again into the new row below.
    delete column->takeAt(gridIndex);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(&grid, GridStretch);
    row->addWidget(chart_, ChartStretch);
    // The row takes the grid's old index with stretch 1, so it keeps the vertical space the grid
    // had.
    column->insertLayout(gridIndex, row, 1);
}

VenQ31MonthChart::~VenQ31MonthChart()
{
    if (!chart_)
        return;
    chart_->ValueText = nullptr;
    chart_->SetDataSource(nullptr);
}

void VenQ31MonthChart::FollowQuery(int queriedPage)
{
    // Any page number other than MonthlyPage unbinds the chart and hides it, so it reads nothing
    // from other results.
    const bool monthly = queriedPage == MonthlyPage;
    chart_->SetDataSource(monthly ? module_.dsBody() : nullptr);
    // The labels and number formats of the result are complete only now.
    if (monthly)
        chart_->Refresh();
    chart_->setVisible(monthly);
}

TDBBarLineChart* VenQ31MonthChart::Chart() const
{
    return chart_;
}

void VenQ31MonthChart::Refresh()
{
    chart_->Refresh();
}

QString VenQ31MonthChart::ValueText(const QString& fieldName, double value) const
{
    // The company currency is fetched on every call, so the next refresh picks up a changed
    // currency.
    if (fieldName.compare(AmountField, Qt::CaseInsensitive) == 0)
        return kv::amountDisplayText(module_, value, companyCurrency_());
    TField* field = module_.cdsBody()->FindField(fieldName);
    // For a field that is missing from the body, the plain number is shown with up to 15
    // significant digits.
    return field ? kv::quantityDisplayText(module_, *field, value) : QString::number(value, 'g', 15);
}
