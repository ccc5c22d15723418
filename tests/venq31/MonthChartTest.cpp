// The monthly statistics' chart chtMonth, on the inquiry started as the shell
// starts it: the chart beside the result grid shows the grid's months, in the
// grid's order, with the grid's quantities and amounts; it exports its picture;
// the other pages keep the grid alone.
#include "support/RowNames.h"
#include "support/module/StartedModule.h"

#include "controls/TDBBarLineChart.h"
#include "controls/TFDBGrid.h"
#include "venq31/TfrmVenQ31.h"

#include <QAction>
#include <algorithm>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineSeries>
#include <QTabWidget>
#include <QTest>

namespace {

// The pgBody page whose query shows the month chart; the tests compare it with page 1, after whose
// query the chart is hidden.
constexpr int MonthlyPage = 6;

// What the chart shows, read through Qt Charts as a user's eye would read it.
struct ChartContents {
    QStringList months;
    QStringList seriesTitles;
    QList<double> quantities;
    QList<double> amounts;
};

// Reads every series in order: each bar set adds its label to seriesTitles and its values to
// quantities, and each line series adds its name and its points' y values to amounts. Several bar
// sets would run together in one quantities list. The months come from the bar category axis among
// the horizontal axes, and the last one found wins.
ChartContents contentsOf(const TDBBarLineChart& chart)
{
    ChartContents contents;
    for (QAbstractSeries* series : chart.chart()->series()) {
        if (auto* bars = qobject_cast<QBarSeries*>(series)) {
            for (QBarSet* set : bars->barSets()) {
                contents.seriesTitles.append(set->label());
                for (int index = 0; index < set->count(); ++index)
                    contents.quantities.append(set->at(index));
            }
        } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
            contents.seriesTitles.append(line->name());
            for (const QPointF& point : line->points())
                contents.amounts.append(point.y());
        }
    }
    for (QAbstractAxis* axis : chart.chart()->axes(Qt::Horizontal)) {
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            contents.months = categories->categories();
    }
    return contents;
}

class MonthChart : public kvtest::StartedModule {
protected:
    TDBBarLineChart& chart() const { return component<TDBBarLineChart>(QStringLiteral("chtMonth")); }
    TFDBGrid& grid() const { return component<TFDBGrid>(QStringLiteral("gdMain")); }

    // Picks the page, then F9, and requires pgBody to have switched to index 7, the result page,
    // so a refused or empty query stops the test here.
    void query(int pageIndex)
    {
        page(QStringLiteral("pgBody"), pageIndex);
        pressKeys(QStringLiteral("F9"));
        ASSERT_EQ(component<QTabWidget>(QStringLiteral("pgBody")).currentIndex(), 7) << "no result shown";
    }

    // The grid's texts of the column titled `title`, row by row.
    QStringList gridColumn(const QString& title) const
    {
        // An unknown title gives -1, which EXPECT_GE records without stopping.
        // RowTexts(row).value(-1) then yields an empty string, so the list still has one entry per
        // row.
        const int column = int(grid().ColumnTitles().indexOf(title));
        EXPECT_GE(column, 0) << title.toStdString();
        QStringList texts;
        for (int row = 0; row < grid().model()->rowCount(); ++row)
            texts.append(grid().RowTexts(row).value(column));
        return texts;
    }

    // The value part of each point's tooltip ("2023/01\n进货数量: 1,285").
    QStringList toolTipValues(int series) const
    {
        QStringList values;
        // The loop has no upper bound and ends only at the first empty tooltip, that is, past the
        // series' last point. section(": ", 1) keeps the text after the first ": ", so
        // "2023/01\n进货数量: 1,285" gives "1,285".
        for (int index = 0;; ++index) {
            const QString tip = chart().PointToolTip(series, index);
            if (tip.isEmpty())
                return values;
            values.append(tip.section(QStringLiteral(": "), 1));
        }
    }

    void clickTitle(const QString& title)
    {
        // Looks for the visible section whose header text matches; with duplicates the last one
        // wins. The click lands in the section's centre in viewport coordinates, and settle() lets
        // the sort and the chart's redraw finish before the caller reads them.
        QHeaderView* header = grid().horizontalHeader();
        int logical = -1;
        for (int section = 0; section < header->count(); ++section) {
            if (!header->isSectionHidden(section)
                && grid().model()->headerData(section, Qt::Horizontal).toString() == title)
                logical = section;
        }
        ASSERT_GE(logical, 0) << title.toStdString();
        const QPoint centre(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
        settle();
    }
};

// Series 0 is the bar set (quantities) and series 1 the line (amounts). Each tooltip value must
// equal the grid's text for the same row, so the formatting is compared as well as the number.
TEST_F(MonthChart, ShowsOneBarAndOnePointPerMonthOfTheGrid)
{
    ASSERT_TRUE(start());
    query(MonthlyPage);

    ASSERT_TRUE(chart().isVisible());
    const ChartContents contents = contentsOf(chart());
    EXPECT_EQ(contents.seriesTitles, (QStringList{"进货数量", "进货金额"}));
    const QStringList months = gridColumn(QStringLiteral("年月"));
    ASSERT_EQ(months.size(), 36);   // the first supplier has one row a month
    EXPECT_EQ(months.first(), "2023/01");
    EXPECT_EQ(contents.months, months);
    EXPECT_EQ(contents.quantities.size(), months.size());
    EXPECT_EQ(contents.amounts.size(), months.size());
    EXPECT_EQ(toolTipValues(0), gridColumn(QStringLiteral("进货数量")));
    EXPECT_EQ(toolTipValues(1), gridColumn(QStringLiteral("进货金额")));
    EXPECT_EQ(chart().PointToolTip(0, 0), "2023/01\n进货数量: " + gridColumn(QStringLiteral("进货数量")).first());
    EXPECT_TRUE(chart().ExportAction()->isEnabled());
}

// The title click must move 2023/01 off the first row; otherwise the chart comparisons below would
// pass on the unsorted grid. Either direction is accepted because the test does not fix which way
// a first click sorts.
TEST_F(MonthChart, FollowsTheSortOfATitleClick)
{
    ASSERT_TRUE(start());
    query(MonthlyPage);

    clickTitle(QStringLiteral("进货数量"));
    const QStringList sortedMonths = gridColumn(QStringLiteral("年月"));
    ASSERT_NE(sortedMonths.first(), "2023/01") << "the title click did not sort the grid";
    const ChartContents contents = contentsOf(chart());
    EXPECT_EQ(contents.months, sortedMonths);
    EXPECT_EQ(toolTipValues(0), gridColumn(QStringLiteral("进货数量")));
    EXPECT_EQ(toolTipValues(1), gridColumn(QStringLiteral("进货金额")));
    EXPECT_TRUE(std::is_sorted(contents.quantities.cbegin(), contents.quantities.cend())
                || std::is_sorted(contents.quantities.crbegin(), contents.quantities.crend()));
}

// After another page's query the chart must be hidden and unbound. The grid must get back exactly
// the width it had alone, not just grow.
TEST_F(MonthChart, IsHiddenAfterAQueryOfAnotherPageAndTheGridTakesTheRoom)
{
    ASSERT_TRUE(start());
    query(1);
    EXPECT_FALSE(chart().isVisible());
    EXPECT_EQ(chart().DataSource(), nullptr);
    const int gridAlone = grid().width();

    query(MonthlyPage);
    EXPECT_TRUE(chart().isVisible());
    EXPECT_LT(grid().width(), gridAlone);

    query(1);
    EXPECT_FALSE(chart().isVisible());
    EXPECT_EQ(grid().width(), gridAlone);
}

// At both a small and a large window the chart takes between 30% and 50% of the combined width,
// and its height stays above half the grid's.
TEST_F(MonthChart, SharesTheWidthWithTheGridWhenTheWindowGrows)
{
    ASSERT_TRUE(start());
    query(MonthlyPage);

    for (const QSize size : {QSize(900, 640), QSize(1800, 1000)}) {
        form().resize(size);
        settle();
        const double share = double(chart().width()) / double(chart().width() + grid().width());
        EXPECT_GT(share, 0.3) << size.width();
        EXPECT_LT(share, 0.5) << size.width();
        EXPECT_GT(chart().height(), grid().height() / 2) << size.width();
    }
}

// One export scenario. written is whether the file must exist afterwards, and boxes are the
// expected message lines with "{path}" standing for the full chosen path.
struct ExportCase {
    const char* name;
    bool answered;            // the user chose a file
    const char* fileName;     // in the test's folder; "missing/" names a folder that is not there
    bool written;
    QStringList boxes;
};

const QString ChartFile = QStringLiteral("month.png");

class MonthChartExport : public MonthChart, public ::testing::WithParamInterface<ExportCase> {};

// A file name is queued only when the user answers, so the Cancelled case leaves the request
// unanswered. Either way exactly one file request must be made, with the chart's own object name
// as the suggested file.
TEST_P(MonthChartExport, WritesAReadablePictureOrSaysWhyNot)
{
    const ExportCase& row = GetParam();
    ASSERT_TRUE(start());
    query(MonthlyPage);
    // The file goes beside the test database, so each run writes into its own folder.
    const QString folder = QFileInfo(databasePath()).absolutePath();
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(row.fileName);
    if (row.answered)
        dialogs().queueFileName(path);

    chart().ExportAction()->trigger();

    ASSERT_EQ(dialogs().fileRequests().size(), 1);
    EXPECT_EQ(dialogs().fileRequests().first().caption, "导出图片");
    EXPECT_EQ(dialogs().fileRequests().first().suggestedName, "chtMonth.png");
    EXPECT_EQ(QFile::exists(path), row.written);
    QStringList expectedBoxes;
    for (const QString& box : row.boxes)
        expectedBoxes.append(QString(box).replace(QStringLiteral("{path}"), path));
    EXPECT_EQ(boxes(), expectedBoxes);
    if (row.written) {
        QImage picture;
        ASSERT_TRUE(picture.load(path, "PNG"));
        // The picture's size is divided by its device pixel ratio so that a high-DPI grab is
        // compared with the widget in logical pixels.
        EXPECT_EQ(picture.size() / picture.devicePixelRatio(), chart().size());
    }
}

// FolderMissing points into a folder that does not exist, so the write fails and the error box
// must carry the system's reason after the path.
const ExportCase exportCases[] = {
    {"ChosenFile", true, "month.png", true, {}},
    {"Cancelled", false, "month.png", false, {}},
    {"FolderMissing", true, "missing/month.png", false,
     {"box error 导出图片 :: 图片无法写入 {path}: No such file or directory"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MonthChartExport, ::testing::ValuesIn(exportCases), kvtest::RowName());

} // namespace
