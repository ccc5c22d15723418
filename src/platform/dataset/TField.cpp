/*
 * Gives a data set column its value access, type conversion and text forms. Every read and write
 * goes through the owning data set (ReadFieldValue, WriteFieldValue). SetValue first converts with
 * ConvertValue, and the typed setters and SetAsString all end in SetValue. Text and DisplayText
 * start from DefaultText, which applies a number or date format, and then let OnGetText rewrite
 * it. Label, width, visibility and display format changes tell the data set its layout changed.
 */
#include "platform/dataset/TField.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/NumberFormat.h"
#include "platform/dataset/TClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <limits>
#include <optional>

using kv::DataSetError;
using kv::FieldType;
using kv::Variant;

namespace {

const char* const kDateDefault = "yyyy/MM/dd";
const char* const kDateTimeDefault = "yyyy/MM/dd hh:mm:ss";

// The checks run in order, so the first group that matches names the type; anything unmatched is
// called text.
QString typeWord(FieldType type)
{
    if (kv::isIntegerType(type))
        return QStringLiteral("integer");
    if (kv::isNumericType(type))
        return QStringLiteral("floating point");
    if (type == FieldType::Boolean)
        return QStringLiteral("boolean");
    if (kv::isDateType(type))
        return QStringLiteral("date");
    return QStringLiteral("text");
}

[[noreturn]] void failConversion(const QString& text, FieldType type, const QString& fieldName)
{
    throw DataSetError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                           .arg(text, typeWord(type), fieldName));
}

// Field display formats use the day/month/year letters of the system's forms
// ("yyyy/mm/dd hh:nn:ss"); Qt spells minutes "mm" and months "MM".
QString qtDateFormat(const QString& format)
{
    // Works in runs of one repeated letter, ignoring case, and rewrites each run. A run of m that
    // follows an hour run, with only separators, m or n between, means minutes and becomes
    // lowercase; otherwise it means months and becomes uppercase. Runs of n become minutes.
    // Example: "yyyy/mm/dd hh:nn:ss" gives "yyyy/MM/dd hh:mm:ss".
    QString result;
    bool afterHour = false;
    for (qsizetype index = 0; index < format.size();) {
        const QChar letter = format[index].toLower();
        qsizetype run = 1;
        while (index + run < format.size() && format[index + run].toLower() == letter)
            ++run;
        QString token = format.mid(index, run);
        if (letter == u'm')
            token = afterHour ? token.toLower() : token.toUpper();
        else if (letter == u'n')
            token = QString(run, u'm');
        else if (letter == u'y' || letter == u'd' || letter == u's' || letter == u'z')
            token = token.toLower();
        if (letter == u'h')
            afterHour = true;
        else if (letter.isLetter() && letter != u'm' && letter != u'n')
            afterHour = false;
        result += token;
        index += run;
    }
    return result;
}

QDateTime parseDateText(const QString& text)
{
    // Formats are tried in order and the first valid parse wins. Text that matches none of them
    // gives an invalid QDateTime, which callers treat as failure.
    static const char* const formats[] = {"yyyy/MM/dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss",
                                          "yyyy/MM/dd", "yyyy-MM-dd", "yyyyMMdd"};
    for (const char* format : formats) {
        const QDateTime moment = QDateTime::fromString(text, QLatin1String(format));
        if (moment.isValid())
            return moment;
    }
    return {};
}

std::optional<bool> parseBoolean(const QString& text)
{
    // A word matches only as a whole, regardless of case; anything else, such as "2", gives
    // nullopt.
    static const char* const yes[] = {"true", "t", "y", "yes", "1"};
    static const char* const no[] = {"false", "f", "n", "no", "0"};
    for (const char* word : yes) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    for (const char* word : no) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

} // namespace

TField::TField(TClientDataSet* dataSet, const QString& fieldName, FieldType dataType, int size,
               kv::FieldKind fieldKind)
    : QObject(dataSet), dataSet_(dataSet), fieldName_(fieldName), dataType_(dataType), fieldKind_(fieldKind),
      size_(size)
{
    // The object name joins the data set's object name and the field name; without a data set it
    // is the field name alone.
    setObjectName(dataSet ? dataSet->objectName() + fieldName : fieldName);
}

TField::~TField() = default;

void TField::SetDisplayLabel(const QString& label)
{
    displayLabel_ = label;
    if (dataSet_)
        dataSet_->FieldLayoutChanged();
}

int TField::DisplayWidth() const
{
    // A negative stored width (the initial -1) means none was set, so a default by type follows.
    // String fields use their size, or 20 when the size is 0 or less; booleans use 5, date-times
    // 18 and every other type 10.
    if (displayWidth_ >= 0)
        return displayWidth_;
    switch (dataType_) {
    case FieldType::String:
        return size_ > 0 ? size_ : 20;
    case FieldType::Boolean:
        return 5;
    case FieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}

void TField::SetDisplayWidth(int width)
{
    displayWidth_ = width;
    if (dataSet_)
        dataSet_->FieldLayoutChanged();
}

void TField::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (dataSet_)
        dataSet_->FieldLayoutChanged();
}

void TField::SetDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    if (dataSet_)
        dataSet_->FieldLayoutChanged();
}

int TField::Index() const
{
    return dataSet_ ? dataSet_->Fields().indexOf(const_cast<TField*>(this)) : -1;
}

void TField::SetIndex(int index)
{
    if (dataSet_)
        dataSet_->MoveField(this, index);
}

Variant TField::Value() const
{
    return dataSet_ ? dataSet_->ReadFieldValue(*this) : Variant::null();
}

void TField::SetValue(const Variant& value)
{
    // Conversion runs before the write, so a value that cannot be converted throws before this
    // call touches the record.
    if (!dataSet_)
        throw DataSetError(QStringLiteral("Field '%1' has no data set").arg(fieldName_));
    dataSet_->WriteFieldValue(*this, ConvertValue(dataType_, value, fieldName_));
}

bool TField::IsNull() const
{
    return Value().isEmptyOrNull();
}

Variant TField::ConvertValue(FieldType type, const Variant& value, const QString& fieldName)
{
    // Empty or null input becomes null for every type before any conversion.
    if (value.isEmptyOrNull())
        return Variant::null();
    try {
        switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
            return Variant(int(value.toInt()));
        case FieldType::LargeInt:
            return Variant(value.toInt64());
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
            return Variant(value.toDouble());
        case FieldType::Boolean:
            return Variant(value.toBool());
        case FieldType::Date: {
            const QDateTime moment = value.toDateTime();
            if (!moment.isValid())
                failConversion(value.toString(), type, fieldName);
            // Date fields keep only the day: the time is set to midnight.
            return Variant(QDateTime(moment.date(), QTime(0, 0)));
        }
        case FieldType::DateTime: {
            const QDateTime moment = value.toDateTime();
            if (!moment.isValid())
                failConversion(value.toString(), type, fieldName);
            return Variant(moment);
        }
        default:
            return Variant(value.toString());
        }
    } catch (const DataSetError&) {
        throw;
    } catch (const std::exception&) {
        QString shown;
        try {
            shown = value.toString();
        } catch (const std::exception&) {
            shown = value.typeName();
        }
        failConversion(shown, type, fieldName);
    }
}

QString TField::AsString() const
{
    const Variant value = Value();
    if (value.isEmptyOrNull())
        return {};
    switch (dataType_) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return kv::shortestNumberText(value.toDouble());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return value.toDateTime().toString(QLatin1String(kDateDefault));
    case FieldType::DateTime:
        return value.toDateTime().toString(QLatin1String(kDateTimeDefault));
    default:
        return value.toString();
    }
}

void TField::SetAsString(const QString& text)
{
    // Text and binary fields take the text as typed, without trimming.
    if (isTextType(dataType_) || isBinaryType(dataType_)) {
        SetValue(Variant(text));
        return;
    }
    const QString trimmed = text.trimmed();
    // For every other type, blank or whitespace-only text clears the field.
    if (trimmed.isEmpty()) {
        Clear();
        return;
    }
    bool ok = false;
    if (isIntegerType(dataType_)) {
        // Commas are removed as grouping marks, so "1,234" becomes 1234. Integer types other than
        // LargeInt must fit in 32 bits: "3000000000" fails for them, while a LargeInt field keeps
        // it. Errors quote the untrimmed text.
        const qlonglong number = QString(trimmed).remove(u',').toLongLong(&ok);
        if (!ok)
            failConversion(text, dataType_, fieldName_);
        if (dataType_ == FieldType::LargeInt)
            SetValue(Variant(std::int64_t(number)));
        else if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
            failConversion(text, dataType_, fieldName_);
        else
            SetValue(Variant(int(number)));
    } else if (isNumericType(dataType_)) {
        const double number = QString(trimmed).remove(u',').toDouble(&ok);
        if (!ok)
            failConversion(text, dataType_, fieldName_);
        SetValue(Variant(number));
    } else if (dataType_ == FieldType::Boolean) {
        const std::optional<bool> flag = parseBoolean(trimmed);
        if (!flag)
            failConversion(text, dataType_, fieldName_);
        SetValue(Variant(*flag));
    } else {
        // Every remaining type is parsed as a date. For Date fields, SetValue then drops the time
        // part.
        const QDateTime moment = parseDateText(trimmed);
        if (!moment.isValid())
            failConversion(text, dataType_, fieldName_);
        SetValue(Variant(moment));
    }
}

int TField::AsInteger() const
{
    const Variant value = Value();
    // A null value reads as 0 here; the readers below give 0, false or an invalid QDateTime for
    // null instead of converting it.
    return value.isEmptyOrNull() ? 0 : value.toInt();
}

std::int64_t TField::AsLargeInt() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? 0 : value.toInt64();
}

double TField::AsFloat() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? 0.0 : value.toDouble();
}

bool TField::AsBoolean() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? false : value.toBool();
}

QDateTime TField::AsDateTime() const
{
    const Variant value = Value();
    return value.isEmptyOrNull() ? QDateTime() : value.toDateTime();
}

QString TField::FormatNumber(bool displayText) const
{
    // Display text uses the display format. Edit text uses the edit format and falls back to the
    // display format when no edit format is set.
    QString format = displayText || editFormat_.isEmpty() ? displayFormat_ : editFormat_;
    // A currency field shown without any format gets two decimals with grouping. Its edit text
    // with no format falls through to AsString.
    if (format.isEmpty() && displayText && dataType_ == FieldType::Currency)
        format = QStringLiteral("#,##0.00");
    if (format.isEmpty())
        return AsString();
    return kv::formatNumber(AsFloat(), format);
}

QString TField::FormatDate(bool displayText) const
{
    const QString format = displayText || editFormat_.isEmpty() ? displayFormat_ : editFormat_;
    if (format.isEmpty())
        return AsString();
    return AsDateTime().toString(qtDateFormat(format));
}

QString TField::DefaultText(bool displayText) const
{
    // Null is handled first, so a number format never renders a null as 0.
    if (IsNull())
        return {};
    if (isNumericType(dataType_))
        return FormatNumber(displayText);
    if (isDateType(dataType_))
        return FormatDate(displayText);
    return AsString();
}

QString TField::Text() const
{
    if (OnGetText) {
        // The handler gets the default text and may replace it in place. The const_cast is needed
        // because handlers take a non-const field. Text is the edit form (displayText false);
        // DisplayText passes true.
        QString text = DefaultText(false);
        OnGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return DefaultText(false);
}

QString TField::DisplayText() const
{
    if (OnGetText) {
        QString text = DefaultText(true);
        OnGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    return DefaultText(true);
}

void TField::SetText(const QString& text)
{
    // A set OnSetText replaces SetAsString entirely, so the handler must store the value itself.
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

bool TField::CanModify() const
{
    // A field whose kind is anything other than Data is never modifiable, whatever ReadOnly says.
    // A field without a data set is not modifiable either.
    return !readOnly_ && dataSet_ && dataSet_->CanModify() && !IsCalculated();
}
