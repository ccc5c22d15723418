// The supplier inquiry's data module and head page, before any connection: the
// supplier fields in order with their labels, widths and sizes, the date and
// check-box handling, the head edits bound read-only with their hints, the hidden
// memo, the version and the query-only command mask.
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include "controls/TDBCheckBox.h"
#include "controls/TDBEdit.h"
#include "controls/TKvBtnDBEdit.h"
#include "controls/TKvDBEdit.h"
#include "controls/TFDBGrid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Hosts a bare form: the module file name is set, then FormCreate runs, and no client profile is
// read. The destructor calls Free only while the QPointer is still non-null, that is, only if the
// form was not already deleted elsewhere.
struct HostedVenQ31 {
    HostedVenQ31()
        : form(new TfrmVenQ31)
    {
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        form->FormCreate();
    }
    ~HostedVenQ31()
    {
        if (form)
            form->Free();
    }
    QPointer<TfrmVenQ31> form;
};

// The first 16 fields are the visible supplier columns in display order. Width and size can
// differ. MA021 is shown 8 wide but holds 4 characters. MA022 holds 8 digits but is shown 10 wide,
// because the date gets separators: "20230415" shows as "2023/04/15".
TEST(TdmVenQ31Test, SupplierFieldsInOrder)
{
    TdmVenQ31 module;
    const struct {
        const char* name;
        const char* label;
        int width;
        int size;
    } rows[] = {
        {"MA001", "委外供应商", 10, 10}, {"MA002", "简称", 10, 10},       {"MA012", "负责人", 30, 30},
        {"MA013", "联系人", 30, 30},     {"MA021", "交易币种", 8, 4},     {"MA022", "初次交易", 10, 8},
        {"MA023", "最近交易", 11, 8},    {"MA031", "ABC等级", 8, 1},      {"MA032", "交货评级", 8, 1},
        {"MA033", "质量评级", 8, 1},     {"MA045", "允许分批交货", 1, 1}, {"MA055", "付款条件", 6, 6},
        {"NA003", "条件名称", 30, 30},   {"MA026", "价格说明", 16, 16},   {"MA034", "结账日期:验收后", 15, 1},
        {"MA035", "个月逢", 6, 2},
    };
    const QList<TField*>& fields = module.cdsMain()->Fields();
    // 23 fields in all: the 16 listed rows plus the 7 hidden bookkeeping fields checked below.
    ASSERT_EQ(fields.size(), 23);
    for (int index = 0; index < int(std::size(rows)); ++index) {
        SCOPED_TRACE(rows[index].name);
        const TField& field = *fields.at(index);
        EXPECT_EQ(field.FieldName(), QString::fromLatin1(rows[index].name));
        EXPECT_EQ(field.DisplayLabel(), QString::fromUtf8(rows[index].label));
        EXPECT_EQ(field.DisplayWidth(), rows[index].width);
        EXPECT_EQ(field.Size(), rows[index].size);
        EXPECT_TRUE(field.Visible());
    }
    QStringList hidden;
    // Every field after the listed rows must be hidden, and the names are collected so that their
    // order is checked as well.
    for (int index = int(std::size(rows)); index < fields.size(); ++index) {
        EXPECT_FALSE(fields.at(index)->Visible());
        hidden.append(fields.at(index)->FieldName());
    }
    EXPECT_EQ(hidden, (QStringList{"COMPANY", "CREATOR", "USR_GROUP", "CREATE_DATE", "MODIFIER", "MODI_DATE", "FLAG"}));
    EXPECT_EQ(fields.last()->DataType(), kv::FieldType::Float);
    EXPECT_EQ(module.cdsMain()->ProviderName(), "pvdMain");
    // MA045 is shown as a check box that stores Y when checked and N when not. This agrees with
    // chkMA045's checked and unchecked values on the head page.
    EXPECT_EQ(module.cdsMain()->ControlType, QStringList{"MA045;CheckBox;Y;N"});
    EXPECT_EQ(module.MIDAS()->ServerName(), "VOVEZ01O.Class1");
    EXPECT_EQ(module.MIDAS1()->objectName(), "MIDAS1");
}

// Dates are stored as eight digits and displayed with the separator given to SetDateSeparator.
// MA021 is not a date, so its text passes through unchanged. The edit mask is compared only after
// StartUp has run.
TEST(TdmVenQ31Test, TradingDatesShowTheCompanyDateStyle)
{
    TdmVenQ31 module;
    module.SetDateSeparator(QStringLiteral("/"));
    TClientDataSet& main = *module.cdsMain();
    main.CreateDataSet();
    main.Append();
    main.FieldByName(QStringLiteral("MA022"))->SetAsString(QStringLiteral("20230415"));
    main.FieldByName(QStringLiteral("MA023"))->SetAsString(QStringLiteral("20241231"));
    main.FieldByName(QStringLiteral("MA021"))->SetAsString(QStringLiteral("RMB"));
    EXPECT_EQ(main.FieldByName(QStringLiteral("MA022"))->DisplayText(), "2023/04/15");
    EXPECT_EQ(main.FieldByName(QStringLiteral("MA023"))->DisplayText(), "2024/12/31");
    EXPECT_EQ(main.FieldByName(QStringLiteral("MA021"))->DisplayText(), "RMB");
    module.StartUp();
    EXPECT_EQ(main.FieldByName(QStringLiteral("MA022"))->EditMask(), module.TextFormats().DateFieldEditMask());
}

// Every head edit is found by "ed" plus its field name, is bound to dsMain and is read-only. A row
// with a label must be a TKvDBEdit whose label is buddied to it. A row with a hint must be a
// TKvBtnDBEdit whose button hint matches. The page label for MA034 is not the field's DisplayLabel
// from the module test, so labels are checked here on their own.
TEST(TfrmVenQ31Test, HeadPageShowsTheSupplierReadOnly)
{
    HostedVenQ31 hosted;
    TfrmVenQ31& form = *hosted.form;
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("pgHead"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), "详细字段");
    EXPECT_EQ(pages->widget(0)->objectName(), "tbsHead1");
    const struct {
        const char* field;
        const char* hint;
        const char* label;   // empty: no label of its own
    } rows[] = {
        {"MA001", "", "委外供应商"}, {"MA002", "", ""},           {"MA012", "", "负责人"},
        {"MA013", "", "联系人"},     {"MA021", "[F2]币种信息查询", "交易币种"},
        {"MA022", "[F2]日期快手", "初次交易"}, {"MA023", "[F2]日期快手", "最近交易"},
        {"MA031", "", "ABC等级"},    {"MA032", "", "交货评级"},    {"MA033", "", "质量评级"},
        {"MA026", "[F2]常用语查询", "价格说明"}, {"MA055", "[F2]常用语查询", "付款条件"},
        {"MA034", "", "开票日期:验收后"}, {"MA035", "", "个月逢"}, {"NA003", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        const QString field = QString::fromLatin1(row.field);
        auto* edit = form.findChild<TDBEdit*>(QStringLiteral("ed") + field);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->DataField(), field);
        EXPECT_EQ(edit->DataSource(), form.VenQ31Module()->dsMain());
        EXPECT_TRUE(edit->ReadOnly());
        EXPECT_EQ(edit->toolTip(), QString::fromUtf8(row.hint));
        EXPECT_TRUE(pages->widget(0)->isAncestorOf(edit));
        // qobject_cast yields null when the edit is not of that subclass. For a row with an empty
        // label, null is therefore the expected result.
        auto* labelled = qobject_cast<TKvDBEdit*>(edit);
        if (*row.label) {
            ASSERT_NE(labelled, nullptr);
            EXPECT_EQ(labelled->EditLabel()->text(), QString::fromUtf8(row.label));
            EXPECT_EQ(labelled->EditLabel()->buddy(), edit);
            EXPECT_TRUE(labelled->EditLabel()->isVisibleTo(pages->widget(0)));
        } else {
            EXPECT_EQ(labelled, nullptr);
        }
        auto* withButton = qobject_cast<TKvBtnDBEdit*>(edit);
        // A button edit must appear exactly when the row has a hint, never with an empty one.
        EXPECT_EQ(withButton != nullptr, *row.hint != 0);
        if (withButton) {
            EXPECT_EQ(withButton->ButtonHint(), QString::fromUtf8(row.hint));
        }
    }
    // The batch-delivery flag is a check box rather than an edit, so it is checked apart from the
    // rows.
    auto* batches = form.findChild<TDBCheckBox*>(QStringLiteral("chkMA045"));
    ASSERT_NE(batches, nullptr);
    EXPECT_EQ(batches->text(), "允许分批交货");
    EXPECT_EQ(batches->DataField(), "MA045");
    EXPECT_TRUE(batches->ReadOnly());
    EXPECT_EQ(batches->ValueChecked(), "Y");
    EXPECT_EQ(batches->ValueUnchecked(), "N");
}

// The head has three tabs. The custom-information tab exists but is hidden. The browse grid sits
// on the third tab and uses the same dsMain as the head edits.
TEST(TfrmVenQ31Test, BrowsePageListsTheSuppliers)
{
    HostedVenQ31 hosted;
    auto* pages = hosted.form->findChild<QTabWidget*>(QStringLiteral("pgHead"));
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), "详细字段");
    EXPECT_EQ(pages->tabText(1), "自定义信息");
    EXPECT_EQ(pages->widget(1)->objectName(), "tbsUDF");
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_EQ(pages->tabText(2), "信息浏览");
    auto* grid = hosted.form->findChild<TFDBGrid*>(QStringLiteral("gdHead"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(pages->widget(2)->objectName(), "tbsBrowse");
    EXPECT_TRUE(pages->widget(2)->isAncestorOf(grid));
    EXPECT_EQ(grid->DataSource(), hosted.form->VenQ31Module()->dsMain());
    EXPECT_TRUE(grid->ReadOnly());
}

// The hidden memo holds five lines. The data module is a child of the form, so Qt deletes it along
// with the form. CommandMask is read only after ReadClientProfile, which this test calls itself
// because the hosting fixture does not.
TEST(TfrmVenQ31Test, MemoVersionAndQueryOnlyMask)
{
    HostedVenQ31 hosted;
    auto* memo = hosted.form->findChild<QPlainTextEdit*>(QStringLiteral("Me"));
    ASSERT_NE(memo, nullptr);
    EXPECT_FALSE(memo->isVisibleTo(hosted.form));
    EXPECT_EQ(memo->toPlainText().split(QLatin1Char('\n')),
              (QStringList{"破坏数量", "破坏包装数量", "取样数量", "取样包装数量", "品号"}));
    EXPECT_EQ(hosted.form->VersionString(), "880806.00.01");
    EXPECT_EQ(hosted.form->VenQ31Module()->parent(), hosted.form);
    hosted.form->ReadClientProfile();
    EXPECT_EQ(hosted.form->CommandMask(), 4);
}

} // namespace
