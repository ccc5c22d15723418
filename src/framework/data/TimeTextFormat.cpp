/*
 * Converts times of day and durations between stored values, display texts and typed entries, and
 * supplies their edit masks. A typed time becomes "hhmm" through timeEntryToStored and is then
 * checked by timeRefusal. A typed duration becomes seconds through durationEntryToSeconds and is
 * shown again through durationDisplayText. addDurations works on display texts: it checks both
 * with isDurationText, adds their seconds and formats the total.
 */
#include "framework/data/TimeTextFormat.h"

#include "framework/data/DateTextFormat.h"
#include "framework/data/TextHelpers.h"

namespace kv {

namespace {

const QString kColon = QStringLiteral(":");

// A duration part: blank counts as 0, anything but digits as unreadable (-1).
int readDurationPart(const QString& part)
{
    const QString text = part.trimmed();
    // Blank parts, such as the missing seconds of "1:30", count as 0. Other text goes to
    // readDigits, and its negative answer marks the part as unreadable.
    return text.isEmpty() ? 0 : readDigits(text);
}

bool isDurationText(const QString& text)
{
    // The text needs more than 7 characters and exactly two colons. A sign is not a digit, so a
    // negative text such as "-0001:00:00" is refused.
    if (text.size() <= 7 || countParts(text, kColon) != 3)
        return false;
    for (const QChar character : text) {
        if (character != QLatin1Char(':') && (character < QLatin1Char('0') || character > QLatin1Char('9')))
            return false;
    }
    return true;
}

qint64 durationTextSeconds(const QString& text)
{
    // Pieces that toIntOr cannot read count as 0. The hours are widened to 64 bits before the
    // multiplication.
    return qint64(toIntOr(nthPart(text, kColon, 1), 0)) * 3600 + toIntOr(nthPart(text, kColon, 2), 0) * 60
           + toIntOr(nthPart(text, kColon, 3), 0);
}

} // namespace

QString timeEditMask()
{
    return QStringLiteral("99:99;1; ");
}

QString timeDisplayText(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return {};
    return stored.left(2) + kColon + stored.mid(2);
}

QString timeEntryToStored(const QString& typed)
{
    if (typed.trimmed().isEmpty() || typed.trimmed() == kColon)
        return {};
    // Parts are padded but never cut: "9:5" gives "0905", while "123:4" gives "12304", which
    // timeRefusal then refuses for its length.
    const QString hours = padLeft(nthPart(typed, kColon, 1).trimmed(), 2, QLatin1Char('0'));
    const QString minutes = padLeft(nthPart(typed, kColon, 2).trimmed(), 2, QLatin1Char('0'));
    return hours + minutes;
}

FieldRefusal timeRefusal(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return std::nullopt;
    if (stored.size() != 4)
        return InvalidTimeCode;
    const int hours = readDigits(stored.left(2));
    const int minutes = readDigits(stored.mid(2, 2));
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return InvalidTimeCode;
    return std::nullopt;
}

QString durationEditMask()
{
    return QStringLiteral("9999:99:99;1; ");
}

QString durationDisplayText(qint64 seconds)
{
    // The magnitude is taken unsigned so that the sign can go in front of the whole text: -3725
    // gives "-0001:02:05". Hours past 9999 simply get more digits.
    const quint64 magnitude = seconds < 0 ? -quint64(seconds) : quint64(seconds);
    const QString text = zeroPadded(qint64(magnitude / 3600), 4) + kColon
                         + zeroPadded(qint64(magnitude / 60 % 60), 2) + kColon
                         + zeroPadded(qint64(magnitude % 60), 2);
    return seconds < 0 ? QLatin1Char('-') + text : text;
}

std::optional<qint64> durationEntryToSeconds(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text == QStringLiteral("0"))
        return 0;
    if (countParts(text, kColon) > 3)
        return std::nullopt;
    const int hours = readDurationPart(nthPart(text, kColon, 1));
    const int minutes = readDurationPart(nthPart(text, kColon, 2));
    const int seconds = readDurationPart(nthPart(text, kColon, 3));
    if (hours < 0 || hours > 9999 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    // "1:30" gives hours 1, minutes 30 and a blank third part, so 5400 seconds.
    return qint64(hours) * 3600 + minutes * 60 + seconds;
}

DurationSum addDurations(const QString& left, const QString& right, int sign)
{
    if (!isDurationText(left) || !isDurationText(right))
        return {0, QStringLiteral("000:00:00")};
    // Any sign below zero subtracts and anything else adds: "0001:00:00" minus "0002:00:00" is
    // -3600, shown as "-0001:00:00".
    const qint64 total = durationTextSeconds(left) + (sign < 0 ? -1 : 1) * durationTextSeconds(right);
    return {total, durationDisplayText(total)};
}

} // namespace kv
