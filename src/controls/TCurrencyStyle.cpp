/*
 * Holds a ledger column's settings and formats its values. Most setters go through change, which
 * stores and notifies only when the value differs. notifyChange runs OnChange first, then emits
 * changed. measure recomputes the font widths and heights, both at construction and whenever
 * CurrencyFont is set.
 */
#include "controls/TCurrencyStyle.h"

#include <QFontMetrics>
#include <QStringList>

#include <cmath>

TCurrencyStyle::TCurrencyStyle(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("CHNCurrencyFields"));
    // The widths are measured at once, so they hold values before any font is assigned.
    measure();
}

void TCurrencyStyle::notifyChange()
{
    if (OnChange)
        OnChange(*this);
    emit changed();
}

int TCurrencyStyle::DecimalsOf(const QString& fieldName) const
{
    QString names = currencyNames_;
    // Turning ";" into a line end makes "AMOUNT=2;PRICE" two entries.
    names.replace(QLatin1Char(';'), QLatin1Char('\n'));
    for (const QString& line : names.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
        // Empty entries, such as those of the default ";;", are skipped; the first matching line
        // decides.
        if (name.isEmpty() || name.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        bool isNumber = false;
        const int decimals = equals < 0 ? 0 : line.mid(equals + 1).trimmed().toInt(&isNumber);
        // "PRICE" alone, "PRICE=x" and "PRICE=-1" all give DecimalNumber; "PRICE=4" gives 4.
        return isNumber && decimals >= 0 ? decimals : decimalNumber_;
    }
    return -1;
}

void TCurrencyStyle::SetDigitalNumber(int number)
{
    // The lower limit is the current DecimalNumber, so with 2 decimals a DigitalNumber of 1 is
    // ignored.
    if (number < decimalNumber_ || number > 18)
        return;
    change(digitalNumber_, number);
}

void TCurrencyStyle::TakeDigitalNumberFromWidth(int cellCount)
{
    // The value is assigned directly, with no OnChange and no changed signal.
    if (cellCount >= decimalNumber_ && cellCount <= 18)
        digitalNumber_ = cellCount;
}

void TCurrencyStyle::SetDecimalNumber(int number)
{
    if (number < 0 || number > digitalNumber_ - 1)
        return;
    // Three decimals build "0.000"; the format is rebuilt even when the count is unchanged.
    displayFormat_ = number == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(number, QLatin1Char('0'));
    change(decimalNumber_, number);
}

void TCurrencyStyle::SetMaxLength(int length)
{
    if (length < 0 || length > 18)
        return;
    change(maxLength_, length);
}

void TCurrencyStyle::SetCurrencyFont(const QFont& font)
{
    // Only the style is cleared; family and size are kept.
    QFont plain = font;
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    currencyFont_ = plain;
    measure();
    notifyChange();
}

void TCurrencyStyle::measure()
{
    const QFontMetrics digits(currencyFont_);
    engWidth_ = digits.horizontalAdvance(QStringLiteral("0"));
    engHeight_ = digits.boundingRect(QStringLiteral("09")).height();
    QFont chinese = currencyFont_;
    // The second font's pixel size is 1.5 digit widths, at least 1: an 8-pixel digit gives 12.
    chinese.setPixelSize(std::max(1, engWidth_ * 3 / 2));
    const QFontMetrics fen(chinese);
    chnWidth_ = fen.horizontalAdvance(QStringLiteral("分"));
    chnHeight_ = fen.height();
}

void TCurrencyStyle::SetValue(double value)
{
    magnitude_ = std::fabs(value);
    // Zero and -0.0 both get sign 1.
    sign_ = value < 0 ? -1 : 1;
}

double TCurrencyStyle::ParseValue(const QString& text)
{
    QString plain = text.trimmed();
    // Removing commas lets "1,234.50" read as 1234.5; infinities and NaN read as 0 like any
    // non-number.
    plain.remove(QLatin1Char(','));
    bool isNumber = false;
    const double value = plain.toDouble(&isNumber);
    return isNumber && std::isfinite(value) ? value : 0.0;
}

QString TCurrencyStyle::FormatValue(double value, int decimals) const
{
    // Only an exact 0 is emptied; 0.001 at 2 decimals still shows "0.00".
    if (zeroEmpty_ && value == 0)
        return {};
    const double shown = value < 0 && !showNegativeSign_ ? -value : value;
    QString text = QString::number(shown, 'f', decimals);
    // -0.004 at 2 decimals gives "-0.00", whose tail equals zero's text, so the sign goes.
    if (text.startsWith(QLatin1Char('-')) && text.mid(1) == QString::number(0.0, 'f', decimals))
        text.remove(0, 1);   // a value that rounds to zero shows no sign
    return text;
}
