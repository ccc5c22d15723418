/*
 * Carries out the field handlers, turning stored text and values into display text and back
 * through the pure date, time, number and code functions. A static table maps each handler name to
 * a binder that sets the matching TField event. The event captures this object by reference and
 * the member to call. Setters write through storeText, where an empty result clears the field.
 * Validators act only while the data set is in edit or insert state; a refusal shows the "E"
 * message when showMessage is set and then throws SilentAbort. Every Services member is optional
 * and is checked before each use.
 */
#include "framework/data/FieldTextFormats.h"

#include "framework/data/DatePartTextFormat.h"
#include "framework/data/DateTextFormat.h"
#include "framework/data/NumberTextFormat.h"
#include "platform/dataset/SilentAbort.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TimeTextFormat.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <QDate>
#include <QHash>

namespace kv {

namespace {

using Binder = std::function<void(FieldTextFormats& formats, TField& field)>;

template <typename Handler>
Binder getText(Handler handler)
{
    // The installed event holds a reference to `formats`, so the object must stay alive as long as
    // the field can raise the event; the displayText flag is passed through unchanged.
    return [handler](FieldTextFormats& formats, TField& field) {
        field.OnGetText = [&formats, handler](TField& sender, QString& text, bool displayText) {
            (formats.*handler)(sender, text, displayText);
        };
    };
}

template <typename Handler>
Binder setText(Handler handler)
{
    return [handler](FieldTextFormats& formats, TField& field) {
        field.OnSetText = [&formats, handler](TField& sender, const QString& text) {
            (formats.*handler)(sender, text);
        };
    };
}

template <typename Handler>
Binder validate(Handler handler)
{
    return [handler](FieldTextFormats& formats, TField& field) {
        field.OnValidate = [&formats, handler](TField& sender) { (formats.*handler)(sender); };
    };
}

// Code handlers take optional arguments; bound by name they use their defaults.
template <typename Call>
Binder codeSetText(Call call)
{
    // The wrapped call receives the formats object and supplies no table, key or parameters, so
    // the handler's default arguments apply.
    return [call](FieldTextFormats& formats, TField& field) {
        field.OnSetText = [&formats, call](TField& sender, const QString& text) { call(formats, sender, text); };
    };
}

const QHash<QString, Binder>& bindersByName()
{
    using F = FieldTextFormats;
    // Built once at first use and shared by every FieldTextFormats object; binders hold no object
    // and get one only when Bind runs. Names match exactly, case included.
    static const QHash<QString, Binder> binders = {
        {QStringLiteral("TimeFieldGetText"), getText(&F::TimeFieldGetText)},
        {QStringLiteral("TimeFieldSetText"), setText(&F::TimeFieldSetText)},
        {QStringLiteral("TimeFieldValidate"), validate(&F::TimeFieldValidate)},
        {QStringLiteral("DayFieldSetText"), setText(&F::DayFieldSetText)},
        {QStringLiteral("DayFieldValidate"), validate(&F::DayFieldValidate)},
        {QStringLiteral("MonthFieldSetText"), setText(&F::MonthFieldSetText)},
        {QStringLiteral("MonthFieldValidate"), validate(&F::MonthFieldValidate)},
        {QStringLiteral("DateFieldGetText"), getText(&F::DateFieldGetText)},
        {QStringLiteral("DateFieldSetText"), setText(&F::DateFieldSetText)},
        {QStringLiteral("DateFieldValidate"), validate(&F::DateFieldValidate)},
        {QStringLiteral("DateTimeFieldGetText"), getText(&F::DateTimeFieldGetText)},
        {QStringLiteral("MDFieldGetText"), getText(&F::MDFieldGetText)},
        {QStringLiteral("MDFieldSetText"), setText(&F::MDFieldSetText)},
        {QStringLiteral("MDFieldValidate"), validate(&F::MDFieldValidate)},
        {QStringLiteral("YMFieldGetText"), getText(&F::YMFieldGetText)},
        {QStringLiteral("YMFieldSetText"), setText(&F::YMFieldSetText)},
        {QStringLiteral("YMFieldValidate"), validate(&F::YMFieldValidate)},
        {QStringLiteral("YearFieldGetText"), getText(&F::YearFieldGetText)},
        {QStringLiteral("YearFieldSetText"), setText(&F::YearFieldSetText)},
        {QStringLiteral("PercentFieldGetText"), getText(&F::PercentFieldGetText)},
        {QStringLiteral("PercentFieldSetText"), setText(&F::PercentFieldSetText)},
        {QStringLiteral("SecondFldGetText"), getText(&F::SecondFldGetText)},
        {QStringLiteral("SecondFldSetText"), setText(&F::SecondFldSetText)},
        {QStringLiteral("DOGetText"), getText(&F::DOGetText)},
        {QStringLiteral("DOSetText"), setText(&F::DOSetText)},
        {QStringLiteral("CostFieldSetText"),
         codeSetText([](const F& formats, TField& sender, const QString& text) {
             // A lambda is used because a member pointer to a handler with defaulted parameters
             // would have to be called with every argument.
             formats.CostFieldSetText(sender, text);
         })},
        {QStringLiteral("CustomerFieldSetText"),
         codeSetText([](const F& formats, TField& sender, const QString& text) {
             formats.CustomerFieldSetText(sender, text);
         })},
        {QStringLiteral("ProviderFieldSetText"),
         codeSetText([](const F& formats, TField& sender, const QString& text) {
             formats.ProviderFieldSetText(sender, text);
         })},
        {QStringLiteral("BarCodeFieldSetText"),
         codeSetText([](const F& formats, TField& sender, const QString& text) {
             formats.BarCodeFieldSetText(sender, text);
         })},
    };
    return binders;
}

bool isDateValued(const TField& field)
{
    return isDateType(field.DataType());
}

} // namespace

// Each lambda captures the broker by reference, so the broker must outlive the returned services;
// currentYear stays unset, so month-days are checked in the local year.
FieldTextFormats::Services FieldTextFormats::brokerServices(TBrokers& brokers)
{
    Services services;
    services.showMessage = [&brokers](const QString& kind, const QString& code) {
        brokers.ShowMessageByCode(kind, code, DialogButton::OK);
    };
    services.sysInfo = [&brokers](const QString& key) { return brokers.GetSysInfo(key); };
    services.lookUp = [&brokers](const LookUpRequest& request) { return brokers.LookUp(request); };
    services.toDatabaseScript = [&brokers](const QString& text) { return brokers.Host().toDatabaseScript(text); };
    services.toUiScript = [&brokers](const QString& text) { return brokers.Host().fromDatabaseScript(text); };
    // A field without a data set is reported with an empty data set name.
    services.focusField = [&brokers](TField& field) {
        const TClientDataSet* dataSet = field.DataSet();
        brokers.Host().focusFieldControl(dataSet ? dataSet->objectName() : QString(), field.FieldName());
    };
    return services;
}

FieldTextFormats::FieldTextFormats(Services services, DateTextSettings settings)
    : services_(std::move(services)), settings_(std::move(settings))
{
}

bool FieldTextFormats::Bind(TField& field, const QString& handlerName)
{
    // An unknown name leaves the field untouched; a known one replaces any handler already set on
    // that event.
    const auto binder = bindersByName().constFind(handlerName);
    if (binder == bindersByName().constEnd())
        return false;
    (*binder)(*this, field);
    return true;
}

void FieldTextFormats::InstallCodePageHandlers(TClientDataSet& dataSet)
{
    for (TField* field : dataSet.Fields()) {
        // A field that outlives a reopening keeps its converted label; it is not
        // converted a second time.
        const auto converted = convertedLabels_.constFind(field);
        // The label is converted only when it differs from the one this object stored for that
        // field, so a label reset by reopening is converted again, but one already converted is
        // not.
        const bool labelConverted = converted != convertedLabels_.constEnd() && *converted == field->DisplayLabel();
        if (field->HasDisplayLabel() && !labelConverted) {
            field->SetDisplayLabel(toUiScript(field->DisplayLabel()));
            convertedLabels_.insert(field, field->DisplayLabel());
        }
        // Only text fields that have neither handler get the pair; a field with either handler of
        // its own keeps it and gets neither.
        if (isTextType(field->DataType()) && !field->OnGetText && !field->OnSetText) {
            Bind(*field, QStringLiteral("DOGetText"));
            Bind(*field, QStringLiteral("DOSetText"));
        }
    }
}

// Always throws after the optional message, so callers never continue past a refusal, and the
// field keeps its old value.
void FieldTextFormats::refuse(const QString& code) const
{
    if (services_.showMessage)
        services_.showMessage(QStringLiteral("E"), code);
    throw SilentAbort();
}

void FieldTextFormats::refuseIf(const FieldRefusal& refusal) const
{
    if (refusal)
        refuse(*refusal);
}

bool FieldTextFormats::isEditing(const TField& field)
{
    const TClientDataSet* dataSet = field.DataSet();
    // A field with no data set, or one that is browsing, is never treated as being edited, so
    // validators let it pass.
    return dataSet && (dataSet->State() == dsEdit || dataSet->State() == dsInsert);
}

void FieldTextFormats::storeText(TField& field, const QString& stored)
{
    // Empty converted text sets the field to null rather than storing an empty string.
    if (stored.isEmpty())
        field.Clear();
    else
        field.SetAsString(stored);
}

QString FieldTextFormats::toDatabaseScript(const QString& text) const
{
    return services_.toDatabaseScript ? services_.toDatabaseScript(text) : text;
}

QString FieldTextFormats::toUiScript(const QString& text) const
{
    return services_.toUiScript ? services_.toUiScript(text) : text;
}

// Times of day.

QString FieldTextFormats::TimeFieldEditMask() const
{
    return timeEditMask();
}

void FieldTextFormats::TimeFieldGetText(TField& sender, QString& text, bool) const
{
    text = timeDisplayText(sender.AsString());
}

void FieldTextFormats::TimeFieldSetText(TField& sender, const QString& text) const
{
    storeText(sender, timeEntryToStored(text));
}

void FieldTextFormats::TimeFieldValidate(TField& sender) const
{
    // Validation is skipped outside edit and insert, so values loaded from the server are never
    // refused.
    if (isEditing(sender))
        refuseIf(timeRefusal(sender.AsString()));
}

// Days and months.

QString FieldTextFormats::DayFieldEditMask() const
{
    return twoDigitEditMask();
}

void FieldTextFormats::DayFieldSetText(TField& sender, const QString& text) const
{
    storeText(sender, twoDigitEntryToStored(text));
}

void FieldTextFormats::DayFieldValidate(TField& sender) const
{
    if (isEditing(sender))
        refuseIf(dayRefusal(sender.AsString()));
}

QString FieldTextFormats::MonthFieldEditMask() const
{
    return twoDigitEditMask();
}

void FieldTextFormats::MonthFieldSetText(TField& sender, const QString& text) const
{
    storeText(sender, twoDigitEntryToStored(text));
}

void FieldTextFormats::MonthFieldValidate(TField& sender) const
{
    if (isEditing(sender))
        refuseIf(monthRefusal(sender.AsString()));
}

// Full dates.

QString FieldTextFormats::DateFieldEditMask() const
{
    return dateEditMask(settings_);
}

void FieldTextFormats::DateFieldGetText(TField& sender, QString& text, bool) const
{
    // A null field shows empty text before any conversion is tried; a date-typed field is shown
    // from its date part alone, ignoring its time.
    if (sender.IsNull())
        text.clear();
    else if (isDateValued(sender))
        text = dateDisplayText(sender.AsDateTime().date(), settings_);
    else
        text = dateDisplayText(sender.AsString(), settings_);
}

void FieldTextFormats::DateFieldSetText(TField& sender, const QString& text) const
{
    // Text-typed fields store "YYYYMMDD" or are cleared; date-typed fields take the date at
    // midnight. With a "/" separator, 2023/02/30 becomes 2 March 2023.
    if (!isDateValued(sender)) {
        storeText(sender, dateEntryToStored(text, settings_));
        return;
    }
    const QDate date = dateEntryToDate(text, settings_);
    if (date.isValid())
        sender.SetAsDateTime(QDateTime(date, QTime(0, 0)));
    else
        sender.Clear();
}

void FieldTextFormats::DateFieldValidate(TField& sender) const
{
    if (!isEditing(sender))
        return;
    // An empty text field passes the check, so clearing a date is never refused here.
    const bool passes = isDateValued(sender) ? passesDateCheck(sender.AsDateTime().date())
                                             : passesDateCheck(sender.AsString());
    if (!passes)
        refuse(InvalidDateCode);
}

void FieldTextFormats::DateTimeFieldGetText(TField& sender, QString& text, bool) const
{
    // The same split as for dates: date-typed fields use the value's date and time, text fields
    // the 17-digit stored text.
    if (sender.IsNull())
        text.clear();
    else if (isDateValued(sender))
        text = dateTimeDisplayText(sender.AsDateTime(), settings_);
    else
        text = dateTimeDisplayText(sender.AsString(), settings_);
}

// Month-days.

QString FieldTextFormats::MDFieldEditMask() const
{
    return monthDayEditMask(settings_);
}

void FieldTextFormats::MDFieldGetText(TField& sender, QString& text, bool) const
{
    text = monthDayDisplayText(sender.AsString(), settings_);
}

void FieldTextFormats::MDFieldSetText(TField& sender, const QString& text) const
{
    storeText(sender, monthDayEntryToStored(text, settings_));
}

void FieldTextFormats::MDFieldValidate(TField& sender) const
{
    if (!isEditing(sender))
        return;
    // The year is taken at each validation, so a clock or service that moves past the new year
    // changes the check.
    const int year = services_.currentYear ? services_.currentYear() : QDate::currentDate().year();
    refuseIf(monthDayRefusal(sender.AsString(), year));
}

// Year-months and years.

QString FieldTextFormats::YMFieldEditMask() const
{
    return yearMonthEditMask(settings_);
}

void FieldTextFormats::YMFieldGetText(TField& sender, QString& text, bool) const
{
    text = yearMonthDisplayText(sender.AsString(), settings_);
}

void FieldTextFormats::YMFieldSetText(TField& sender, const QString& text) const
{
    storeText(sender, yearMonthEntryToStored(text, settings_));
}

void FieldTextFormats::YMFieldValidate(TField& sender) const
{
    if (isEditing(sender))
        refuseIf(yearMonthRefusal(sender.AsString()));
}

QString FieldTextFormats::YearFieldEditMask() const
{
    return yearEditMask(settings_);
}

void FieldTextFormats::YearFieldGetText(TField& sender, QString& text, bool) const
{
    text = yearDisplayText(sender.AsString(), settings_);
}

void FieldTextFormats::YearFieldSetText(TField& sender, const QString& text) const
{
    storeText(sender, yearEntryToStored(text, settings_));
}

// Percents and durations.

QString FieldTextFormats::PercentFieldEditMask() const
{
    return percentEditMask();
}

void FieldTextFormats::PercentFieldGetText(TField& sender, QString& text, bool) const
{
    // The text is cleared first, so a null field, or a conversion that throws, shows nothing.
    text.clear();
    if (sender.IsNull())
        return;
    try {
        text = percentDisplayText(sender.AsFloat());
    } catch (const std::exception&) {
        // A value that does not read as a number shows as nothing.
    }
}

void FieldTextFormats::PercentFieldSetText(TField& sender, const QString& text) const
{
    // No refusal here: whatever percentEntryToFraction returns is stored as the value.
    sender.SetAsFloat(percentEntryToFraction(text));
}

QString FieldTextFormats::SecondFieldEditMask() const
{
    return durationEditMask();
}

void FieldTextFormats::SecondFldGetText(TField& sender, QString& text, bool) const
{
    text.clear();
    if (sender.IsNull())
        return;
    try {
        text = durationDisplayText(sender.AsLargeInt());
    } catch (const std::exception&) {
        // A value that does not read as a number shows as nothing.
    }
}

void FieldTextFormats::SecondFldSetText(TField& sender, const QString& text) const
{
    const std::optional<qint64> seconds = durationEntryToSeconds(text);
    // Unreadable entry is refused at once instead of clearing the field, and refuse never returns,
    // so *seconds is only read when a value is present.
    if (!seconds)
        refuse(InvalidTimeCode);
    sender.SetAsLargeInt(*seconds);
}

QString FieldTextFormats::NumberFieldDisplayFormat(int decimals, const QString& current) const
{
    return numberFieldDisplayFormat(decimals, current);
}

QString FieldTextFormats::NumberFieldEditFormat() const
{
    return numberFieldEditFormat();
}

// Script conversion of text fields.

void FieldTextFormats::DOGetText(TField& sender, QString& text, bool) const
{
    text = toUiScript(sender.AsString());
}

void FieldTextFormats::DOSetText(TField& sender, const QString& text) const
{
    // Typed text is converted into the database script before it is stored; DOGetText turns it
    // back for display.
    sender.SetAsString(toDatabaseScript(text));
}

// Codes.

CodeEntryServices FieldTextFormats::codeEntryServices() const
{
    CodeEntryServices services;
    // The lambda captures this, so the returned services are only usable while this object is
    // alive.
    services.toDatabaseScript = [this](const QString& text) { return toDatabaseScript(text); };
    services.lookUp = services_.lookUp;
    return services;
}

CodeLookup FieldTextFormats::withOverrides(CodeLookup lookup, const QString& table, const QString& key)
{
    // An empty table or key keeps the handler's own default from the lookup.
    if (!table.isEmpty())
        lookup.table = table;
    if (!key.isEmpty())
        lookup.key = key;
    return lookup;
}

void FieldTextFormats::storeCode(TField& sender, const QString& code) const
{
    // The code is stored as given, even when empty; unlike storeText this does not clear the
    // field. The focus moves to the control only when focusField is set.
    sender.SetAsString(code);
    if (services_.focusField)
        services_.focusField(sender);
}

void FieldTextFormats::CostFieldSetText(TField& sender, const QString& text, const QString& table,
                                        const QString& key, const Variant& parameters) const
{
    const CodeLookup lookup = withOverrides(costCodeLookup(), table, key);
    // Without sysInfo the parameter is empty text, and resolveCodeEntry works without it.
    const QString parameter = services_.sysInfo ? services_.sysInfo(lookup.parameterKey) : QString();
    storeCode(sender, resolveCodeEntry(text, parameter, lookup, parameters, codeEntryServices()));
}

void FieldTextFormats::CustomerFieldSetText(TField& sender, const QString& text) const
{
    const CodeLookup lookup = customerCodeLookup();
    const QString parameter = services_.sysInfo ? services_.sysInfo(lookup.parameterKey) : QString();
    storeCode(sender, resolveCodeEntry(text, parameter, lookup, Variant(), codeEntryServices()));
}

void FieldTextFormats::ProviderFieldSetText(TField& sender, const QString& text, const QString& key) const
{
    const CodeLookup lookup = withOverrides(providerCodeLookup(), QString(), key);
    const QString parameter = services_.sysInfo ? services_.sysInfo(lookup.parameterKey) : QString();
    storeCode(sender, resolveCodeEntry(text, parameter, lookup, Variant(), codeEntryServices()));
}

void FieldTextFormats::BarCodeFieldSetText(TField& sender, const QString& text, const QString& table,
                                           const QString& key, const Variant& parameters) const
{
    const CodeLookup lookup = withOverrides(barCodeLookup(), table, key);
    const QString parameter = services_.sysInfo ? services_.sysInfo(lookup.parameterKey) : QString();
    // The QPointer turns null when the kind field is destroyed, and the kind then reads as empty.
    const QString codeKind = barCodeKindField_ ? barCodeKindField_->AsString() : QString();
    // When no code is resolved, nothing is stored and the focus does not move, so the field keeps
    // its old value.
    if (const std::optional<QString> code =
            resolveBarCodeEntry(text, parameter, codeKind, lookup, parameters, codeEntryServices()))
        storeCode(sender, *code);
}

} // namespace kv
