// The base data module on a local main data set: audit stamping and the change
// counter, null fields of a new record, number entry with the column limits,
// number display by fixed, rate and currency decimals (asked once per currency
// through the counter service), the user's number options, the number
// precision list and base-data rights. The services are recording doubles.
#include "FakeService.h"
#include "support/LogFiles.h"
#include "support/ProfileInstallation.h"
#include "platform/dataset/SilentAbort.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDir>
#include <gtest/gtest.h>

using kv::Variant;

namespace {

// Server date handed to the module in SetUp; the stamp tests expect exactly this text in
// CREATE_DATE and MODI_DATE.
const QString Today = QStringLiteral("20261212");

// The module with the server object a test hands in, as connecting would set it.
class LocalModule : public TdmBase {
public:
    using TdmBase::TdmBase;
    using TdmRadical::SetAppServer;
};

// Member order matters on teardown: the module is declared after the brokers, the services and
// userDefine, so it is destroyed before them, and the dialog scope goes first of all.
class TdmBaseFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brokers.SetHost(&host);
        brokers.ProgramID = "VENQ31";
        brokers.UserID = "DS";
        brokers.UserGroup = "G01";
        brokers.Company = "KVT01";
        brokers.DBName = "KVTDEMO";
        // SYS003 names the currency that the "SYS003||cdtMoney" entries read (RMB here). sys068 is
        // what DecimalsOf returns for rate fields, as RateFromSys068 expects 4.
        brokers.SysInfo.setText("SYS003=RMB\nsys068=4");
        brokers.Manager = asVariant(manager);
        brokers.Counter = asVariant(counter);
        brokers.Validator = asVariant(validator);
        // The catalogue answers "<kind><code>:%s|%s" so a test sees the message and its arguments.
        manager->on("GetMessage", [](std::vector<Variant>& arguments) {
            // For kind "E" and code "100280" this yields "E100280:%s|%s", which after the module
            // fills in label and limit reads "E100280:数量|999.99" in the number entry test.
            return Variant(arguments.at(0).toString() + arguments.at(1).toString() + ":%s|%s");
        });
        // The counter answers two requests: GetUserDefine returns whatever userDefine holds, and
        // any other request is read as a currency lookup whose statement is the first item of
        // argument 1.
        counter->on("GETCOUNTER", [this](std::vector<Variant>& arguments) {
            if (arguments.at(0).toString() == "GetUserDefine")
                return userDefine;
            const QString sql = arguments.at(1).at(0).toString();
            for (const auto& [code, decimals] : currencyTable) {
                // Quotes in the code are doubled before matching, so "O'X" only answers a
                // statement ending in MF001='O''X'. An unescaped literal gets no row.
                if (sql.endsWith("MF001='" + QString(code).replace("'", "''") + "'")) {
                    // One row: the code in column 0 and the four decimals of the table entry in
                    // columns 1 to 4, in the order of the select list MF003..MF006.
                    Variant rows = Variant::createArray2D(0, 0, 0, 4);
                    rows.at(0, 0) = code;
                    for (int kind = 0; kind < 4; ++kind)
                        rows.at(0, kind + 1) = decimals[kind];
                    return rows;
                }
            }
            // An unknown code gets an empty reply, which CurrencyDecimals turns into -1 (see EUR).
            return Variant();
        });
        module.setObjectName("dmBase");
        module.SetBrokers(&brokers);
        module.SetServerToday(Today);

        // MODIFIER is only 4 bytes wide so the stamp must cut the user; CREATE_DATE and MODI_DATE
        // are 8-character date texts; FLAG is the change counter.
        TClientDataSet& main = *module.cdsMain();
        const struct {
            const char* name;
            kv::FieldType type;
            int size;
        } columns[] = {
            {"MA001", kv::FieldType::String, 10},  {"MA002", kv::FieldType::String, 20},
            {"MA010", kv::FieldType::Float, 0},    {"MA011", kv::FieldType::Float, 0},
            {"MA021", kv::FieldType::String, 3},   {"MA030", kv::FieldType::Float, 0},
            {"MA040", kv::FieldType::Float, 0},    {"MA050", kv::FieldType::Date, 0},
            {"COMPANY", kv::FieldType::String, 10}, {"CREATOR", kv::FieldType::String, 10},
            {"USR_GROUP", kv::FieldType::String, 10}, {"CREATE_DATE", kv::FieldType::String, 8},
            {"MODIFIER", kv::FieldType::String, 4}, {"MODI_DATE", kv::FieldType::String, 8},
            {"FLAG", kv::FieldType::Float, 0},
        };
        // Field definitions must all be added before CreateDataSet opens the data set.
        for (const auto& column : columns)
            main.FieldDefs().Add(column.name, column.type, column.size);
        main.CreateDataSet();
    }

    // A saved record (no pending change) with the given key and counter.
    void addSavedRecord(const QString& key, const QString& flag, const QString& currency = "RMB")
    {
        TClientDataSet& main = *module.cdsMain();
        main.Append();
        main.FieldByName("MA001")->SetAsString(key);
        main.FieldByName("MA021")->SetAsString(currency);
        main.FieldByName("CREATOR")->SetAsString("OLD");
        main.FieldByName("MODIFIER")->SetAsString("OLD");
        main.FieldByName("FLAG")->SetAsString(flag);
        // Post and then MergeChangeLog leave the record with no pending change, so a later Edit is
        // treated as editing a saved record. CREATOR and MODIFIER are "OLD" so a test can see
        // whether a stamp replaced them.
        main.Post();
        main.MergeChangeLog();
    }

    // Reads the current record of the main data set.
    QString text(const char* field) const { return module.cdsMain()->FieldByName(field)->AsString(); }

    kvtest::ProfileInstallation installation;
    FakeHost host;
    TBrokers brokers;
    std::shared_ptr<FakeService> manager = std::make_shared<FakeService>("TesselWorkCenter.Manager");
    std::shared_ptr<FakeService> counter = std::make_shared<FakeService>("Counter");
    std::shared_ptr<FakeService> validator = std::make_shared<FakeService>("Validator");
    // Decimals per currency code as the counter returns them. For RMB, price reads 4 and money 2;
    // for USD, price reads 5 and unit cost 4. "O'X" checks quoting.
    std::map<QString, std::array<int, 4>> currencyTable{{"RMB", {4, 2, 3, 2}}, {"USD", {5, 3, 4, 2}}, {"O'X", {1, 1, 1, 1}}};
    // Reply to GetUserDefine; null unless a test sets it.
    Variant userDefine;
    LocalModule module;
    // Records every message the module shows instead of opening a dialog; the scope installs it
    // for the test's lifetime.
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService dialogScope{dialogs};
};

TEST_F(TdmBaseFieldsTest, NewRecordIsStampedAndItsNullFieldsFilled)
{
    module.cdsMain()->Append();
    // -1 is the counter of a freshly inserted record, the same value ChangeCounterOfAStamp expects
    // for any insert.
    EXPECT_EQ(text("FLAG"), "-1");
    EXPECT_EQ(text("COMPANY"), "KVT01");
    EXPECT_EQ(text("CREATOR"), "DS");
    EXPECT_EQ(text("USR_GROUP"), "G01");
    EXPECT_EQ(text("CREATE_DATE"), Today);
    // An insert only stamps the creation columns; the modification date is left unset.
    EXPECT_TRUE(module.cdsMain()->FieldByName("MODI_DATE")->IsNull() || text("MODI_DATE").isEmpty());
    // Strings become empty, numbers 0; other kinds stay null.
    EXPECT_FALSE(module.cdsMain()->FieldByName("MA002")->IsNull());
    EXPECT_EQ(text("MA010"), "0");
    EXPECT_TRUE(module.cdsMain()->FieldByName("MA050")->IsNull());
}

struct EditStampCase {
    const char* name;
    QString flag;
    int formMode;
    bool auditReadOnly;
    QString expectedFlag;
    QString expectedModifier;
    QString expectedDate;
};

// A saved counter n becomes -(n+1) on the first edit, e.g. 7 gives -8 and 999 gives -1000, which
// wraps to 0. An empty counter counts as 0. A negative counter means this round is already
// stamped, so nothing is written. Mode 0 also writes nothing.
TEST_F(TdmBaseFieldsTest, EditingStampsTheChangeColumnsOnceARound)
{
    const EditStampCase cases[] = {
        {"SeventhChange", "7", 1, false, "-8", "DS", Today},
        {"CounterWrapsAt1000", "999", 1, false, "0", "DS", Today},
        {"EmptyCounterCountsAsZero", "", 1, false, "-1", "DS", Today},
        {"ReadOnlyAuditColumnsAreStillStamped", "3", 1, true, "-4", "DS", Today},
        {"AlreadyStampedThisRound", "-8", 1, false, "-8", "OLD", ""},
        {"FormNotInEditingMode", "7", 0, false, "7", "OLD", ""},
    };
    int record = 0;
    for (const EditStampCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears any read-only state the previous row left on the audit columns before
        // addSavedRecord writes them.
        module.ShowAuditFields(*module.cdsMain(), false);
        addSavedRecord(QString("S%1").arg(++record), row.flag);
        module.ShowAuditFields(*module.cdsMain(), row.auditReadOnly);
        // The form's mode is read through a callback; only mode 1 stamps in these rows.
        module.Form.mode = [&row] { return row.formMode; };
        module.cdsMain()->Edit();
        EXPECT_EQ(text("FLAG"), row.expectedFlag);
        EXPECT_EQ(text("MODIFIER"), row.expectedModifier);
        EXPECT_EQ(text("MODI_DATE"), row.expectedDate);
        EXPECT_EQ(text("CREATOR"), "OLD");
        // The second argument of ShowAuditFields sets read-only on the audit columns; the stamp is
        // written even when they are read-only.
        EXPECT_EQ(module.cdsMain()->FieldByName("FLAG")->ReadOnly(), row.auditReadOnly);
        // Cancel discards the stamp, so the saved record keeps its original counter.
        module.cdsMain()->Cancel();
    }
}

TEST_F(TdmBaseFieldsTest, StampCutsTheUserToTheColumnWithoutSplittingACharacter)
{
    brokers.UserID = "委外供应";   // eight bytes; MODIFIER holds four
    addSavedRecord("S1", "0");
    module.Form.mode = [] { return 1; };
    module.cdsMain()->Edit();
    // Each of these characters takes two bytes, so 4 bytes hold 委外 and the third character is
    // dropped whole instead of being split.
    EXPECT_EQ(text("MODIFIER"), "委外");
}

TEST_F(TdmBaseFieldsTest, RefusedRecordIsNotPosted)
{
    // The refusal depends on MA001, so the first post fails and the second, after the key is set,
    // goes through.
    module.Form.validateRecord = [](TClientDataSet& dataSet) { return !dataSet.FieldByName("MA001")->AsString().isEmpty(); };
    module.cdsMain()->Append();
    EXPECT_THROW(module.cdsMain()->Post(), kv::SilentAbort);
    // A refused post raises SilentAbort and leaves the record in insert state for the user to
    // correct.
    EXPECT_EQ(module.cdsMain()->State(), dsInsert);
    module.cdsMain()->FieldByName("MA001")->SetAsString("S9");
    module.cdsMain()->Post();
    EXPECT_EQ(module.cdsMain()->State(), dsBrowse);
}

TEST_F(TdmBaseFieldsTest, ApplyStopsSilentlyAtARecordTheFormRefuses)
{
    // The flags -2, -5 and -1 mark records changed in this round. ApplyDataSet turns a record's
    // negative counter positive once it has handled it.
    addSavedRecord("S1", "-2");
    addSavedRecord("S2", "-5");
    addSavedRecord("S3", "-1");
    // The cursor is placed on the first record so the test can check that ApplyDataSet puts it
    // back there.
    module.cdsMain()->SetRecNo(1);
    module.Form.validateRecord = [](TClientDataSet& dataSet) { return dataSet.FieldByName("MA001")->AsString() != "S2"; };
    EXPECT_THROW(module.ApplyDataSet(*module.cdsMain()), kv::SilentAbort);
    EXPECT_EQ(module.cdsMain()->State(), dsBrowse);
    EXPECT_EQ(module.cdsMain()->RecNo(), 1);
    EXPECT_TRUE(module.cdsMain()->Locate("MA001", Variant("S3")));
    // S3 went from -1 to 1, so it was handled before the refusal stopped the run; S2, which was
    // refused, is not touched.
    EXPECT_EQ(text("FLAG"), "1");    // walked before the refusal
    EXPECT_TRUE(module.cdsMain()->Locate("MA001", Variant("S2")));
    EXPECT_EQ(text("FLAG"), "-5");   // left as it was
}

TEST_F(TdmBaseFieldsTest, ScrollHooksOfTheForm)
{
    addSavedRecord("S1", "0");
    addSavedRecord("S2", "0");
    int searchCalls = 0;
    TDataSource* sourceSeen = nullptr;
    module.Form.searchScroll = [&](TClientDataSet&, TDataSource& source) {
        ++searchCalls;
        sourceSeen = &source;
    };
    // The afterScroll failure is swallowed on both First and Next: neither call raises it.
    module.Form.afterScroll = [](TClientDataSet&) { throw kv::AutomationError("colour component gone"); };
    module.cdsMain()->First();
    EXPECT_EQ(searchCalls, 1);
    EXPECT_EQ(sourceSeen, module.dsMain());
    // With the hook switched off, Next still moves the record but searchScroll is not called
    // again, so the count stays at 1.
    module.ScrollHookEnabled = false;
    EXPECT_NO_THROW(module.cdsMain()->Next());   // the form's failure does not stop the scroll
    EXPECT_EQ(text("MA001"), "S2");
    EXPECT_EQ(searchCalls, 1);
}

struct EntryCase {
    const char* name;
    const char* field;
    QString typed;
    double stored;
    QString message;   // empty: none shown
};

TEST_F(TdmBaseFieldsTest, NumberEntryChecksTheColumnLimit)
{
    // Entries read digits.scale. MA010 allows 5 digits with 2 decimals, so 3 whole digits and the
    // limit 999.99. MA011 has 16.4 but keeps only 2 field decimals. MA040 has 6.6, leaving no
    // whole digits.
    module.NumberPrecision.setText("MA010=5.2\nMA011=16.4\nMA040=6.6");
    module.FixedDecimalFields << "2=cdsMain:MA010,MA011";
    module.RateFields << "MA040";
    module.InstallNumberFormats("cdsMain:MA010,MA011,MA040,MA002", 2, false);
    // The display label, not the field name, goes into the error message.
    module.cdsMain()->FieldByName("MA010")->SetDisplayLabel("数量");
    // Typed text is rounded to the field's decimals before the limit check: 999.994 becomes 999.99
    // and passes, while 999.996 becomes 1000.00 and is refused, storing 0. Text below minus the
    // limit gives the separate message E100288.
    const EntryCase cases[] = {
        {"AtTheLimit", "MA010", "999.99", 999.99, ""},
        {"AboveTheLimit", "MA010", "1000", 0, "E100280:数量|999.99"},
        {"BelowMinusTheLimit", "MA010", "-1000", 0, "E100288:数量|-999.99"},
        {"RoundedBeforeTheCheck", "MA010", "999.994", 999.99, ""},
        {"RoundedOverTheLimit", "MA010", "999.996", 0, "E100280:数量|999.99"},
        {"CommasAreThousands", "MA011", "1,234", 1234, ""},
        {"RoundedToFieldDecimals", "MA011", "12.345", 12.35, ""},
        {"BlankIsZero", "MA011", "", 0, ""},
        {"NotANumberIsZero", "MA011", "12x", 0, ""},
        {"NoWholeDigitsNoCheck", "MA040", "123456", 123456, ""},
    };
    for (const EntryCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Cleared so each row counts only its own messages.
        dialogs.clear();
        module.cdsMain()->Append();
        module.cdsMain()->FieldByName(row.field)->SetText(row.typed);
        EXPECT_DOUBLE_EQ(module.cdsMain()->FieldByName(row.field)->AsFloat(), row.stored);
        ASSERT_EQ(dialogs.messages().size(), row.message.isEmpty() ? 0 : 1);
        if (!row.message.isEmpty()) {
            EXPECT_EQ(dialogs.messages().first().text.trimmed(), row.message);
            EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
        }
        // Cancel drops the appended record so every row starts from an empty insert.
        module.cdsMain()->Cancel();
    }
    // A string field named in the entry is no number field: it keeps its own handling.
    EXPECT_FALSE(module.cdsMain()->FieldByName("MA002")->OnSetText);
}

struct DisplayCase {
    const char* name;
    const char* field;
    double value;
    bool thousands;
    bool autoZero;
    QString shown;
};

TEST_F(TdmBaseFieldsTest, NumberDisplayFollowsDecimalsAndUserOptions)
{
    module.FixedDecimalFields << "2=cdsMain:MA010";
    // The part before || names where the currency comes from: the system setting SYS003 (RMB) for
    // MA030, and the record's MA021 column for MA011. The part after it picks which of the
    // currency's decimals applies.
    module.CurrencyFields << "SYS003||cdtMoney=cdsMain:MA030" << "MA021||cdtPrice=cdsMain:MA011";
    module.InstallNumberFormats("cdsMain:MA010", 2, false);
    module.InstallNumberFormats("cdsMain:MA030,MA011", -1, true);
    const DisplayCase cases[] = {
        {"MoneyThousandsNoZeros", "MA030", 1234.5, true, false, "1,234.5"},
        {"MoneyThousandsZeros", "MA030", 1234.5, true, true, "1,234.50"},
        {"MoneyPlainZeros", "MA030", 1234.5, false, true, "1234.50"},
        {"MoneyRoundedToCurrency", "MA030", 1234.565, true, true, "1,234.57"},
        {"PriceByTheRecordsCurrency", "MA011", 3.14159, true, true, "3.14159"},
        {"QuantityFixedDecimals", "MA010", 1234.5, true, true, "1,234.50"},
        {"QuantityNoZeros", "MA010", 1234, true, false, "1,234"},
    };
    for (const DisplayCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The options are changed after InstallNumberFormats and still take effect, so they are
        // read each time display text is produced.
        module.MoneyFieldThousand = module.QuantityFieldThousand = row.thousands;
        module.MoneyFieldAutoZero = module.QuantityFieldAutoZero = row.autoZero;
        module.cdsMain()->Append();
        // The currency is set before the value so the price field already sees USD.
        module.cdsMain()->FieldByName("MA021")->SetAsString("USD");
        module.cdsMain()->FieldByName(row.field)->SetAsFloat(row.value);
        EXPECT_EQ(module.cdsMain()->FieldByName(row.field)->DisplayText(), row.shown);
        module.cdsMain()->Cancel();
    }
}

TEST_F(TdmBaseFieldsTest, CurrencyDecimalsAreAskedOncePerCurrency)
{
    EXPECT_EQ(module.CurrencyDecimals("RMB", cdtMoney), 2);
    EXPECT_EQ(module.CurrencyDecimals("RMB", cdtCostsAmount), 2);
    EXPECT_EQ(module.CurrencyDecimals("RMB", cdtPrice), 4);
    EXPECT_EQ(module.CurrencyDecimals("O'X", cdtUnitCost), 1);
    EXPECT_EQ(module.CurrencyDecimals("EUR", cdtMoney), -1);   // unknown: shown as stored
    EXPECT_EQ(module.CurrencyDecimals("EUR", cdtMoney), -1);
    // RMB is asked once for three kinds, O'X once, and EUR once even though it is unknown and
    // asked twice: three calls in all.
    ASSERT_EQ(counter->calls.size(), 3u);
    // The request is the statement, its column list, the database name and "N".
    const Variant& request = counter->calls[0].arguments.at(1);
    EXPECT_EQ(counter->calls[0].arguments.at(0).toString(), "SimpleSql");
    EXPECT_EQ(request.at(0).toString(),
              "select top 1 MF001,MF003,MF004,MF005,MF006 from $$CMSMF CMSMF where MF001='RMB'");
    EXPECT_EQ(request.at(1).toString(), "MF001,MF003,MF004,MF005,MF006");
    EXPECT_EQ(request.at(2).toString(), "KVTDEMO");
    EXPECT_EQ(request.at(3).toString(), "N");
    // A quote in the code stays inside the literal.
    EXPECT_TRUE(counter->calls[1].arguments.at(1).at(0).toString().endsWith("MF001='O''X'"));
}

TEST_F(TdmBaseFieldsTest, FailedCurrencyLookupIsRememberedToo)
{
    counter->on("GETCOUNTER", [](std::vector<Variant>&) -> Variant {
        throw kv::AutomationError("counter service gone");
    });
    // Painting a column of amounts asks for the same currency once per cell.
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ(module.CurrencyDecimals("XXX", cdtMoney), -1);
    EXPECT_EQ(module.CurrencyDecimals("XXX", cdtPrice), -1);
    EXPECT_EQ(counter->calls.size(), 1u);
}

TEST_F(TdmBaseFieldsTest, DecimalsByRateFixedAndCurrencyLists)
{
    module.RateFields << "MA040";
    // Two fixed entries both name MA010; the first one, 2, decides.
    module.FixedDecimalFields << "2=cdsMain:MA010,MA011" << "3=cdsMain:MA010";
    module.CurrencyFields << "MA021||cdtUnitCost=cdsMain:MA030";
    // The saved USD record is current, so MA030 takes the USD unit-cost decimals, 4.
    addSavedRecord("S1", "0", "USD");
    const struct {
        const char* name;
        std::function<void()> before;
        QString field;
        int decimals;
    } cases[] = {
        {"RateFromSys068", {}, "MA040", 4},
        {"FirstFixedEntryWins", {}, "MA010", 2},
        {"CurrencyOfTheRecord", {}, "MA030", 4},
        {"PrefixOfAListedNameIsUnknown", {}, "MA01", -1},
        {"EmptyNameIsUnknown", {}, "", -1},
        {"OverrideOfAnEntry", [this] { module.SetFixedDecimals(2, 5); }, "MA011", 5},
        {"OverrideEqualToTheEntryIsNone", [this] { module.SetFixedDecimals(2, 2); }, "MA011", 2},
        {"NewEntryHasNoFields", [this] { module.SetFixedDecimals(6, 1); }, "MA002", -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.before)
            row.before();
        EXPECT_EQ(module.DecimalsOf(row.field), row.decimals);
    }
    // SetFixedDecimals added "6=" with no fields for a key that had no entry.
    EXPECT_TRUE(module.FixedDecimalFields.contains("6="));
}

TEST_F(TdmBaseFieldsTest, UserNumberOptions)
{
    const QString document = "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>%1</QuantityFieldAutoZero>"
                             "  <QuantityFieldThousand>%2</QuantityFieldThousand>  <MoneyFieldAutoZero>%3</MoneyFieldAutoZero>"
                             "  <MoneyFieldThousand>%4</MoneyFieldThousand></NumberFieldsSetting>";
    const struct {
        const char* name;
        Variant reply;
        std::array<bool, 4> options;   // quantity zero, quantity thousands, money zero, money thousands
    } cases[] = {
        {"AsStored", Variant(document.arg("False", "True", "true", "FALSE")), {false, true, true, false}},
        {"MissingNodeKeepsDefault", Variant(QString("<NumberFieldsSetting><MoneyFieldThousand>False</MoneyFieldThousand>"
                                                    "</NumberFieldsSetting>")),
         {true, true, true, false}},
        {"BrokenDocumentKeepsDefaults", Variant(QString("<NumberFieldsSetting><MoneyFieldThousand>False")),
         {true, true, true, true}},
        {"NoReplyKeepsDefaults", Variant(), {true, true, true, true}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Every row starts from all true, so a missing node, a broken document or no reply shows
        // up as a value that was kept.
        module.QuantityFieldAutoZero = module.QuantityFieldThousand = module.MoneyFieldAutoZero =
            module.MoneyFieldThousand = true;
        userDefine = row.reply;
        module.LoadUserNumberSettings();
        EXPECT_EQ((std::array<bool, 4>{module.QuantityFieldAutoZero, module.QuantityFieldThousand,
                                       module.MoneyFieldAutoZero, module.MoneyFieldThousand}),
                  row.options);
    }
    const Variant& request = counter->calls.back().arguments.at(1);
    EXPECT_EQ(counter->calls.back().arguments.at(0).toString(), "GetUserDefine");
    // The lookup key is company, user, program and the setting's name.
    EXPECT_EQ(request, Variant::arrayOf({"KVT01", "DS", "VENQ31", "NumberFieldsSetting"}));
}

TEST_F(TdmBaseFieldsTest, NumberPrecisionKeepsTheFirstEntryOfAField)
{
    validator->on("QueryData", [](std::vector<Variant>& arguments) {
        // The rows are returned through argument 4. The fourth row repeats TI019 and is ignored,
        // and the row that is no array is skipped.
        arguments.at(4) = Variant::arrayOf({Variant::arrayOf({"TI019", 16, 3}), Variant::arrayOf({"TI024", 16, 4}),
                                            Variant("not a row"), Variant::arrayOf({"TI019", 10, 1})});
        return Variant(true);
    });
    module.NumberPrecision.setValue("TA029", "12.2");
    module.LoadNumberPrecision("MOCTI");
    // Existing entries stay, and new ones are appended as digits.scale in the order received.
    EXPECT_EQ(module.NumberPrecision.text(), QString("TA029=12.2\nTI019=16.3\nTI024=16.4"));
    ASSERT_EQ(validator->calls.size(), 1u);
    EXPECT_EQ(validator->calls[0].arguments.at(0).toString(), "NUMFD");
    EXPECT_EQ(validator->calls[0].arguments.at(1).toString(), "01");
    EXPECT_EQ(validator->calls[0].arguments.at(3), Variant::arrayOf({"MOCTI"}));
}

// ---- base-data rights ----------------------------------------------------------------

TEST_F(TdmBaseFieldsTest, BaseDataRights)
{
    // The keys S01..S06 are three characters, so seven blanks fill them to the 10-byte width of
    // MA001.
    const QString pad = "       ";   // keys are padded to the column size of 10
    const struct {
        const char* name;
        std::function<Variant()> answer;
        bool allowed;
        QString denied;
        QString logged;
    } cases[] = {
        {"NothingAllowed", [] { return Variant::arrayOf({0, ""}); }, false, "ALL", ""},
        {"EverythingAllowed", [] { return Variant::arrayOf({6, ""}); }, true, "", ""},
        {"FiveDeniedListsFour", [&] { return Variant::arrayOf({1, "S01" + pad}); }, false,
         "S02" + pad + ";S03" + pad + ";S04" + pad + ";S05" + pad + ";...", ""},
        {"TwoDenied", [&] { return Variant::arrayOf({4, "S01" + pad + ";S02" + pad + ";S03" + pad + ";S04" + pad}); },
         false, "S05" + pad + ";S06" + pad, ""},
        {"AllowedKeysAsArray", [&] { return Variant::arrayOf({5, Variant::arrayOf({"S01" + pad, "S02" + pad, "S03" + pad, "S04" + pad, "S05" + pad})}); },
         false, "S06" + pad, ""},
        {"KeysMatchWhole", [&] { return Variant::arrayOf({5, "XS01" + pad + ";S02" + pad + ",S03" + pad + "\nS04" + pad + ";S05" + pad + ";S06" + pad + "X"}); },
         false, "S01" + pad + ";S06" + pad, ""},
        {"EveryKeyListed", [&] { return Variant::arrayOf({5, "S01" + pad + ";S02" + pad + ";S03" + pad + ";S04" + pad + ";S05" + pad + ";S06" + pad}); },
         true, "", ""},
        {"CallFails", []() -> Variant { throw kv::AutomationError("no rights table"); }, false, "",
         "BaseCD-876(对单身或子单身加基础数据权限时出错):no rights table"},
        {"AnswerIsNoArray", [] { return Variant("?"); }, false, "",
         "BaseCD-876(解读对单身或子单身加基础数据权限的结果时出错):"},
    };
    auto server = std::make_shared<FakeService>("VovEZ01O.Class1");
    std::function<Variant()> answer;
    server->on("GetBaseLimitedRecs", [&answer](std::vector<Variant>&) { return answer(); });
    module.SetAppServer(asVariant(server));
    // H11_KEY and H11_TABLE supply the column and table for the condition sent to the server.
    brokers.ServerData.setText("H11_KEY=MA001\nH11_TABLE=PURMA");
    module.SetKeyFields("MA001");
    for (int record = 1; record <= 6; ++record)
        addSavedRecord(QString("S%1").arg(record, 2, 10, QChar('0')), "0");
    // Record 3 (S03) is current; the condition is built from it, and every case checks that the
    // cursor returns to it.
    module.cdsMain()->SetRecNo(3);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        answer = row.answer;
        // Starts as "stale" to show that every call overwrites the list, even on failure.
        QString denied = "stale";
        EXPECT_EQ(module.CheckBaseDataRights(*module.cdsMain(), "H11", denied), row.allowed);
        EXPECT_EQ(denied, row.denied);
        EXPECT_EQ(module.cdsMain()->RecNo(), 3);
        if (!row.logged.isEmpty()) {
            const QString log = kvtest::alertLogText(installation.clientFolder(), "VENQ31");
            EXPECT_TRUE(log.contains(row.logged)) << log.toStdString();
        }
    }
    const std::vector<Variant>& sent = server->calls.front().arguments;
    EXPECT_EQ(sent.at(0).toString(), "H11_");
    // Sent: the prefix, a condition on the current record's key with the blanks trimmed, and the
    // record count.
    EXPECT_EQ(sent.at(1).toString(), "PURMA.MA001='S03'");
    EXPECT_EQ(sent.at(2).toInt(), 6);
}

} // namespace
