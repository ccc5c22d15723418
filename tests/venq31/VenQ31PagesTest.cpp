// The inquiry's condition pages before any connection: the pages in order with
// their components, the range panels' words, the status combos and boxes, the
// input limits, the result page's footers and display combos, the page tables,
// the work-order date choice, and the conditions the work-order and pricing
// pages add to what their maps give.
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"
#include "venq31/VenQ31ConditionPages.h"

#include "conditions/TSelectPanel.h"
#include "controls/TF2Button.h"
#include "controls/TRadioGroup.h"
#include "controls/TYenMaskEdit.h"
#include "controls/TwwDBComboBox.h"
#include "framework/data/TBrokers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Unlike the bare host, this one sets the date separator and the SYS002 system value before
// ReadClientProfile runs. The range panels later report "/" as their date sign.
struct ProfiledVenQ31 {
    ProfiledVenQ31()
        : form(new TfrmVenQ31)
    {
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        form->FormCreate();
        form->VenQ31Module()->SetDateSeparator(QStringLiteral("/"));
        form->Brokers()->SetSysInfo(QStringLiteral("SYS002"), QStringLiteral("/"));
        form->ReadClientProfile();
    }
    ~ProfiledVenQ31()
    {
        if (form)
            form->Free();
    }
    // Returns null when the form has no child of that type and name.
    template <typename T>
    T* find(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    QPointer<TfrmVenQ31> form;
};

// Seven condition pages come first and the result page is eighth, at the index held in
// ResultPageIndex. The started-module F9 test expects the body to land on this same index after a
// query.
TEST(VenQ31PagesTest, SevenConditionPagesThenTheResult)
{
    ProfiledVenQ31 hosted;
    QTabWidget* pages = hosted.form->pgBody();
    const QStringList captions{"查应付账款", "查应付票据", "查委外进(退)货明细", "查工单明细",
                               "查委外计价", "查进货统计", "查每月统计"};
    ASSERT_EQ(pages->count(), 8);
    for (int index = 0; index < int(captions.size()); ++index)
        EXPECT_EQ(pages->tabText(index), captions.at(index)) << index;
    EXPECT_EQ(pages->widget(7), hosted.form->tsResult());
    EXPECT_EQ(hosted.form->ResultPageIndex, 7);
}

// Each row names the page that must contain the component. A non-empty caption requires the
// component to be a QGroupBox with that title, and the range panels pass that cast as well.
TEST(VenQ31PagesTest, ComponentsStandOnTheirPages)
{
    ProfiledVenQ31 hosted;
    const struct {
        const char* name;
        int page;
        const char* caption;   // group or panel caption; empty: none checked
    } rows[] = {
        {"sp01", 0, "选择账款日期"}, {"gb01", 0, "币种"},         {"ed01", 0, ""},           {"btn01", 0, ""},
        {"sp02", 1, "选择到期日期"}, {"gb02", 1, "币种"},         {"ed02", 1, ""},           {"F2Button1", 1, ""},
        {"sp03", 2, "选择进/退货日期"}, {"sp03a", 2, "选择品号"}, {"gb33", 2, "币种"},       {"ed04", 2, ""},
        {"btn04", 2, ""},            {"cbo33", 2, ""},            {"rdg04", 3, "日期选择"},  {"sp04", 3, "选择日期"},
        {"sp04a", 3, "选择品号"},    {"gb04", 3, "选择工单状态"}, {"gb45", 3, "币种"},       {"ed45", 3, ""},
        {"btn45", 3, ""},            {"cbo45", 3, ""},            {"gb05", 4, "选择有效日期"}, {"ed05", 4, ""},
        {"btn05", 4, ""},            {"sp05", 4, "选择产品品号"}, {"sp05a", 4, "选择工艺"},  {"gb54", 4, "币种"},
        {"ed54", 4, ""},             {"btn54", 4, ""},            {"sp06", 5, "选择品号"},   {"sp06a", 5, "选择进/退货日期"},
        {"gb63", 5, "币种"},         {"ed63", 5, ""},             {"btn63", 5, ""},          {"cbo63", 5, ""},
        {"sp07", 6, "选择品号"},     {"sp07a", 6, "选择年月"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* component = hosted.find<QWidget>(row.name);
        ASSERT_NE(component, nullptr);
        EXPECT_TRUE(hosted.form->pgBody()->widget(row.page)->isAncestorOf(component));
        if (*row.caption) {
            auto* group = qobject_cast<QGroupBox*>(component);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->title(), QString::fromUtf8(row.caption));
        }
    }
    const struct {
        const char* button;
        const char* edit;
    } buttons[] = {{"btn01", "ed01"}, {"F2Button1", "ed02"}, {"btn04", "ed04"}, {"btn45", "ed45"},
                   {"btn05", "ed05"}, {"btn54", "ed54"},     {"btn63", "ed63"}};
    // Each F2 button serves the currency or date edit next to it. F2Button1 on page 1 is the one
    // button outside the btn naming.
    for (const auto& [button, edit] : buttons) {
        SCOPED_TRACE(button);
        EXPECT_EQ(hosted.find<TF2Button>(button)->F2Control(), hosted.find<QWidget>(edit));
    }
    EXPECT_EQ(hosted.find<QWidget>("ed01")->toolTip(), "[F2]币种信息查询");
    EXPECT_EQ(hosted.find<QWidget>("ed05")->toolTip(), "[F2]日期快手");
}

// All twelve panels are ranges with the same begin and end words. The date sign is the "/" set
// before the profile was read. CanOpenWin is false only for sp07a, the panel listed in
// YearMonthControls.
TEST(VenQ31PagesTest, RangePanelsUseTheirWords)
{
    ProfiledVenQ31 hosted;
    for (const char* name : {"sp01", "sp02", "sp03", "sp03a", "sp04", "sp04a", "sp05", "sp05a", "sp06", "sp06a", "sp07",
                             "sp07a"}) {
        SCOPED_TRACE(name);
        auto* panel = hosted.find<TSelectPanel>(name);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Style(), sp_Range);
        EXPECT_EQ(panel->BeginWords(), (QStringList{"起", "起"}));
        EXPECT_EQ(panel->FinalWords(), (QStringList{"止", "止"}));
        EXPECT_EQ(panel->DateSign(), "/");
        EXPECT_EQ(panel->CanOpenWin(), QByteArray(name) != "sp07a");
    }
}

// The three status combos offer the same four items and start on the first one. All four
// work-order status boxes sit in gb04 and start ticked, so the default group covers every status.
// rdg04 starts on its second item, which selects query MOCTA-52.
TEST(VenQ31PagesTest, StatusChoicesStartOnTheirDefaults)
{
    ProfiledVenQ31 hosted;
    for (const char* name : {"cbo33", "cbo45", "cbo63"}) {
        SCOPED_TRACE(name);
        auto* combo = hosted.find<QComboBox>(name);
        ASSERT_NE(combo, nullptr);
        QStringList items;
        for (int index = 0; index < combo->count(); ++index)
            items.append(combo->itemText(index));
        EXPECT_EQ(items, (QStringList{"1:审核", "2:未审核", "3:作废", "4:全部"}));
        EXPECT_EQ(combo->currentIndex(), 0);
    }
    const struct {
        const char* name;
        const char* caption;
    } boxes[] = {{"chk04a", "未生产"}, {"chk04b", "已领料"}, {"chk04c", "生产中"}, {"chk04d", "已完工"}};
    for (const auto& [name, caption] : boxes) {
        SCOPED_TRACE(name);
        auto* box = hosted.find<QCheckBox>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(hosted.find<QWidget>("gb04")->isAncestorOf(box));
    }
    auto* choice = hosted.find<TRadioGroup>("rdg04");
    EXPECT_EQ(choice->Items(), (QStringList{"预计开工", "预计完工"}));
    EXPECT_EQ(choice->Columns(), 2);
    EXPECT_EQ(choice->ItemIndex(), 1);
}

// The currency edits take 4 characters, as many as the supplier currency field MA021 holds. ed63
// is only required to accept more. The item-number panels take 20 per end, and the process panel
// sp05a takes 4.
TEST(VenQ31PagesTest, InputLimits)
{
    ProfiledVenQ31 hosted;
    const auto lengthOf = [&](const char* name) { return hosted.find<QLineEdit>(name)->maxLength(); };
    for (const char* edit : {"ed01", "ed02", "ed04", "ed45", "ed54"})
        EXPECT_EQ(lengthOf(edit), 4) << edit;
    EXPECT_GT(lengthOf("ed63"), 4);
    for (const char* name : {"sp03a", "sp04a", "sp05", "sp06", "sp07"}) {
        auto* panel = hosted.find<TSelectPanel>(name);
        EXPECT_EQ(panel->FromEdit()->maxLength(), 20) << name;
        EXPECT_EQ(panel->ToEdit()->maxLength(), 20) << name;
    }
    auto* process = hosted.find<TSelectPanel>("sp05a");
    EXPECT_EQ(process->FromEdit()->maxLength(), 4);
    EXPECT_EQ(process->ToEdit()->maxLength(), 4);
}

// The footers sit hidden on the result page. FooterMap ties them to pages 0, 1 and 5. Each display
// combo item is "text<tab>code", where the tab separates the shown text from the stored code. The
// combos stay hidden because the result grids reach them by name through PageBodyControls.
TEST(VenQ31PagesTest, ResultPageFootersAndDisplayCombos)
{
    ProfiledVenQ31 hosted;
    QWidget* result = hosted.form->tsResult();
    const struct {
        const char* panel;
        const char* money;   // empty: no currency label
        const char* total;
    } footers[] = {{"qryFoot0", "lblMoney", "edTA003C2"}, {"qryFoot1", "lblMoney1", "edTC003C"},
                   {"qryFoot5", "", "edTI025C"}};
    for (const auto& footer : footers) {
        SCOPED_TRACE(footer.panel);
        auto* panel = hosted.find<QFrame>(footer.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(result->isAncestorOf(panel));
        EXPECT_FALSE(panel->isVisibleTo(result));
        EXPECT_TRUE(panel->isAncestorOf(hosted.find<QLineEdit>(footer.total)));
        if (*footer.money) {
            EXPECT_EQ(hosted.find<QLabel>(footer.money)->text(), "[本国币]");
        }
    }
    const struct {
        const char* name;
        QStringList items;
    } combos[] = {
        {"cboTA008G", {"1:开票\t1", "5:退票\t5", "6:兑现\t6", "7:还票\t7"}},
        {"cboTA011G", {"未生产\t1", "已发料\t2", "生产中\t3", "已完工\tY", "指定完工\ty"}},
        {"CBOTA055G", {"1.应税内含\t1", "2.应税外加\t2", "3.零税率\t3", "4.免税\t4", "9.不计税\t9"}},
        {"cboTA079G", {"1.蓝字\t1", "2.红字\t2"}},
    };
    for (const auto& combo : combos) {
        SCOPED_TRACE(combo.name);
        auto* box = hosted.find<TwwDBComboBox>(combo.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Items(), combo.items);
        EXPECT_FALSE(box->isVisibleTo(result));
    }
}

// Condition maps are '|'-separated control:table.field pairs. An optional ';' list gives the
// stored value for each combo item: cbo45's four items become Y, N, V and ALL. The link map
// carries the shown supplier into the page's supplier column. Amount fields are prefixed with
// their dataset. Pages 0, 2 and 5 have no condition map.
TEST(VenQ31PagesTest, PageTables)
{
    ProfiledVenQ31 hosted;
    const TfrmVenQ31& form = *hosted.form;
    const struct {
        int page;
        const char* queryId;
        const char* conditionMap;
        const char* linkMap;
        const char* amountFields;
        const char* numberFields;
        QStringList bodyControls;
    } rows[] = {
        {0, "ACPTA-53", "", "", "cdsBody:TA003C1,TA003C,TA003C2", "TA003C1,TA003C,TA003C2,TA009",
         {"TA079;CustomEdit;cboTA079G"}},
        {1, "NOTTA-51", "sp02:NOTTA.TA005|ed02:NOTTA.TA002", "MA001:NOTTA.TA009", "cdsBody:TA003", "TA003,TA019",
         {"TA008;CustomEdit;cboTA008G"}},
        {2, "MOCTH-50", "", "", "cdsBody:TI024,TI025", "TI019,TI024,TI025,TI017", {}},
        {3, "MOCTA-52", "sp04:MOCTA.TA010|sp04a:MOCTA.TA006|cbo45:MOCTA.TA013;Y,N,V,ALL|ed45:MOCTA.TA042",
         "MA001:MOCTA.TA032", "cdsBody:TA022", "TA015,TA017,TA015C,TA045,TA046,TA045C,TA022",
         {"TA011;CustomEdit;cboTA011G", "TA055;CustomEdit;cboTA055G"}},
        {4, "MOCMA-50", "sp05:MOCMA.MA001|SP05a:MOCMA.MA002|ed54:MOCMA.MA010", "MA001:MOCMA.MA003",
         "cdsBody:MA005,MA006", "MA005,MA006", {"MA011;CheckBox", "MA006;CheckBox"}},
        {5, "MOCTH-51", "", "", "cdsBody:TI044,TL029", "TI019,TI044,TL007,TL029,TI016,TI017", {}},
        {6, "PURLB-50", "sp07:PURLB.LB002|sp07a:PURLB.LB003", "MA001:PURLB.LB001", "cdsBody:LB005,LB008",
         "LB004,LB005,LB006,LB007,LB008,LB009,LB010,LB011,LB012,LB013,LB014,LB015", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        EXPECT_EQ(form.PageQueryIds.at(row.page), row.queryId);
        EXPECT_EQ(form.PageConditionMaps.at(row.page), row.conditionMap);
        EXPECT_EQ(form.PageLinkMaps.at(row.page), row.linkMap);
        EXPECT_EQ(form.PageAmountFields.at(row.page), row.amountFields);
        EXPECT_EQ(form.PageNumberFields.at(row.page), row.numberFields);
        EXPECT_EQ(form.PageBodyControls.at(row.page), row.bodyControls);
        EXPECT_TRUE(form.PageRequiredControls.at(row.page).isEmpty());
        EXPECT_TRUE(form.PagePriceFields.at(row.page).isEmpty());
    }
    EXPECT_EQ(form.FooterMap, "0:qryFoot0|1:qryFoot1|5:qryFoot5");
    // ed05 is listed among the date controls beside the range panels, and the year-month panel is
    // listed on its own.
    EXPECT_EQ(form.DateControls(), "sp01,sp02,sp03,sp04,ed05,sp06a");
    EXPECT_EQ(form.YearMonthControls(), "sp07a");
}

// The pick rewrites page 3's query id and the date column in its map. Button 0 gives MOCTA-51 with
// TA009, and button 1 gives MOCTA-52 with TA010. On another page the query id stays as it was.
TEST(VenQ31PagesTest, DateChoiceSwitchesTheWorkOrderQuery)
{
    ProfiledVenQ31 hosted;
    TfrmVenQ31& form = *hosted.form;
    auto* choice = hosted.find<TRadioGroup>("rdg04");
    const QString started = "sp04:MOCTA.TA009|sp04a:MOCTA.TA006|cbo45:MOCTA.TA013;Y,N,V,ALL|ed45:MOCTA.TA042";
    const QString finished = "sp04:MOCTA.TA010|sp04a:MOCTA.TA006|cbo45:MOCTA.TA013;Y,N,V,ALL|ed45:MOCTA.TA042";

    // The condition pages take input once a supplier is shown.
    form.pgBody()->setEnabled(true);
    // A pick while another page is active leaves the page alone.
    form.pgBody()->setCurrentIndex(2);
    choice->Button(0)->click();
    EXPECT_EQ(form.PageQueryIds.at(3), "MOCTA-52");

    form.pgBody()->setCurrentIndex(3);
    // Button 0 is already checked from the pick on page 2, so clicking button 1 first makes the
    // next click on 0 a real change.
    choice->Button(1)->click();
    choice->Button(0)->click();
    EXPECT_EQ(form.PageQueryIds.at(3), "MOCTA-51");
    EXPECT_EQ(form.PageConditionMaps.at(3), started);
    choice->Button(1)->click();
    EXPECT_EQ(form.PageQueryIds.at(3), "MOCTA-52");
    EXPECT_EQ(form.PageConditionMaps.at(3), finished);
}

// The page builds its condition from the map, then appends the status group. The combo item "4:全部"
// maps to ALL and adds no term, so only the group remains. "1:审核" maps to Y, and appendTerm gives
// "MOCTA.TA013='Y' AND ( TA011='1' )".
TEST(VenQ31PagesTest, WorkOrderStatusesJoinTheCondition)
{
    ProfiledVenQ31 hosted;
    TfrmVenQ31& form = *hosted.form;
    form.pgBody()->setCurrentIndex(3);
    const struct {
        const char* name;
        QList<bool> ticked;   // chk04a .. chk04d
        const char* comboItem;
        const char* condition;
    } rows[] = {
        {"b and d", {false, true, false, true}, "4:全部", "( TA011='2'  or TA011='Y' )"},
        {"all four", {true, true, true, true}, "4:全部",
         "( TA011='1'  or TA011='2'  or TA011='3'  or TA011='Y' )"},
        {"after the map", {true, false, false, false}, "1:审核", "MOCTA.TA013='Y' AND ( TA011='1' )"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // StatusBoxes are ordered chk04a to chk04d, which matches the order of the ticked flags.
        for (int index = 0; index < 4; ++index)
            form.ConditionPages().StatusBoxes().at(index)->setChecked(row.ticked.at(index));
        auto* combo = hosted.find<QComboBox>("cbo45");
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(row.comboItem)));
        // ConditionText is cleared so that each row's result stands on its own.
        form.ConditionText.clear();
        form.BuildPageCondition();
        EXPECT_EQ(form.ConditionText, QString::fromUtf8(row.condition));
    }
}

// With no date the validity term is left out. A date is turned into eight digits, so "2025/03/01"
// becomes "20250301". A currency in ed54 maps to MOCMA.MA010 and comes first. The double space
// after AND is the leading space of validityTerm.
TEST(VenQ31PagesTest, ValidityDateJoinsThePricingCondition)
{
    ProfiledVenQ31 hosted;
    TfrmVenQ31& form = *hosted.form;
    form.pgBody()->setCurrentIndex(4);
    const struct {
        const char* name;
        const char* date;
        const char* currency;
        const char* condition;
    } rows[] = {
        {"no date", "", "", ""},
        {"date alone", "2025/03/01", "",
         " (MOCMA.MA012 <='20250301') and ((MOCMA.MA013>'20250301') or (MOCMA.MA013=''))"},
        {"after the map", "2025/03/01", "RMB",
         "MOCMA.MA010='RMB' AND  (MOCMA.MA012 <='20250301') and ((MOCMA.MA013>'20250301') or (MOCMA.MA013=''))"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form.ConditionPages().ValidityDateEdit()->SetText(QString::fromLatin1(row.date));
        hosted.find<QLineEdit>("ed54")->setText(QString::fromLatin1(row.currency));
        form.ConditionText.clear();
        form.BuildPageCondition();
        EXPECT_EQ(form.ConditionText, QString::fromUtf8(row.condition));
    }
}

} // namespace
