// Whole-form conversion: every kind of text a form shows, fonts, the combo box
// selection, exclusions of the query-by-example form, and message boxes
// through the dialog service.
#include "LanguageTestForms.h"
#include "environment/CjkFontMapping.h"
#include "environment/TCodeConverter.h"
#include "platform/ui/PropertyAccess.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/RowNames.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <ostream>
#include <memory>

namespace {

using kv::CodePageSettings;
using kv::Variant;

template <typename Widget>
Widget* add(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    return widget;
}

// A form with one of each kind of text, all authored in simplified script.
std::unique_ptr<QWidget> makeForm()
{
    // Every text is authored in simplified script; the tests read each one back through textAt and
    // compare it with the places table.
    auto form = std::make_unique<QWidget>();
    form->setObjectName("frmSample");
    form->setWindowTitle("委外供应商查询");
    form->setToolTip("查询窗体");
    add<QLabel>(form.get(), "lblSupplier")->setText("供应商");
    auto* view = add<QPushButton>(form.get(), "btnView");
    view->setText("查询");
    view->setToolTip("查询资料");
    auto* status = add<QComboBox>(form.get(), "cboStatus");
    status->addItems({"全部", "已审核", "未审核"});
    // The third item is current, so cboStatus.Text names it and the conversion must keep that
    // selection.
    status->setCurrentIndex(2);
    add<QListWidget>(form.get(), "lbFields")->addItems({"单价", "数量"});
    add<QLineEdit>(form.get(), "edCode")->setText("简体");
    add<QPlainTextEdit>(form.get(), "mmNote")->setPlainText("备注一\n备注二");
    auto* pages = add<QTabWidget>(form.get(), "pgBody");
    pages->addTab(add<QWidget>(pages, "tsCondition"), "条件");
    pages->addTab(add<QWidget>(pages, "tsResult"), "结果");
    pages->setTabToolTip(1, "查询结果");
    auto* menuBar = add<QMenuBar>(form.get(), "mnuMain");
    QMenu* file = menuBar->addMenu("报表");
    file->setObjectName("miFile");
    QAction* exit = file->addAction("关闭");
    exit->setObjectName("miExit");  // a component of its own as well as a menu item
    QMenu* export_ = file->addMenu("导出");
    export_->addAction("导出表格");
    auto* statusBar = add<QStatusBar>(form.get(), "sbMain");
    // The panels are labels added to the status bar, read back as sbMain.Panels_0.Text and
    // Panels_1.Text.
    for (const char* panel : {"就绪", "记录数"})
        statusBar->addWidget(new QLabel(panel, statusBar));
    auto* list = add<QTreeWidget>(form.get(), "lvResult");
    list->setHeaderLabels({"代号", "名称"});
    // One top-level row with one child, giving Item_0_1 and Child_0_0_1.
    auto* row = new QTreeWidgetItem(list, {"A01", "华东区"});
    new QTreeWidgetItem(row, {"A011", "仓库"});
    auto* table = add<QTableWidget>(form.get(), "sgTotal");
    table->setColumnCount(1);
    table->setRowCount(1);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem("合计"));
    auto* cell = new QTableWidgetItem("总额");
    cell->setToolTip("金额合计");
    table->setItem(0, 0, cell);
    return form;
}

// Reads the text of a place in the form: "name.Property" through the property
// layer, or a few places the property layer does not name.
QString textAt(QWidget* form, const QString& place)
{
    // section splits at the first dot only, so "sbMain.Panels_0.Text" gives name "sbMain" and
    // property "Panels_0.Text".
    const QString name = place.section('.', 0, 0);
    const QString property = place.section('.', 1);
    if (place == "form")
        return form->windowTitle();
    if (place == "formHint")
        return form->toolTip();
    if (place == "pgBody.TabHint_1")
        return form->findChild<QTabWidget*>("pgBody")->tabToolTip(1);
    // The file menu holds the close action at 0 and the export submenu at 1, so Item_1 is the
    // submenu's title and SubItem_0 its first action.
    if (place == "miFile.Item_1")
        return form->findChild<QMenu*>("miFile")->actions().at(1)->text();
    if (place == "miFile.SubItem_0")
        return form->findChild<QMenu*>("miFile")->actions().at(1)->menu()->actions().at(0)->text();
    if (place == "lvResult.Item_0_1")
        return form->findChild<QTreeWidget*>("lvResult")->topLevelItem(0)->text(1);
    if (place == "lvResult.Child_0_0_1")
        return form->findChild<QTreeWidget*>("lvResult")->topLevelItem(0)->child(0)->text(1);
    if (place == "sgTotal.Header_0")
        return form->findChild<QTableWidget*>("sgTotal")->horizontalHeaderItem(0)->text();
    if (place == "sgTotal.Cell_0_0")
        return form->findChild<QTableWidget*>("sgTotal")->item(0, 0)->text();
    if (place == "sgTotal.CellHint_0_0")
        return form->findChild<QTableWidget*>("sgTotal")->item(0, 0)->toolTip();
    if (place == "sbMain.Message")
        return form->findChild<QStatusBar*>("sbMain")->currentMessage();
    QObject* component = form->findChild<QObject*>(name);
    // A name with no component yields a "<missing ...>" marker, so the failing comparison shows
    // which place was absent.
    return component ? kv::PropertyAccess::getProperty(component, property).toString() : "<missing " + name + ">";
}

struct Place {
    const char* place;
    const char* authored;
    const char* traditional;
};

// The caption is not among them: it follows the system's code page (below).
const Place places[] = {
    {"formHint", "查询窗体", "查詢窗體"},
    {"lblSupplier.Caption", "供应商", "供應商"},
    {"btnView.Caption", "查询", "查詢"},
    {"btnView.Hint", "查询资料", "查詢資料"},
    {"cboStatus.Items_1", "已审核", "已審核"},
    {"cboStatus.Text", "未审核", "未審核"},
    {"lbFields.Items_0", "单价", "單價"},
    {"edCode.Text", "简体", "簡體"},
    {"mmNote.Lines_1", "备注二", "備註二"},
    {"tsCondition.Caption", "条件", "條件"},
    {"tsResult.Caption", "结果", "結果"},
    {"pgBody.TabHint_1", "查询结果", "查詢結果"},
    {"miFile.Caption", "报表", "報表"},
    {"miExit.Caption", "关闭", "關閉"},
    {"miFile.SubItem_0", "导出表格", "導出表格"},
    {"sbMain.Panels_0.Text", "就绪", "就緒"},
    {"sbMain.Panels_1.Text", "记录数", "記錄數"},
    {"lvResult.Columns_0.Caption", "代号", "代號"},
    {"lvResult.Item_0_1", "华东区", "華東區"},
    {"lvResult.Child_0_0_1", "仓库", "倉庫"},
    {"sgTotal.Header_0", "合计", "合計"},
    {"sgTotal.Cell_0_0", "总额", "總額"},
    {"sgTotal.CellHint_0_0", "金额合计", "金額合計"},
};

void expectPlaces(QWidget* form, bool traditional)
{
    // Each place is checked against its authored or its traditional text, and a failure names the
    // place.
    for (const Place& place : places)
        EXPECT_EQ(textAt(form, place.place), QString::fromUtf8(traditional ? place.traditional : place.authored))
            << place.place;
}

TEST(ConverterForm, TraditionalUiConvertsEveryTextAndFont)
{
    const auto form = makeForm();
    TCodeConverter converter(form.get(), CodePageSettings::fromCodePages("936", "950", "936"));
    // With a 936 system and a 950 interface every place is converted, the combo box keeps index 2,
    // and four components get the Big5 charset and the traditional family.
    converter.ConvertForm(form.get());
    expectPlaces(form.get(), true);
    EXPECT_EQ(form->findChild<QComboBox*>("cboStatus")->currentIndex(), 2);
    for (const char* name : {"btnView", "lblSupplier", "cboStatus", "lvResult"}) {
        QObject* component = form->findChild<QObject*>(name);
        EXPECT_EQ(kv::PropertyAccess::getProperty(component, "Font.Charset").toInt(), kv::ChineseBig5Charset) << name;
        EXPECT_EQ(kv::PropertyAccess::getProperty(component, "Font.Name").toString(),
                  kv::CjkFontMapping::traditionalFamily())
            << name;
    }
    // The application's tooltip font is switched as well.
    EXPECT_EQ(kv::CjkFontMapping::charsetOf(QApplication::font("QToolTip")), kv::ChineseBig5Charset);
}

// Only a Big5 system converts the form's caption, with or without the whole form.
TEST(ConverterForm, CaptionIsConvertedOnABig5SystemOnly)
{
    const struct {
        const char* name;
        const char* system;
        const char* ui;
        const char* caption;
    } rows[] = {
        {"GbSystemTraditionalUi", "936", "950", "委外供应商查询"},
        {"Big5SystemTraditionalUi", "950", "950", "委外供應商查詢"},
        {"Big5SystemSimplifiedUi", "950", "936", "委外供应商查询"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto form = makeForm();
        TCodeConverter converter(form.get(), CodePageSettings::fromCodePages(row.system, row.ui, "936"));
        converter.ConvertForm(form.get());
        // Per the rows, only a 950 system with a 950 interface converts the caption.
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(row.caption));
        // The caption is set back to its authored text so the stand-alone caption call is checked
        // against the same rows.
        form->setWindowTitle("委外供应商查询");
        converter.ConvertFormCaption(form.get(), converter.LanguageType());
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(row.caption));
    }
}

TEST(ConverterForm, SimplifiedUiOnABig5SystemChangesFontsOnly)
{
    const auto form = makeForm();
    TCodeConverter converter(form.get(), CodePageSettings::fromCodePages("950", "936", "936"));
    // This pairing must give language type 4: texts stay as authored while fonts switch to the
    // GB2312 charset and the simplified family.
    ASSERT_EQ(converter.LanguageType(), 4);
    converter.ConvertForm(form.get());
    expectPlaces(form.get(), false);
    QObject* view = form->findChild<QObject*>("btnView");
    EXPECT_EQ(kv::PropertyAccess::getProperty(view, "Font.Charset").toInt(), kv::Gb2312Charset);
    EXPECT_EQ(kv::PropertyAccess::getProperty(view, "Font.Name").toString(), kv::CjkFontMapping::simplifiedFamily());
}

TEST(ConverterForm, SimplifiedUiLeavesTheFormAsAuthored)
{
    const auto form = makeForm();
    const QString fontBefore = form->findChild<QWidget*>("btnView")->font().family();
    TCodeConverter converter(form.get(), CodePageSettings::fromCodePages("936", "936", "936"));
    converter.ConvertForm(form.get());
    expectPlaces(form.get(), false);
    // With 936 throughout nothing changes, not even the font family.
    EXPECT_EQ(form->findChild<QWidget*>("btnView")->font().family(), fontBefore);
}

TEST(ConverterForm, QueryFormExclusionsKeepListedTexts)
{
    const auto form = makeForm();
    TCodeConverter converter(form.get(), CodePageSettings::fromCodePages("936", "950", "936"));
    converter.ConvertQbeForm(form.get(),
                             Variant::arrayOf({"edCode", Variant::arrayOf({"btnView", "Caption"}),
                                               Variant::arrayOf({"lblSupplier", "Font"}),
                                               Variant::arrayOf({"cboStatus", "TitleFont", "Items"})}),
                             false);
    // Each entry becomes one string: a bare name as it is, a list as its name and properties
    // joined by a separator character.
    EXPECT_EQ(converter.ExclusionList(), QStringList({"edCode", "btnView\x03" "Caption", "lblSupplier\x03" "Font",
                                                      "cboStatus\x03" "TitleFont\x03" "Items"}));
    EXPECT_EQ(textAt(form.get(), "edCode.Text"), "简体") << "a bare name is skipped altogether";
    EXPECT_EQ(textAt(form.get(), "btnView.Caption"), "查询") << "a listed property keeps its text";
    EXPECT_EQ(textAt(form.get(), "btnView.Hint"), "查詢資料") << "properties not listed are converted";
    EXPECT_EQ(textAt(form.get(), "lblSupplier.Caption"), "供應商");
    EXPECT_NE(kv::PropertyAccess::getProperty(form->findChild<QObject*>("lblSupplier"), "Font.Charset").toInt(),
              kv::ChineseBig5Charset);
    // Property names match whole: listing "TitleFont" does not keep "Font".
    EXPECT_EQ(kv::PropertyAccess::getProperty(form->findChild<QObject*>("cboStatus"), "Font.Charset").toInt(),
              kv::ChineseBig5Charset);
    // Listing Items keeps the combo box's items in simplified script while its Font is still
    // converted.
    EXPECT_EQ(textAt(form.get(), "cboStatus.Items_1"), "已审核");
    EXPECT_EQ(textAt(form.get(), "tsResult.Caption"), "結果") << "components not named are converted fully";
}

struct MessageRow {
    const char* name;
    const char* system;
    const char* ui;
    const char* shownText;
    int charset;
};

class ConverterMessages : public ::testing::TestWithParam<MessageRow> {};

// The queued No is returned as the answer; the caption is the form's own title, the text is not
// converted, and the font charset follows the interface code page.
TEST_P(ConverterMessages, GoThroughTheDialogService)
{
    const MessageRow& row = GetParam();
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService installed(dialogs);
    dialogs.queueAnswer(kv::DialogButton::No);
    const auto form = makeForm();
    form->setWindowTitle("委外供應商查詢");
    TCodeConverter converter(form.get(), CodePageSettings::fromCodePages(row.system, row.ui, "936"));
    EXPECT_EQ(converter.ShowMessageDlg("确定删除吗？", kv::DialogType::Confirmation,
                                       {kv::DialogButton::Yes, kv::DialogButton::No}),
              kv::DialogButton::No);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const kv::MessageRequest& shown = dialogs.messages().first();
    // Per the rows, when system and interface code pages differ the text arrives with trailing
    // spaces; Big5 on Big5 leaves it as written.
    EXPECT_EQ(shown.text, QString::fromUtf8(row.shownText));
    EXPECT_EQ(shown.caption, "委外供應商查詢");
    EXPECT_EQ(shown.type, kv::DialogType::Confirmation);
    EXPECT_EQ(shown.buttons, QList<kv::DialogButton>({kv::DialogButton::Yes, kv::DialogButton::No}));
    EXPECT_EQ(shown.fontCharset, row.charset);

    // An empty text returns None and records no message.
    EXPECT_EQ(converter.ShowMessageDlg("", kv::DialogType::Error, {kv::DialogButton::OK}), kv::DialogButton::None);
    EXPECT_EQ(dialogs.messages().size(), 1) << "an empty text shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConverterMessages,
    ::testing::Values(MessageRow{"GbSystemPadsTheText", "936", "950", "确定删除吗？      ", kv::ChineseBig5Charset},
                      MessageRow{"GbUiPadsTheText", "950", "936", "确定删除吗？      ", kv::Gb2312Charset},
                      MessageRow{"Big5OnBig5KeepsTheText", "950", "950", "确定删除吗？", kv::ChineseBig5Charset}),
    kvtest::RowName());

} // namespace
