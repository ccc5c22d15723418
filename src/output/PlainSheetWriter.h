// PlainSheetWriter: the export's writer without formats ("资料转Excel(不含格式)"):
// a .xlsx file written through TXLSExport with numbers as numbers (money with
// its fixed decimals), dates as dates in the company's date style and everything
// else as text; no fonts, no colours. See ExportSheetWriter.
#pragma once

#include "framework/data/DateTextSettings.h"
#include "output/ExportSheetWriter.h"
#include "output/TXLSExport.h"

namespace kv {

class PlainSheetWriter : public ExportSheetWriter {
public:
    PlainSheetWriter(const QString& fileName, const DateTextSettings& dateSettings);

    bool open(QString& reason) override;
    void writeTitle(int row, int column, const QString& title) override;
    void writeCell(int row, int column, const ExportCell& cell, bool emphasised) override;
    void save() override;
    void showSaved() override;
    void discard() override;
    QString fileName() const override { return fileName_; }

private:
    TXLSExport file_;
    QString fileName_;
    QString dateFormat_;
};

} // namespace kv
