/*
 * Reads the semicolon-separated key=value styling text and applies it to one cell's colours and
 * font. entry looks keys up, colorOf parses decimal 0x00BBGGRR numbers strictly, and styleCell
 * combines them. Both colours are read before anything is assigned, so an unreadable colour throws
 * and leaves the cell untouched.
 */
#include "output/ColorStyling.h"

#include <QStringList>
#include <stdexcept>

namespace kv::colorstyling {

QString entry(const QString& stylingText, const QString& key)
{
    // Entries are matched by their key, so a hint that happens to contain
    // "bold=Y" inside its text never switches bold on.
    const QString prefix = key + QLatin1Char('=');
    // The first matching entry wins, and a later duplicate is ignored; keys match case-sensitively
    // and untrimmed, so " bold=Y" does not match.
    for (const QString& part : stylingText.split(QLatin1Char(';')))
        if (part.startsWith(prefix))
            return part.mid(prefix.size());
    return {};
}

std::optional<QColor> colorOf(const QString& value)
{
    bool isNumber = false;
    const qlonglong number = value.trimmed().toLongLong(&isNumber);
    // For example "255" is accepted, while "16777216" (above 0xFFFFFF) and "12a" (not a number)
    // both give nullopt.
    if (!isNumber || number < 0 || number > 0xFFFFFF)
        return std::nullopt;
    return colorOfNumber(int(number));
}

QColor colorOfNumber(int colorNumber)
{
    // The low byte is red: 0x0000FF gives (255,0,0), and 0xFF0000 gives (0,0,255).
    return QColor(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF);
}

int numberOfColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QColor complementOf(const QColor& color)
{
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

namespace {

std::optional<QColor> presentColor(const QString& stylingText, const QString& key)
{
    const QString value = entry(stylingText, key);
    // An absent or empty entry means no colour; only a present but unreadable value throws.
    if (value.isEmpty())
        return std::nullopt;
    const std::optional<QColor> color = colorOf(value);
    if (!color)
        throw std::invalid_argument("unreadable colour");
    return color;
}

} // namespace

void styleCell(const QString& stylingText, QColor& background, QColor& text, QFont& font)
{
    const std::optional<QColor> brush = presentColor(stylingText, QStringLiteral("bkcolor"));
    const std::optional<QColor> fontColor = presentColor(stylingText, QStringLiteral("colorx"));
    if (brush)
        background = *brush;
    if (fontColor)
        text = *fontColor;
    if (entry(stylingText, QStringLiteral("bold")) == QLatin1String("Y"))
        font.setBold(true);
    if (entry(stylingText, QStringLiteral("italic")) == QLatin1String("Y"))
        font.setItalic(true);
    // Only RGB is compared, with alpha ignored; for example red text on a red background becomes
    // cyan (0,255,255).
    if (background.rgb() == text.rgb())
        text = complementOf(text);
}

} // namespace kv::colorstyling
