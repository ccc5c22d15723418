// The form-format document: the empty document, loading, finding elements, applying
// a document to a form (typed settings, DCVisible, DisplayLabel, Parent) and to a
// grid's fields, and loading the document the server keeps.
#include "support/ErrorOf.h"
#include "support/RowNames.h"
#include "framework/forms/TMT_Doc.h"
#include "platform/automation/Dispatch.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Wraps the component XML in an MT_User root for company DS and program VENQ31, with a GB2312
// declaration, so each test states only its Components content.
QString documentOf(const QString& components)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                          "<MT_User CompanyID=\"DS\" ProgID=\"VENQ31\"><Components>%1</Components></MT_User>")
        .arg(components);
}

// The refusal an action raised, or empty when it went through.
QString errorOf(const std::function<void()>& action)
{
    // kvtest::errorOf reports "<no error>" when the action completes. That marker is turned into
    // an empty string, so success compares equal to an empty QString.
    const QString error = kvtest::errorOf(action);
    return error == QLatin1String("<no error>") ? QString() : error;
}

// A browse form's head: a head panel, a foot panel and a head page control with two pages.
struct HeadForm {
    // Panels and pages are added to the layout in order. btnLookup alone is placed with
    // setGeometry outside any layout, so a layout does not override x and width settings applied
    // to it.
    HeadForm()
    {
        form.setObjectName(QStringLiteral("frmTest"));
        form.setWindowTitle(QStringLiteral("供应商"));
        auto* layout = new QVBoxLayout(&form);
        pnlHead = addPanel(layout, "pnlHead");
        pgHead = new QTabWidget;
        pgHead->setObjectName(QStringLiteral("pgHead"));
        layout->addWidget(pgHead);
        tsHead1 = addPage("tsHead1", "基本资料");
        tsHead2 = addPage("tsHead2", "其他资料");
        pnlFoot = addPanel(layout, "pnlFoot");

        lblName = addControl<QLabel>(pnlHead, "lblName");
        lblName->setText(QStringLiteral("名称"));
        edName = addControl<QLineEdit>(pnlHead, "edName");
        chkActive = addControl<QCheckBox>(tsHead1, "chkActive");
        chkActive->setText(QStringLiteral("有效"));
        btnLookup = new QPushButton(QStringLiteral("查询"), tsHead1);
        btnLookup->setObjectName(QStringLiteral("btnLookup"));
        btnLookup->setGeometry(10, 10, 80, 24);
    }

    // Each panel gets its own QVBoxLayout, because addControl and moves between panels append to
    // parent->layout().
    QWidget* addPanel(QVBoxLayout* layout, const char* name)
    {
        auto* panel = new QWidget;
        panel->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(panel);
        layout->addWidget(panel);
        return panel;
    }
    QWidget* addPage(const char* name, const char* caption)
    {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(page);
        pgHead->addTab(page, QString::fromUtf8(caption));
        return page;
    }
    // Requires the parent to have a layout, which every panel and page built here has.
    template <typename Widget>
    Widget* addControl(QWidget* parent, const char* name)
    {
        auto* widget = new Widget;
        widget->setObjectName(QString::fromLatin1(name));
        parent->layout()->addWidget(widget);
        return widget;
    }

    // Everything a document can change, one line per control.
    QStringList state() const
    {
        // Skips widgets without an object name and Qt's internal qt_ children. Each line records
        // parent, hidden flag, caption, x and width, and the last line the visibility of both
        // tabs. Comparing two snapshots therefore shows whether a document changed the form.
        QStringList lines{QStringLiteral("form %1").arg(form.windowTitle())};
        for (const QWidget* widget : form.findChildren<QWidget*>()) {
            if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const auto* label = qobject_cast<const QLabel*>(widget);
            const auto* button = qobject_cast<const QAbstractButton*>(widget);
            lines.append(QStringLiteral("%1 parent=%2 hidden=%3 text=%4 geometry=%5,%6")
                             .arg(widget->objectName(), widget->parentWidget()->objectName())
                             .arg(widget->isHidden())
                             .arg(label ? label->text() : button ? button->text() : QString())
                             .arg(widget->x())
                             .arg(widget->width()));
        }
        lines.append(QStringLiteral("tabs %1 %2").arg(pgHead->isTabVisible(0)).arg(pgHead->isTabVisible(1)));
        return lines;
    }

    QWidget form;
    QWidget* pnlHead;
    QWidget* pnlFoot;
    QTabWidget* pgHead;
    QWidget* tsHead1;
    QWidget* tsHead2;
    QLabel* lblName;
    QLineEdit* edName;
    QCheckBox* chkActive;
    QPushButton* btnLookup;
};

TEST(TMT_DocTest, EmptyDocumentHasTheDeclarationCommentAndEmptyComponents)
{
    // A default document has an MT_User root with an empty CompanyID, a ProgID attribute present
    // and an empty Components element. Its text starts with the GB2312 declaration and contains a
    // comment.
    TMT_Doc document;
    EXPECT_EQ(QString::fromUtf8(document.DocumentElement().name()), QStringLiteral("MT_User"));
    EXPECT_EQ(QString::fromUtf8(document.DocumentElement().attribute("CompanyID").value()), QString());
    EXPECT_TRUE(document.DocumentElement().attribute("ProgID"));
    EXPECT_TRUE(document.Components());
    EXPECT_FALSE(document.Components().first_child());
    const QString text = document.XmlText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<!--"))) << text.toStdString();
}

TEST(TMT_DocTest, LoadingCreatesAMissingComponentsElement)
{
    // Loaded text that lacks Components gets one added directly under the root.
    TMT_Doc document(QStringLiteral("<MT_User CompanyID=\"DS\" ProgID=\"VENQ31\"/>"));
    ASSERT_TRUE(document.Components());
    EXPECT_EQ(QString::fromUtf8(document.Components().parent().name()), QStringLiteral("MT_User"));
}

TEST(TMT_DocTest, TextThatDoesNotParseIsRefusedAndTheDocumentKept)
{
    const struct {
        const char* name;
        QString text;
        QString error;
    } cases[] = {
        {"UnclosedElement", QStringLiteral("<MT_User><Components>"),
         QStringLiteral("Form format document does not parse: Start-end tags mismatch at offset 20")},
        {"Empty", QString(), QStringLiteral("Form format document does not parse: No document element found at offset 0")},
        {"PlainText", QStringLiteral("单头"),
         QStringLiteral("Form format document does not parse: No document element found at offset 6")},
    };
    // Each row loads into a document that already holds an edName setting. The refused load must
    // leave both the text and that setting unchanged, and the error carries the parser's reason
    // and offset.
    for (const auto& row : cases) {
        TMT_Doc document(documentOf(QStringLiteral("<Component ID=\"edName\"><Visible>N</Visible></Component>")));
        const QString before = document.XmlText();
        EXPECT_EQ(errorOf([&] { document.LoadText(row.text); }), row.error) << row.name;
        EXPECT_EQ(document.XmlText(), before) << row.name;
        EXPECT_EQ(document.ComponentSetting(QStringLiteral("edName"), QStringLiteral("Visible")), QStringLiteral("N"))
            << row.name;
    }
}

TEST(TMT_DocTest, FindElementMatchesTheIdExactlyAndCreatesOnRequest)
{
    // The second ID contains an apostrophe and escaped double quotes.
    TMT_Doc document(documentOf(QStringLiteral("<Component ID=\"edName\"/><Component ID=\"it's &quot;odd&quot;\"/>")));
    const pugi::xml_node components = document.Components();
    EXPECT_TRUE(document.FindElement(components, QStringLiteral("Component"), QStringLiteral("edName"), false));
    // IDs are compared exactly and with case. An ID containing quotes is matched as literal text,
    // so one carrying quote-and-or text finds nothing.
    EXPECT_FALSE(document.FindElement(components, QStringLiteral("Component"), QStringLiteral("EDNAME"), false));
    EXPECT_TRUE(document.FindElement(components, QStringLiteral("Component"), QStringLiteral("it's \"odd\""), false));
    EXPECT_FALSE(document.FindElement(components, QStringLiteral("Component"), QStringLiteral("edName' or '1'='1"), false));

    // With create set, a missing Component is added with that ID. Asking again returns the same
    // node rather than adding a second one.
    const pugi::xml_node created = document.FindElement(components, QStringLiteral("Component"), QStringLiteral("gdBody"), true);
    ASSERT_TRUE(created);
    EXPECT_EQ(QString::fromUtf8(created.attribute("ID").value()), QStringLiteral("gdBody"));
    EXPECT_EQ(document.FindElement(components, QStringLiteral("Component"), QStringLiteral("gdBody"), true), created);
    // An element name that is not a plain XML name, such as one with brackets, is refused.
    EXPECT_EQ(errorOf([&] { document.FindElement(components, QStringLiteral("a[1]"), QStringLiteral("x"), false); }),
              QStringLiteral("Form format: \"a[1]\" is not an element name"));
}

struct ApplyCase {
    const char* name;
    QString components;
    QString error;                   // empty: applies
    // applied counts the settings that took effect. skipped lists the controls or properties that
    // were not found.
    int applied = 0;
    QStringList skipped;
    std::function<void(HeadForm&)> check;
};

class TMT_DocApplyTest : public ::testing::TestWithParam<ApplyCase> {};

// A refused document must leave head.state() unchanged, even where valid settings come before the
// bad one. No setting from a refused document may remain on the form.
TEST_P(TMT_DocApplyTest, AppliesOrRefusesTheWholeDocument)
{
    const ApplyCase& row = GetParam();
    HeadForm head;
    TMT_Doc document(documentOf(row.components));
    const QStringList before = head.state();
    TFormatApplyReport report;
    EXPECT_EQ(errorOf([&] { report = document.ApplyToForm(&head.form); }), row.error);
    if (!row.error.isEmpty()) {
        EXPECT_EQ(head.state(), before);
        return;
    }
    EXPECT_EQ(report.applied, row.applied);
    EXPECT_EQ(report.skipped, row.skipped);
    if (row.check)
        row.check(head);
}

// In TypedSettings each property element counts once, including the form's own Caption, for five
// in all. An unknown control, an unknown property and a component without an ID are each skipped
// with one message, while edName's Visible still applies. Each error row puts a valid setting
// before the bad one.
INSTANTIATE_TEST_SUITE_P(
    Documents, TMT_DocApplyTest,
    ::testing::Values(
        ApplyCase{"TypedSettings",
                  QStringLiteral("<Component ID=\"lblName\"><Caption>供应商名称</Caption></Component>"
                                 "<Component ID=\"btnLookup\"><Left>30</Left><Width>$64</Width></Component>"
                                 "<Component ID=\"chkActive\"><Checked>Y</Checked></Component>"
                                 "<Component ID=\"frmTest\"><Caption>供应商资料</Caption></Component>"),
                  {}, 5, {},
                  [](HeadForm& head) {
                      EXPECT_EQ(head.lblName->text(), QStringLiteral("供应商名称"));
                      EXPECT_EQ(head.btnLookup->x(), 30);
                      // Width "$64" is read as hexadecimal: 0x64 is 100.
                      EXPECT_EQ(head.btnLookup->width(), 100);
                      EXPECT_TRUE(head.chkActive->isChecked());
                      // A component whose ID is the form's own object name sets the window title.
                      EXPECT_EQ(head.form.windowTitle(), QStringLiteral("供应商资料"));
                  }},
        ApplyCase{"DisplayLabelSetsTheCaption",
                  QStringLiteral("<Component ID=\"chkActive\"><DisplayLabel>启用</DisplayLabel></Component>"), {}, 1, {},
                  [](HeadForm& head) { EXPECT_EQ(head.chkActive->text(), QStringLiteral("启用")); }},
        ApplyCase{"DCVisibleHidesAPageTabAndAControl",
                  QStringLiteral("<Component ID=\"tsHead2\"><DCVisible>False</DCVisible></Component>"
                                 "<Component ID=\"edName\"><DCVisible>0</DCVisible></Component>"),
                  {}, 2, {},
                  [](HeadForm& head) {
                      // DCVisible False on a page hides its tab in pgHead. 0 on a plain control
                      // hides that control.
                      EXPECT_FALSE(head.pgHead->isTabVisible(1));
                      EXPECT_TRUE(head.edName->isHidden());
                  }},
        ApplyCase{"ParentMovesToTheFootAndOntoPages",
                  QStringLiteral("<Component ID=\"edName\"><Parent>Tail</Parent></Component>"
                                 "<Component ID=\"lblName\"><Parent>其他资料</Parent></Component>"
                                 "<Component ID=\"chkActive\"><Parent>单头</Parent></Component>"
                                 "<Component ID=\"btnLookup\"><Parent>tsHead2</Parent></Component>"),
                  {}, 4, {},
                  [](HeadForm& head) {
                      // "Tail" names the foot panel. The control is inserted at the start of its
                      // layout and taken out of the head panel's layout.
                      EXPECT_EQ(head.edName->parentWidget(), head.pnlFoot);
                      EXPECT_EQ(head.pnlFoot->layout()->indexOf(head.edName), 0);
                      EXPECT_EQ(head.pnlHead->layout()->indexOf(head.edName), -1);
                      // A Parent can be a page caption (其他资料), the head word 单头, or a page's
                      // object name (tsHead2).
                      EXPECT_EQ(head.lblName->parentWidget(), head.tsHead2);
                      EXPECT_EQ(head.chkActive->parentWidget(), head.pnlHead);
                      EXPECT_EQ(head.btnLookup->parentWidget(), head.tsHead2);
                      // Moving a control does not hide it.
                      EXPECT_FALSE(head.edName->isHidden());
                  }},
        ApplyCase{"UnknownComponentsAndPropertiesAreSkipped",
                  QStringLiteral("<Component ID=\"edGone\"><Visible>N</Visible></Component>"
                                 "<Component ID=\"edName\"><Required>-1</Required><Visible>N</Visible></Component>"
                                 "<Component><Visible>N</Visible></Component>"),
                  {}, 1, {QStringLiteral("edGone: no such control"), QStringLiteral("edName.Required: no such property"),
                          QStringLiteral(": no such control")},
                  [](HeadForm& head) { EXPECT_TRUE(head.edName->isHidden()); }},
        ApplyCase{"WordForANumber",
                  QStringLiteral("<Component ID=\"lblName\"><Caption>改过</Caption></Component>"
                                 "<Component ID=\"btnLookup\"><Width>wide</Width></Component>"),
                  QStringLiteral("Form format setting btnLookup.Width: \"wide\" is not an integer"), 0, {}, {}},
        ApplyCase{"NotAColour",
                  QStringLiteral("<Component ID=\"edName\"><Visible>N</Visible><Color>sky</Color></Component>"),
                  QStringLiteral("Form format setting edName.Color: \"sky\" is not a colour"), 0, {}, {}},
        ApplyCase{"PageThatDoesNotExist",
                  QStringLiteral("<Component ID=\"edName\"><Visible>N</Visible><Parent>第九页</Parent></Component>"),
                  QStringLiteral("Form format setting edName.Parent: pgHead has no page \"第九页\""), 0, {}, {}},
        ApplyCase{"MoveIntoItself",
                  QStringLiteral("<Component ID=\"tsHead1\"><Parent>tsHead1</Parent></Component>"),
                  QStringLiteral("Form format setting tsHead1.Parent: a control cannot move into itself"), 0, {}, {}}),
    kvtest::RowName());

TEST(TMT_DocTest, VisibleIsFalseOnlyForNFalseAndZero)
{
    const struct {
        const char* value;
        bool visible;
    } cases[] = {{"n", false}, {"N", false}, {"False", false}, {"false", false}, {"0", false},
                 {"Y", true},  {"F", true},  {"", true},        {"no", true},    {"-1", true}};
    for (const auto& row : cases) {
        HeadForm head;
        // The control starts in the opposite state to the expected one, so each row proves the
        // document changed it. Among these values only n, N, False, false and 0 hide; F, no, -1
        // and even an empty value show.
        head.edName->setHidden(!row.visible);
        TMT_Doc document(documentOf(QStringLiteral("<Component ID=\"edName\"><Visible>%1</Visible></Component>")
                                        .arg(QString::fromUtf8(row.value))));
        document.ApplyToForm(&head.form);
        EXPECT_EQ(!head.edName->isHidden(), row.visible) << row.value;
    }
}

TEST(TMT_DocTest, ParentNeedsThePanelOnTheForm)
{
    QWidget form;
    form.setObjectName(QStringLiteral("frmBare"));
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("edName"));
    TMT_Doc document(documentOf(QStringLiteral("<Component ID=\"edName\"><Parent>Header</Parent></Component>")));
    // Header is looked up as pnlHead. On a form without one the setting is refused and the edit
    // keeps its parent.
    EXPECT_EQ(errorOf([&] { document.ApplyToForm(&form); }),
              QStringLiteral("Form format setting edName.Parent: the form has no pnlHead"));
    EXPECT_EQ(edit->parentWidget(), &form);
}

// A grid over a data set of five fields, one of them a memo.
struct GridFixture {
    GridFixture()
    {
        // Four string fields come first, then the memo, then MA005, so in the starting order a
        // memo sits ahead of a normal field.
        for (const char* name : {"MA001", "MA002", "MA003", "MA004"})
            dataSet.FieldDefs().Add(QString::fromLatin1(name), kv::FieldType::String, 10);
        dataSet.FieldDefs().Add(QStringLiteral("MEMO"), kv::FieldType::Memo);
        dataSet.FieldDefs().Add(QStringLiteral("MA005"), kv::FieldType::String, 10);
        dataSet.CreateDataSet();
        source.SetDataSet(&dataSet);
        grid.setObjectName(QStringLiteral("gdHead"));
        // The model reads through the data source, so column titles follow the data set's field
        // order.
        grid.setModel(&model);
    }
    QStringList fieldOrder() const
    {
        QStringList names;
        for (const TField* field : dataSet.Fields())
            names.append(field->FieldName());
        return names;
    }
    QStringList columnTitles() const
    {
        QStringList titles;
        for (int column = 0; column < model.columnCount(); ++column)
            titles.append(model.headerData(column, Qt::Horizontal).toString());
        return titles;
    }

    TClientDataSet dataSet;
    TDataSource source;
    kv::DataSetTableModel model{&source};
    QTableView grid;
};

TEST(TMT_DocTest, GridFieldsFollowTheirIndexAndTheRestKeepTheirOrder)
{
    const struct {
        const char* name;
        QString fields;
        QString gridId;
        QStringList order;
        QString error;
    } cases[] = {
        {"NamedFirstByIndex",
         QStringLiteral("<Field ID=\"MA003\" Index=\"0\"/><Field ID=\"MA001\"><Index>1</Index></Field>"
                        "<Field ID=\"MA009\" Index=\"2\"/>"),
         QStringLiteral("gdHead"), {"MA003", "MA001", "MA002", "MA004", "MA005", "MEMO"}, {}},
        {"MemoFieldsAreLeftOut", QStringLiteral("<Field ID=\"MEMO\" Index=\"0\"/><Field ID=\"MA005\" Index=\"1\"/>"),
         QStringLiteral("gdHead"), {"MA005", "MA001", "MA002", "MA003", "MA004", "MEMO"}, {}},
        {"OtherGrid", QStringLiteral("<Field ID=\"MA004\" Index=\"0\"/>"), QStringLiteral("gdBody"),
         {"MA001", "MA002", "MA003", "MA004", "MEMO", "MA005"}, {}},
        {"IndexNotANumber", QStringLiteral("<Field ID=\"MA004\" Index=\"0\"/><Field ID=\"MA002\" Index=\"two\"/>"),
         QStringLiteral("gdHead"), {"MA001", "MA002", "MA003", "MA004", "MEMO", "MA005"},
         QStringLiteral("Form format setting gdHead.Field MA002.Index: \"two\" is not an integer")},
    };
    for (const auto& row : cases) {
        GridFixture fixture;
        TMT_Doc document(documentOf(QStringLiteral("<Component ID=\"%1\">%2</Component>").arg(row.gridId, row.fields)));
        // Fields with an Index, given as attribute or child element, go first at their index.
        // Unknown IDs such as MA009 are ignored, memo fields are not placed and end up last, and
        // the others keep their relative order. Field entries under another grid's ID change
        // nothing. A non-numeric Index refuses the document and leaves the order untouched,
        // although an earlier Field was valid.
        EXPECT_EQ(errorOf([&] { document.ApplyToGrid(&fixture.grid, QStringLiteral("gdHead")); }), row.error) << row.name;
        EXPECT_EQ(fixture.fieldOrder(), row.order) << row.name;
        // MEMO is removed from both lists before comparing, so only the order of the non-memo
        // columns is checked.
        QStringList shown = row.order;
        shown.removeAll(QStringLiteral("MEMO"));
        shown.removeAll(QStringLiteral("MEMO"));
        QStringList titles = fixture.columnTitles();
        titles.removeAll(QStringLiteral("MEMO"));
        EXPECT_EQ(titles, shown) << row.name << ": the grid shows the fields' order";
    }
}

// A data-aware grid as the controls library publishes one: its data source as a property.
class DataAwareGrid : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)

public:
    // This grid exposes its source only as the DataSource Qt property declared above.
    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source) { source_ = source; }

private:
    TDataSource* source_ = nullptr;
};

TEST(TMT_DocTest, ADataAwareGridIsReachedThroughItsDataSourceProperty)
{
    GridFixture fixture;
    DataAwareGrid grid;
    TMT_Doc document(documentOf(QStringLiteral("<Component ID=\"gdHead\"><Field ID=\"MA005\" Index=\"0\"/></Component>")));
    // With no data source the call changes nothing. Once the property points at the fixture's
    // source, MA005 moves to the front.
    document.ApplyToGrid(&grid, QStringLiteral("gdHead"));
    EXPECT_EQ(fixture.fieldOrder().first(), QStringLiteral("MA001")) << "no data source: nothing to order";
    grid.SetDataSource(&fixture.source);
    document.ApplyToGrid(&grid, QStringLiteral("gdHead"));
    EXPECT_EQ(fixture.fieldOrder().first(), QStringLiteral("MA005"));
}

// An application server that keeps one format document and records what it was asked.
class FormatServer : public kv::DispatchObject {
public:
    // GetFormat records its first two arguments and returns whatever answer gives, including an
    // exception it throws.
    explicit FormatServer(std::function<kv::Variant()> answer)
        : DispatchObject(QStringLiteral("VOVEZ01O.Class1")), answer_(std::move(answer))
    {
        addMethod(QStringLiteral("GetFormat"), [this](std::vector<kv::Variant>& arguments) {
            asked = QStringList{argument(arguments, 0).toString(), argument(arguments, 1).toString()};
            return answer_();
        });
    }
    QStringList asked;

private:
    std::function<kv::Variant()> answer_;
};

TEST(TMT_DocTest, LoadsTheServersDocumentOrFallsBackToTheEmptyOne)
{
    const QString stored = documentOf(QStringLiteral("<Component ID=\"lblName\"><Caption>厂商</Caption></Component>"));
    const struct {
        const char* name;
        std::function<kv::Variant()> answer;
        bool taken;
        QString caption;
    } cases[] = {
        {"Stored", [stored] { return kv::Variant(stored); }, true, QStringLiteral("厂商")},
        {"None", [] { return kv::Variant(QString()); }, false, QString()},
        {"Broken", [] { return kv::Variant(QStringLiteral("<MT_User>")); }, false, QString()},
        {"CallFails", []() -> kv::Variant { throw std::runtime_error("no such method"); }, false, QString()},
    };
    for (const auto& row : cases) {
        auto server = std::make_shared<FormatServer>(row.answer);
        TMT_Doc document(documentOf(QStringLiteral("<Component ID=\"old\"/>")));
        // LoadFromServer returns true only for the row whose text is non-empty and parses. In all
        // four rows the server is asked with program ID then company ID, and the old component is
        // gone afterwards. A failed load therefore leaves the empty document rather than the
        // previous content.
        EXPECT_EQ(document.LoadFromServer(kv::Variant(kv::DispatchPtr(server)), QStringLiteral("VENQ31"),
                                          QStringLiteral("DS")),
                  row.taken)
            << row.name;
        EXPECT_EQ(server->asked, (QStringList{QStringLiteral("VENQ31"), QStringLiteral("DS")})) << row.name;
        EXPECT_EQ(document.ComponentSetting(QStringLiteral("lblName"), QStringLiteral("Caption")), row.caption) << row.name;
        EXPECT_FALSE(document.FindElement(document.Components(), QStringLiteral("Component"), QStringLiteral("old"), false))
            << row.name;
    }
}

} // namespace

#include "TMT_DocTest.moc"
