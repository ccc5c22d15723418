// The single data module on local data: sorting by a clicked column, the
// selection column, carry-over of key values and default values into new
// records, the rights check before a save, the record colour while scrolling and
// the company-currency amount formats.
#include "FakeService.h"
#include "support/ProfileInstallation.h"

#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using kv::Variant;

namespace {

// Opens the protected server object to the tests.
class SingleModule : public TdmSingle {
public:
    using TdmRadical::SetAppServer;
    // Records which computed fields a new record asks for.
    void LoadUserFieldSettings(const QString& kind, const QString& flag, TClientDataSet& dataSet) override
    {
        // Each call appends one "kind,flag,dataSetName" entry. The carry-over test can then
        // compare the whole list against exactly one entry for one Append.
        userFieldLoads.append(kind + "," + flag + "," + dataSet.objectName());
    }
    // The carry-over test clears this list just before Append, so it holds only the loads made for
    // that new record.
    QStringList userFieldLoads;
};

// One seeded head row: MA001 is the code, MA002 the name and MA010 the amount. The blob column
// MA050 is never filled.
struct Supplier {
    const char* code;
    const char* name;
    double amount;
};

// Codes and names in different orders, two equal amounts to show a stable sort.
const Supplier suppliers[] = {
    {"S003", "Cedar", 30.0}, {"S001", "Birch", 10.0}, {"S005", "Aspen", 20.0},
    {"S002", "Elm", 10.0},   {"S004", "Fir", 50.0},   {"S006", "Dogwood", 40.0},
};

// Each test gets a fresh module wired to a fake host, brokers and manager. The form hooks read
// sortOption and formMode through this, so a test that changes either field changes what the
// module's next call sees.
class TdmSingleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brokers.SetHost(&host);
        // The program ID is also part of the alert log file name that the rights-failure test
        // opens.
        brokers.ProgramID = "VENQ31";
        brokers.Company = "KVT01";
        brokers.UserID = "DS";
        // The catalogue answers "<kind><code>:%s" so a test sees which message was asked.
        manager->on("GetMessage", [](std::vector<Variant>& arguments) {
            // The answer is the first two arguments joined, followed by ":%s". A message whose
            // placeholder is never filled therefore reaches the user with a literal %s, as in the
            // DeniedEverything case.
            return Variant(arguments.at(0).toString() + arguments.at(1).toString() + ":%s");
        });
        brokers.Manager = asVariant(manager);
        module.setObjectName("dmSingle");
        // SetBrokers is given the address of the fixture's brokers, so values a test sets later,
        // such as ServerData or Counter, are still what the module reads.
        module.SetBrokers(&brokers);
        // These lambdas capture this, not the current values. Assigning sortOption or formMode
        // later takes effect without re-installing the hooks.
        module.SingleForm.sortEnabled = [this] { return sortOption; };
        module.Form.mode = [this] { return formMode; };
    }

    // Builds the four-column head and appends the six suppliers in table order. MergeChangeLog
    // makes them count as unchanged rows, and First leaves the cursor on S003, the first row
    // appended, which NullKeyIsCarriedOverEmpty relies on.
    void openMain()
    {
        TClientDataSet& main = *module.cdsMain();
        main.FieldDefs().Add("MA001", kv::FieldType::String, 10);
        main.FieldDefs().Add("MA002", kv::FieldType::String, 20);
        main.FieldDefs().Add("MA010", kv::FieldType::Float);
        main.FieldDefs().Add("MA050", kv::FieldType::Blob);
        // CreateDataSet is where the module inserts its selection column, so every field def must
        // be added before this call.
        main.CreateDataSet();
        for (const Supplier& row : suppliers) {
            main.Append();
            main.FieldByName("MA001")->SetAsString(row.code);
            main.FieldByName("MA002")->SetAsString(row.name);
            main.FieldByName("MA010")->SetAsFloat(row.amount);
            main.Post();
        }
        main.MergeChangeLog();
        main.First();
    }

    // The texts a grid shows in one column, top to bottom.
    QStringList column(const char* fieldName)
    {
        // Walks from First to Eof, so the cursor moves and ends past the last row. DisplayText
        // gives the text a grid would show, including calculated and formatted values.
        TClientDataSet& main = *module.cdsMain();
        QStringList values;
        for (main.First(); !main.Eof(); main.Next())
            values.append(main.FieldByName(fieldName)->DisplayText());
        return values;
    }

    FakeHost host;
    TBrokers brokers;
    std::shared_ptr<FakeService> manager = std::make_shared<FakeService>("Manager");
    SingleModule module;
    // scopedDialogs is declared after dialogs, so it is built after dialogs and destroyed before
    // it. While it lives, the module's message boxes are recorded in dialogs, where tests read
    // them back.
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scopedDialogs{dialogs};
    // With the option on and form mode 0 (the browsing mode in the gating test), sorting is
    // allowed by default.
    bool sortOption = true;
    int formMode = 0;
};

// ---- sorting by a clicked column ---------------------------------------------------

struct SortClick {
    const char* click;          // "" resets to the default order
    const char* sortField;      // SortField afterwards
    const char* codes;          // MA001 in the order shown afterwards
};

// Sorting by MA002 ascending gives Aspen S005, Birch S001, Cedar S003, Dogwood S006, Elm S002, Fir
// S004. By MA010, S001 and S002 both hold 10. S001 was appended first, so it stays first both
// ascending and descending. A second click on the same column flips the direction, and a new
// column restarts ascending. Blob, calculated and unknown columns leave both the order and
// SortField unchanged.
TEST_F(TdmSingleTest, ClickedColumnsCycleAscendingDescendingAscending)
{
    openMain();
    // The empty click returns to this order, which is why that row expects S001 to S006 and an
    // empty SortField.
    module.DefaultOrder = "MA001";
    const SortClick clicks[] = {
        {"MA002", "MA002", "S005,S001,S003,S006,S002,S004"},
        {"MA002", "MA002", "S004,S002,S006,S003,S001,S005"},
        {"MA002", "MA002", "S005,S001,S003,S006,S002,S004"},
        {"MA010", "MA010", "S001,S002,S005,S003,S006,S004"},   // equal amounts keep their order
        {"MA010", "MA010", "S004,S006,S003,S005,S001,S002"},
        {"MA002", "MA002", "S005,S001,S003,S006,S002,S004"},   // another column starts ascending
        {"MA050", "MA002", "S005,S001,S003,S006,S002,S004"},   // blob: ignored
        {"MultiSelected", "MA002", "S005,S001,S003,S006,S002,S004"},   // calculated: ignored
        {"NOSUCH", "MA002", "S005,S001,S003,S006,S002,S004"},
        {"", "", "S001,S002,S003,S004,S005,S006"},
        {"MA010", "MA010", "S001,S002,S005,S003,S006,S004"},
    };
    for (const SortClick& row : clicks) {
        SCOPED_TRACE(std::string("click ") + row.click);
        module.SortByField(row.click);
        EXPECT_EQ(module.SortField, row.sortField);
        EXPECT_EQ(column("MA001").join(','), row.codes);
    }
}

// Each case breaks exactly one condition: the option, browsing mode or an open data set. Every
// case expects no SortField and no index. An empty IndexFieldNames shows the rows were not
// reordered either.
TEST_F(TdmSingleTest, SortingNeedsTheOptionBrowsingAndAnOpenDataSet)
{
    struct Case {
        const char* name;
        bool sortOption;
        int formMode;
        bool open;
    };
    const Case cases[] = {
        {"SortOptionOff", false, 0, true},
        {"Editing", true, 1, true},
        {"Adding", true, 2, true},
        {"Closed", true, 0, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Closing and clearing SortField first makes each case start unsorted, whatever the
        // previous case left behind.
        module.cdsMain()->Close();
        module.SortField.clear();
        if (row.open)
            openMain();
        sortOption = row.sortOption;
        formMode = row.formMode;
        module.SortByField("MA002");
        EXPECT_EQ(module.SortField, "");
        EXPECT_EQ(module.cdsMain()->IndexFieldNames(), "");
    }
}

// ---- the selection column ----------------------------------------------------------

TEST_F(TdmSingleTest, SelectionColumnComesFirstWithTheLabelOfTheCodePage)
{
    // Code pages 936 and 950 get the same label. Any other code page, here 437, gets the English
    // one.
    const struct {
        const char* codePage;
        const char* label;
    } cases[] = {{"936", "选定"}, {"950", "选定"}, {"437", "Selected"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.codePage);
        // The fixture's module already has brokers on a default host. Each case therefore builds
        // its own module, brokers and host, so the code page is set before CreateDataSet creates
        // the column.
        SingleModule fresh;
        TBrokers freshBrokers;
        FakeHost freshHost;
        freshHost.ui = row.codePage;
        freshBrokers.SetHost(&freshHost);
        fresh.SetBrokers(&freshBrokers);
        TClientDataSet& main = *fresh.cdsMain();
        main.FieldDefs().Add("MA001", kv::FieldType::String, 10);
        main.CreateDataSet();
        // Index 0: the selection column is placed before MA001, the only defined field.
        TField* selection = main.Fields().at(0);
        EXPECT_EQ(selection->FieldName(), "MultiSelected");
        EXPECT_EQ(selection, fresh.MultiSelected());
        EXPECT_TRUE(selection->IsCalculated());
        EXPECT_EQ(selection->Size(), 1);
        EXPECT_TRUE(selection->ReadOnly());
        EXPECT_FALSE(selection->Visible());
        EXPECT_EQ(selection->DisplayLabel(), row.label);
        // The checkbox control type is followed by its checked and unchecked values.
        EXPECT_EQ(main.ControlTypeOf("MultiSelected"), QStringList({"CheckBox", "Y", "N"}));
    }
}

TEST_F(TdmSingleTest, SelectionColumnShowsTheGridsSelectionAndIsAddedOnce)
{
    QStringList selected{"S005"};
    // The hook is asked once per record, with the data set positioned on that record. Because it
    // reads selected by reference, replacing the list changes the next read without reopening.
    module.SingleForm.isRecordSelected = [&selected](TClientDataSet& dataSet) {
        return selected.contains(dataSet.FieldByName("MA001")->AsString());
    };
    int formBeforeOpen = 0;
    module.SingleForm.beforeOpen = [&formBeforeOpen](TClientDataSet&) { ++formBeforeOpen; };
    // Set before opening, so the column is visible from the start, unlike the hidden default in
    // the previous test.
    module.SetSelectionVisible(true);
    openMain();
    // Rows are in append order, S003, S001, S005, S002, S004, S006, so S005 is third. Below, S003
    // is first and S004 fifth.
    EXPECT_EQ(column("MultiSelected").join(','), "N,N,Y,N,N,N");
    selected = {"S003", "S004"};
    EXPECT_EQ(column("MultiSelected").join(','), "Y,N,N,N,Y,N");
    EXPECT_TRUE(module.MultiSelected()->Visible());
    module.SetSelectionVisible(false);
    EXPECT_FALSE(module.MultiSelected()->Visible());

    // Reopening must reuse the selection column and its ControlType entry rather than adding them
    // again. The form's beforeOpen hook still runs on both opens.
    module.cdsMain()->Close();
    openMain();
    int selectionColumns = 0;
    for (TField* field : module.cdsMain()->Fields())
        selectionColumns += field->FieldName() == "MultiSelected";
    EXPECT_EQ(selectionColumns, 1);
    EXPECT_EQ(module.cdsMain()->ControlType.count("MultiSelected;CheckBox;Y;N"), 1);
    EXPECT_EQ(formBeforeOpen, 2);
}

// ---- carry-over and default values -------------------------------------------------

TEST_F(TdmSingleTest, CarryOverMakesTheSerialKeyOptionalAndFillsTheNextRecord)
{
    openMain();
    TClientDataSet& main = *module.cdsMain();
    main.FieldByName("MA002")->SetRequired(true);
    // With two key fields, no serial key is reported until copying starts. Copying then makes the
    // second key, MA002, the serial key and lifts the Required flag set just above.
    module.SetKeyFields("MA001,MA002");
    EXPECT_EQ(module.KeyFieldCount(), 2);
    EXPECT_EQ(module.SerialKeyField(), "");
    module.SetCopying(true);
    EXPECT_EQ(module.SerialKeyField(), "MA002");
    EXPECT_FALSE(main.FieldByName("MA002")->Required());

    // Locate moves to S004, named Fir. SaveCopyKeys stores each key as name=value with a trailing
    // space.
    ASSERT_TRUE(main.Locate("MA001", Variant("S004")));
    module.SaveCopyKeys();
    EXPECT_EQ(module.CopyKeyValues.lines(), QStringList({"MA001=S004 ", "MA002=Fir "}));

    module.userFieldLoads.clear();
    // Index bounds are 0..1 by 0..2. The first index selects the name (0) or the value (1); the
    // second selects one of three entries.
    module.DefaultValues = Variant::createArray2D(0, 1, 0, 2);
    module.DefaultValues.at(0, 0) = "MA010";
    module.DefaultValues.at(1, 0) = 99.5;
    module.DefaultValues.at(0, 1) = "NOSUCH";    // not a column of cdsMain: skipped
    module.DefaultValues.at(1, 1) = "x";
    module.DefaultValues.at(0, 2) = "MA050";
    module.DefaultValues.at(1, 2) = "备注";
    // Append fills both keys from the copy and MA010 and MA050 from the defaults, and switches
    // copying off. It also asks once for the computed-field settings of cdsMain.
    main.Append();
    EXPECT_FALSE(module.Copying());
    EXPECT_EQ(main.FieldByName("MA001")->AsString(), "S004");
    EXPECT_EQ(main.FieldByName("MA002")->AsString(), "Fir");
    EXPECT_EQ(main.FieldByName("MA010")->AsFloat(), 99.5);
    EXPECT_EQ(main.FieldByName("MA050")->AsString(), "备注");
    EXPECT_EQ(module.userFieldLoads, QStringList({"Z01,N,cdsMain"}));
    // Cancel drops the new record, so the next Append starts from an unchanged data set.
    main.Cancel();

    // Clearing keeps every key name with an empty value. The next Append therefore leaves MA001
    // empty.
    module.ClearCopyKeys();
    EXPECT_EQ(module.CopyKeyValues.lines(), QStringList({"MA001= ", "MA002= "}));
    main.Append();
    EXPECT_EQ(main.FieldByName("MA001")->AsString(), "");
    main.Cancel();
}

TEST_F(TdmSingleTest, NullKeyIsCarriedOverEmpty)
{
    openMain();
    TClientDataSet& main = *module.cdsMain();
    module.SetKeyFields("MA001,MA002");
    // openMain left the cursor on S003, so that row's MA002 is the key that becomes null.
    main.Edit();
    main.FieldByName("MA002")->Clear();
    main.Post();
    module.SaveCopyKeys();
    // An empty value leaves the column out: the next record gets nothing for it.
    EXPECT_EQ(module.CopyKeyValues.lines(), QStringList({"MA001=S003 "}));
}

// ---- rights at save ----------------------------------------------------------------

struct RightsCase {
    const char* name;
    const char* keySetting;        // server setting "H11_KEY"
    int allowedCount;              // first answer element; -1: not asked
    bool expected;
    const char* message;           // what the user saw, empty: nothing
};

TEST_F(TdmSingleTest, RightsAtSaveNameTheDeniedRecords)
{
    // Six detail rows are checked. An answer of 6 passes, and 0 shows the all-denied message. With
    // 1, the answer's second element D1 is taken as allowed; the message lists D2 to D5 and then
    // "...", without naming D6.
    const RightsCase cases[] = {
        {"NoRightsSetting", "", -1, true, ""},
        {"AllowedEverything", "TD001", 6, true, ""},
        {"DeniedEverything", "TD001", 0, false, "E200570:%s"},
        {"DeniedFiveOfSix", "TD001", 1, false, "E200571:\n\nD2\nD3\nD4\nD5\n..."},
    };
    openMain();
    module.SetKeyFields("MA001");
    // The module is the detail's owner. SetMasterSource below links it to dsMain, which is what
    // makes CheckSaveRights look at it.
    TwwClientDataSet detail(&module);
    detail.setObjectName("cdsDetail");
    detail.FieldDefs().Add("TD001", kv::FieldType::String, 2);
    detail.CreateDataSet();
    for (const char* key : {"D1", "D2", "D3", "D4", "D5", "D6"}) {
        detail.Append();
        detail.FieldByName("TD001")->SetAsString(key);
        detail.Post();
    }
    module.SetMasterSource(detail, module.dsMain());
    auto server = std::make_shared<FakeService>("VovEZ01O.Class1");
    int answerCount = 0;
    // Every answer is {answerCount, "D1"}. answerCount is captured by reference, so each case sets
    // it before calling CheckSaveRights.
    server->on("GetBaseLimitedRecs", [&answerCount](std::vector<Variant>&) {
        return Variant::arrayOf({answerCount, "D1"});
    });
    module.SetAppServer(asVariant(server));

    for (const RightsCase& row : cases) {
        SCOPED_TRACE(row.name);
        server->calls.clear();
        dialogs.clear();
        // An empty H11_KEY means the server is never asked, matching allowedCount -1 and zero
        // calls.
        brokers.ServerData.setText(QString("H11_KEY=%1\nH11_TABLE=PURTD").arg(row.keySetting));
        answerCount = row.allowedCount;
        EXPECT_EQ(module.CheckSaveRights(), row.expected);
        // A key setting leads to exactly one GetBaseLimitedRecs call per check.
        EXPECT_EQ(server->calls.size(), row.allowedCount < 0 ? 0u : 1u);
        if (QString(row.message).isEmpty()) {
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.messages().at(0).type, kv::DialogType::Error);
            EXPECT_EQ(dialogs.messages().at(0).text.trimmed(), row.message);
        }
    }

    // Without a detail whose master is dsMain nothing is checked.
    module.SetMasterSource(detail, nullptr);
    server->calls.clear();
    brokers.ServerData.setText("H11_KEY=TD001");
    EXPECT_TRUE(module.CheckSaveRights());
    EXPECT_TRUE(server->calls.empty());
}

TEST_F(TdmSingleTest, RightsCallFailureAtSaveIsLoggedNotShown)
{
    // Supplies the client folder whose Log subfolder receives the alert file read below.
    kvtest::ProfileInstallation installation;
    openMain();
    module.SetKeyFields("MA001");
    TwwClientDataSet detail(&module);
    detail.setObjectName("cdsDetail");
    detail.FieldDefs().Add("TD001", kv::FieldType::String, 2);
    detail.CreateDataSet();
    detail.Append();
    detail.FieldByName("TD001")->SetAsString("D1");
    detail.Post();
    module.SetMasterSource(detail, module.dsMain());
    auto server = std::make_shared<FakeService>("VovEZ01O.Class1");
    server->on("GetBaseLimitedRecs", [](std::vector<Variant>&) -> Variant {
        throw kv::AutomationError("no rights table");
    });
    module.SetAppServer(asVariant(server));
    brokers.ServerData.setText("H11_KEY=TD001\nH11_TABLE=PURTD");

    EXPECT_FALSE(module.CheckSaveRights());
    // When a dialog was shown anyway, its text is streamed into the failure message.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).text.toStdString();
    // The file name is built from the program ID set in SetUp and today's date.
    QFile log(installation.clientFolder() + "/Log/Alert_VENQ31_" + QDate::currentDate().toString("yyyyMMdd") + ".log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("BaseCD-876(对单身或子单身加基础数据权限时出错):no rights table"));
}

// ---- record colour while scrolling -------------------------------------------------

TEST_F(TdmSingleTest, ScrollingHandsTheFormTheColourRecordOfTheKey)
{
    struct Case {
        const char* name;
        bool colorOption;
        bool suppressed;
        const char* shown;     // colours shown for each record scrolled to
    };
    const Case cases[] = {
        {"ColoursOn", true, false, "red,,blue"},   // S005 has no colour record
        {"ColourOptionOff", false, false, ",,"},
        {"ScrollSuppressed", true, true, ",,"},
    };
    // The colour data set is keyed by MA001 and has rows only for S001 (red) and S002 (blue).
    openMain();
    module.SetKeyFields("MA001");
    TClientDataSet& colors = *module.cdsMainColor();
    colors.FieldDefs().Add("MA001", kv::FieldType::String, 10);
    colors.FieldDefs().Add("COLOR", kv::FieldType::String, 10);
    colors.CreateDataSet();
    for (const auto& [key, color] : {std::pair{"S001", "red"}, std::pair{"S002", "blue"}}) {
        colors.Append();
        colors.FieldByName("MA001")->SetAsString(key);
        colors.FieldByName("COLOR")->SetAsString(color);
        colors.Post();
    }
    bool colorOption = false;
    bool suppressed = false;
    QStringList shown;
    int formScrolls = 0;
    module.SingleForm.colorEnabled = [&colorOption] { return colorOption; };
    module.SingleForm.scrollSuppressed = [&suppressed] { return suppressed; };
    // Each call records the COLOR of the colour record handed over. Joining with '|' in the loop
    // would reveal more than one call per scroll.
    module.SingleForm.showRecordColor = [&shown](TClientDataSet& color) {
        shown.append(color.FieldByName("COLOR")->AsString());
    };
    module.Form.afterScroll = [&formScrolls](TClientDataSet&) { ++formScrolls; };
    TClientDataSet& main = *module.cdsMain();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        colorOption = row.colorOption;
        suppressed = row.suppressed;
        // First also scrolls, so formScrolls is reset after it and only the three Locate calls are
        // counted.
        main.First();
        formScrolls = 0;
        QStringList perRecord;
        for (const char* key : {"S001", "S005", "S002"}) {
            shown.clear();
            ASSERT_TRUE(main.Locate("MA001", Variant(key)));
            perRecord.append(shown.join('|'));
        }
        EXPECT_EQ(perRecord.join(','), row.shown);
        EXPECT_EQ(formScrolls, 3);   // the base module's after-scroll runs in every case
    }
}

// ---- currency formats --------------------------------------------------------------

TEST_F(TdmSingleTest, CompanyCurrencyFieldsTakeTheCurrencysDecimalsByKind)
{
    auto counter = std::make_shared<FakeService>("Counter");
    // One row is returned: the currency code, then four decimal counts. Prices use element 1 and
    // amounts element 2.
    counter->on("GETCOUNTER", [](std::vector<Variant>&) {
        Variant rows = Variant::createArray2D(0, 0, 0, 4);
        rows.at(0, 0) = "NTD";
        rows.at(0, 1) = "4";   // prices
        rows.at(0, 2) = "2";   // amounts
        rows.at(0, 3) = "3";
        rows.at(0, 4) = "1";
        return rows;
    });
    brokers.Counter = asVariant(counter);
    // SYS003 names NTD as the company currency, which the counter's row describes.
    brokers.SysInfo.setText("SYS003=NTD");
    TClientDataSet& main = *module.cdsMain();
    main.FieldDefs().Add("MA001", kv::FieldType::String, 10);
    main.FieldDefs().Add("PRICE", kv::FieldType::Float);
    main.FieldDefs().Add("AMOUNT", kv::FieldType::Float);
    main.FieldDefs().Add("OTHER", kv::FieldType::Float);
    main.CreateDataSet();
    main.Append();
    main.FieldByName("PRICE")->SetAsFloat(1234.5);
    main.FieldByName("AMOUNT")->SetAsFloat(1234.5);
    main.FieldByName("OTHER")->SetAsFloat(1234.5);
    main.Post();
    // Each entry is "<currency source>||<kind>=<dataSet>:<field>". SYS003 points at the company
    // currency; MA001 points at a field, which gets no format.
    module.CurrencyFields = {"SYS003||cdtPrice=cdsMain:PRICE", "SYS003||cdtMoney=cdsMain:AMOUNT",
                             "MA001||cdtMoney=cdsMain:OTHER"};
    module.InstallCurrencyFormats();

    const struct {
        const char* field;
        const char* editFormat;
        const char* display;
    } cases[] = {
        {"PRICE", "##0.####", "1,234.5000"},
        {"AMOUNT", "##0.##", "1,234.50"},
        {"OTHER", "", "1234.5"},   // a currency named by a field: not the company's
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.field);
        TField& field = *main.FieldByName(row.field);
        EXPECT_EQ(field.EditFormat(), row.editFormat);
        EXPECT_EQ(field.DisplayText(), row.display);
    }
    // The currency row is fetched once, although two fields use it.
    EXPECT_EQ(counter->calls.size(), 1u);   // the currency is asked once
}

} // namespace
