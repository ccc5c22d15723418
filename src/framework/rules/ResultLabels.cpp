/*
 * parseResultLabels splits the server's text into items, and applyResultLabels walks fields and
 * items side by side. It hides unlabelled fields and passes each type to applyType. applyType
 * either installs an OnGetText handler that formats the raw value at display time and widens the
 * field, or, for "L", registers a check box in the data set's ControlType list. Handlers capture
 * the settings by value, so later changes to the caller's settings do not reach them.
 */
#include "framework/rules/ResultLabels.h"

#include "framework/data/DatePartTextFormat.h"
#include "framework/data/DateTextFormat.h"
#include "framework/data/TextHelpers.h"
#include "framework/data/TimeTextFormat.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <QStringList>

namespace kv {

namespace {

constexpr int DateWidth = 10;
constexpr int YearWidth = 6;
constexpr int YearMonthWidth = 8;
constexpr int SecondsWidth = 10;
constexpr int WideTextSize = 255;
constexpr int WideTextWidth = 20;

// Only grows a field, so one that is already wider keeps its width.
void widenTo(TField& field, int width)
{
    if (field.DisplayWidth() < width)
        field.SetDisplayWidth(width);
}

// Date-typed fields format their date value and show empty when null. Other types are formatted
// from their string form.
QString dateText(const TField& field, const DateTextSettings& settings)
{
    if (isDateType(field.DataType()))
        return field.IsNull() ? QString() : dateDisplayText(field.AsDateTime().date(), settings);
    return dateDisplayText(field.AsString(), settings);
}

// Null or non-numeric content shows empty instead of a duration.
QString secondsText(const TField& field)
{
    if (field.IsNull())
        return {};
    bool isNumber = false;
    const qint64 seconds = field.AsString().trimmed().toLongLong(&isNumber);
    return isNumber ? durationDisplayText(seconds) : QString();
}

// Unknown types leave the field as it is. Each typed call assigns OnGetText, replacing any earlier
// handler.
void applyType(TClientDataSet& result, TField& field, const QString& type, const DateTextSettings& settings)
{
    if (type == QLatin1String("D")) {
        field.OnGetText = [settings](TField& sender, QString& text, bool) { text = dateText(sender, settings); };
        widenTo(field, DateWidth);
    } else if (type == QLatin1String("Y")) {
        field.OnGetText = [settings](TField& sender, QString& text, bool) {
            text = resultYearText(sender.AsString(), settings);
        };
        widenTo(field, YearWidth);
    } else if (type == QLatin1String("YM")) {
        field.OnGetText = [settings](TField& sender, QString& text, bool) {
            text = resultYearMonthText(sender.AsString(), settings);
        };
        widenTo(field, YearMonthWidth);
    } else if (type == QLatin1String("S")) {
        field.OnGetText = [](TField& sender, QString& text, bool) { text = secondsText(sender); };
        widenTo(field, SecondsWidth);
    } else if (type == QLatin1String("L")) {
        result.ControlType.append(field.FieldName() + QStringLiteral(";CheckBox;Y;N"));
    }
}

} // namespace

// Empty items are kept: "Name$D$1;;Qty" gives three labels. The middle one is empty, so its field
// will be hidden, and the last has an empty type and level because value() fills missing parts
// with empty text.
QList<ResultLabel> parseResultLabels(const QString& labelText)
{
    QString text = labelText;
    text.remove(QStringLiteral("\r\n"));
    QList<ResultLabel> labels;
    if (text.isEmpty())
        return labels;
    for (const QString& item : text.split(QLatin1Char(';'))) {
        const QStringList parts = item.split(QLatin1Char('$'));
        labels.append({parts.value(0).trimmed(), parts.value(1).trimmed().toUpper(), parts.value(2).trimmed()});
    }
    return labels;
}

// Returns empty when the first four characters compare at or below "0" as text, or when the kind
// lies outside dt_YYYYMMDD..dt_YYYMMDD. Republic-era kinds subtract RepublicEraOffset; the
// three-digit kind pads with zeros and the two-digit one does not. A non-numeric year prints as 0,
// as "000" or "0000" in the padded kinds.
QString resultYearText(const QString& value, const DateTextSettings& settings)
{
    const QString year = value.left(4);
    if (year <= QLatin1String("0") || settings.kind < dt_YYYYMMDD || settings.kind > dt_YYYMMDD)
        return {};
    bool isNumber = false;
    const int number = year.toInt(&isNumber);
    const int shown = isNumber ? number : 0;
    switch (settings.kind) {
    case dt_YYMMDD:
        return QString::number(isNumber ? shown - RepublicEraOffset : 0);
    case dt_YYYMMDD:
        return zeroPadded(isNumber ? shown - RepublicEraOffset : 0, 3);
    default:
        return zeroPadded(shown, 4);
    }
}

QString resultYearMonthText(const QString& stored, const DateTextSettings& settings)
{
    // A full date cut by its day reads well only when the year stands first;
    // with the year last the cut would split the year, so those kinds show
    // the year-month layout of their own.
    if (settings.isYearLast())
        return yearMonthDisplayText(stored, settings);
    // Adds day "01" to make a full date, formats it, then drops the last three characters. With a
    // layout like "2024/03/01", "202403" becomes "2024/03".
    const QString firstDay = dateDisplayText(stored + QStringLiteral("01"), settings);
    return firstDay.left(qMax<qsizetype>(0, firstDay.size() - 3));
}

// Fields and labels are paired by position up to the shorter list. A hidden field gets no label,
// width or type. A string field of size WideTextSize is set to WideTextWidth before applyType, so
// any later widenTo starts from that width.
void applyResultLabels(TClientDataSet& result, const QList<ResultLabel>& labels, const DateTextSettings& settings)
{
    const QList<TField*>& fields = result.Fields();
    for (qsizetype index = 0; index < fields.size() && index < labels.size(); ++index) {
        TField& field = *fields[index];
        const ResultLabel& label = labels[index];
        if (label.label.isEmpty()) {
            field.SetVisible(false);
            continue;
        }
        field.SetDisplayLabel(label.label);
        if (field.DataType() == FieldType::String && field.Size() == WideTextSize)
            field.SetDisplayWidth(WideTextWidth);
        applyType(result, field, label.type, settings);
    }
}

} // namespace kv
