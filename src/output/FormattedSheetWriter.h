// FormattedSheetWriter: the export's writer with formats ("资料转Excel(含格式)"):
// it drives the spreadsheet application through a TOLEExcel component. Titles
// and the totals row are bold; every cell carries the grid's font; numbers carry
// their column's format (money with its fixed decimals and thousands sign) and
// are red when negative; dates are date cells in the company's date style; text
// cells are text-formatted, so codes keep their leading zeros. A cell the
// application refuses gets "Error!" instead, and the export goes on.
//
// The component is the caller's (the data module's OLEExcel1); the writer
// connects it, makes the workbook and disconnects it on discard. See
// ExportSheetWriter.
#pragma once

#include "framework/data/DateTextSettings.h"
#include "output/ExportSheetWriter.h"

#include <QFont>

class TOLEExcel;

namespace kv {

class FormattedSheetWriter : public ExportSheetWriter {
public:
    FormattedSheetWriter(TOLEExcel& excel, const QString& fileName, const QFont& font,
                         const DateTextSettings& dateSettings);

    bool open(QString& reason) override;
    void writeTitle(int row, int column, const QString& title) override;
    void writeCell(int row, int column, const ExportCell& cell, bool emphasised) override;
    void save() override;
    void showSaved() override;
    void discard() override;
    QString fileName() const override { return fileName_; }

    static constexpr const char* UnwritableCellText = "Error!";

private:
    void writeValue(int row, int column, const ExportCell& cell, const QFont& font);
    void setNumberLook(int decimals, bool thousands);

    TOLEExcel& excel_;
    QString fileName_;
    QFont font_;
    QFont boldFont_;
};

} // namespace kv
