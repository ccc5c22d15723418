// The language controller on real files in a temporary installation: the
// language folder from the client profile, translation by class chain, string
// list lines, exclusions, messages, legacy-encoded and malformed files, events.
#include "LanguageTestForms.h"
#include "support/ProfileInstallation.h"

#include "environment/FormTranslation.h"
#include "environment/LanguageDirectory.h"
#include "environment/TCodeConverter.h"
#include "environment/TKvLangController.h"
#include "platform/ui/PropertyAccess.h"
#include "support/RowNames.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <memory>

namespace {

// Returns a fixture file's bytes. A file that cannot be opened raises runtime_error naming its
// relative path, rather than yielding empty content that would install an empty language file.
QByteArray fixture(const QString& relative)
{
    // Beside this suite's sources, so it finds its fixtures however it is started
    // and whatever the compiler makes of the source file's path.
    const QString dataFolder = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../data/lang/");
    QFile file(dataFolder + relative);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + relative.toStdString());
    return file.readAll();
}

// A client installation whose profile shows the given UI code page, with the
// fixture language files of tests/data/lang installed.
struct LanguageInstallation {
    // Writes a profile holding only the UI code page and installs the fixtures. CHT gets both the
    // base and the leaf file, while CHS gets only the leaf, so simplified installations show what
    // happens when the base file is absent.
    explicit LanguageInstallation(const QByteArray& uiCodePage = "950")
    {
        installation.writeClientFile("KeelsonC.ini", "[Server Information]\nComputerName=127.0.0.1\n"
                                                     "[CodePage]\nUICodePage=" + uiCodePage + "\n");
        for (const char* file : {"CHT/TfrmLangBase.Lng", "CHT/TfrmLangLeaf.Lng", "CHS/TfrmLangLeaf.Lng"})
            installation.writeClientFile(QStringLiteral("MultiLanguage/") + file, fixture(file));
        // ENG receives only an empty placeholder, so the English folder exists without holding any
        // language file; the directory table expects that folder for code pages 437 and 1252.
        installation.writeClientFile("MultiLanguage/ENG/.keep", "");
    }
    void writeLanguageFile(const QString& relative, const QByteArray& bytes)
    {
        installation.writeClientFile("MultiLanguage/" + relative, bytes);
    }
    // Ends with a slash, matching the form LanguageDirectory::forKind returns, so the two can be
    // compared as strings.
    QString languageFolder(const QString& language) const
    {
        return installation.clientFolder() + "/MultiLanguage/" + language + "/";
    }
    kvtest::ProfileInstallation installation;
};

// The leaf form of the chain, with the components the fixture files name.
std::unique_ptr<TfrmLangLeaf> makeForm()
{
    // Every component carries the object name the fixture files use as an element name. The combo
    // box selection and the three-line note give later checks a state that translation must keep
    // or extend.
    auto form = std::make_unique<TfrmLangLeaf>();
    form->setObjectName("frmLangLeaf");
    form->setWindowTitle("委外供应商查询");
    auto* view = new QPushButton("查询", form.get());
    view->setObjectName("btnView");
    view->setToolTip("查询资料");
    auto* onlyBase = new QLabel("基础", form.get());
    onlyBase->setObjectName("lblOnlyBase");
    auto* status = new QComboBox(form.get());
    status->setObjectName("cboStatus");
    status->addItems({"全部", "已审核", "未审核", "作废", "结案", "暂停"});
    // Index 3 lets the tests show that replacing item texts leaves the selection where it was.
    status->setCurrentIndex(3);
    auto* note = new QPlainTextEdit("一\n二\n三", form.get());
    note->setObjectName("mmNote");
    auto* result = new QTreeWidget(form.get());
    result->setObjectName("lvResult");
    result->setHeaderLabels({"代号", "名称"});
    auto* inner = new QDialog(form.get());
    inner->setObjectName("dlgInner");
    inner->setWindowTitle("内部");
    return form;
}

// findChild searches only descendants, so the form itself is matched by its own name first.
// Property names such as "Items_5" or "Columns_1.Caption" are read through PropertyAccess. A
// missing component yields "<no component>", so it appears as a failed comparison instead of a
// null dereference.
QString textOf(QObject* form, const char* component, const char* property)
{
    QObject* target = form->objectName() == component ? form : form->findChild<QObject*>(component);
    return target ? kv::PropertyAccess::getProperty(target, property).toString() : "<no component>";
}

struct ExpectedText {
    const char* component;
    const char* property;
    const char* text;
};

// Each failure message names the component and property that differed.
void expectTexts(QObject* form, std::initializer_list<ExpectedText> rows)
{
    for (const ExpectedText& row : rows)
        EXPECT_EQ(textOf(form, row.component, row.property), QString::fromUtf8(row.text))
            << row.component << "." << row.property;
}

// By default the chain runs from the most basic class to the object's own. Passing TfrmLangRoot
// drops the list up to and including that class, and false as the third argument keeps only the
// object's own class. The data module's chain starts at TdmLangBase.
TEST(LanguageClassChain, ListsClassesMostBasicFirst)
{
    TfrmLangLeaf form;
    TdmLangLeaf dataModule;
    EXPECT_EQ(kv::classChainNames(&form), QStringList({"TfrmLangRoot", "TfrmLangBase", "TfrmLangLeaf"}));
    EXPECT_EQ(kv::classChainNames(&form, "TfrmLangRoot"), QStringList({"TfrmLangBase", "TfrmLangLeaf"}));
    EXPECT_EQ(kv::classChainNames(&form, {}, false), QStringList({"TfrmLangLeaf"}));
    EXPECT_EQ(kv::classChainNames(&dataModule), QStringList({"TdmLangBase", "TdmLangLeaf"}));
}

struct DirectoryRow {
    const char* name;
    QByteArray uiCodePage;
    const char* language;  // "" when no folder is expected
};

class LanguageDirectoryTable : public ::testing::TestWithParam<DirectoryRow> {};

TEST_P(LanguageDirectoryTable, FollowsTheUiCodePage)
{
    LanguageInstallation setup(GetParam().uiCodePage);
    const QString language = GetParam().language;
    // An empty language in the row means forKind must return a null QString rather than a folder
    // path.
    EXPECT_EQ(kv::LanguageDirectory::forKind(TDesignType::dtClient),
              language.isEmpty() ? QString() : setup.languageFolder(language));
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageDirectoryTable,
                         ::testing::Values(DirectoryRow{"Simplified", "936", "CHS"},
                                           DirectoryRow{"Traditional", "950", "CHT"},
                                           DirectoryRow{"English", "437", "ENG"},
                                           DirectoryRow{"OtherCodePageReadsAsEnglish", "1252", "ENG"}),
                         kvtest::RowName());

// Starts from a 950 installation, then rewrites the profile to 936 and deletes CHS, so the profile
// names a folder that no longer exists. Neither the folder nor a file path may then be returned,
// and the result stays empty after the registry write as well.
TEST(LanguageDirectoryMissing, GivesNoFolder)
{
    LanguageInstallation setup("950");
    setup.installation.writeClientFile("KeelsonC.ini", "[Server Information]\nComputerName=127.0.0.1\n"
                                                       "[CodePage]\nUICodePage=936\n");
    QDir(setup.languageFolder("CHS")).removeRecursively();
    EXPECT_EQ(kv::LanguageDirectory::forKind(TDesignType::dtClient), QString());
    EXPECT_EQ(kv::LanguageDirectory::fileOf(TDesignType::dtClient, "TfrmLangLeaf"), QString())
        << "no folder must not name a file in the working folder";
    setup.installation.writeRegistry("");
    EXPECT_EQ(kv::LanguageDirectory::forKind(TDesignType::dtClient), QString());
}

TEST(LanguageByClassChain, DerivedFilesWinAndListsKeepTheirState)
{
    LanguageInstallation setup("950");
    const auto form = makeForm();
    TKvLangController controller;
    // Files are applied along the class chain from base to leaf, so a leaf value overwrites the
    // base one, while properties only the base sets still arrive.
    kv::TranslateByClassChain(form.get(), controller);

    expectTexts(form.get(), {
                                {"frmLangLeaf", "Caption", "委外供應商查詢"},  // the Big5 leaf file
                                {"btnView", "Caption", "衍生查詢"},            // derived file wins
                                {"btnView", "Hint", "基礎提示"},               // only the base sets it
                                {"lblOnlyBase", "Caption", "只在基礎"},
                                {"cboStatus", "Items_0", "全部"},
                                {"cboStatus", "Items_5", "暫停"},
                                {"lvResult", "Columns_1.Caption", "名稱"},
                                {"dlgInner", "Caption", "内部"},  // an owned window is not the form
                            });
    // The combo box item texts were replaced, yet its count of 6 and its selection of 3 are
    // unchanged.
    auto* status = form->findChild<QComboBox*>("cboStatus");
    EXPECT_EQ(status->currentIndex(), 3);
    EXPECT_EQ(status->count(), 6);
    // The string list is applied line by line: the fixture's line eight extends the three-line
    // note, and lines four to seven are filled as empty.
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("mmNote")->toPlainText(), "一\n二\n三\n\n\n\n\n第八行");
}

// A 936 installation reads the CHS folder, which has only the leaf file. btnView therefore takes
// the simplified leaf caption, and lblOnlyBase keeps its original text.
TEST(LanguageByClassChain, SimplifiedInstallationReadsTheGbkFile)
{
    LanguageInstallation setup("936");
    const auto form = makeForm();
    TKvLangController controller;
    kv::TranslateByClassChain(form.get(), controller);
    expectTexts(form.get(), {{"btnView", "Caption", "衍生查询"}, {"lblOnlyBase", "Caption", "基础"}});
}

TEST(LanguageByClassChain, ExcludedComponentsKeepTheirTexts)
{
    LanguageInstallation setup("950");
    const auto form = makeForm();
    TKvLangController controller;
    // Exclusion names match regardless of case and surrounding spaces, as " BTNVIEW " shows.
    // Excluded components keep every property, while the other components are still translated.
    controller.SetExcludeControls({" BTNVIEW ", "cboStatus"});
    kv::TranslateByClassChain(form.get(), controller);
    expectTexts(form.get(), {{"btnView", "Caption", "查询"},
                             {"btnView", "Hint", "查询资料"},
                             {"cboStatus", "Items_5", "暂停"},
                             {"lblOnlyBase", "Caption", "只在基礎"}});
}

// The btnView element is never closed, so parsing fails at the closing form tag; malformedReason
// is the exact parser message expected for it.
const QByteArray malformedLeaf = "<?xml version=\"1.0\"?>\n<TfrmLangLeaf>\n  <btnView Caption=\"壞\">\n</TfrmLangLeaf>\n";
const QString malformedReason = "Start-end tags mismatch at line 4, column 3";

// Activating a malformed file throws and leaves the controller inactive. The class-chain
// translation instead skips the broken leaf file and still applies the base file, which gives
// btnView the base caption.
TEST(LanguageMalformedFile, RaisesWhenActivatedAndIsSkippedByTheForm)
{
    LanguageInstallation setup("950");
    setup.writeLanguageFile("CHT/TfrmLangLeaf.Lng", malformedLeaf);
    TKvLangController controller;
    controller.SetLangPackageName("TfrmLangLeaf");
    try {
        controller.SetActive(true);
        FAIL() << "a malformed file must not activate";
    } catch (const LanguageControllerError& error) {
        EXPECT_EQ(error.message(), malformedReason);
    }
    EXPECT_FALSE(controller.Active());

    const auto form = makeForm();
    TKvLangController formController;
    kv::TranslateByClassChain(form.get(), formController);
    expectTexts(form.get(), {{"btnView", "Caption", "基礎查詢"}});
}

struct ControllerErrorRow {
    const char* name;
    std::function<void(TKvLangController&)> action;
    QString message;
};

class LanguageControllerErrors : public ::testing::TestWithParam<ControllerErrorRow> {};

// FAIL only returns from the test, so reaching it means the action did not throw.
TEST_P(LanguageControllerErrors, RaiseTheExactMessage)
{
    LanguageInstallation setup("950");
    TKvLangController controller;
    try {
        GetParam().action(controller);
        FAIL() << "expected LanguageControllerError";
    } catch (const LanguageControllerError& error) {
        EXPECT_EQ(error.message(), GetParam().message);
    }
}

// Without a file name or text, the message has nothing between "File" and "!"; with a file name,
// the path is placed there.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageControllerErrors,
    ::testing::Values(
        ControllerErrorRow{"ReaderOfInactive", [](TKvLangController& c) { c.Reader(); },
                           "No active LanguageController!"},
        ControllerErrorRow{"TranslateWhileInactive", [](TKvLangController& c) { c.Translate(&c); },
                           "No active LanguageController!"},
        ControllerErrorRow{"NoFileNoText", [](TKvLangController& c) { c.SetActive(true); }, "Cannot Find File !"},
        ControllerErrorRow{"MissingFile",
                           [](TKvLangController& c) {
                               c.SetFileName("/nonexistent/TfrmNone.Lng");
                               c.SetActive(true);
                           },
                           "Cannot Find File /nonexistent/TfrmNone.Lng!"},
        ControllerErrorRow{"MalformedText",
                           [](TKvLangController& c) {
                               c.SetXML({"<TfrmX>", "<a b=1/>", "</TfrmX>"});
                               c.SetActive(true);
                           },
                           "Error parsing element attribute at line 2, column 6"},
        ControllerErrorRow{"UndecodableFile",
                           [](TKvLangController& c) {
                               // Static, so the temporary folder and its file outlive the lambda
                               // call that activates the controller.
                               static const kvtest::TempDir folder;
                               // The reported byte offset counts from zero: the six characters of
                               // the text before the first undecodable byte fill bytes 0 to 5.
                               c.SetFileName(folder.writeFile("x.Lng", "<a b=\"\x81\x20\"/>"));
                               c.SetActive(true);
                           },
                           "Cannot decode GBK text: invalid byte sequence at byte 6"}),
    kvtest::RowName());

struct MessageRow {
    const char* name;
    const char* package;
    const char* key;
    const char* expected;
};

class LanguageMessages : public ::testing::TestWithParam<MessageRow> {};

// Every lookup failure returns the default "默认". That covers an absent attribute, a name that is
// only an attribute of a component element, a missing file, a malformed file, and a key written
// like an XPath expression, which is not evaluated as a query.
TEST_P(LanguageMessages, FallBackToTheDefault)
{
    LanguageInstallation setup("950");
    // The broken file is written for the MalformedFile row; the other rows ignore it.
    setup.writeLanguageFile("CHT/TfrmBroken.Lng", malformedLeaf);
    const MessageRow& row = GetParam();
    EXPECT_EQ(TKvLangController::GetLangMsg(TDesignType::dtClient, row.package, row.key, "默认"),
              QString::fromUtf8(row.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageMessages,
                         ::testing::Values(MessageRow{"Found", "TfrmLangBase", "sHello", "你好（基礎）"},
                                           MessageRow{"FoundInBig5File", "TfrmLangLeaf", "sQuery", "%s查詢"},
                                           MessageRow{"MissingAttribute", "TfrmLangBase", "sNone", "默认"},
                                           MessageRow{"AttributeOfAnotherElement", "TfrmLangBase", "Caption", "默认"},
                                           MessageRow{"MissingFile", "TfrmNone", "sHello", "默认"},
                                           MessageRow{"MalformedFile", "TfrmBroken", "sHello", "默认"},
                                           MessageRow{"NameIsNotAQuery", "TfrmLangBase", "a'] | //*[@x='", "默认"}),
                         kvtest::RowName());

// The form's message lookup: a found message is used as the file has it; a
// missing one falls back to the default, converted for display when asked.
TEST(LanguageFormMessages, ConvertOnlyTheDefault)
{
    LanguageInstallation setup("950");
    const TCodeConverter converter(nullptr, kv::CodePageSettings::fromCodePages("936", "950", "936"));
    // A message found in the file is returned as the file has it, without conversion.
    EXPECT_EQ(kv::GetLangText("TfrmLangBase", "sHello", "你好", true, &converter), "你好（基礎）");
    // A missing message falls back to the default, converted for display because the flag is true
    // and a converter is given.
    EXPECT_EQ(kv::GetLangText("TfrmLangBase", "sNone", "按住CTRL并单击鼠标以跟踪链接", true, &converter),
              "按住CTRL並單擊鼠標以跟蹤鏈接");
    // With the flag false, or with no converter as on the next line, the default comes back
    // untouched.
    EXPECT_EQ(kv::GetLangText("TfrmLangBase", "sNone", "自定义项%d", false, &converter), "自定义项%d");
    EXPECT_EQ(kv::GetLangText("TfrmLangBase", "sNone", "自定义项%d", true, nullptr), "自定义项%d");
}

// The XML text's root element stands for the form itself, as the "Before frmLangLeaf Form" event
// shows. Each component gets a Before and an After event around its own element.
TEST(LanguageControllerText, XmlTextTranslatesAndAFileNameReplacesIt)
{
    TfrmLangLeaf form;
    form.setObjectName("frmLangLeaf");
    auto* view = new QPushButton("查询", &form);
    view->setObjectName("btnView");
    TKvLangController controller;
    QStringList events;
    controller.BeforeOpen = [&events](TLanguageController&) { events << "BeforeOpen"; };
    controller.AfterOpen = [&events](TLanguageController&) { events << "AfterOpen"; };
    controller.BeforeClose = [&events](TLanguageController&) { events << "BeforeClose"; };
    controller.AfterClose = [&events](TLanguageController&) { events << "AfterClose"; };
    controller.BeforeLoadComponent = [&events](QObject* component, pugi::xml_node node) {
        events << "Before " + component->objectName() + " " + node.name();
    };
    controller.AfterLoadComponent = [&events](QObject* component, pugi::xml_node) {
        events << "After " + component->objectName();
    };

    controller.SetXML({"<Form Caption=\"標題\">", "<btnView Caption=\"查詢\"/>", "</Form>"});
    controller.SetActive(true);
    ASSERT_TRUE(controller.Active());
    controller.Translate(&form);
    EXPECT_EQ(form.windowTitle(), "標題");
    EXPECT_EQ(view->text(), "查詢");

    // Setting a file name on an active controller closes it and clears the XML text, which fires
    // BeforeClose and AfterClose. The path does not exist, and no error is raised because nothing
    // is opened.
    controller.SetFileName("/nonexistent/Other.Lng");
    EXPECT_FALSE(controller.Active());
    EXPECT_TRUE(controller.XML().isEmpty());
    EXPECT_EQ(events, QStringList({"BeforeOpen", "AfterOpen", "Before frmLangLeaf Form", "After frmLangLeaf",
                                   "Before btnView btnView", "After btnView", "BeforeClose", "AfterClose"}));
}

// SetActive(true) between BeginLoading and EndLoading is held back, and EndLoading then performs
// the activation.
TEST(LanguageControllerLoading, ActivationWaitsForTheEndOfLoading)
{
    TKvLangController controller;
    controller.BeginLoading();
    controller.SetXML({"<Form/>"});
    controller.SetActive(true);
    EXPECT_FALSE(controller.Active());
    controller.EndLoading();
    EXPECT_TRUE(controller.Active());
}

// Setting the text of a fixed list selects another item (here none); the readers
// put the selection back, and the data-aware one does so without a change signal
// that would write into the record.
TEST(LanguageComboBoxReaders, KeepTheSelection)
{
    // The same check runs on a standard combo box and on the data-aware one.
    for (const bool dataAware : {false, true}) {
        SCOPED_TRACE(dataAware ? "data-aware" : "standard");
        QWidget form;
        QComboBox* combo = dataAware ? new LanguageDataComboBox(&form) : new QComboBox(&form);
        combo->setObjectName("cboKind");
        combo->addItems({"甲", "乙", "丙"});
        combo->setCurrentIndex(2);
        int changes = 0;
        QObject::connect(combo, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
        TKvLangController controller;
        // The Text value is not one of the items, so setting it would move the selection; Items_0
        // shows that items are still translated.
        controller.SetXML({"<Form>", "<cboKind Text=\"無此項\" Items_0=\"甲甲\"/>", "</Form>"});
        controller.SetActive(true);
        controller.Translate(&form);
        EXPECT_EQ(combo->currentIndex(), 2);
        EXPECT_EQ(combo->itemText(0), "甲甲");
        if (dataAware)
            EXPECT_EQ(changes, 0);
        else
            EXPECT_GT(changes, 0) << "the standard reader restores through the ordinary signal";
    }
}

TEST(LanguageFontAttributes, MapTheCharsetOntoAnInstalledFont)
{
    QWidget form;
    auto* label = new QLabel("字", &form);
    label->setObjectName("lblFont");
    TKvLangController controller;
    controller.SetXML({"<Form>", "<lblFont Font.Name=\"SimSun\" Font.Charset=\"136\"/>", "</Form>"});
    controller.SetActive(true);
    controller.Translate(&form);
    // The charset is kept as given, and the family becomes an installed font whose name contains
    // "CJK TC", so the test needs such a font on the machine.
    EXPECT_EQ(kv::PropertyAccess::getProperty(label, "Font.Charset").toInt(), 136);
    EXPECT_TRUE(label->font().family().contains("CJK TC")) << label->font().family().toStdString();
}

} // namespace
