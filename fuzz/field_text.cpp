// The field text handlers of every kind (dates, year-months, month-days, years,
// months, days, times, durations, percents) under every date style: whatever a
// user types, and whatever a field holds when it is shown, either goes through
// or is refused with kv::SilentAbort (or a data-set error); nothing else may
// happen. The first byte picks the handler family, the second the date style
// and separator, the rest is the text, typed and stored.
#include "framework/data/FieldTextFormats.h"
#include "framework/data/AuditFields.h"
#include "platform/dataset/TClientDataSet.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

const char* const families[][3] = {
    {"TimeFieldGetText", "TimeFieldSetText", "TimeFieldValidate"},
    {"DateFieldGetText", "DateFieldSetText", "DateFieldValidate"},
    {"DateTimeFieldGetText", "", ""},
    {"MDFieldGetText", "MDFieldSetText", "MDFieldValidate"},
    {"YMFieldGetText", "YMFieldSetText", "YMFieldValidate"},
    {"YearFieldGetText", "YearFieldSetText", ""},
    {"", "DayFieldSetText", "DayFieldValidate"},
    {"", "MonthFieldSetText", "MonthFieldValidate"},
    {"PercentFieldGetText", "PercentFieldSetText", ""},
    {"SecondFldGetText", "SecondFldSetText", ""},
};
const char separators[] = {'\0', '/', '-', '.', ' ', 'x'};

void bindFamily(kv::FieldTextFormats& formats, TField& field, const char* const (&names)[3])
{
    for (const char* name : names) {
        if (*name)
            formats.Bind(field, QLatin1String(name));
    }
}

// Types `text` into the field, posts, then shows what the field holds.
void typeAndShow(TClientDataSet& dataSet, TField& field, const QString& text)
{
    try {
        dataSet.Append();
        field.SetText(text);
        dataSet.Post();
    } catch (const std::exception&) {
        dataSet.Cancel();
    }
    (void)field.DisplayText();
    (void)field.Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static int argc = 1;
    static char name[] = "fuzz_field_text";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);

    const auto& family = families[data[0] % std::size(families)];
    kv::DateTextSettings settings;
    settings.kind = data[1] % 6;
    const char separator = separators[(data[1] / 6) % std::size(separators)];
    settings.separator = separator ? QString(QLatin1Char(separator)) : QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    kv::FieldTextFormats::Services services;
    services.showMessage = [](const QString&, const QString&) {};
    services.currentYear = [] { return 2024; };
    kv::FieldTextFormats formats(services, settings);
    TClientDataSet dataSet;
    dataSet.AddField(QStringLiteral("TEXT"), kv::FieldType::String, 20);
    dataSet.AddField(QStringLiteral("NUMBER"), kv::FieldType::Float);
    dataSet.CreateDataSet();
    for (TField* field : dataSet.Fields())
        bindFamily(formats, *field, family);
    for (TField* field : dataSet.Fields())
        typeAndShow(dataSet, *field, text);

    // What a field holds is shown even when no handler would have let it in.
    try {
        dataSet.Append();
        kv::forceSetFieldText(*dataSet.FieldByName(QStringLiteral("TEXT")), text.left(20));
        dataSet.Post();
    } catch (const std::exception&) {
        dataSet.Cancel();
    }
    for (TField* field : dataSet.Fields())
        (void)field->DisplayText();
    return 0;
}
