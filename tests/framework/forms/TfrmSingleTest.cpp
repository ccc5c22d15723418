// The single-head form over a local cdsMain and fake shell services: the
// calculator keys and where the calculator's answer goes, the voucher formats
// and this machine's default format, the combo boxes that must be filled, the
// key fields checked first, and the user-defined edits with their labels, hints
// and F2 lookups.
#include "framework/data/FakeService.h"

#include "controls/TDBEdit.h"
#include "controls/TFDBGrid.h"
#include "controls/TKvBtnDBEdit.h"
#include "controls/TwwDBComboBox.h"
#include "environment/TUserDefIni.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "framework/forms/TMT_Doc.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/system/IniFile.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/BoxTexts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using kv::Variant;

namespace {

// Overrides DoPrint to record the MA001 of whatever record is current instead of printing, and
// always reports success, so the batch print test can see which records were printed and in what
// order; it also exposes the data module and the batch print handler to the tests.
class TestSingleForm : public TfrmSingle {
public:
    // Writes slot 1 of profileStrings_; the voucher format tests then expect the user-definition
    // ini to be written under this folder, and the failure test points it at a plain file so the
    // write fails.
    void SetClientFolder(const QString& folder) { profileStrings_[1] = folder; }
    bool DoPrint() override
    {
        printed << module()->cdsMain()->FieldByName(QStringLiteral("MA001"))->AsString();
        return true;
    }
    TdmSingle* module() const { return SingleModule(); }
    using TfrmSingle::miBBPrintClick;

    // MA001 values in the order DoPrint was called, with repeats kept.
    QStringList printed;
};

// A hosted single-head form over three local suppliers, with fake shell services
// that record what the form asks of them.
struct SingleScreen {
    // The module is created with the form as its owner, so freeing the form in the destructor also
    // frees it. Fields are added before CreateDataSet, and the key field is set before FormCreate,
    // after which the client folder and report setting are applied.
    SingleScreen()
    {
        form = new TestSingleForm;
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        module = new TdmSingle(form);
        module->setObjectName(QStringLiteral("dmSingle"));
        form->SetDataModule(module);
        TClientDataSet& main = *module->cdsMain();
        main.AddField(QStringLiteral("MA001"), kv::FieldType::String, 10)->SetDisplayLabel(QStringLiteral("供应商"));
        main.AddField(QStringLiteral("MA002"), kv::FieldType::String, 20)->SetDisplayLabel(QStringLiteral("简称"));
        main.AddField(QStringLiteral("MA010"), kv::FieldType::Float);
        main.AddField(QStringLiteral("MA011"), kv::FieldType::Integer);
        // UDF13 never gets a user-defined edit, so it is the field the user-field test expects to
        // stay visible in the grid.
        for (const char* name : {"UDF01", "UDF02", "UDF13", "UDF51"})
            main.AddField(QString::fromLatin1(name), kv::FieldType::String, 20);
        main.CreateDataSet();
        // Each of the three suppliers starts with MA010 = 0.2 and MA011 = 7, which is why the
        // calculator tests see "7" as the starting value.
        for (const char* code : {"S001", "S002", "S003"}) {
            main.Append();
            main.FieldByName(QStringLiteral("MA001"))->SetAsString(QString::fromLatin1(code));
            main.FieldByName(QStringLiteral("MA010"))->SetAsFloat(0.2);
            main.FieldByName(QStringLiteral("MA011"))->SetAsInteger(7);
            main.Post();
        }
        // Clears the change log so the three appended rows count as stored data rather than
        // pending inserts; First then makes S001 the current record.
        main.MergeChangeLog();
        main.First();
        // MA010 is a rate: edited as a percentage of what it shows.
        main.FieldByName(QStringLiteral("MA010"))->OnGetText = [](TField& field, QString& text, bool display) {
            // The display text shows the stored rate and the edit text shows it times 100 with a
            // percent sign: 0.2 displays as "0.2" and edits as "20%".
            text = display ? QString::number(field.AsFloat()) : QString::number(field.AsFloat() * 100) + "%";
        };
        // MA001 is the key that CheckRequired tests before the required list and that the form
        // disables while a record is being edited.
        module->SetKeyFields(QStringLiteral("MA001"));
        form->FormCreate();
        form->SetClientFolder(folder.path());
        // The voucher format query is expected to match '%PURR05%', so this lower-case setting
        // reaches the statement in upper case.
        form->SetReportSetting(QStringLiteral("purr05"));

        // Codes 000032 and 100079 yield a bare "%s" so the final message is just the formatted
        // argument; any other code yields argument 0 with the code appended, e.g. "X" and "000001"
        // give "X000001".
        manager->on("GetMessage", [](std::vector<Variant>& arguments) {
            const QString code = arguments.at(1).toString();
            return Variant(code == "000032" || code == "100079" ? QStringLiteral("%s") : arguments.at(0).toString() + code);
        });
        TBrokers& brokers = *form->Brokers();
        brokers.Manager = asVariant(manager);
        brokers.LookUpWindow = asVariant(lookUpWindow);
        brokers.Counter = asVariant(counter);
        brokers.Validator = asVariant(validator);
        validator->property("ProductID", Variant(3));
        validator->property("BaseLimited", Variant());
        // The broker slots are filled and the validator's properties set before the module is
        // handed the brokers.
        module->SetBrokers(&brokers);
    }
    ~SingleScreen()
    {
        // form is a QPointer, so it reads null if the form was already destroyed and Free is then
        // skipped.
        if (form)
            form->Free();
    }

    // Creates an edit on the head page bound to the main data source, named "ed" followed by the
    // field name.
    TDBEdit* edit(const char* field)
    {
        auto* edit = new TDBEdit(form->HeadPage());
        edit->setObjectName(QStringLiteral("ed") + QString::fromLatin1(field));
        edit->SetDataSource(module->dsMain());
        edit->SetDataField(QString::fromLatin1(field));
        return edit;
    }
    TClientDataSet& main() const { return *module->cdsMain(); }
    QString value(const char* field) const { return main().FieldByName(QString::fromLatin1(field))->AsString(); }
    // Texts of every box the scripted dialog service showed, in order, trimmed.
    QStringList shown() const { return kvtest::trimmedBoxTexts(dialogs); }

    // Serves as the client folder and is removed with its contents when the screen is destroyed.
    QTemporaryDir folder;
    kv::ScriptedDialogService dialogs;
    // Members are constructed in declaration order, so the scoped service starts after dialogs
    // exists and is destroyed before it.
    kv::ScopedDialogService scopedDialogs{dialogs};
    std::shared_ptr<FakeService> manager = std::make_shared<FakeService>("Manager");
    std::shared_ptr<FakeService> lookUpWindow = std::make_shared<FakeService>("LookUpWindow");
    std::shared_ptr<FakeService> counter = std::make_shared<FakeService>("Counter");
    std::shared_ptr<FakeService> validator = std::make_shared<FakeService>("Validator");
    QPointer<TestSingleForm> form;
    TdmSingle* module = nullptr;
};

// Method names in call order, one entry per call, so a repeated call shows up twice.
QStringList methodsCalled(const FakeService& service)
{
    QStringList methods;
    for (const RecordedCall& call : service.calls)
        methods << call.method;
    return methods;
}

// ---- calculator ---------------------------------------------------------------------

TEST(TfrmSingleTest, CalculatorKeysOpenTheCalculatorOnlyInNumericFields)
{
    // Only '+', '*' and '/' in a numeric field open the calculator; '-' and any key in a string
    // field are typed as text, so for those rows value goes unchecked and the key is looked for in
    // the edit's text instead.
    const struct {
        const char* field;
        char key;
        bool calculator;
        const char* value;   // the field afterwards
    } rows[] = {
        {"MA011", '+', true, "42"}, {"MA011", '*', true, "42"}, {"MA011", '/', true, "42"},
        {"MA011", '-', false, "7"}, {"MA002", '+', false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.field) + row.key);
        // A fresh screen per row keeps one row's answer from leaking into the next row's starting
        // value.
        SingleScreen screen;
        QStringList expressions;
        // The fake calculator records the expression it was given and always answers "42".
        screen.lookUpWindow->on("GetCalcValue", [&](std::vector<Variant>& arguments) {
            expressions << arguments.at(0).toString();
            return Variant("42");
        });
        TDBEdit* edit = screen.edit(row.field);
        // The key goes to the focus widget, so the form must be shown and active; the assertion
        // stops the row if the window system did not give the edit focus.
        screen.form->show();
        QApplication::setActiveWindow(screen.form);
        screen.main().Edit();
        edit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, row.key);

        // The calculator receives the field's current text, "7" for MA011 of S001.
        EXPECT_EQ(expressions, row.calculator ? QStringList{"7"} : QStringList());
        if (row.calculator)
            EXPECT_EQ(screen.value(row.field), row.value);
        else
            EXPECT_TRUE(edit->text().contains(QLatin1Char(row.key))) << edit->text().toStdString();
    }
}

// InsertCalculatorValue is called directly, so no key press or focus is involved.
TEST(TfrmSingleTest, CalculatorAnswerGoesWhereTheControlAllows)
{
    const struct {
        const char* name;
        const char* field;     // "" for a plain edit
        const char* answer;
        bool editing;
        bool readOnly;
        const char* value;     // the field, or the plain edit's text, afterwards
    } rows[] = {
        {"percent field takes the answer x100", "MA010", "0.15", true, false, "15"},
        {"number field takes the answer", "MA011", "12", true, false, "12"},
        {"read-only control", "MA011", "12", true, true, "7"},
        {"browse state", "MA011", "12", false, false, "7"},
        {"calculator cancelled", "MA011", "", true, false, "7"},
        {"answer the field cannot hold", "MA011", "abc", true, false, "7"},
        {"plain edit takes the answer as text", "", "12", true, false, "12"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SingleScreen screen;
        // An empty answer stands for a cancelled calculator.
        screen.lookUpWindow->on("GetCalcValue", [&](std::vector<Variant>&) { return Variant(row.answer); });
        QWidget* control = nullptr;
        if (*row.field) {
            TDBEdit* edit = screen.edit(row.field);
            edit->SetReadOnly(row.readOnly);
            control = edit;
        } else {
            // The plain edit starts at "3", so taking the answer "12" shows as a replaced text.
            control = new QLineEdit(QStringLiteral("3"), screen.form->HeadPage());
        }
        if (row.editing)
            screen.main().Edit();
        screen.form->InsertCalculatorValue(control);
        // The data field is read for bound rows, the line edit's text for the plain row.
        const QString after = *row.field ? screen.value(row.field) : static_cast<QLineEdit*>(control)->text();
        EXPECT_EQ(after, row.value);
        // The calculator is asked exactly once in every row, even where the answer is then
        // dropped.
        EXPECT_EQ(methodsCalled(*screen.lookUpWindow), QStringList{"GetCalcValue"});
    }
}

// ---- voucher formats ------------------------------------------------------------------

struct VoucherFormats : SingleScreen {
    VoucherFormats()
    {
        // Records each statement sent (the first element of the parameter array, from its lower
        // bound) and answers two formats only for statements matching PURR05; any other report
        // gets an empty result.
        counter->on("GETCOUNTER", [this](std::vector<Variant>& arguments) {
            const Variant& params = arguments.at(1);
            statements << params.at(params.lowBound()).toString();
            if (!statements.last().contains("'%PURR05%'"))
                return Variant();
            // A 2x2 array indexed from 0: column 0 holds the format name shown in the menu, column
            // 1 its number.
            Variant rows = Variant::createArray2D(0, 1, 0, 1);
            rows.at(0, 0) = Variant("PURR05-标准格式");
            rows.at(0, 1) = Variant("01");
            rows.at(1, 0) = Variant("PURR05-含联系人");
            rows.at(1, 1) = Variant("02");
            return rows;
        });
        menu = form->findChild<QMenu*>(QStringLiteral("miVoucherFormatsPrint"));
    }
    QStringList items() const
    {
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text() + (action->isChecked() ? "*" : "") + (action->isEnabled() ? "" : "-");
        return texts;
    }
    QString stored() const
    {
        // Key PURR05_MA001 in section VoucherFormatDef of the ini in the client folder; the test
        // expects "" once the default is cleared.
        return kv::IniFile(folder.filePath(TUserDefIni::FileName)).readString("VoucherFormatDef", "PURR05_MA001");
    }

    QStringList statements;
    QMenu* menu = nullptr;
};

TEST(TfrmSingleTest, VoucherFormatsOfTheReportWithTheLocalDefault)
{
    VoucherFormats formats;
    ASSERT_NE(formats.menu, nullptr);
    // The first fill sends exactly one statement and lists the formats in the order the counter
    // returned them.
    formats.form->FillVoucherFormats(formats.menu, false);
    EXPECT_EQ(formats.items(), (QStringList{"PURR05-标准格式", "PURR05-含联系人"}));
    EXPECT_EQ(formats.statements,
              QStringList{"select NT001,NT002 from WARRANT where UPPER(NT001) like '%PURR05%' order by NT002"});

    // Set the second format as this machine's default.
    formats.dialogs.queueAnswer(kv::DialogButton::OK);
    // Triggering an unchecked item asks to make it this machine's default; answering OK ticks it
    // and stores its name.
    formats.menu->actions().at(1)->trigger();
    EXPECT_EQ(formats.shown(), QStringList{"将格式[PURR05-含联系人]设为本机默认格式?"});
    EXPECT_EQ(formats.items(), (QStringList{"PURR05-标准格式", "PURR05-含联系人*"}));
    EXPECT_EQ(formats.stored(), "PURR05-含联系人");

    // A menu filled again (without asking the server) ticks the stored default.
    formats.menu->actions().at(1)->setChecked(false);
    formats.form->FillVoucherFormats(formats.menu, false);
    EXPECT_EQ(formats.items(), (QStringList{"PURR05-标准格式", "PURR05-含联系人*"}));
    // The refill sent no new statement, so the format list was reused and only the stored default
    // was re-applied.
    EXPECT_EQ(formats.statements.size(), 1);

    // Declining keeps everything; agreeing clears the default.
    formats.dialogs.clear();
    formats.dialogs.queueAnswer(kv::DialogButton::Cancel);
    // Triggering the checked default asks whether to cancel it instead of setting it.
    formats.menu->actions().at(1)->trigger();
    EXPECT_EQ(formats.shown(), QStringList{"是否要取消本机默认格式?"});
    EXPECT_EQ(formats.items(), (QStringList{"PURR05-标准格式", "PURR05-含联系人*"}));
    EXPECT_EQ(formats.stored(), "PURR05-含联系人");
    formats.dialogs.queueAnswer(kv::DialogButton::OK);
    formats.menu->actions().at(1)->trigger();
    EXPECT_EQ(formats.items(), (QStringList{"PURR05-标准格式", "PURR05-含联系人"}));
    EXPECT_EQ(formats.stored(), "");
}

TEST(TfrmSingleTest, VoucherFormatDefaultThatCannotBeStoredIsReported)
{
    VoucherFormats formats;
    // The client folder is a file: nothing can be written under it.
    const QString blocked = formats.folder.filePath("blocked");
    // Creating a plain file at the path makes any attempt to write the ini beneath it fail.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    formats.form->SetClientFolder(blocked);
    formats.form->FillVoucherFormats(formats.menu, false);
    formats.dialogs.queueAnswer(kv::DialogButton::OK);
    formats.menu->actions().at(0)->trigger();
    // The failure message follows the question, and no item is ticked because nothing was stored.
    EXPECT_EQ(formats.shown(), (QStringList{"将格式[PURR05-标准格式]设为本机默认格式?", "更新失败!"}));
    EXPECT_EQ(formats.items(), (QStringList{"PURR05-标准格式", "PURR05-含联系人"}));
}

TEST(TfrmSingleTest, ReportWithoutFormatsShowsOneDisabledItem)
{
    VoucherFormats formats;
    // This setting makes the statement miss the PURR05 pattern, so the fake returns an empty
    // result.
    formats.form->SetReportSetting(QStringLiteral("MOCR99"));
    formats.form->FillVoucherFormats(formats.menu, true);
    EXPECT_EQ(formats.items(), QStringList{"<无格式>-"});
}

// ---- required fields ------------------------------------------------------------------

TEST(TfrmSingleTest, ComboBoxesTheUserMustChooseInAreRequired)
{
    // Only combo boxes bound to the main data source, enabled, not read-only and over a writable
    // field are collected; the result keeps the "cdsMain:" prefix with comma-separated fields.
    SingleScreen screen;
    auto combo = [&](const char* field, TDataSource* source) {
        auto* box = new TwwDBComboBox(screen.form->HeadPage());
        box->SetDataSource(source);
        box->SetDataField(QString::fromLatin1(field));
        return box;
    };
    combo("MA002", screen.module->dsMain());
    // Each of the next four boxes is skipped for a different reason: disabled, read-only control,
    // no data source, read-only field.
    combo("MA010", screen.module->dsMain())->setEnabled(false);
    combo("MA011", screen.module->dsMain())->SetReadOnly(true);
    combo("UDF01", nullptr);
    screen.main().FieldByName("UDF02")->SetReadOnly(true);
    combo("UDF02", screen.module->dsMain());
    screen.form->SetRequiredFields(QStringLiteral("cdsMain:MA002"));
    screen.form->CollectComboRequiredFields();
    // MA002 was already listed, so the first collection adds nothing and does not duplicate it.
    EXPECT_EQ(screen.form->RequiredFields(), "cdsMain:MA002");
    combo("UDF51", screen.module->dsMain());
    screen.form->CollectComboRequiredFields();
    // A newly created qualifying box is appended on the next collection.
    EXPECT_EQ(screen.form->RequiredFields(), "cdsMain:MA002,UDF51");
}

TEST(TfrmSingleTest, KeyFieldsAreCheckedBeforeTheRequiredList)
{
    SingleScreen screen;
    screen.form->SetRequiredFields(QStringLiteral("cdsMain:MA002"));
    screen.form->SetEditMode(TfrmBase::emAdd);
    screen.main().Append();
    // A blank MA001 fails the key check first: one message, and the key is not added to the
    // required list.
    EXPECT_FALSE(screen.form->CheckRequired(screen.main()));
    EXPECT_EQ(screen.dialogs.messages().size(), 1);
    EXPECT_EQ(screen.form->RequiredFields(), "cdsMain:MA002");
    screen.main().FieldByName("MA001")->SetAsString("S009");
    // With the key filled, the empty MA002 from the list fails next with a second message.
    EXPECT_FALSE(screen.form->CheckRequired(screen.main()));
    EXPECT_EQ(screen.dialogs.messages().size(), 2);
    screen.main().FieldByName("MA002")->SetAsString("新");
    // All checks pass and no further message is shown.
    EXPECT_TRUE(screen.form->CheckRequired(screen.main()));
    EXPECT_EQ(screen.dialogs.messages().size(), 2);
}

// ---- user-defined fields ----------------------------------------------------------------

struct UserFields : SingleScreen {
    UserFields()
    {
        module->MainTable = QStringLiteral("PURMA");
        // Fills out-argument 4 with one row (field, Chinese label, English label); the test
        // expects the English label to become the caption. It must be set before SetupUserFields,
        // which calls QueryData.
        validator->on("QueryData", [](std::vector<Variant>& arguments) {
            arguments.at(4) = Variant::arrayOf({Variant::arrayOf({"UDF01", "初始等级", "Initial grade"})});
            return Variant(true);
        });
        form->SetupUserFields();
    }
    TKvBtnDBEdit* udf(const char* name) const
    {
        // Looks the edit up by the name edUDF plus the suffix, so a missing edit yields null.
        return form->findChild<TKvBtnDBEdit*>(QStringLiteral("edUDF") + QString::fromLatin1(name));
    }
};

TEST(TfrmSingleTest, UserDefinedEditsBindTheirFieldsWithLabels)
{
    UserFields fields;
    const struct {
        const char* edit;
        const char* field;     // "" when the edit stays unbound
        const char* caption;
    } rows[] = {
        {"01", "UDF01", "Initial grade"}, {"02", "UDF02", "自定义项2"}, {"51", "UDF51", "自定义项3"},
        {"03", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit);
        TKvBtnDBEdit* edit = fields.udf(row.edit);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->DataField(), row.field);
        EXPECT_EQ(edit->Caption(), row.caption);
        // Bound edits are visible within their parent, unbound ones hidden.
        EXPECT_EQ(edit->isVisibleTo(edit->parentWidget()), *row.field != 0);
        if (*row.field) {
            // A field that has an edit is hidden from the grid and takes the edit's caption as its
            // display label.
            EXPECT_FALSE(fields.main().FieldByName(row.field)->Visible());
            EXPECT_EQ(fields.main().FieldByName(row.field)->DisplayLabel(), row.caption);
        }
    }
    // A field without an edit stays in the grid; the labels were asked for once.
    EXPECT_TRUE(fields.main().FieldByName("UDF13")->Visible());
    // SetupUserFields issues one QueryData call, with these first two arguments and the main table
    // as the first element of argument 3.
    ASSERT_EQ(fields.validator->calls.size(), 1u);
    EXPECT_EQ(fields.validator->calls[0].arguments.at(0).toString(), "ADMMD");
    EXPECT_EQ(fields.validator->calls[0].arguments.at(1).toString(), "03");
    EXPECT_EQ(fields.validator->calls[0].arguments.at(3).at(0).toString(), "PURMA");
}

TEST(TfrmSingleTest, UserDefinedEditsLookUpByTheirFormatDocument)
{
    UserFields fields;
    // edUDF01 looks up from a table with ref file CMSMF-01 and condition fields MA001 and MA999;
    // edUDF51 uses a custom source.
    fields.form->FormatDocument().LoadText(QStringLiteral(
        "<MT_User><Components>"
        "<Component ID=\"edUDF01\"><DataSource>Table</DataSource><RefFileID>CMSMF-01</RefFileID>"
        "<RefCondID>MA001,MA999</RefCondID></Component>"
        "<Component ID=\"edUDF51\"><DataSource>Custom</DataSource></Component>"
        "</Components></MT_User>"));
    fields.form->SetUserFieldHints();
    // The tooltip is "[F2]" plus the button hint, which is the caption followed by the query text.
    EXPECT_EQ(fields.udf("01")->toolTip(), "[F2]Initial grade查询");
    EXPECT_EQ(fields.udf("01")->ButtonHint(), "Initial grade查询");
    // Edit 02 is absent from the document and 51 is custom; both get the phrase lookup hint, while
    // the unbound 03 gets none.
    EXPECT_EQ(fields.udf("02")->toolTip(), "[F2]常用语查询");
    EXPECT_EQ(fields.udf("51")->toolTip(), "[F2]常用语查询");
    EXPECT_EQ(fields.udf("03")->toolTip(), "");

    fields.validator->on("CheckValue", [](std::vector<Variant>& arguments) {
        arguments.at(4) = Variant::arrayOf({"CMSMF", "CMSMF", "MF001,MF002", "币种,名称", ""});
        return Variant(true);
    });
    Variant request;
    // Captures the lookup request and answers one row whose single value is written to UDF01.
    fields.lookUpWindow->on("F2GetData", [&](std::vector<Variant>& arguments) {
        request = arguments.at(0);
        return Variant::arrayOf({Variant::arrayOf({"USD"})});
    });
    // Writes the phrase into out-argument 3; the test expects that text to land in UDF51.
    fields.lookUpWindow->on("GetPhrase2", [](std::vector<Variant>& arguments) {
        arguments.at(3) = Variant("常用语一");
        return Variant(0);
    });
    // F2 writes only while the record is being edited.
    fields.main().Edit();
    fields.form->OnF2Key(Qt::Key_F2, fields.udf("01"));
    fields.form->OnF2Key(Qt::Key_F2, fields.udf("51"));
    EXPECT_EQ(fields.value("UDF01"), "USD");
    EXPECT_EQ(fields.value("UDF51"), "常用语一");
    ASSERT_TRUE(request.isArray());
    EXPECT_EQ(request.at(0).toString(), "CMSMF");
    EXPECT_EQ(request.at(1).toString(), "01");
    // Condition values come from the current record: S001 for MA001 and empty for MA999, which the
    // dataset does not have.
    EXPECT_EQ(request.at(2).at(0).toString(), "S001");
    EXPECT_EQ(request.at(2).at(1).toString(), "");

    // In browse state F2 changes nothing.
    fields.main().Post();
    // After Post the dataset is browsing, so this F2 makes no call and the list below stays at
    // two.
    fields.form->OnF2Key(Qt::Key_F2, fields.udf("51"));
    EXPECT_EQ(methodsCalled(*fields.lookUpWindow), (QStringList{"F2GetData", "GetPhrase2"}));
}

} // namespace

namespace {

TEST(TfrmSingleTest, KeyFieldControlsAreClosedWhileARecordIsEdited)
{
    SingleScreen screen;
    TDBEdit* key = screen.edit("MA001");
    TDBEdit* name = screen.edit("MA002");
    const struct {
        int mode;
        bool keyEnabled;
    } rows[] = {{TfrmBase::emEdit, false}, {TfrmBase::emBrowse, true}, {TfrmBase::emAdd, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        screen.form->SetEditMode(row.mode);
        // Only edit mode disables the key control; browse and add leave it enabled, and the name
        // control stays enabled in every mode.
        EXPECT_EQ(key->isEnabledTo(screen.form->HeadPage()), row.keyEnabled);
        EXPECT_TRUE(name->isEnabledTo(screen.form->HeadPage()));
    }
}

} // namespace

namespace {

TEST(TfrmSingleTest, BatchPrintPrintsEverySelectedRecordOnce)
{
    SingleScreen screen;
    TFDBGrid& grid = *screen.form->HeadGrid();
    // With nothing selected, batch print prints nothing.
    screen.form->miBBPrintClick();
    EXPECT_EQ(screen.form->printed, QStringList());

    // Record numbers start at 1, so these select S002 and S003.
    screen.main().SetRecNo(2);
    grid.ToggleSelection();
    screen.main().SetRecNo(3);
    grid.ToggleSelection();
    screen.form->miBBPrintClick();
    EXPECT_EQ(screen.form->printed, (QStringList{"S002", "S003"}));
    // The selection is emptied once the batch is printed.
    EXPECT_TRUE(grid.SelectedList().isEmpty());
}

} // namespace
