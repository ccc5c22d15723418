// ExportSheetWriter: where the spreadsheet export puts its cells. The export
// walks the grid's columns and rows and hands each cell here; a writer decides
// how the cell looks and how the file comes to be. FormattedSheetWriter drives
// the spreadsheet application through TOLEExcel (fonts, bold titles, red
// negatives, number and date formats); PlainSheetWriter writes the file itself
// through TXLSExport (values with their number and date formats only).
//
// Rows and columns count from 1. A writer either writes the whole file on save
// or, on discard and on every failure, leaves none. Failures after open are
// exceptions (std::exception) with the reason.
#pragma once

#include <QString>

namespace kv {

struct ExportCell;

class ExportSheetWriter {
public:
    virtual ~ExportSheetWriter() = default;

    // False when the writer cannot start; `reason` then says why.
    virtual bool open(QString& reason) = 0;
    virtual void writeTitle(int row, int column, const QString& title) = 0;
    // `emphasised` for the totals row.
    virtual void writeCell(int row, int column, const ExportCell& cell, bool emphasised) = 0;
    virtual void save() = 0;
    // After a save: shows the file to the user (the application, or the desktop's viewer).
    virtual void showSaved() = 0;
    // Drops what is not saved and lets the application go; never raises.
    virtual void discard() = 0;
    virtual QString fileName() const = 0;
};

} // namespace kv
