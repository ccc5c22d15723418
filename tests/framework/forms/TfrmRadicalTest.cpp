// The form root: program id, rights, keys, help, the start from the shell's array.
#include "framework/data/TBrokers.h"
#include "framework/data/TdmRadical.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/automation/Dispatch.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A work-centre manager that records what the form asks of it.
class RecordingManager : public kv::DispatchObject {
public:
    RecordingManager() : DispatchObject("TesselWorkCenter.Manager")
    {
        // Keeps the first argument of each help call, which the F1 tests read as a two-element
        // array.
        addMethod("CallHelp", [this](std::vector<kv::Variant>& arguments) {
            helpRequests.push_back(argument(arguments, 0));
            return kv::Variant();
        });
        addMethod("GetMessage", [](std::vector<kv::Variant>& arguments) {
            // Echoes the second argument after a fixed prefix, so a box text starting with that
            // prefix and an id shows which message the form asked for.
            return kv::Variant(QStringLiteral("消息 %1").arg(argument(arguments, 1).toString()));
        });
        addMethod("Connect", [](std::vector<kv::Variant>&) { return kv::Variant(0); });
        addProperty("ProductID", [] { return kv::Variant(3); });
    }
    std::vector<kv::Variant> helpRequests;
};

// A hosted form, created as the controller creates it.
struct HostedForm {
    // The module file name is set before FormCreate, and the manager is attached after it.
    explicit HostedForm(const QString& moduleFile = QStringLiteral("/opt/kvt/Venq31c.so"))
        : form(new TfrmRadical)
    {
        form->SetModuleFileName(moduleFile);
        form->FormCreate();
        form->Brokers()->SetManager(kv::Variant(kv::DispatchPtr(manager)));
    }
    // QPointer becomes null if the form is destroyed elsewhere, so Free is called only on a form
    // that still exists.
    ~HostedForm()
    {
        if (form)
            form->Free();
    }
    std::shared_ptr<RecordingManager> manager = std::make_shared<RecordingManager>();
    QPointer<TfrmRadical> form;
};

TEST(TfrmRadicalTest, ProgramIdComesFromTheModuleFileName)
{
    // The rows show that the id is the upper-cased name up to the last digit, that a trailing
    // letter and the extension are dropped, that dots in folder names are ignored, and that a name
    // with no digits gives an empty id.
    const struct {
        const char* fileName;
        const char* programId;
    } rows[] = {
        {"/opt/kvt/Venq31c.so", "VENQ31"},
        {"Venq31c.dll", "VENQ31"},
        {"ABCD12X.dll", "ABCD12"},
        {"/a.b/venq31.so", "VENQ31"},
        {"Nodigits.so", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fileName);
        TfrmRadical form;
        form.SetModuleFileName(QString::fromUtf8(row.fileName));
        EXPECT_EQ(form.GetProgramId(), QString::fromUtf8(row.programId));
    }
}

// Sets every element of the inclusive range, by default 0 to 14, plus each listed element; for
// example, elements({37}) is 0 to 14 and 37.
TfrmRadical::RightsSet elements(std::initializer_list<int> list, std::pair<int, int> range = {0, 14})
{
    TfrmRadical::RightsSet rights;
    for (int element = range.first; element <= range.second; ++element)
        rights.set(std::size_t(element));
    for (int element : list)
        rights.set(std::size_t(element));
    return rights;
}

TEST(TfrmRadicalTest, RightsFromPowerData)
{
    const struct {
        const char* name;
        const char* powerData;
        TfrmRadical::RightsSet expected;
        bool parsed;
    } rows[] = {
        {"own records: edit, prices read-only, twelfth flag", "N,N,N,NYNNNNRNNNNY,NNNNNNN,NNNNNNN",
         elements({37, 38, 34, 45}), true},
        {"global and owner flags", "N,Y,y,NNNNNNNNNNNN,NNNNNNN,NNNNNNN", elements({30, 31, 37}), true},
        {"visible prices and amounts", "N,N,N,NNNNNNYYYNNN", elements({37, 32, 33, 36}), true},
        {"group and other records", "N,N,N,N,YNNNNNY,NYNNNNN", elements({37, 46, 52, 54}), true},
        {"missing tokens count as empty", "N,N", elements({37}), true},
        {"empty power data keeps pages 15 to 29", "", elements({}, {15, 29}), false},
    };
    // Every parsed row includes 37, even "N,N", while the empty string leaves parsed false and
    // sets 15 to 29 in place of 0 to 14.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool parsed = false;
        EXPECT_EQ(TfrmRadical::ParseRights(QString::fromUtf8(row.powerData), &parsed), row.expected);
        EXPECT_EQ(parsed, row.parsed);
    }
}

TEST(TfrmRadicalTest, CreationPresetsRightsAndCommands)
{
    HostedForm hosted;
    EXPECT_EQ(hosted.form->CommandMask(), 511);
    EXPECT_EQ(hosted.form->OpenMode(), 0);
    // Before any start, the rights hold 0 to 14 and 22 to 59.
    EXPECT_EQ(hosted.form->Rights(), elements({}, {0, 14}) | elements({}, {22, 59}));
    EXPECT_TRUE(hosted.form->IsHosted());
}

TEST(TfrmRadicalTest, StartArrayOfFourElementsReportsAndCloses)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    HostedForm hosted;
    hosted.form->show();
    // A four-element array still makes InitializeForm return true, but it shows error message
    // 000038 and hides the form once events run.
    EXPECT_TRUE(hosted.form->InitializeForm(kv::Variant::arrayOf({"KV", "DEMO", "DEMO", 0})));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
    EXPECT_TRUE(dialogs.messages().first().text.startsWith(QStringLiteral("消息 000038")));
    QCoreApplication::processEvents();
    EXPECT_FALSE(hosted.form->isVisible());
}

TEST(TfrmRadicalTest, FullStartArrayKeepsTheCallerBlock)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    HostedForm hosted;
    EXPECT_TRUE(hosted.form->InitializeForm(kv::Variant::arrayOf({"KV", "DEMO", "DEMODB", 0, "block"})));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The fifth element is kept as the caller block, and the brokers get the first three elements
    // and the program id from the module file.
    EXPECT_EQ(hosted.form->CallerParameterBlock().toString(), "block");
    EXPECT_EQ(hosted.form->Brokers()->UserID, "KV");
    EXPECT_EQ(hosted.form->Brokers()->Company, "DEMO");
    EXPECT_EQ(hosted.form->Brokers()->DBName, "DEMODB");
    EXPECT_EQ(hosted.form->Brokers()->ProgramID, "VENQ31");
}

TEST(TfrmRadicalTest, F1AsksTheShellForHelp)
{
    HostedForm hosted;
    hosted.form->show();
    QTest::keyClick(hosted.form, Qt::Key_F1);
    ASSERT_EQ(hosted.manager->helpRequests.size(), 1u);
    const kv::Variant& request = hosted.manager->helpRequests.front();
    // For Venq31c.so the help request carries VEN and 14310000.
    EXPECT_EQ(request[0].toString(), "VEN");
    EXPECT_EQ(request[1].toString(), "14310000");
}

TEST(TfrmRadicalTest, NoHelpForOtherProgramKinds)
{
    // The only difference from the F1 test is the module name, which leads to no help request at
    // all.
    HostedForm hosted(QStringLiteral("/opt/kvt/Venx31c.so"));
    hosted.form->show();
    QTest::keyClick(hosted.form, Qt::Key_F1);
    EXPECT_TRUE(hosted.manager->helpRequests.empty());
}

TEST(TfrmRadicalTest, EnterMovesOnOutsideGridsOnly)
{
    HostedForm hosted;
    auto* layout = new QVBoxLayout(hosted.form);
    auto* first = new QLineEdit(hosted.form);
    auto* second = new QLineEdit(hosted.form);
    auto* grid = new QTableWidget(2, 2, hosted.form);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(grid);
    hosted.form->show();
    // The form must be the active window for setFocus and the key clicks to move focus.
    QApplication::setActiveWindow(hosted.form);

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second);

    grid->setFocus();
    // Inside a grid, Return leaves focus on the grid rather than moving to the next widget.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST(TfrmRadicalTest, DisabledGlyphIsAppendedRight)
{
    QImage glyph(4, 3, QImage::Format_RGB32);
    glyph.fill(Qt::magenta);
    glyph.setPixelColor(1, 1, Qt::black);
    const QImage both = TKVForm::MakeDisabledGlyph(glyph, Qt::magenta);
    // The output is twice as wide: the left half is the glyph unchanged and the right half is the
    // disabled copy.
    ASSERT_EQ(both.size(), QSize(8, 3));
    EXPECT_EQ(both.pixel(1, 1), QColor(Qt::black).rgb());
    EXPECT_EQ(both.pixel(0, 0), QColor(Qt::magenta).rgb());
    const QPalette palette;
    // In the copy, the black pixel at (1,1) becomes the palette's Dark, the pixel one step down
    // and right becomes Light, and the background-coloured corner becomes Button.
    EXPECT_EQ(both.pixel(4 + 1, 1), palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(both.pixel(4 + 2, 2), palette.color(QPalette::Light).rgb());
    EXPECT_EQ(both.pixel(4 + 0, 0), palette.color(QPalette::Button).rgb());
}

} // namespace

namespace {

// A data module whose connection the test decides.
class ScriptedDataModule : public TdmRadical {
public:
    // ConnectServer hands this function the form's brokers, so each test sets it before calling
    // InitializeForm.
    std::function<bool(TBrokers&)> connect;
    bool ConnectServer() override { return connect(*Brokers()); }
};

TEST(TfrmRadicalTest, RightsComeFromTheConnectedServer)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    HostedForm hosted;
    ScriptedDataModule dataModule;
    dataModule.connect = [](TBrokers& brokers) {
        brokers.ServerData.setText(QStringLiteral("USER_GROUP=G01\nEX_POWER=X1\nGROUP_LIST=G01;G02\n"
                                                  "POWER_DATA=N,N,N,NYNNNNRNNNNY,NNNNNNN,NNNNNNN"));
        return true;
    };
    hosted.form->SetDataModule(&dataModule);
    EXPECT_TRUE(hosted.form->InitializeForm(kv::Variant::arrayOf({"KV", "DEMO", "DEMO", 0, "block"})));
    // The same POWER_DATA as the first ParseRights row, and the other keys fill UserGroup,
    // ExtraRights and GroupList.
    EXPECT_EQ(hosted.form->Rights(), elements({37, 38, 34, 45}));
    EXPECT_EQ(hosted.form->Brokers()->UserGroup, "G01");
    EXPECT_EQ(hosted.form->ExtraRights(), "X1");
    EXPECT_EQ(hosted.form->GroupList(), "G01;G02");
    // The data module works on the form's own brokers, not on a copy.
    EXPECT_EQ(dataModule.Brokers(), hosted.form->Brokers());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST(TfrmRadicalTest, ConnectionFailureIsShownAndTheStartFails)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    HostedForm hosted;
    ScriptedDataModule dataModule;
    dataModule.connect = [](TBrokers&) -> bool {
        throw kv::AutomationError(QStringLiteral("Cannot reach the application server at 127.0.0.9:211"));
    };
    hosted.form->SetDataModule(&dataModule);
    EXPECT_FALSE(hosted.form->InitializeForm(kv::Variant::arrayOf({"KV", "DEMO", "DEMO", 0, "block"})));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().type, kv::DialogType::Error);
    // The exception's message is shown as the box text, unchanged, and the start returns false.
    EXPECT_EQ(dialogs.messages().first().text, "Cannot reach the application server at 127.0.0.9:211");
}

TEST(TfrmRadicalTest, EmptyPowerDataIsReported)
{
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService scope(dialogs);
    HostedForm hosted;
    ScriptedDataModule dataModule;
    dataModule.connect = [](TBrokers& brokers) {
        brokers.ServerData.setText(QStringLiteral("USER_GROUP=G01"));
        return true;
    };
    hosted.form->SetDataModule(&dataModule);
    // The return value is not checked here, only the box and the fallback rights.
    hosted.form->InitializeForm(kv::Variant::arrayOf({"KV", "DEMO", "DEMO", 0, "block"}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // A server answer without POWER_DATA shows message 000004 and leaves rights 15 to 29, as
    // ParseRights gives for an empty string.
    EXPECT_TRUE(dialogs.messages().first().text.startsWith(QStringLiteral("消息 000004")));
    EXPECT_EQ(hosted.form->Rights(), elements({}, {15, 29}));
}

} // namespace
