// Painting a screenful of a 1,000,000-record data grid while scrolling by pages:
// the time per frame of TFDBGrid (record colours, a check-box column, a ledger
// money column) against a plain QTableView over the same table model and the
// same records, painted the same size, in the same run.
#include "controls/TFDBGrid.h"
#include "platform/dataset/ControlsDisabledGuard.h"
#include "platform/dataset/DataSetTableModel.h"

#include "RatioReporter.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// A million records, so paging down one screenful at a time rarely wraps back to the top within a
// benchmark's iterations.
constexpr int recordCount = 1000000;
// Both views are resized to this and render into a pixmap of this size, so each frame paints the
// same area.
constexpr QSize screenful(1024, 640);

// One data set and source shared by both benchmarks, so the grid and the plain view read identical
// records.
struct Records {
    TClientDataSet dataSet;
    TDataSource source;

    Records()
    {
        dataSet.setObjectName(QStringLiteral("cdsMain"));
        dataSet.FieldDefs().Add(QStringLiteral("MA001"), kv::FieldType::String, 10);
        dataSet.FieldDefs().Add(QStringLiteral("MA002"), kv::FieldType::String, 10);
        dataSet.FieldDefs().Add(QStringLiteral("MA012"), kv::FieldType::String, 30);
        dataSet.FieldDefs().Add(QStringLiteral("MA045"), kv::FieldType::String, 1);
        dataSet.FieldDefs().Add(QStringLiteral("MA022"), kv::FieldType::String, 8);
        dataSet.FieldDefs().Add(QStringLiteral("AMOUNT"), kv::FieldType::Float);
        dataSet.CreateDataSet();
        fill();
        dataSet.First();
        // MA045 holds only "Y" or "N" (see fill), the two values this entry names for its
        // check-box column.
        dataSet.ControlType = QStringList{QStringLiteral("MA045;CheckBox;Y;N")};
        source.SetDataSet(&dataSet);
    }

    void fill()
    {
        // The guard stays alive for the whole loop, so every one of the million Append/Post pairs
        // happens under it.
        kv::ControlsDisabledGuard quiet(dataSet);
        const QStringList names{QStringLiteral("东方精密"), QStringLiteral("南山五金"), QStringLiteral("西湖电子")};
        for (int record = 0; record < recordCount; ++record) {
            dataSet.Append();
            const QList<TField*>& fields = dataSet.Fields();
            fields[0]->SetAsString(QStringLiteral("S%1").arg(record, 7, 10, QLatin1Char('0')));
            fields[1]->SetAsString(names[record % 3]);
            fields[2]->SetAsString(QStringLiteral("联系人 %1").arg(record % 997));
            fields[3]->SetAsString(record % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
            // Eight characters to match the field size; record 13 gives month 1+13%12=2 and day
            // 1+13%28=14, so "20260214".
            fields[4]->SetAsString(QStringLiteral("2026%1%2").arg(1 + record % 12, 2, 10, QLatin1Char('0'))
                                       .arg(1 + record % 28, 2, 10, QLatin1Char('0')));
            // Covers negatives: record 0 gives -5000 and record 99999 gives 99999*12.34-5000 =
            // 1,228,987.66.
            fields[5]->SetAsFloat((record % 100000) * 12.34 - 5000);
            dataSet.Post();
        }
    }
};

// Function-local static: built on the first call (main makes it before timing) and reused by both
// benchmarks.
Records& records()
{
    static Records shared;
    return shared;
}

void layOut(QTableView& view)
{
    view.resize(screenful);
    view.verticalHeader()->hide();
    // Fixed row height for both views, so a page step moves the same number of records in each.
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < 6; ++column)
        view.setColumnWidth(column, column == 5 ? 13 * 12 + 4 : 130);
    view.show();
    // Lets showing and layout finish before the first timed frame.
    QApplication::processEvents();
}

// One frame: move one page down (back to the top at the end) and paint the view.
void paintPages(benchmark::State& state, QTableView& view)
{
    QPixmap frame(screenful);
    QScrollBar* scrollBar = view.verticalScrollBar();
    for (auto _ : state) {
        const int next = scrollBar->value() + scrollBar->pageStep();
        // Past the last page the scroll bar goes back to 0 instead of sticking at the maximum,
        // which would make later frames repaint the same rows.
        scrollBar->setValue(next > scrollBar->maximum() ? 0 : next);
        view.render(&frame);
        benchmark::DoNotOptimize(frame);
    }
}

void BM_GridPaintByPages(benchmark::State& state)
{
    TFDBGrid grid;
    grid.SetDataSource(&records().source);
    TCurrencyStyle& ledger = *grid.CHNCurrencyFields();
    ledger.SetEnabled(true);
    ledger.SetCurrencyNames(QStringLiteral("AMOUNT=2"));
    ledger.SetFixColWidth(false);
    ledger.SetDigitalNumber(13);
    layOut(grid);
    paintPages(state, grid);
}

void BM_QTableViewPaintByPages(benchmark::State& state)
{
    kv::DataSetTableModel model(&records().source);
    QTableView view;
    view.setModel(&model);
    layOut(view);
    paintPages(state, view);
}

BENCHMARK(BM_GridPaintByPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QTableViewPaintByPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform so the benchmark runs without a display, but keeps any
    // platform already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    records();   // the records are made outside the timing
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The grid may take up to 1.5 times the plain view's time per frame.
    reporter.printRatio("grid_paint_vs_qtableview", "BM_GridPaintByPages", "BM_QTableViewPaintByPages", "1.5");
    benchmark::Shutdown();
    return 0;
}
