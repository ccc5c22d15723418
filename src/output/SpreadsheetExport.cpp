/*
 * Runs one grid export to an .xlsx file. exportThrough picks the target name, makes a plain or a
 * formatted ExportSheetWriter and opens it. It then writes the header, record and totals rows
 * while the status window is up and the data set's controls are disabled. A scope guard discards
 * the writer on every way out before the save succeeds, a cancel and any exception included.
 * Failure carries a text meant for the user; any other exception becomes the save-as error, and
 * failed() shows either as a warning. Texts and dialogs go through the form's converter when it
 * has one, else through the dialog service.
 */
#include "output/SpreadsheetExport.h"

#include "controls/TwwDBGrid.h"
#include "environment/TCodeConverter.h"
#include "framework/data/MessageFormat.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmRadical.h"
#include "framework/forms/TfrmRadical.h"
#include "framework/forms/TfrmShowStatus.h"
#include "output/ExportColumn.h"
#include "output/FormattedSheetWriter.h"
#include "output/PlainSheetWriter.h"
#include "output/TOLEExcel.h"
#include "platform/dataset/ControlsDisabledGuard.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/WindowsPath.h"
#include "platform/ui/DialogService.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <stdexcept>

namespace kv {

namespace {

// Every text key of this export is looked up under this language-file section. The plain export
// shows the progress text as it is, and the formatted one uses it as the default of sConvertStat.
const QString TextSection = QStringLiteral("TdmSingle");
const QString ProgressText = QStringLiteral("查询结果转 Excel 文件进度");
// Later exports find the component again by this object name, so one TOLEExcel per data module, or
// per form, is reused.
const char* const SpreadsheetComponentName = "OLEExcel1";

// Texts of the language files may break lines the old way.
QString withLineFeeds(QString text)
{
    // CRLF is replaced before a lone CR, so a CRLF becomes one line feed and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The status window closes on every way out of the export.
struct StatusWindow {
    explicit StatusWindow(QWidget* owner) : window(new TfrmShowStatus(owner)) {}
    ~StatusWindow()
    {
        // Finish runs before the window is deleted, whether writeSheet returns or throws.
        window->Finish();
        delete window;
    }
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;
    TfrmShowStatus* window;
};

} // namespace

// A failure the user is told about: its text, ready to show.
class SpreadsheetExport::Failure : public std::runtime_error {
public:
    // what() stays a fixed ASCII text; the Unicode text travels in message_, and that is what
    // exportThrough shows.
    explicit Failure(QString message) : std::runtime_error("export failed"), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

SpreadsheetExport::SpreadsheetExport(TfrmRadical& form, const GridExportRequest& request)
    : form_(form), request_(request)
{
}

SpreadsheetExport::~SpreadsheetExport() = default;

QString SpreadsheetExport::exportFolderOf(const TfrmRadical& form)
{
    // Without brokers the user part is empty, so the path ends at c_data.
    const QString userId = form.Brokers() ? form.Brokers()->UserID : QString();
    return WindowsPath::toPosix(WindowsPath::withTrailingSeparator(form.ClientFolder()) + QStringLiteral("c_data\\")
                                + userId);
}

TOLEExcel& SpreadsheetExport::spreadsheetOf(TfrmRadical& form)
{
    // findChild searches recursively, so a component made by an earlier export under the data
    // module (or under the form when there is none) is reused rather than doubled.
    QObject* owner = form.DataModule() ? static_cast<QObject*>(form.DataModule()) : &form;
    if (auto* existing = owner->findChild<TOLEExcel*>(QLatin1String(SpreadsheetComponentName)))
        return *existing;
    auto* excel = new TOLEExcel(owner);
    excel->setObjectName(QLatin1String(SpreadsheetComponentName));
    excel->AutoCloseExcel = true;
    excel->ExceptRaise = true;
    excel->SetThousandSign(QStringLiteral(","));
    excel->UICodePage = form.uiCodePage();
    return *excel;
}

GridExportResult SpreadsheetExport::run()
{
    return request_.withFormats ? ExportToExcel() : ExportToXLS();
}

GridExportResult SpreadsheetExport::ExportToXLS()
{
    return exportThrough(false);
}

GridExportResult SpreadsheetExport::ExportToExcel()
{
    return exportThrough(true);
}

GridExportResult SpreadsheetExport::exportThrough(bool withFormats)
{
    withFormats_ = withFormats;
    // A missing grid or data set, an inactive one, or one showing no records gives the default
    // result, with no dialog and no file.
    TClientDataSet* dataSet = request_.grid ? request_.grid->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || dataSet->ShownRecordCount() == 0)
        return {};
    QString fileName;
    try {
        fileName = targetFileName();
        const std::unique_ptr<ExportSheetWriter> writer = createWriter(fileName);
        // startWriter throws before the guard exists, so a writer that failed to open is never
        // discarded.
        startWriter(*writer);
        // Declared after the writer, the guard runs before the writer is destroyed, on the cancel
        // return and on any exception thrown up to the save.
        auto discard = qScopeGuard([&writer] { writer->discard(); });
        int rows = 0;
        {
            const ControlsDisabledGuard controls(*dataSet);
            const StatusWindow status(&form_);
            rows = writeSheet(*writer, *dataSet, *status.window);
        }
        // The guard is still armed, so this return drops what was written; rows counts the records
        // written up to the cancel.
        if (cancelled_) {
            const QString message = text("sExportCancelled", QStringLiteral("转出已取消, 没有留下文件。"));
            show(message, int(DialogType::Information));
            return {GridExportResult::Outcome::Cancelled, rows, {}, message};
        }
        // The guard is dismissed only after save returns; a throwing save leaves it armed and
        // lands in a catch below.
        writer->save();
        discard.dismiss();
        // A declined question, or a request that does not ask, still ends with discard on the
        // saved writer.
        if (request_.askToOpen && askYesNo(openQuestion(fileName)))
            writer->showSaved();
        else
            writer->discard();
        return {GridExportResult::Outcome::Written, rows, fileName, {}};
    } catch (const Failure& failure) {
        return failed(failure.message());
    } catch (const std::exception& error) {
        // fileName is still empty when the exception came from targetFileName itself.
        const QString message = formatMessage(text("sSaveAsError", QStringLiteral("保存为----> %s 失败!")), {fileName})
                                + QLatin1Char('\n') + QString::fromUtf8(error.what());
        return failed(message);
    }
}

QString SpreadsheetExport::targetFileName()
{
    QString fileName = request_.fileName;
    // With no name given, the name is the export folder, the program id (the brokers' one, else
    // the form's) and the current time to the second, with no extension yet.
    if (fileName.isEmpty()) {
        const QString programId = form_.Brokers() && !form_.Brokers()->ProgramID.isEmpty()
                                      ? form_.Brokers()->ProgramID
                                      : form_.GetProgramId();
        fileName = exportFolderOf(form_) + QLatin1Char('/') + programId + QLatin1Char('_')
                   + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    }
    const QString folder = QFileInfo(fileName).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw Failure(toDisplay(QStringLiteral("创建目录：") + folder + QStringLiteral(" 失败!")));
    // A given file name is used as it is: no .xlsx is added and an existing file is not avoided.
    if (!request_.fileName.isEmpty())
        return QFileInfo(fileName).absoluteFilePath();
    // Two exports within one second keep both files.
    QString unique = fileName + QStringLiteral(".xlsx");
    // When name.xlsx exists, name_2.xlsx is tried, then name_3.xlsx, until a name is free.
    for (int number = 2; QFileInfo::exists(unique); ++number)
        unique = fileName + QStringLiteral("_%1.xlsx").arg(number);
    return QFileInfo(unique).absoluteFilePath();
}

std::unique_ptr<ExportSheetWriter> SpreadsheetExport::createWriter(const QString& fileName)
{
    if (!withFormats_)
        return std::make_unique<PlainSheetWriter>(fileName, request_.dateSettings);
    // Only the formatted writer needs the form's TOLEExcel component, made here on first use, and
    // the grid's font.
    return std::make_unique<FormattedSheetWriter>(spreadsheetOf(form_), fileName, request_.grid->font(),
                                                  request_.dateSettings);
}

void SpreadsheetExport::startWriter(ExportSheetWriter& writer)
{
    QString reason;
    if (writer.open(reason))
        return;
    // The formatted export shows the language text; the plain one shows the file name, converted
    // for display. Both add the writer's reason on a second line.
    const QString message = withFormats_
                                ? text("sFailedCreateExcell", QStringLiteral("创建新的 EXCEL 文件"))
                                : toDisplay(QStringLiteral("create file: ") + writer.fileName() + QStringLiteral("  failed!"));
    throw Failure(message + QLatin1Char('\n') + reason);
}

int SpreadsheetExport::writeSheet(ExportSheetWriter& writer, TClientDataSet& dataSet, TfrmShowStatus& status)
{
    const QList<ExportColumn> columns = ExportColumn::columnsOf(*request_.grid, request_.moneyDecimals);
    const std::int64_t announced = dataSet.ProviderRecordCount();
    // The progress maximum is the larger of the provider's count, clamped to INT_MAX, and the
    // records already fetched. For example, 5000 announced with 1000 fetched gives 5000, and an
    // announced 0 falls back to 1000.
    const int known = announced > dataSet.ShownRecordCount() ? int(qMin<std::int64_t>(announced, INT_MAX))
                                                             : dataSet.ShownRecordCount();
    // Only the formatted export looks its progress text up, and it does so without conversion.
    status.Start(withFormats_ ? text("sConvertStat", ProgressText, false) : ProgressText, 0, known);
    // beforeExport runs once the status window is up and before any cell is written.
    if (request_.beforeExport)
        request_.beforeExport();
    // Row 1 holds the titles; columns are 1-based, so column index 0 lands in column 1.
    for (int column = 0; column < columns.size(); ++column)
        writer.writeTitle(1, column + 1, columns[column].title());
    int shownRow = 0;
    for (;; ++shownRow) {
        // Reaching the end of the fetched records pulls the next packet. The loop ends only when
        // all records are fetched or a packet brings none, and the maximum grows when more came
        // than announced.
        if (shownRow >= dataSet.ShownRecordCount()) {
            if (dataSet.AllRecordsFetched() || dataSet.GetNextPacket() == 0)
                break;
            status.SetMaximum(qMax(known, dataSet.ShownRecordCount()));
        }
        for (int column = 0; column < columns.size(); ++column)
            writer.writeCell(shownRow + 2, column + 1,
                             columns[column].cellAt(shownRow, request_.dateSettings, request_.cellText), false);
        status.Step();
        // Cancel is checked after each record's step, so the record just written counts and the
        // totals row is never written.
        if (status.Cancelled()) {
            cancelled_ = true;
            return shownRow + 1;
        }
    }
    // shownRow now equals the record count: with 3 records in rows 2 to 4, the totals go to row 5.
    writeTotals(writer, columns, shownRow + 2);
    return shownRow;
}

// The totals go into one row under their columns, each caption in the nearest
// free cell to the left of its total (to the right when the left is full). A
// total whose field is not among the columns stands after the last one.
void SpreadsheetExport::writeTotals(ExportSheetWriter& writer, const QList<ExportColumn>& columns, int row)
{
    QSet<int> used;
    // freeColumn walks from `from` by step and returns the first unused column. Walking left, it
    // gives 0 once it passes column 1; walking right, it always finds one.
    const auto freeColumn = [&used](int from, int step) {
        for (int column = from; column >= 1; column += step)
            if (!used.contains(column))
                return column;
        return 0;
    };
    for (const FooterTotal& total : request_.totals) {
        // A total whose field matches no column takes one past the last column, and the cell's
        // default decimals and thousands.
        int column = int(columns.size()) + 1;
        ExportCell value;
        value.kind = ExportCell::Kind::Number;
        value.number = total.value;
        // The loop does not stop at a match, so when several columns carry the field, the last one
        // wins.
        for (int index = 0; index < columns.size(); ++index) {
            if (columns[index].field().FieldName().compare(total.fieldName, Qt::CaseInsensitive) == 0) {
                column = index + 1;
                value.decimals = columns[index].decimals();
                value.thousands = columns[index].thousands();
            }
        }
        // With three columns, a total under column 2 takes column 2 and its caption column 1. A
        // second total under column 3 takes column 3, finds columns 2 and 1 used, and puts its
        // caption in column 4.
        column = freeColumn(column, 1);
        used.insert(column);
        writer.writeCell(row, column, value, true);
        int captionColumn = freeColumn(column - 1, -1);
        if (captionColumn == 0)
            captionColumn = freeColumn(column + 1, 1);
        used.insert(captionColumn);
        ExportCell caption;
        caption.kind = ExportCell::Kind::Text;
        caption.text = total.caption;
        writer.writeCell(row, captionColumn, caption, true);
    }
}

QString SpreadsheetExport::text(const char* key, const QString& defaultText, bool convert) const
{
    // In this file only the progress text is looked up with convert false; every other key uses
    // the default true.
    return withLineFeeds(form_.GetLangText(TextSection, QLatin1String(key), defaultText, convert));
}

QString SpreadsheetExport::toDisplay(const QString& text) const
{
    return form_.KvConverter() ? form_.KvConverter()->ToDisplayText(text) : text;
}

QString SpreadsheetExport::openQuestion(const QString& fileName) const
{
    if (withFormats_)
        return formatMessage(text("sOpenDoc", QStringLiteral("转出文档: \r%s\r\r是否打开文档?")), {fileName});
    return toDisplay(QStringLiteral("转出文档: \n") + fileName + QStringLiteral("\n\n是否打开文档?"));
}

void SpreadsheetExport::show(const QString& message, int type) const
{
    // With a converter the message goes through its dialog; without one the dialog service shows
    // it under the form's caption.
    if (form_.KvConverter())
        form_.KvConverter()->ShowMessageDlg(message, DialogType(type), {DialogButton::OK});
    else
        DialogService::showText(DialogType(type), form_.Caption(), message);
}

bool SpreadsheetExport::askYesNo(const QString& question) const
{
    const QList<DialogButton> buttons{DialogButton::Yes, DialogButton::No};
    // Only a Yes answer counts; No, or a dialog closed any other way, gives false.
    if (form_.KvConverter())
        return form_.KvConverter()->ShowMessageDlg(question, DialogType::Confirmation, buttons) == DialogButton::Yes;
    MessageRequest request;
    request.type = DialogType::Confirmation;
    request.caption = form_.Caption();
    request.text = question;
    request.buttons = buttons;
    return DialogService::current().showMessage(request) == DialogButton::Yes;
}

GridExportResult SpreadsheetExport::failed(const QString& message) const
{
    show(message, int(DialogType::Warning));
    // A failure reports no rows and no file name.
    return {GridExportResult::Outcome::Failed, 0, {}, message};
}

GridExportResult exportGridToSpreadsheet(TfrmRadical& form, const GridExportRequest& request)
{
    // The request is held by reference, which lasts only as long as this call.
    return SpreadsheetExport(form, request).run();
}

} // namespace kv
