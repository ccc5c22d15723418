// SpreadsheetExport: the spreadsheet export of a grid, as both export entries of
// a form run it ("资料转Excel(含格式)" with formats through the spreadsheet
// application, "资料转Excel(不含格式)" plain through the file writer).
//
// One run: nothing at all for a grid without records; else the target (the given
// file, or the form's client folder + "c_data\" + the user + "\" + program id
// "_" time ".xlsx", "_2" and so on added when that file exists; its folder made
// when missing); the status window over the records, with its cancel button,
// while the header row of the grid's titles, one row per record (the rows not
// yet fetched are fetched on the way, so a result larger than a packet is
// written whole) and the totals row are written; then the save, and the
// question whether to open the file.
//
// Every way out that is not a written file (a folder or file that cannot be
// made, a spreadsheet application that does not start, a failed write or save,
// a cancel) leaves no file, closes the status window, leaves the grid's data set
// on its record (the export never moves it) with its controls enabled, and
// tells the user why. Texts are looked up under "TdmSingle" (sConvertStat,
// sFailedCreateExcell, sOpenDoc, sSaveAsError, sExportCancelled) and shown in
// the form's script through the dialog service. Nothing raises out of run().
// User-interface thread only.
#pragma once

#include "framework/forms/GridExport.h"

#include <QString>
#include <memory>

class TClientDataSet;
class TOLEExcel;
class TfrmShowStatus;

namespace kv {

class ExportColumn;
class ExportSheetWriter;

class SpreadsheetExport {
public:
    SpreadsheetExport(TfrmRadical& form, const GridExportRequest& request);
    ~SpreadsheetExport();

    // The export the request asks for: ExportToExcel with formats, else ExportToXLS.
    GridExportResult run();
    // The plain file, written by TXLSExport.
    GridExportResult ExportToXLS();
    // With formats, through the spreadsheet application (OLEExcel1).
    GridExportResult ExportToExcel();

    // The folder the form's exports go to when no file is named.
    static QString exportFolderOf(const TfrmRadical& form);
    // The form's spreadsheet component (the data module's "OLEExcel1"), made on first use.
    static TOLEExcel& spreadsheetOf(TfrmRadical& form);

private:
    class Failure;

    GridExportResult exportThrough(bool withFormats);
    QString targetFileName();
    std::unique_ptr<ExportSheetWriter> createWriter(const QString& fileName);
    void startWriter(ExportSheetWriter& writer);
    int writeSheet(ExportSheetWriter& writer, TClientDataSet& dataSet, TfrmShowStatus& status);
    void writeTotals(ExportSheetWriter& writer, const QList<ExportColumn>& columns, int row);
    QString openQuestion(const QString& fileName) const;

    QString text(const char* key, const QString& defaultText, bool convert = true) const;
    QString toDisplay(const QString& text) const;
    void show(const QString& text, int type) const;
    bool askYesNo(const QString& text) const;
    GridExportResult failed(const QString& message) const;

    TfrmRadical& form_;
    const GridExportRequest& request_;
    bool withFormats_ = false;
    bool cancelled_ = false;
};

// The hook the module puts into the forms: runs a SpreadsheetExport.
GridExportResult exportGridToSpreadsheet(TfrmRadical& form, const GridExportRequest& request);

} // namespace kv
