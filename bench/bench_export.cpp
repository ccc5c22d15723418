// The spreadsheet export with formats ("资料转Excel(含格式)") of a 12-column
// grid, as the entry runs it: from the grid's data set through TOLEExcel and our
// spreadsheet application behind "Excel.Application" into an .xlsx file, with
// its status window.
//
// Figures, each against a baseline measured in the same run:
// - time for 100,000 rows, against libxlsxwriter writing the same cells with the
//   same formats directly (constant-memory mode, values ready in arrays);
// - the same time against Debian's python3-openpyxl writing the same cells
//   (its write-only workbook; bench_export_openpyxl.py times itself);
// - memory for 1,000,000 rows: the peak the export adds to the process (the
//   data set is already in memory), against what libxlsxwriter adds writing
//   the same sheet; both must not hold the sheet in memory.
// Each time is the best of three runs' processor time (openpyxl: one run's,
// measured by the script itself). Output: "ratio NAME
// VALUE TARGET" and "memory NAME MEGABYTES" lines. KV_BENCH_RECORDS and
// KV_BENCH_MEMORY_RECORDS override the sizes for a quick look.
#include "BestTime.h"
#include "ExportSample.h"

#include "controls/TwwDBGrid.h"
#include "framework/data/FieldTextFormats.h"
#include "framework/forms/TfrmRadical.h"
#include "output/SpreadsheetApplication.h"
#include "output/SpreadsheetExport.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <malloc.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kvbench::ExportSampleRow;
using kvbench::printRatio;

int sizeFromEnvironment(const char* name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

const int timedRows = sizeFromEnvironment("KV_BENCH_RECORDS", 100'000);
const int memoryRows = sizeFromEnvironment("KV_BENCH_MEMORY_RECORDS", 1'000'000);
const kv::DateTextSettings dateSettings{dt_YYYYMMDD, QStringLiteral("/")};

// The grid of an inquiry result: twelve columns, dates stored as "yyyymmdd" and
// shown in the date style, money with fixed decimals.
class SampleGrid {
public:
    explicit SampleGrid(int rows)
    {
        const auto add = [this](const char* name, kv::FieldType type, const char* label, const char* format = "") {
            TField* field = dataSet_.AddField(QLatin1String(name), type, type == kv::FieldType::String ? 20 : 0);
            field->SetDisplayLabel(QString::fromUtf8(label));
            field->SetDisplayFormat(QLatin1String(format));
            return field;
        };
        add("CODE", kv::FieldType::String, "供应商");
        add("NAME", kv::FieldType::String, "简称");
        add("ITEM", kv::FieldType::String, "品号");
        add("MODEL", kv::FieldType::String, "规格");
        TField* documentDate = add("DOCDATE", kv::FieldType::String, "单据日期");
        TField* dueDate = add("DUEDATE", kv::FieldType::String, "到期日");
        add("QTY", kv::FieldType::Integer, "数量");
        add("PRICE", kv::FieldType::Float, "单价", "#,##0.0000");
        add("AMOUNT", kv::FieldType::Float, "金额", "#,##0.00");
        add("TAX", kv::FieldType::Float, "税额", "#,##0.00");
        add("RATE", kv::FieldType::Float, "汇率");
        add("CURRENCY", kv::FieldType::String, "币种");
        for (TField* date : {documentDate, dueDate})
            date->OnGetText = [this](TField& sender, QString& text, bool displayText) {
                formats_.DateFieldGetText(sender, text, displayText);
            };
        dataSet_.CreateDataSet();
        for (int row = 0; row < rows; ++row)
            append(kvbench::exportSampleRow(row));
        dataSet_.MergeChangeLog();
        dataSet_.First();
        source_.SetDataSet(&dataSet_);
        grid_.SetDataSource(&source_);
    }

    TwwDBGrid& grid() { return grid_; }
    TClientDataSet& dataSet() { return dataSet_; }

private:
    void append(const ExportSampleRow& sample)
    {
        const QList<TField*>& fields = dataSet_.Fields();
        dataSet_.Append();
        fields[0]->SetAsString(sample.code);
        fields[1]->SetAsString(sample.name);
        fields[2]->SetAsString(sample.item);
        fields[3]->SetAsString(sample.model);
        fields[4]->SetAsString(sample.documentDate.toString(QStringLiteral("yyyyMMdd")));
        fields[5]->SetAsString(sample.dueDate.toString(QStringLiteral("yyyyMMdd")));
        fields[6]->SetAsInteger(sample.quantity);
        fields[7]->SetAsFloat(sample.price);
        fields[8]->SetAsFloat(sample.amount);
        fields[9]->SetAsFloat(sample.tax);
        fields[10]->SetAsFloat(sample.rate);
        fields[11]->SetAsString(sample.currency);
        dataSet_.Post();
    }

    kv::FieldTextFormats formats_{{}, dateSettings};
    TClientDataSet dataSet_;
    TDataSource source_;
    TwwDBGrid grid_;
};

// Our export with formats of the grid into `fileName`, as the entry runs it.
int exportWithFormats(TfrmRadical& form, TwwDBGrid& grid, const QString& fileName)
{
    kv::GridExportRequest request;
    request.grid = &grid;
    request.withFormats = true;
    request.fileName = fileName;
    request.askToOpen = false;
    request.dateSettings = dateSettings;
    const kv::GridExportResult result = kv::exportGridToSpreadsheet(form, request);
    if (result.outcome != kv::GridExportResult::Outcome::Written) {
        std::printf("export failed: %s\n", qPrintable(result.message));
        std::exit(1);
    }
    return result.rows;
}

// The same cells, ready in arrays, written by libxlsxwriter directly.
class DirectWriter {
public:
    explicit DirectWriter(int rows)
    {
        rows_.reserve(std::size_t(rows));
        for (int row = 0; row < rows; ++row) {
            const ExportSampleRow sample = kvbench::exportSampleRow(row);
            rows_.push_back({{sample.code.toUtf8(), sample.name.toUtf8(), sample.item.toUtf8(), sample.model.toUtf8()},
                             dateOf(sample.documentDate), dateOf(sample.dueDate), sample.quantity,
                             {sample.price, sample.amount, sample.tax, sample.rate}, sample.currency.toUtf8()});
        }
    }

    void write(const QString& fileName) const
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(fileName.toUtf8().constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
        const auto format = [book](const char* numberFormat, bool bold, bool red) {
            lxw_format* made = workbook_add_format(book);
            format_set_num_format(made, numberFormat);
            format_set_font_name(made, "宋体");
            format_set_font_size(made, 9.75);
            if (bold)
                format_set_bold(made);
            if (red)
                format_set_font_color(made, LXW_COLOR_RED);
            return made;
        };
        lxw_format* title = format("@", true, false);
        lxw_format* text = format("@", false, false);
        lxw_format* date = format("yyyy/mm/dd", false, false);
        const char* const numberFormats[] = {"#,##0.0000_ ", "#,##0.00_ ", "#,##0.00_ ", "General"};
        lxw_format* whole[2] = {format("0_ ", false, false), format("0_ ", false, true)};
        lxw_format* numbers[4][2];
        for (int column = 0; column < 4; ++column)
            for (int red = 0; red < 2; ++red)
                numbers[column][red] = format(numberFormats[column], false, red != 0);
        const char* const titles[] = {"供应商", "简称", "品号", "规格", "单据日期", "到期日",
                                      "数量",   "单价", "金额", "税额", "汇率",     "币种"};
        for (lxw_col_t column = 0; column < 12; ++column)
            worksheet_write_string(sheet, 0, column, titles[column], title);
        lxw_row_t row = 1;
        for (const Row& cells : rows_) {
            for (lxw_col_t column = 0; column < 4; ++column)
                worksheet_write_string(sheet, row, column, cells.texts[column].constData(), text);
            lxw_datetime documentDate = cells.documentDate;
            lxw_datetime dueDate = cells.dueDate;
            worksheet_write_datetime(sheet, row, 4, &documentDate, date);
            worksheet_write_datetime(sheet, row, 5, &dueDate, date);
            worksheet_write_number(sheet, row, 6, cells.quantity, whole[cells.quantity < 0]);
            for (lxw_col_t column = 0; column < 4; ++column)
                worksheet_write_number(sheet, row, 7 + column, cells.numbers[column],
                                       numbers[column][cells.numbers[column] < 0]);
            worksheet_write_string(sheet, row, 11, cells.currency.constData(), text);
            ++row;
        }
        workbook_close(book);
    }

private:
    struct Row {
        QByteArray texts[4];
        lxw_datetime documentDate;
        lxw_datetime dueDate;
        int quantity;
        double numbers[4];
        QByteArray currency;
    };
    static lxw_datetime dateOf(const QDate& date) { return {date.year(), date.month(), date.day(), 0, 0, 0}; }

    std::vector<Row> rows_;
};

double openpyxlSeconds(int rows, const QString& fileName)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(KV_BENCH_OPENPYXL_SCRIPT), QString::number(rows), fileName});
    if (!python.waitForFinished(-1) || python.exitCode() != 0) {
        std::printf("openpyxl failed: %s\n", python.readAllStandardError().constData());
        return 0;
    }
    return python.readAllStandardOutput().trimmed().toDouble();
}

// Kilobytes of a line "NAME: <kB> kB" of /proc/self/status.
long statusKilobytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return 0;
}

// The most memory `work` added to the process at any moment, in megabytes.
// Freed memory goes back to the system first, so that reusing it counts.
double peakAddedMegabytes(const std::function<void()>& work)
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again from here
    const long before = statusKilobytes("VmRSS");
    work();
    return double(statusKilobytes("VmHWM") - before) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    kv::SpreadsheetApplication::install();
    auto* hostedForm = new TfrmRadical;
    hostedForm->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
    hostedForm->FormCreate();
    TfrmRadical& form = *hostedForm;

    {
        SampleGrid sample(timedRows);
        const DirectWriter direct(timedRows);
        const QString ours = folder.filePath(QStringLiteral("ours.xlsx"));
        const double oursSeconds =
            kvbench::bestProcessorSecondsOf([&] { exportWithFormats(form, sample.grid(), ours); });
        const double directSeconds =
            kvbench::bestProcessorSecondsOf([&] { direct.write(folder.filePath(QStringLiteral("direct.xlsx"))); });
        std::printf("export %d rows with formats: ours %.3f s, libxlsxwriter %.3f s\n", timedRows, oursSeconds,
                    directSeconds);
        printRatio("export_formats_vs_libxlsxwriter", oursSeconds / directSeconds, 1.2);
        const double pythonSeconds = openpyxlSeconds(timedRows, folder.filePath(QStringLiteral("openpyxl.xlsx")));
        if (pythonSeconds > 0) {
            std::printf("export %d rows with formats: openpyxl %.3f s\n", timedRows, pythonSeconds);
            printRatio("export_formats_vs_openpyxl", oursSeconds / pythonSeconds, 0.25);
        }
    }

    SampleGrid large(memoryRows);
    const double oursMegabytes = peakAddedMegabytes(
        [&] { exportWithFormats(form, large.grid(), folder.filePath(QStringLiteral("large.xlsx"))); });
    std::printf("memory export_%d_rows_peak_added_mb %.1f (the data set holds %.1f MB, the process at most %.1f MB)\n",
                memoryRows, oursMegabytes, double(large.dataSet().RecordMemoryBytes()) / (1024.0 * 1024.0),
                double(statusKilobytes("VmHWM")) / 1024.0);
    const DirectWriter direct(memoryRows);
    const double directMegabytes =
        peakAddedMegabytes([&] { direct.write(folder.filePath(QStringLiteral("large-direct.xlsx"))); });
    std::printf("memory libxlsxwriter_%d_rows_peak_added_mb %.1f\n", memoryRows, directMegabytes);
    printRatio("export_memory_vs_libxlsxwriter", oursMegabytes / std::max(directMegabytes, 0.1), 1.2);
    hostedForm->Free();
    return 0;
}
