// FieldTextFormats: the field handlers the data modules bind to their fields so
// that dates, year-months, month-days, years, months, days, times, durations,
// percents and codes stored as plain text or numbers are shown and typed in the
// company's formats, and the edit masks the entry controls use with them.
//
// Each handler has the signature of the TField event it serves and is bound
// either directly (field->OnGetText = ...) or by its name with Bind, the way
// the form resources name them. The rules live in the pure functions of
// DateTextFormat, DatePartTextFormat, TimeTextFormat, NumberTextFormat and
// CodeFieldEntry; this class only reads and writes the field, shows the refusal
// message and aborts.
//
// The date settings are read at every call, so a data module may bind first
// and copy "SYS001" and "SYS002" in after connecting. A refused value shows the
// "E" message through Services::showMessage and then throws kv::SilentAbort,
// which keeps the old value and the user in the field. The object must outlive
// the fields it is bound to.
#pragma once

#include "framework/data/CodeFieldEntry.h"
#include "framework/data/DateTextSettings.h"
#include "framework/data/FieldRefusal.h"
#include "framework/data/LookUpRequest.h"
#include "platform/automation/Variant.h"
#include "platform/dataset/TField.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

class TBrokers;
class TClientDataSet;

namespace kv {

class FieldTextFormats {
public:
    struct Services {
        // Shows coded message `code` of `kind`; refusals use kind "E".
        std::function<void(const QString& kind, const QString& code)> showMessage;
        // A company parameter ("SYS053" ...); empty when unset.
        std::function<QString(const QString& key)> sysInfo;
        std::function<Variant(const LookUpRequest&)> lookUp;
        // Script conversions of the form; texts stay as they are when unset.
        std::function<QString(const QString&)> toDatabaseScript;
        std::function<QString(const QString&)> toUiScript;
        // Puts the focus on the control that shows the field, after a code entry.
        std::function<void(TField&)> focusField;
        // The year a month-day is checked in; the local year when unset.
        std::function<int()> currentYear;
    };

    // Messages, parameters and the lookup window of a broker.
    static Services brokerServices(TBrokers& brokers);

    explicit FieldTextFormats(Services services = {}, DateTextSettings settings = {});

    const DateTextSettings& dateSettings() const { return settings_; }
    void setDateSettings(const DateTextSettings& settings) { settings_ = settings; }
    Services& services() { return services_; }

    // Binds the handler of that name (one of the names below ending in
    // GetText, SetText or Validate) to its event of the field; false when the
    // name is unknown. Code handlers bound by name use their default table and key.
    bool Bind(TField& field, const QString& handlerName);

    // Every string or memo field of the data set without text handlers of its
    // own gets DOGetText and DOSetText; every display label of its own is
    // converted to the UI's script, once: call it again after each opening.
    void InstallCodePageHandlers(TClientDataSet& dataSet);

    QString TimeFieldEditMask() const;
    void TimeFieldGetText(TField& sender, QString& text, bool displayText) const;
    void TimeFieldSetText(TField& sender, const QString& text) const;
    void TimeFieldValidate(TField& sender) const;

    QString DayFieldEditMask() const;
    void DayFieldSetText(TField& sender, const QString& text) const;
    void DayFieldValidate(TField& sender) const;
    QString MonthFieldEditMask() const;
    void MonthFieldSetText(TField& sender, const QString& text) const;
    void MonthFieldValidate(TField& sender) const;

    QString DateFieldEditMask() const;
    void DateFieldGetText(TField& sender, QString& text, bool displayText) const;
    void DateFieldSetText(TField& sender, const QString& text) const;
    void DateFieldValidate(TField& sender) const;
    void DateTimeFieldGetText(TField& sender, QString& text, bool displayText) const;

    QString MDFieldEditMask() const;
    void MDFieldGetText(TField& sender, QString& text, bool displayText) const;
    void MDFieldSetText(TField& sender, const QString& text) const;
    void MDFieldValidate(TField& sender) const;

    QString YMFieldEditMask() const;
    void YMFieldGetText(TField& sender, QString& text, bool displayText) const;
    void YMFieldSetText(TField& sender, const QString& text) const;
    void YMFieldValidate(TField& sender) const;

    QString YearFieldEditMask() const;
    void YearFieldGetText(TField& sender, QString& text, bool displayText) const;
    void YearFieldSetText(TField& sender, const QString& text) const;

    QString PercentFieldEditMask() const;
    void PercentFieldGetText(TField& sender, QString& text, bool displayText) const;
    void PercentFieldSetText(TField& sender, const QString& text) const;

    QString SecondFieldEditMask() const;
    void SecondFldGetText(TField& sender, QString& text, bool displayText) const;
    void SecondFldSetText(TField& sender, const QString& text) const;

    // Display format for `decimals` places; a negative count keeps `current`.
    QString NumberFieldDisplayFormat(int decimals, const QString& current = {}) const;
    QString NumberFieldEditFormat() const;

    void DOGetText(TField& sender, QString& text, bool displayText) const;
    void DOSetText(TField& sender, const QString& text) const;

    // Code entry; an empty table or key means the handler's own, an empty
    // parameter list the one-element list of the typed text.
    void CostFieldSetText(TField& sender, const QString& text, const QString& table = {},
                          const QString& key = {}, const Variant& parameters = {}) const;
    void CustomerFieldSetText(TField& sender, const QString& text) const;
    void ProviderFieldSetText(TField& sender, const QString& text, const QString& key = {}) const;
    void BarCodeFieldSetText(TField& sender, const QString& text, const QString& table = {},
                             const QString& key = {}, const Variant& parameters = {}) const;
    // The data module's code-kind field: "2" sends item codes to the bar-code table first.
    void setBarCodeKindField(TField* field) { barCodeKindField_ = field; }

private:
    [[noreturn]] void refuse(const QString& code) const;
    void refuseIf(const FieldRefusal& refusal) const;
    static bool isEditing(const TField& field);
    static void storeText(TField& field, const QString& stored);
    QString toDatabaseScript(const QString& text) const;
    QString toUiScript(const QString& text) const;
    CodeEntryServices codeEntryServices() const;
    static CodeLookup withOverrides(CodeLookup lookup, const QString& table, const QString& key);
    void storeCode(TField& sender, const QString& code) const;

    Services services_;
    DateTextSettings settings_;
    // The label each field got from InstallCodePageHandlers. Only compared, never
    // dereferenced: a new field at a freed one's address has its own label.
    QHash<const TField*, QString> convertedLabels_;
    QPointer<TField> barCodeKindField_;
};

} // namespace kv
