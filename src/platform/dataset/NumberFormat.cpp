/*
 * Formats a double by a digit pattern. parsePattern reads the first ";"-section into a prefix, a
 * suffix, digit counts and a thousands flag. formatNumber then rounds to the maximum decimals,
 * trims optional trailing zeros, pads the whole part, groups thousands and adds the sign, prefix
 * and suffix. An empty pattern and non-finite values use the shortest round-trip text.
 */
#include "platform/dataset/NumberFormat.h"

#include <QLocale>
#include <cmath>

namespace kv {

namespace {

bool isPlaceholder(QChar character)
{
    // These four characters bound the numeric part; anything outside the first and last of them is
    // literal prefix or suffix.
    return character == u'0' || character == u'#' || character == u',' || character == u'.';
}

struct Pattern {
    QString prefix;
    QString suffix;
    int minimumWholeDigits = 0;
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    bool thousands = false;
};

// "#,##0.00" gives thousands true, one minimum whole digit, and minimum and maximum decimals of 2;
// "##0.###" gives one whole digit, no minimum decimals and at most three.
Pattern parsePattern(const QString& text)
{
    Pattern pattern;
    const QString section = text.section(u';', 0, 0);
    qsizetype first = 0;
    while (first < section.size() && !isPlaceholder(section[first]))
        ++first;
    // For "$#,##0.00 USD" the scans stop at the "#" and at the last "0", giving the prefix "$" and
    // the suffix " USD".
    qsizetype last = section.size() - 1;
    while (last >= first && !isPlaceholder(section[last]))
        --last;
    pattern.prefix = section.left(first);
    pattern.suffix = section.mid(last + 1);
    bool inDecimals = false;
    for (qsizetype index = first; index <= last; ++index) {
        const QChar character = section[index];
        if (character == u'.') {
            inDecimals = true;
        } else if (character == u',') {
            // A comma counts only before the decimal point.
            pattern.thousands = pattern.thousands || !inDecimals;
        } else if (inDecimals) {
            ++pattern.maximumDecimals;
            if (character == u'0')
                pattern.minimumDecimals = pattern.maximumDecimals;
        } else if (character == u'0') {
            ++pattern.minimumWholeDigits;
        }
    }
    return pattern;
}

// Expects digits only; the sign is added later. A comma goes before each digit whose remaining
// count is a multiple of 3: "1234567" becomes "1,234,567".
QString groupThousands(const QString& digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0)
            grouped.append(u',');
        grouped.append(digits[index]);
    }
    return grouped;
}

} // namespace

QString shortestNumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString formatNumber(double value, const QString& patternText)
{
    if (patternText.isEmpty())
        return shortestNumberText(value);
    if (!std::isfinite(value))
        return shortestNumberText(value);
    const Pattern pattern = parsePattern(patternText);
    // With two decimal placeholders the scale is 100, so rounding happens in hundredths.
    const double scale = std::pow(10.0, pattern.maximumDecimals);
    // Halves round away from zero; the nudge absorbs binary representation error (2.675).
    const double magnitude = std::round(std::fabs(value) * scale * (1 + 1e-15)) / scale;
    // 1234.5 with "#,##0.00" gives "1234.50", split into "1234" and "50"; both decimals stay
    // because the minimum is 2, and the result is "1,234.50".
    QString digits = QString::number(magnitude, 'f', pattern.maximumDecimals);
    QString whole = digits.section(u'.', 0, 0);
    QString decimals = pattern.maximumDecimals > 0 ? digits.section(u'.', 1, 1) : QString();
    while (decimals.size() > pattern.minimumDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    // With no "0" before the point, a zero whole part is dropped, so 0.5 with "#.##" gives ".5".
    if (whole == QLatin1String("0") && pattern.minimumWholeDigits == 0)
        whole.clear();
    while (whole.size() < pattern.minimumWholeDigits)
        whole.prepend(u'0');
    if (pattern.thousands)
        whole = groupThousands(whole);
    QString result = pattern.prefix + whole;
    if (!decimals.isEmpty())
        result += u'.' + decimals;
    result += pattern.suffix;
    // The sign goes before the prefix and only when the rounded magnitude is non-zero, so -0.001
    // with "0.00" prints "0.00".
    if (value < 0 && magnitude != 0)
        result.prepend(u'-');
    return result;
}

} // namespace kv
