// SpreadsheetWorksheet: the automation object of one sheet of a workbook (what a
// workbook's "ActiveSheet" answers). Members: "Name" (read and write; see
// XlsxSheet for when it may change) and "Cells"(row, column), which answers the
// SpreadsheetRange of that cell, rows and columns from 1 (a range no caller
// holds any more is handed out again). It keeps its book alive; the sheet
// itself belongs to the book.
#pragma once

#include "platform/automation/Dispatch.h"

#include <memory>
#include <vector>

namespace kv {

class SpreadsheetRange;
class XlsxBook;
class XlsxSheet;

class SpreadsheetWorksheet : public Dispatch {
public:
    SpreadsheetWorksheet(std::shared_ptr<XlsxBook> book, XlsxSheet& sheet);

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override;
    Variant getProperty(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    bool hasMember(const QString& name) const override;
    QString className() const override { return QStringLiteral("Worksheet"); }

private:
    DispatchPtr cell(int row, int column);

    std::shared_ptr<XlsxBook> book_;
    XlsxSheet& sheet_;
    std::vector<std::shared_ptr<SpreadsheetRange>> ranges_;
};

} // namespace kv
