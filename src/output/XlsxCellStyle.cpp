/*
 * Maps the automation font encoding to libxlsxwriter and keeps one format per distinct style.
 * formatFor first checks the style last used in the same column, then the hash of every style seen
 * so far, and creates a new format only when both miss.
 */
#include "output/XlsxCellStyle.h"

#include <xlsxwriter.h>

namespace kv {

namespace {

std::uint8_t underlineOf(int automationStyle)
{
    // Codes outside the four known ones, UnderlineNone among them, map to no underline.
    switch (automationStyle) {
    case XlsxCellStyle::UnderlineSingle: return LXW_UNDERLINE_SINGLE;
    case XlsxCellStyle::UnderlineDouble: return LXW_UNDERLINE_DOUBLE;
    case XlsxCellStyle::UnderlineSingleAccounting: return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case XlsxCellStyle::UnderlineDoubleAccounting: return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
    default: return LXW_UNDERLINE_NONE;
    }
}

// Automation colours are BGR; libxlsxwriter takes RGB and reads 0 as "unset".
lxw_color_t rgbOf(int bgr)
{
    // Example: 255 (red in BGR) gives red 0xFF and green and blue 0, so rgb is 0xFF0000.
    const int red = bgr & 0xFF;
    const int green = (bgr >> 8) & 0xFF;
    const int blue = (bgr >> 16) & 0xFF;
    const lxw_color_t rgb = lxw_color_t((red << 16) | (green << 8) | blue);
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

} // namespace

size_t qHash(const XlsxCellStyle& style, size_t seed)
{
    // Hashes exactly the fields that operator== compares, so equal styles always hash alike.
    return qHashMulti(seed, style.numberFormat, style.fontName, style.fontSize, style.bold, style.italic,
                      style.underline, style.strikethrough, style.color);
}

lxw_format* XlsxFormatCache::formatFor(const XlsxCellStyle& style, int column)
{
    // The memo list grows on demand; a column index must be 0 or more.
    if (column >= int(lastOfColumn_.size()))
        lastOfColumn_.resize(column + 1);
    ColumnMemo& memo = lastOfColumn_[column];
    // A fresh memo holds the default style with a null format, so default cells hit it without any
    // lookup.
    if (memo.style == style)
        return memo.format;
    lxw_format* format = nullptr;
    if (!style.isDefault()) {
        auto found = formats_.constFind(style);
        format = found != formats_.constEnd() ? *found : createFormat(style);
    }
    memo = ColumnMemo{style, format};
    return format;
}

lxw_format* XlsxFormatCache::createFormat(const XlsxCellStyle& style)
{
    // The workbook owns the new format; only the fields that differ from the default are set on
    // it.
    lxw_format* format = workbook_add_format(workbook_);
    if (!style.numberFormat.isEmpty())
        format_set_num_format(format, style.numberFormat.toUtf8().constData());
    if (!style.fontName.isEmpty())
        format_set_font_name(format, style.fontName.toUtf8().constData());
    if (style.fontSize > 0)
        format_set_font_size(format, style.fontSize);
    if (style.bold)
        format_set_bold(format);
    if (style.italic)
        format_set_italic(format);
    if (style.underline != XlsxCellStyle::UnderlineNone)
        format_set_underline(format, underlineOf(style.underline));
    if (style.strikethrough)
        format_set_font_strikeout(format);
    if (style.color != XlsxCellStyle::AutomaticColor)
        format_set_font_color(format, rgbOf(style.color));
    // Stored so that later cells with an equal style reuse this format instead of adding another.
    formats_.insert(style, format);
    return format;
}

} // namespace kv
