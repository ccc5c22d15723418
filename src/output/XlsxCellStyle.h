// XlsxCellStyle: how one cell of the spreadsheet engine looks, in the terms the
// automation members speak (Excel's "Font" values and "NumberFormatLocal"), and
// XlsxFormatCache, which turns each distinct style into one libxlsxwriter format.
//
// A default-constructed style is the workbook's default look (no format at all).
// Font values keep the automation encoding: underline as Excel's style codes
// (2 single, -4119 double, 4 and 5 accounting, -4142 none), colour as a BGR value
// (255 is red) or -1 for automatic. The cache owns nothing but pointers into its
// workbook, which owns and frees the formats; it lives as long as the workbook.
// Finding the format of a row of cells that look alike costs one comparison per
// cell (the last style of each column is remembered).
#pragma once

#include <QHash>
#include <QString>
#include <vector>

struct lxw_format;
struct lxw_workbook;

namespace kv {

struct XlsxCellStyle {
    static constexpr int UnderlineNone = -4142;
    static constexpr int UnderlineSingle = 2;
    static constexpr int UnderlineDouble = -4119;
    static constexpr int UnderlineSingleAccounting = 4;
    static constexpr int UnderlineDoubleAccounting = 5;
    static constexpr int AutomaticColor = -1;

    QString numberFormat;        // empty: "General"
    QString fontName;            // empty: the workbook's default font
    double fontSize = 0;         // 0: the default size
    bool bold = false;
    bool italic = false;
    int underline = UnderlineNone;
    bool strikethrough = false;
    int color = AutomaticColor;  // BGR, as the automation members give it

    bool isDefault() const { return *this == XlsxCellStyle(); }
    bool operator==(const XlsxCellStyle&) const = default;
};

size_t qHash(const XlsxCellStyle& style, size_t seed = 0);

class XlsxFormatCache {
public:
    explicit XlsxFormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

    // The format for `style` in column `column` (from 0); nullptr for the default look.
    lxw_format* formatFor(const XlsxCellStyle& style, int column);

private:
    struct ColumnMemo {
        XlsxCellStyle style;
        lxw_format* format = nullptr;
    };
    lxw_format* createFormat(const XlsxCellStyle& style);

    lxw_workbook* workbook_;
    QHash<XlsxCellStyle, lxw_format*> formats_;
    std::vector<ColumnMemo> lastOfColumn_;
};

} // namespace kv
