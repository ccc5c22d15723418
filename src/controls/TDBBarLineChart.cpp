/*
 * Draws one bar series and one line series per category from the bound data source's data set, and
 * rebuilds them on every data event except a cursor move. SetDataSource and SetFields both end in
 * Refresh, which gets per-category sums from chartCategorySums and passes them to ShowCategories.
 * ShowCategories tears down all series and axes, stores labels and sums in three parallel lists,
 * then builds the series, one shared category axis and two value axes. The stored lists outlive
 * each build, so hover tooltips can read them by index. Export is enabled only while categories
 * exist, and ExportPicture checks that flag before asking for a file.
 */
#include "controls/TDBBarLineChart.h"

#include "controls/ChartCategorySums.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataEvent.h"
#include "platform/dataset/TDataSource.h"
#include "platform/dataset/TField.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCursor>
#include <QFontMetrics>
#include <QLineSeries>
#include <QPixmap>
#include <QSaveFile>
#include <QToolTip>
#include <QValueAxis>
#include <utility>

namespace {

const QString ExportCaption = QStringLiteral("导出图片");
// The part of the chart's width its plot area takes, about, beside the two value axes.
constexpr double PlotShare = 0.7;

// Series ids passed to ShowToolTip and PointToolTip; their values are the 0 and 1 that
// PointToolTip's series argument expects.
enum SeriesIndex { BarSeries = 0, LineSeries = 1 };

// Whole numbers on an axis whose range is wide enough for them.
void setLabelFormat(QValueAxis& axis)
{
    // Rounding the range to nice tick values comes first, so the width test sees the final range:
    // a range of 0 to 40 (width 40) gets "%.0f", a range of 0 to 4 (width 4) gets "%.2f".
    axis.applyNiceNumbers();
    axis.setLabelFormat(axis.max() - axis.min() >= 10 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
}

QValueAxis* valueAxis(const QString& title, const QColor& color)
{
    // The axis is made without a parent; the chart takes it over when ShowCategories adds it, and
    // the next rebuild removes and deletes it.
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelsColor(color);
    axis->setTitleBrush(color);
    return axis;
}

} // namespace

// The view is given its chart at once: a view made without one makes a chart of
// its own, which setChart would only release, never delete.
TDBBarLineChart::TDBBarLineChart(QWidget* owner)
    : QChartView(new QChart, owner)
{
    chart()->legend()->setAlignment(Qt::AlignBottom);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(280);

    // With the ActionsContextMenu policy set below, the right-click menu is the view's action
    // list, so adding the action is all it takes to show it; it starts disabled because nothing is
    // drawn yet.
    exportAction_ = new QAction(QStringLiteral("导出图片(&P)..."), this);
    exportAction_->setObjectName(QStringLiteral("miChartPicture"));
    exportAction_->setEnabled(false);
    connect(exportAction_, &QAction::triggered, this, [this] { ExportPicture(); });
    addAction(exportAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

TDBBarLineChart::~TDBBarLineChart() = default;

void TDBBarLineChart::SetDataSource(TDataSource* source)
{
    // Setting the same source again does nothing, which avoids a second connection and a needless
    // rebuild.
    if (source_ == source)
        return;
    // Every connection from the old source to this view is dropped first, so the old source's
    // events stop rebuilding this chart.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &TDataSource::dataEvent, this, [this](int event, TField*, qint64) { HandleDataEvent(event); });
    Refresh();
}

void TDBBarLineChart::SetFields(const QString& categoryField, const QString& barField, const QString& lineField)
{
    categoryField_ = categoryField;
    barField_ = barField;
    lineField_ = lineField;
    Refresh();
}

void TDBBarLineChart::HandleDataEvent(int event)
{
    // Moving the cursor changes no point.
    if (event != deDataSetScroll)
        Refresh();
}

void TDBBarLineChart::Refresh()
{
    // source_ is a QPointer, so a destroyed source reads as null. No source or no data set yields
    // an empty list, which clears the chart and disables export.
    TClientDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    ShowCategories(dataSet ? kv::chartCategorySums(*dataSet, categoryField_, barField_, lineField_)
                           : QList<kv::ChartCategory>());
}

void TDBBarLineChart::ShowCategories(const QList<kv::ChartCategory>& categories)
{
    QChart* picture = chart();
    // removeAllSeries deletes the old series along with their bar sets, which also ends their
    // hover connections. Axes are removed and then deleted by hand, because removeAxis hands
    // ownership back.
    picture->removeAllSeries();
    const QList<QAbstractAxis*> axes = picture->axes();
    for (QAbstractAxis* axis : axes) {
        picture->removeAxis(axis);
        delete axis;
    }
    // The three lists stay parallel: index i is the same category in each, which PointToolTip
    // relies on.
    categoryLabels_.clear();
    barValues_.clear();
    lineValues_.clear();
    for (const kv::ChartCategory& category : categories) {
        categoryLabels_.append(category.label);
        barValues_.append(category.barSum);
        lineValues_.append(category.lineSum);
    }
    exportAction_->setEnabled(!categories.isEmpty());
    if (categories.isEmpty())
        return;

    auto* bars = new QBarSet(LabelOf(barField_));
    for (double value : std::as_const(barValues_))
        bars->append(value);
    auto* barSeries = new QBarSeries;
    barSeries->append(bars);
    auto* line = new QLineSeries;
    line->setName(LabelOf(lineField_));
    line->setPointsVisible(true);
    // Line points sit at x = 0, 1, 2, ..., which are the category indices, so point i lies over
    // bar i once both series share the category axis.
    for (qsizetype index = 0; index < lineValues_.size(); ++index)
        line->append(double(index), lineValues_.at(index));
    picture->addSeries(barSeries);
    picture->addSeries(line);

    auto* months = new QBarCategoryAxis;
    months->append(categoryLabels_);
    months->setTitleText(LabelOf(categoryField_));
    picture->addAxis(months, Qt::AlignBottom);
    barSeries->attachAxis(months);
    line->attachAxis(months);
    // Each axis takes its series' name and colour, so the reader can match axis to series. The
    // colours are read after addSeries, when the chart's theme has coloured the series.
    QValueAxis* barAxis = valueAxis(bars->label(), bars->color());
    picture->addAxis(barAxis, Qt::AlignLeft);
    barSeries->attachAxis(barAxis);
    QValueAxis* lineAxis = valueAxis(line->name(), line->color());
    picture->addAxis(lineAxis, Qt::AlignRight);
    line->attachAxis(lineAxis);
    // The label formats are set once the axes are attached, so their ranges already come from the
    // data.
    setLabelFormat(*barAxis);
    setLabelFormat(*lineAxis);
    FitCategoryLabels();

    // For bars the hover index is the set index. For the line, the hovered point's x is rounded
    // back to an index, e.g. x 2.0 gives category 2.
    connect(bars, &QBarSet::hovered, this, [this](bool shown, int index) { ShowToolTip(BarSeries, index, shown); });
    connect(line, &QLineSeries::hovered, this,
            [this](const QPointF& point, bool shown) { ShowToolTip(LineSeries, qRound(point.x()), shown); });
}

void TDBBarLineChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    // A new width changes the room each category has, so the labels may have to turn or
    // straighten.
    FitCategoryLabels();
}

// Category labels stand upright when they would not fit side by side, so each
// keeps its whole text.
void TDBBarLineChart::FitCategoryLabels()
{
    const QList<QAbstractAxis*> axes = chart()->axes(Qt::Horizontal);
    for (QAbstractAxis* axis : axes) {
        auto* categories = qobject_cast<QBarCategoryAxis*>(axis);
        if (!categories || categories->count() == 0)
            continue;
        const QFontMetrics metrics(categories->labelsFont());
        int widest = 0;
        for (const QString& label : categories->categories())
            widest = qMax(widest, metrics.horizontalAdvance(label));
        // room is the estimated slot per category. For example, an 800-pixel view with 10
        // categories gives 800 * 0.7 / 10 = 56 pixels; a widest label of 50 plus two average
        // characters of 7 (64 in all) exceeds it, so the labels turn to -90 degrees.
        const double room = width() * PlotShare / categories->count();
        categories->setLabelsAngle(widest + 2 * metrics.averageCharWidth() > room ? -90 : 0);
    }
}

TField* TDBBarLineChart::FieldNamed(const QString& name) const
{
    TClientDataSet* dataSet = source_ ? source_->DataSet() : nullptr;
    // Null when there is no source, no data set, or no field of that name.
    return dataSet ? dataSet->FindField(name) : nullptr;
}

QString TDBBarLineChart::LabelOf(const QString& fieldName) const
{
    const TField* field = FieldNamed(fieldName);
    // Without a matching field, the raw field name serves as the label.
    return field ? field->DisplayLabel() : fieldName;
}

QString TDBBarLineChart::TextOf(const QString& fieldName, double value) const
{
    TField* field = FieldNamed(fieldName);
    // ValueText is used only when both the field and the handler exist. Otherwise the value prints
    // with up to 15 significant digits, e.g. 1234.5 gives "1234.5".
    if (field && ValueText)
        return ValueText(*field, value);
    return QString::number(value, 'g', 15);
}

QString TDBBarLineChart::PointToolTip(int series, int index) const
{
    // The list is picked before the series is checked; an unknown series falls to lineValues_ only
    // to be rejected by the next test.
    const QList<double>& values = series == BarSeries ? barValues_ : lineValues_;
    // The index is checked against the chosen list, and all three lists have the same length, so
    // the categoryLabels_ lookup below is in range.
    if ((series != BarSeries && series != LineSeries) || index < 0 || index >= values.size())
        return {};
    const QString& fieldName = series == BarSeries ? barField_ : lineField_;
    return QStringLiteral("%1\n%2: %3")
        .arg(categoryLabels_.at(index), LabelOf(fieldName), TextOf(fieldName, values.at(index)));
}

void TDBBarLineChart::ShowToolTip(int series, int index, bool shown)
{
    if (shown)
        QToolTip::showText(QCursor::pos(), PointToolTip(series, index), this);
    else
        QToolTip::hideText();
}

QString TDBBarLineChart::WritePicture(const QString& fileName)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched.
    QSaveFile file(fileName);
    // grab renders the view as currently shown, at its present size.
    const QPixmap picture = grab();
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
        return QStringLiteral("图片无法写入 %1: %2").arg(fileName, file.errorString());
    return {};
}

bool TDBBarLineChart::ExportPicture()
{
    // Guards calls made outside the menu while the chart has no points.
    if (!exportAction_->isEnabled())
        return false;
    // The suggested name is the view's objectName plus ".png".
    const QString fileName = kv::DialogService::current().askSaveFileName(
        {ExportCaption, objectName() + QStringLiteral(".png"), QStringLiteral("PNG (*.png)")});
    // An empty name means the user cancelled.
    if (fileName.isEmpty())
        return false;
    const QString error = WritePicture(fileName);
    if (error.isEmpty())
        return true;
    // The error box carries the file name and the system's error text from WritePicture.
    kv::DialogService::showText(kv::DialogType::Error, ExportCaption, error);
    return false;
}
