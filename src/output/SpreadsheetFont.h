// SpreadsheetFont: the automation object a cell's "Font" answers. It reads and
// writes the font part of the cell's XlsxCellStyle with the automation values:
// "Name", "Size" (points), "FontStyle" ("Regular", "Bold", "Italic",
// "Bold Italic"; the Chinese "常规", "加粗", "倾斜" too), "Bold", "Italic",
// "Underline" (2 single, -4119 double, -4142 none), "Strikethrough" (True/False)
// and "Color" (BGR; 255 is red). Writing counts as writing the cell (see
// XlsxSheet for the order rows are written in).
#pragma once

#include "platform/automation/Dispatch.h"

#include <memory>

namespace kv {

class XlsxBook;
class XlsxSheet;
struct XlsxCellStyle;

class SpreadsheetFont : public Dispatch {
public:
    SpreadsheetFont(std::shared_ptr<XlsxBook> book, XlsxSheet& sheet, int row, int column);

    Variant invoke(const QString& name, std::vector<Variant>& arguments) override;
    Variant getProperty(const QString& name) override;
    void setProperty(const QString& name, const Variant& value) override;
    bool hasMember(const QString& name) const override;
    QString className() const override { return QStringLiteral("Font"); }

    // Points this font at another cell; only for a font no caller holds.
    void moveTo(int row, int column)
    {
        row_ = row;
        column_ = column;
    }

private:
    XlsxCellStyle currentStyle() const;
    // The style of the cell, which counts as written from now on.
    XlsxCellStyle& style();

    std::shared_ptr<XlsxBook> book_;
    XlsxSheet& sheet_;
    int row_;
    int column_;
};

} // namespace kv
