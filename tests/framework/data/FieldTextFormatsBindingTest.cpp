// The handlers bound to the fields of a local client data set: what the user
// sees, what typing stores, and refusals that show their message and keep the
// field's old value.
#include "framework/data/FieldTextFormats.h"
#include "platform/dataset/SilentAbort.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Builds a client data set with one appended record and a FieldTextFormats whose services are
// lambdas that record into the fixture. Each test binds named handlers to fields and types text
// through SetText, the way an edit control does. A refusal surfaces as SilentAbort, so each test
// checks four things together: whether typing was refused, which messages were shown, what the
// field stores and what DisplayText gives. The year is fixed at 2023 and the date layout is year
// first with "/". The lookup always answers "P-FOUND", and the script converters upper-case toward
// the database and lower-case toward the screen, so every conversion is visible in stored and
// shown values.
class FieldTextFormatsBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MA022 is an 8-character string that holds the stored date form, while DUE is a real date
        // field, so the same date handlers are tested against both kinds of storage.
        dataSet.FieldDefs().Add(QStringLiteral("MA022"), FieldType::String, 8);
        dataSet.FieldDefs().Add(QStringLiteral("DUE"), FieldType::Date);
        dataSet.FieldDefs().Add(QStringLiteral("PERIOD"), FieldType::String, 6);
        dataSet.FieldDefs().Add(QStringLiteral("MONTHDAY"), FieldType::String, 4);
        dataSet.FieldDefs().Add(QStringLiteral("WORKTIME"), FieldType::Integer);
        dataSet.FieldDefs().Add(QStringLiteral("RATE"), FieldType::Float);
        dataSet.FieldDefs().Add(QStringLiteral("CREATE_DATE"), FieldType::String, 17);
        dataSet.FieldDefs().Add(QStringLiteral("MA003"), FieldType::String, 20);
        dataSet.FieldDefs().Add(QStringLiteral("MA004"), FieldType::String, 10);
        // CreateDataSet must follow every field definition, and Append must come before any
        // typing, because SetText writes into the current record.
        dataSet.CreateDataSet();
        dataSet.Append();

        FieldTextFormats::Services services;
        // Each message is recorded as kind and code joined by one space, which is the "E 000005"
        // form the tests compare.
        services.showMessage = [this](const QString& kind, const QString& code) {
            shownMessages.append(kind + QLatin1Char(' ') + code);
        };
        // The fixed year makes the month-day check repeatable: 02/29 fails because 2023 is not a
        // leap year.
        services.currentYear = [] { return 2023; };
        // Parameters are read from the hash on every call, so a test can change one between two
        // typings and reach the other branch.
        services.sysInfo = [this](const QString& key) { return parameters.value(key); };
        services.lookUp = [](const LookUpRequest&) {
            // A one-cell answer, bounds 0..0 in both dimensions, whose single cell is stored
            // whatever the request asked.
            Variant answer = Variant::createArray2D(0, 0, 0, 0);
            answer.at(0, 0) = QStringLiteral("P-FOUND");
            return answer;
        };
        services.toDatabaseScript = [](const QString& text) { return text.toUpper(); };
        services.toUiScript = [](const QString& text) { return text.toLower(); };
        services.focusField = [this](TField& field) { focused.append(field.FieldName()); };
        formats = std::make_unique<FieldTextFormats>(services, DateTextSettings{dt_YYYYMMDD, QStringLiteral("/")});
    }

    TField& field(const char* name) { return *dataSet.FieldByName(QString::fromUtf8(name)); }

    void bind(const char* name, std::initializer_list<const char*> handlers)
    {
        // Bind returns false for names it does not handle; ASSERT stops the test there, and the
        // streamed handler name tells which one failed.
        for (const char* handler : handlers)
            ASSERT_TRUE(formats->Bind(field(name), QString::fromUtf8(handler))) << handler;
    }

    // Types text into a field the way an edit control does; true when it was refused.
    bool type(const char* name, const char* text)
    {
        try {
            field(name).SetText(QString::fromUtf8(text));
        } catch (const SilentAbort&) {
            return true;
        }
        return false;
    }

    TClientDataSet dataSet;
    std::unique_ptr<FieldTextFormats> formats;
    // Tests clear this before a typing so that only that typing's messages are compared.
    QStringList shownMessages;
    // Field names passed to focusField, in call order.
    QStringList focused;
    QHash<QString, QString> parameters;
};

TEST_F(FieldTextFormatsBinding, StringDateShowsTypesAndRefuses)
{
    // Binding display, entry and check together means typing runs entry and then the check, and
    // DisplayText shows the 8-character stored form in the layout.
    bind("MA022", {"DateFieldGetText", "DateFieldSetText", "DateFieldValidate"});
    struct Row {
        const char* typed;
        bool refused;
        const char* stored;   // the field afterwards
        const char* shown;
    };
    // Rows run in order on one field, so a refused row checks that the previous row's value
    // survives. The blank mask text in the last row clears the field, which is why it is null
    // afterwards.
    const Row rows[] = {
        {"2024/1/5", false, "20240105", "2024/01/05"},
        {"2023/02/30", true, "20240105", "2024/01/05"},   // refused: the old value stays
        {"1752/12/31", true, "20240105", "2024/01/05"},
        {"9999/12/31", false, "99991231", "9999/12/31"},
        {"    /  /  ", false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        shownMessages.clear();
        EXPECT_EQ(type("MA022", row.typed), row.refused);
        // Only refused rows show a message, and exactly one.
        EXPECT_EQ(shownMessages, row.refused ? QStringList{QStringLiteral("E 000005")} : QStringList());
        EXPECT_EQ(field("MA022").AsString().toStdString(), std::string(row.stored));
        EXPECT_EQ(field("MA022").DisplayText().toStdString(), std::string(row.shown));
    }
    EXPECT_TRUE(field("MA022").IsNull());
}

TEST_F(FieldTextFormatsBinding, SettingsCopiedInAfterBindingApply)
{
    // Settings changed after binding apply at the next call. With dt_YYYMMDD, the stored 20240105
    // shows as 113/01/05 (2024 minus 1911), and a typed 112/12/31 is stored as 20231231.
    bind("MA022", {"DateFieldGetText", "DateFieldSetText"});
    type("MA022", "2024/1/5");
    formats->setDateSettings(DateTextSettings{dt_YYYMMDD, QStringLiteral("/")});
    EXPECT_EQ(field("MA022").DisplayText(), QStringLiteral("113/01/05"));
    // The mask follows the new kind, with three year digits.
    EXPECT_EQ(formats->DateFieldEditMask(), QStringLiteral("999/99/99;1; "));
    type("MA022", "112/12/31");
    EXPECT_EQ(field("MA022").AsString(), QStringLiteral("20231231"));
}

TEST_F(FieldTextFormatsBinding, DateTypedFieldRollsOverAndClears)
{
    // On a real date field an overflowing day carries over instead of being refused: February 2023
    // has 28 days, so day 30 becomes March 2. Year 1700 fails the check, and month 13 yields no
    // date at all, so the field is cleared rather than refused.
    bind("DUE", {"DateFieldGetText", "DateFieldSetText", "DateFieldValidate"});
    type("DUE", "2023/02/30");
    EXPECT_EQ(field("DUE").AsDateTime().date(), QDate(2023, 3, 2));
    EXPECT_EQ(field("DUE").DisplayText(), QStringLiteral("2023/03/02"));
    EXPECT_TRUE(type("DUE", "1700/1/1"));
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("E 000005")});
    EXPECT_EQ(field("DUE").AsDateTime().date(), QDate(2023, 3, 2));
    type("DUE", "2023/13/1");
    EXPECT_TRUE(field("DUE").IsNull());
    EXPECT_EQ(field("DUE").DisplayText(), QString());
}

TEST_F(FieldTextFormatsBinding, YearMonthRefusalsNameTheirMessages)
{
    bind("PERIOD", {"YMFieldGetText", "YMFieldSetText", "YMFieldValidate"});
    // 2024/13 fails the month with 100002. 1752/12 and the two-digit year 24 fail the year with
    // 200820. Only 2024/7 is kept, stored as 202407.
    const std::pair<const char*, const char*> rows[] = {
        {"2024/13", "E 100002"}, {"1752/12", "E 200820"}, {"24/1", "E 200820"}, {"2024/7", ""},
    };
    for (const auto& [typed, message] : rows) {
        SCOPED_TRACE(typed);
        shownMessages.clear();
        EXPECT_EQ(type("PERIOD", typed), *message != '\0');
        EXPECT_EQ(shownMessages.join(QLatin1Char(',')).toStdString(), std::string(message));
    }
    EXPECT_EQ(field("PERIOD").AsString(), QStringLiteral("202407"));
    EXPECT_EQ(field("PERIOD").DisplayText(), QStringLiteral("2024/07"));
}

TEST_F(FieldTextFormatsBinding, MonthDayCheckedInTheCurrentYear)
{
    bind("MONTHDAY", {"MDFieldGetText", "MDFieldSetText", "MDFieldValidate"});
    EXPECT_TRUE(type("MONTHDAY", "02/29"));   // the test's year is 2023
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("E 000005")});
    // 12/31 exists in 2023, so it is accepted with no message.
    EXPECT_FALSE(type("MONTHDAY", "12/31"));
    EXPECT_EQ(field("MONTHDAY").DisplayText(), QStringLiteral("12/31"));
}

TEST_F(FieldTextFormatsBinding, DurationEntryRefusedWithoutChangingTheValue)
{
    bind("WORKTIME", {"SecondFldGetText", "SecondFldSetText"});
    // 1:30:15 is 1*3600 + 30*60 + 15 = 5415 seconds; the display pads hours to four digits.
    EXPECT_FALSE(type("WORKTIME", "1:30:15"));
    EXPECT_EQ(field("WORKTIME").AsInteger(), 5415);
    EXPECT_EQ(field("WORKTIME").DisplayText(), QStringLiteral("0001:30:15"));
    // 75 minutes is refused with 100187, and the stored 5415 is kept.
    EXPECT_TRUE(type("WORKTIME", "1:75:00"));
    EXPECT_EQ(shownMessages, QStringList{QStringLiteral("E 100187")});
    EXPECT_EQ(field("WORKTIME").AsInteger(), 5415);
    // A null field shows empty text, not a zero duration.
    field("WORKTIME").Clear();
    EXPECT_EQ(field("WORKTIME").DisplayText(), QString());
}

TEST_F(FieldTextFormatsBinding, PercentAndDateTimeDisplay)
{
    bind("RATE", {"PercentFieldGetText", "PercentFieldSetText"});
    // Typed hundredths are stored as a fraction, so 12.5% becomes 0.125 and is shown back with two
    // decimals.
    type("RATE", "12.5%");
    EXPECT_DOUBLE_EQ(field("RATE").AsFloat(), 0.125);
    EXPECT_EQ(field("RATE").DisplayText(), QStringLiteral("12.50%"));

    bind("CREATE_DATE", {"DateTimeFieldGetText"});
    // SetAsString goes around set-text. Only display is bound here, and it splits the 17
    // characters into date, time and milliseconds.
    field("CREATE_DATE").SetAsString(QStringLiteral("20240105133005123"));
    EXPECT_EQ(field("CREATE_DATE").DisplayText(), QStringLiteral("2024/01/05 13:30:05:123"));
}

TEST_F(FieldTextFormatsBinding, CodeEntryStoresTheLookupsAnswerAndFocusesTheField)
{
    bind("MA004", {"ProviderFieldSetText"});
    // With SYS055 at "2", the typed code goes to the lookup, whose answer is stored and whose
    // field is focused. At "1", the typed code is kept, upper-cased by toDatabaseScript.
    parameters[QStringLiteral("SYS055")] = QStringLiteral("2");
    type("MA004", "p1");
    EXPECT_EQ(field("MA004").AsString(), QStringLiteral("P-FOUND"));
    EXPECT_EQ(focused, QStringList{QStringLiteral("MA004")});
    parameters[QStringLiteral("SYS055")] = QStringLiteral("1");
    type("MA004", "p1");
    EXPECT_EQ(field("MA004").AsString(), QStringLiteral("P1"));
}

TEST_F(FieldTextFormatsBinding, BarCodeOutsideItsParameterValuesLeavesTheField)
{
    bind("MA004", {"BarCodeFieldSetText"});
    field("MA004").SetAsString(QStringLiteral("OLD"));
    // SYS053 at "9" is outside the values the bar-code handler acts on, so the stored value and
    // the focus both stay, and typing is not refused.
    parameters[QStringLiteral("SYS053")] = QStringLiteral("9");
    type("MA004", "i1");
    EXPECT_EQ(field("MA004").AsString(), QStringLiteral("OLD"));
    EXPECT_TRUE(focused.isEmpty());
}

TEST_F(FieldTextFormatsBinding, CodePageHandlersOnlyWhereNoneAreBound)
{
    bind("MA022", {"DateFieldGetText", "DateFieldSetText"});
    field("MA003").SetDisplayLabel(QStringLiteral("NAME"));
    // MA022 keeps the date handlers bound before installing. MA003 gets script conversion both
    // ways and a lower-cased label, while RATE is left without a get-text handler.
    formats->InstallCodePageHandlers(dataSet);
    EXPECT_EQ(field("MA003").DisplayLabel(), QStringLiteral("name"));
    EXPECT_EQ(field("MA004").DisplayLabel(), QStringLiteral("MA004"));   // no label of its own
    type("MA003", "abc");
    EXPECT_EQ(field("MA003").AsString(), QStringLiteral("ABC"));
    EXPECT_EQ(field("MA003").DisplayText(), QStringLiteral("abc"));
    type("MA022", "2024/1/5");
    EXPECT_EQ(field("MA022").DisplayText(), QStringLiteral("2024/01/05"));
    EXPECT_FALSE(field("RATE").OnGetText);
}

TEST_F(FieldTextFormatsBinding, UnknownHandlerNamesAreNotBound)
{
    // DateFieldEditMask is a member of FieldTextFormats but not a handler, so Bind rejects it like
    // an unknown name and neither event gets set.
    EXPECT_FALSE(formats->Bind(field("MA003"), QStringLiteral("DateFieldEditMask")));
    EXPECT_FALSE(formats->Bind(field("MA003"), QStringLiteral("NoSuchHandler")));
    EXPECT_FALSE(field("MA003").OnGetText);
    EXPECT_FALSE(field("MA003").OnSetText);
}

} // namespace
} // namespace kv
