// Colour conditions: the definition document, the styling texts painted into
// grid cells and single controls, and the colour filter dialog.
#include "platform/dataset/ProviderDouble.h"
#include "support/ActingDialogService.h"
#include "support/ErrorOf.h"
#include "support/RowNames.h"

#include "controls/TwwDBGrid.h"
#include "output/ColorStyling.h"
#include "output/TColorComponents.h"
#include "output/TColorQBEForm.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/PropertyAccess.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <tuple>
#include <gtest/gtest.h>

namespace {

using kv::test::ProviderDouble;
using kv::test::ProviderTable;
using kv::test::ServerLink;

// Expected colours are compared through name(), so only the RGB value counts.
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Cyan(0, 255, 255);
const QColor Blue(0, 0, 255);
const QColor Green(0, 255, 0);

// Wraps component definitions in the head section that TColorComponents reads for "head".
QString headDefinition(const QString& components)
{
    return QStringLiteral("<colormanager><head>%1</head></colormanager>").arg(components);
}

// Four components, but edHidden has enable="N", so three are read. gdHead's second condition has
// an unreadable colorx, and its third has no msg.
const QString ThreeComponents = headDefinition(QStringLiteral(
    "<component name=\"gdHead\" enable=\"Y\">"
    "<condition value=\"GRADE='C'\" colorx=\"255\" bkcolor=\"65535\" msg=\"C级\"/>"
    "<condition value=\"LATE='Y'\" colorx=\"bad\" bkcolor=\"12632256\" msg=\"迟交\"/>"
    "<condition value=\"X=1\" colorx=\"0\" bkcolor=\"16777215\"/>"
    "</component>"
    "<component name=\"edName\" enable=\"Y\"><condition value=\"1=1\" colorx=\"255\" bkcolor=\"0\"/></component>"
    "<component name=\"lblGrade\" enable=\"Y\"><condition value=\"1=1\" colorx=\"255\" bkcolor=\"0\"/></component>"
    "<component name=\"edHidden\" enable=\"N\"><condition value=\"1=1\" colorx=\"255\" bkcolor=\"0\"/></component>"));

// A form with a head grid, a window-coloured edit and a label in the button face.
class ColourFixture : public ::testing::Test {
protected:
    // Control names match the definition's component names, so each entry resolves to its widget.
    // The edit gets a white background with black text, as a window-coloured control. The label
    // gets light grey, as a button face, and ApplyRecord treats the two kinds differently.
    ColourFixture()
    {
        grid->setObjectName(QStringLiteral("gdHead"));
        edit->setObjectName(QStringLiteral("edName"));
        hidden->setObjectName(QStringLiteral("edHidden"));
        label->setObjectName(QStringLiteral("lblGrade"));
        QPalette editPalette = edit->palette();
        editPalette.setColor(edit->backgroundRole(), White);
        editPalette.setColor(edit->foregroundRole(), Black);
        edit->setPalette(editPalette);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(label->backgroundRole(), QColor(240, 240, 240));
        label->setPalette(labelPalette);
    }

    // A styling data set whose one record (KEY "K1") carries `texts` per field.
    TClientDataSet& styling(const std::vector<std::pair<QString, QString>>& texts)
    {
        // Builds a one-record table: KEY "K1" plus one 255-character string field per entry, named
        // after the component and holding its styling text. It is served as provider pvdColor
        // through link and opened; since the provider name is fixed, it is called once per test.
        ProviderTable table;
        table.fields = {{"KEY", "String", 10, ""}};
        std::vector<kv::Variant> row{kv::Variant(QStringLiteral("K1"))};
        for (const auto& [field, text] : texts) {
            table.fields.push_back({field, "String", 255, ""});
            row.emplace_back(text);
        }
        table.rows = {row};
        server->addProvider(QStringLiteral("pvdColor"), table);
        stylingSet.SetRemoteServer(&link);
        stylingSet.SetProviderName(QStringLiteral("pvdColor"));
        stylingSet.Open();
        return stylingSet;
    }

    // The form is declared before the controls, so it exists when they are created as its
    // children. Destroying it deletes them, so they are not freed on their own.
    QWidget form;
    TwwDBGrid* grid = new TwwDBGrid(&form);
    QLineEdit* edit = new QLineEdit(&form);
    QLineEdit* hidden = new QLineEdit(&form);
    QLabel* label = new QLabel(&form);
    // The server is shared by the test and the link. stylingSet is declared last, so it is
    // destroyed before the link it reads through.
    std::shared_ptr<ProviderDouble> server = std::make_shared<ProviderDouble>();
    ServerLink link{server};
    TClientDataSet stylingSet;
};

// ---- the definition document ------------------------------------------------------

struct DefinitionRow {
    // Each component is read as name/column. Grid and single-control entries have an empty column,
    // while in the body section a name that is not a grid reads as the body grid's column of that
    // name.
    const char* name;
    QString section;
    QString document;
    QStringList components;   // name/column of each component read, in order
    QString error;
};

class Definitions : public ColourFixture, public ::testing::WithParamInterface<DefinitionRow> {};

// enable must be exactly "Y", and a document without a body section reads nothing for "body". An
// unclosed element, or text with no element at all, raises the format message, while a blank
// document reads nothing and raises nothing.
const DefinitionRow definitionRows[] = {
    {"DisabledComponentIsIgnored", "head", ThreeComponents, {"gdHead/", "edName/", "lblGrade/"}, ""},
    {"EnableMustBeCapitalY", "head",
     headDefinition("<component name=\"gdHead\" enable=\"y\"><condition value=\"1=1\"/></component>"), {}, ""},
    {"BodyComponentsAreColumnsOfTheBodyGrid", "body",
     "<colormanager><body><component name=\"gdBody1\" enable=\"Y\"/><component name=\"NAME\" enable=\"Y\"/>"
     "</body></colormanager>",
     {"gdBody1/", "NAME/NAME"}, ""},
    {"OtherSectionReadsNothing", "body", ThreeComponents, {}, ""},
    {"NotXml", "head", "<colormanager><head>", {}, "颜色管理xml格式错误"},
    {"NoDefinition", "head", " ", {}, ""},
    {"NoElementAtAll", "head", "just text", {}, "颜色管理xml格式错误"},
};

TEST_P(Definitions, AreReadAsTheAdministratorWroteThem)
{
    const DefinitionRow& row = GetParam();
    QStringList read;
    // The components are built inside errorOf, so a constructor's exception is caught. errorOf
    // gives "<no error>" when nothing is raised.
    const QString error = kvtest::errorOf([&] {
        TColorComponents components(&form, row.section, row.document, QStringLiteral("KEY"));
        for (int index = 0; index < components.Count(); ++index)
            read << components.Items(index).Name + QLatin1Char('/') + components.Items(index).ColumnName;
    });
    EXPECT_EQ(read, row.components);
    EXPECT_EQ(error, row.error.isEmpty() ? QStringLiteral("<no error>") : row.error);
}

INSTANTIATE_TEST_SUITE_P(Cases, Definitions, ::testing::ValuesIn(definitionRows), kvtest::RowName());

TEST_F(ColourFixture, ConditionsKeepTheirColoursCaptionsAndOrder)
{
    // Conditions keep their document order, and the component's Control is the grid found by name
    // on the form.
    TColorComponents components(&form, QStringLiteral("head"), ThreeComponents, QStringLiteral("KEY"));
    const TColorComponent* head = components.Find(QStringLiteral("gdHead"));
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->Conditions.Count(), 3);
    EXPECT_EQ(head->Conditions.Items(0).value, "GRADE='C'");
    EXPECT_EQ(head->Conditions.Items(1).msg, "迟交");
    EXPECT_EQ(head->Conditions.Items(2).msg, "");
    EXPECT_EQ(head->Control, grid);
    EXPECT_EQ(components.SwitchedOff(), "");
    // SwitchedOff lists each disabled condition as name:index, counted from 1, in component order
    // and joined by ';'. So condition 1 of gdHead gives gdHead:2, and condition 0 of edName gives
    // edName:1.
    components.Find(QStringLiteral("gdHead"))->Conditions.Items(1).enabled = false;
    components.Find(QStringLiteral("edName"))->Conditions.Items(0).enabled = false;
    EXPECT_EQ(components.SwitchedOff(), "gdHead:2;edName:1");
}

// ---- painting a grid cell -----------------------------------------------------------

struct CellRow {
    const char* name;
    QString stylingText;
    QColor background;
    QColor text;
    bool bold;
    bool italic;
};

class GridCells : public ColourFixture, public ::testing::WithParamInterface<CellRow> {};

// As the rows show, 255 paints red, 65280 green and 16711680 blue. A text colour equal to the
// background becomes its complement: red on red gives cyan, and a 0 background under the default
// black text gives white. bold and italic need a capital Y, and a msg value containing "bold=Y" is
// not read as a key. One unreadable or out-of-range colour (16777216 is one past 0xFFFFFF) drops
// the whole entry, readable colorx and bold included.
const CellRow cellRows[] = {
    {"RedOnRedShowsTheTextInCyan", "bkcolor=255;colorx=255", Red, Cyan, false, false},
    {"BackgroundOnly", "bkcolor=65280", Green, Black, false, false},
    {"BackgroundLikeTheTextGivesTheComplement", "bkcolor=0", Black, White, false, false},
    {"TextColourOnly", "colorx=16711680", White, Blue, false, false},
    {"Bold", "bold=Y", White, Black, true, false},
    {"LowerCaseYIsNotBold", "bold=y;italic=y", White, Black, false, false},
    {"BoldAndItalic", "italic=Y;bold=Y;msg=提示", White, Black, true, true},
    {"HintMentioningBoldIsNoBold", "msg=bold=Y", White, Black, false, false},
    {"UnreadableColourLeavesTheCell", "bkcolor=red;colorx=255;bold=Y", White, Black, false, false},
    {"ColourOutOfRangeLeavesTheCell", "bkcolor=16777216", White, Black, false, false},
    {"EmptyTextLeavesTheCell", "", White, Black, false, false},
};

TEST_P(GridCells, TakeTheStylingOfTheirRecord)
{
    const CellRow& row = GetParam();
    TClientDataSet& colours = styling({{"gdHead", row.stylingText}});
    TColorComponents components(&form, QStringLiteral("head"), ThreeComponents, QStringLiteral("KEY"));
    // The cell starts white on black with the default font, so any unchanged value means the entry
    // was left out.
    QColor background = White;
    QColor text = Black;
    QFont font;
    // The styling record is found by the key value "K1". The painted field is KEY, which has no
    // column entry, so gdHead's grid entry applies.
    components.PaintCell(*grid, *colours.FieldByName(QStringLiteral("KEY")), kv::Variant(QStringLiteral("K1")), colours,
                         background, text, font);
    EXPECT_EQ(background.name(), row.background.name());
    EXPECT_EQ(text.name(), row.text.name());
    EXPECT_EQ(font.bold(), row.bold);
    EXPECT_EQ(font.italic(), row.italic);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridCells, ::testing::ValuesIn(cellRows), kvtest::RowName());

TEST_F(ColourFixture, ARecordWithoutStylingRowOrFieldKeepsTheGridsLook)
{
    // Only an OTHER field exists, so gdHead has no styling field. K1 has a record but no field,
    // and K9 has no record; neither changes the cell, and the row hint is empty.
    TClientDataSet& colours = styling({{"OTHER", "bkcolor=255"}});
    TColorComponents components(&form, QStringLiteral("head"), ThreeComponents, QStringLiteral("KEY"));
    TField& key = *colours.FieldByName(QStringLiteral("KEY"));
    for (const QString& keyValue : {QStringLiteral("K1"), QStringLiteral("K9")}) {
        QColor background = White;
        QColor text = Black;
        QFont font;
        components.PaintCell(*grid, key, kv::Variant(keyValue), colours, background, text, font);
        EXPECT_EQ(background, White) << keyValue.toStdString();
        EXPECT_EQ(text, Black) << keyValue.toStdString();
    }
    EXPECT_EQ(components.RowHint(QStringLiteral("gdHead"), kv::Variant(QStringLiteral("K1")), colours), "");
}

TEST_F(ColourFixture, AColumnEntryColoursOnlyItsColumnAndTheGridEntryTheOthers)
{
    const QString body = QStringLiteral(
        "<colormanager><body><component name=\"gdBody1\" enable=\"Y\"/><component name=\"NAME\" enable=\"Y\"/>"
        "</body></colormanager>");
    // The grid is renamed so the body's gdBody1 entry applies to it.
    grid->setObjectName(QStringLiteral("gdBody1"));
    TClientDataSet& colours = styling({{"gdBody1", "bkcolor=65280"}, {"NAME", "bkcolor=255;colorx=0"}});
    TColorComponents components(&form, QStringLiteral("body"), body, QStringLiteral("KEY"));
    auto paint = [&](const QString& fieldName) {
        QColor background = White;
        QColor text = Black;
        QFont font;
        components.PaintCell(*grid, *colours.FieldByName(fieldName), kv::Variant(QStringLiteral("K1")), colours,
                             background, text, font);
        return background.name() + QLatin1Char('/') + text.name();
    };
    // The NAME field takes its column entry, red with black text. KEY has no column entry and
    // takes the grid entry's green, with its text left black.
    EXPECT_EQ(paint(QStringLiteral("NAME")), "#ff0000/#000000");
    EXPECT_EQ(paint(QStringLiteral("KEY")), "#00ff00/#000000");
}

TEST_F(ColourFixture, TheRowHintIsTheMessageOfTheGridsStyling)
{
    // The row hint is the msg value alone; the other keys in the same text do not change it.
    TClientDataSet& colours = styling({{"gdHead", "bkcolor=255;msg=C级供应商;bold=Y"}});
    TColorComponents components(&form, QStringLiteral("head"), ThreeComponents, QStringLiteral("KEY"));
    EXPECT_EQ(components.RowHint(QStringLiteral("gdHead"), kv::Variant(QStringLiteral("K1")), colours), "C级供应商");
}

// ---- single controls ----------------------------------------------------------------

struct ControlRow {
    const char* name;
    QString editText;
    QString labelText;
    // Each look is written as background/font colour, followed by /b when bold and /i when italic,
    // as lookOf builds it.
    QString editLook;    // colour/font colour/b when bold
    QString labelLook;
};

class SingleControls : public ColourFixture, public ::testing::WithParamInterface<ControlRow> {};

// Reads both colours through the framework's property names, so the test sees what a host would
// read.
QString lookOf(QWidget& control)
{
    return kv::PropertyAccess::getProperty(&control, QStringLiteral("Color")).value<QColor>().name() + QLatin1Char('/')
           + kv::PropertyAccess::getProperty(&control, QStringLiteral("Font.Color")).value<QColor>().name()
           + (control.font().bold() ? QStringLiteral("/b") : QString())
           + (control.font().italic() ? QStringLiteral("/i") : QString());
}

// The window-coloured edit takes both colours, while the button-face label keeps #f0f0f0 but takes
// the font colour. A white font on the white edit becomes black, and a lower-case y is ignored. An
// unreadable value, or the negative colour, drops that control's whole entry.
const ControlRow controlRows[] = {
    {"WindowColouredControlTakesTheBackground", "bkcolor=255;colorx=16711680", "", "#ff0000/#0000ff", "#f0f0f0/#000000"},
    {"ButtonFaceKeepsItsColourButNotItsFontColour", "", "bkcolor=255;colorx=16711680", "#ffffff/#000000",
     "#f0f0f0/#0000ff"},
    {"FontLikeTheColourTakesTheComplement", "colorx=16777215", "", "#ffffff/#000000", "#f0f0f0/#000000"},
    {"BoldAndItalic", "bold=Y;italic=Y", "bold=y", "#ffffff/#000000/b/i", "#f0f0f0/#000000"},
    {"UnreadableValueKeepsTheControlReadable", "bkcolor=abc;colorx=255;bold=Y", "colorx=-5", "#ffffff/#000000",
     "#f0f0f0/#000000"},
};

TEST_P(SingleControls, TakeTheStylingOfTheCurrentRecord)
{
    const ControlRow& row = GetParam();
    TClientDataSet& colours = styling({{"edName", row.editText}, {"lblGrade", row.labelText}});
    TColorComponents components(&form, QStringLiteral("head"), ThreeComponents, QStringLiteral("KEY"));
    // SaveInitialLook must run before ApplyRecord, since RestoreInitialLook returns to what it
    // recorded.
    components.SaveInitialLook();
    components.ApplyRecord(colours);
    EXPECT_EQ(lookOf(*edit), row.editLook);
    EXPECT_EQ(lookOf(*label), row.labelLook);
    // hidden is compared with a fresh edit parented to the form, which the form frees, so an
    // untouched default look passes.
    EXPECT_EQ(lookOf(*hidden), lookOf(*new QLineEdit(&form)));   // enable="N": never touched
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleControls, ::testing::ValuesIn(controlRows), kvtest::RowName());

TEST_F(ColourFixture, RestoringGivesEveryControlItsLookFromBeforeColouring)
{
    // Looks are taken before any colouring, to compare with after RestoreInitialLook.
    const QString editBefore = lookOf(*edit);
    const QString labelBefore = lookOf(*label);
    TClientDataSet& colours = styling({{"edName", "bkcolor=255;colorx=65280;bold=Y;italic=Y"},
                                       {"lblGrade", "colorx=65280;italic=Y"}});
    TColorComponents components(&form, QStringLiteral("head"), ThreeComponents, QStringLiteral("KEY"));
    components.SaveInitialLook();
    components.ApplyRecord(colours);
    // The ASSERTs make sure colouring changed both controls, so the restore checks below prove
    // something.
    ASSERT_NE(lookOf(*edit), editBefore);
    ASSERT_NE(lookOf(*label), labelBefore);
    components.RestoreInitialLook();
    EXPECT_EQ(lookOf(*edit), editBefore);
    EXPECT_EQ(lookOf(*label), labelBefore);
}

// ---- the colour filter ----------------------------------------------------------------

TColorConditions threeConditions()
{
    // Three conditions: 65535 background with 255 text, an unreadable text colour on 12632256, and
    // 255 text on a 255 background.
    TColorConditions conditions;
    for (const auto& [msg, colorx, bkcolor] : {std::tuple{"C级", "255", "65535"}, std::tuple{"迟交", "bad", "12632256"},
                                               std::tuple{"红底", "255", "255"}}) {
        TColorCondition& condition = conditions.Add();
        condition.msg = QString::fromUtf8(msg);
        condition.colorx = QString::fromLatin1(colorx);
        condition.bkcolor = QString::fromLatin1(bkcolor);
    }
    return conditions;
}

TEST(ColourFilter, ShowsOneBoxPerConditionInItsColours)
{
    QWidget owner;
    TColorQBEForm filter(&owner, nullptr, threeConditions());
    // FormCreate builds one check box per condition, named chkColor0 onward in condition order.
    filter.FormCreate();
    EXPECT_EQ(filter.Caption(), "颜色筛选");
    auto& first = *filter.findChild<QCheckBox*>(QStringLiteral("chkColor0"));
    auto& second = *filter.findChild<QCheckBox*>(QStringLiteral("chkColor1"));
    EXPECT_EQ(first.text(), "C级");
    // 65535 shows as #ffff00 and 255 as #ff0000.
    EXPECT_EQ(first.palette().color(QPalette::Window).name(), "#ffff00");
    EXPECT_EQ(first.palette().color(QPalette::WindowText).name(), "#ff0000");
    // The unreadable text colour is left out; the background is taken.
    EXPECT_EQ(second.palette().color(QPalette::Window).name(), "#c0c0c0");
    // With its text colour unreadable, the box keeps the dialog's own text colour.
    EXPECT_EQ(second.palette().color(QPalette::WindowText), filter.palette().color(QPalette::WindowText));
    // The first box sits at (20, 5), and each later one starts below the one before. The width is
    // at least the caption's advance plus 4 pixels.
    EXPECT_EQ(first.geometry().topLeft(), QPoint(20, 5));
    EXPECT_GT(second.geometry().top(), first.geometry().bottom());
    EXPECT_GE(first.width(), QFontMetrics(first.font()).horizontalAdvance(first.text()) + 4);
    // Red on red shows its caption in the complement, as the grid does.
    auto& third = *filter.findChild<QCheckBox*>(QStringLiteral("chkColor2"));
    EXPECT_EQ(third.palette().color(QPalette::Window).name(), "#ff0000");
    EXPECT_EQ(third.palette().color(QPalette::WindowText).name(), "#00ffff");
}

// user acts on the dialog while it is shown modally, and result is the button it closes with.
// enabledBefore and enabledAfter are the colour-management flag, and flags are the conditions'
// enabled states after Show.
struct FilterRow {
    const char* name;
    bool enabledBefore;
    std::function<void(TColorQBEForm&)> user;
    int result;
    bool enabledAfter;
    std::vector<bool> flags;
};

class ColourFilterAnswers : public ::testing::TestWithParam<FilterRow> {};

// Finds a condition box by its object name.
QCheckBox& box(TColorQBEForm& filter, const char* name)
{
    return *filter.findChild<QCheckBox*>(QLatin1String(name));
}

// OK copies the ticks back, while Cancel drops the click. Switching colour management off disables
// boxMain, and OK then unticks every condition. Shown with management off, boxMain starts
// disabled, and OK leaves the flags as they were.
const FilterRow filterRows[] = {
    {"OkTakesTheUnticked", true, [](TColorQBEForm& f) { box(f, "chkColor1").click(); }, int(kv::DialogButton::OK),
     true, {true, false, true}},
    {"CancelChangesNothing", true, [](TColorQBEForm& f) { box(f, "chkColor0").click(); },
     int(kv::DialogButton::Cancel), true, {true, true, true}},
    {"ColourManagementOffUnticksEveryCondition", true,
     [](TColorQBEForm& f) {
         f.chkColorManage->click();
         EXPECT_FALSE(f.boxMain->isEnabled());
     },
     int(kv::DialogButton::OK), false, {false, false, false}},
    {"ShownOffTheConditionsCannotBeWorked", false, [](TColorQBEForm& f) { EXPECT_FALSE(f.boxMain->isEnabled()); },
     int(kv::DialogButton::OK), false, {true, true, true}},
};

TEST_P(ColourFilterAnswers, CopyTheUsersChoiceBackOnOk)
{
    const FilterRow& row = GetParam();
    QWidget owner;
    TColorConditions conditions = threeConditions();
    // The same conditions are given to the form and later to Show, which writes the user's choice
    // back into them.
    TColorQBEForm filter(&owner, nullptr, conditions);
    filter.FormCreate();
    kvtest::ActingDialogService service;
    // Stands in for the user: it runs the row's action on the open dialog and hands back the row's
    // button as the modal result.
    service.act = [&](QDialog&) {
        row.user(filter);
        return row.result;
    };
    const kv::ScopedDialogService guard(service);
    bool enabled = row.enabledBefore;
    // Show answers true only when the dialog closed with OK.
    EXPECT_EQ(filter.Show(enabled, conditions), row.result == int(kv::DialogButton::OK));
    // Exactly one modal dialog is shown, with the filter's caption.
    EXPECT_EQ(service.modalCaptions, QStringList{"颜色筛选"});
    EXPECT_EQ(enabled, row.enabledAfter);
    std::vector<bool> flags;
    // Reads each condition's enabled flag after Show, in condition order.
    for (const TColorCondition& condition : conditions)
        flags.push_back(condition.enabled);
    EXPECT_EQ(flags, row.flags);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourFilterAnswers, ::testing::ValuesIn(filterRows), kvtest::RowName());

} // namespace
