// SpreadsheetRange: the automation object a worksheet's "Cells"(row, column)
// answers, one cell of an XlsxSheet (rows and columns from 1).
//
// Members: "Select" (the cell becomes the sheet's selection; its content is left
// alone), "Value" (read and write; numbers, texts, booleans and dates; Empty
// clears), "NumberFormatLocal" and "NumberFormat" (read and write the cell's
// number format; "General" and "G/通用格式" mean none), "Font" (the cell's
// SpreadsheetFont). Writing into a row above the one being written raises
// AutomationError (see XlsxSheet), as does a value no cell can hold. The object
// keeps its book alive; it is cheap, one is made per "Cells" call.
#pragma once

#include "platform/automation/Dispatch.h"

#include <memory>

namespace kv {

class SpreadsheetFont;
class XlsxBook;
class XlsxSheet;

class SpreadsheetRange : public Dispatch {
public:
    SpreadsheetRange(std::shared_ptr<XlsxBook> book, XlsxSheet& sheet, int row, int column);

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override;
    Variant getProperty(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    bool hasMember(const QString& name) const override;
    QString className() const override { return QStringLiteral("Range"); }

    // Points this range at another cell; only for a range no caller holds.
    void moveTo(int row, int column);

private:
    DispatchPtr font();

    std::shared_ptr<XlsxBook> book_;
    XlsxSheet& sheet_;
    int row_;
    int column_;
    std::shared_ptr<SpreadsheetFont> font_;
};

} // namespace kv
