// Rules of the running inquiry that depend on company values, rights and the
// lookup windows, each on the start path: the module started as the shell starts
// it, on its own copy of the demo company (whose system parameters a case may
// change before the start).
#include "support/RowNames.h"
#include "support/module/StartedModule.h"

#include "shell/services/WindowPicks.h"
#include "appserver/database/Database.h"
#include "conditions/TSelectPanel.h"
#include "controls/TFDBGrid.h"
#include "framework/data/TdmKvQuery.h"
#include "platform/dataset/TClientDataSet.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A company value as the demo company stores it; the key is written as given
// (upper or lower case), after any row of the same key in another case is gone.
struct CompanyValue {
    // The key is deleted case-blind and then written exactly as given.
    const char* key;
    // A null value only deletes the key, which is how a row tests a company with no value at all.
    const char* value;
};

// For each entry, first deletes KVT01's row whose key matches whatever its case, then inserts the
// key as given unless the value is null. For example, {"SYS079", "N"} removes a "sys079" row and
// writes "SYS079" = "N".
void writeCompanyValues(const QString& databasePath, const std::vector<CompanyValue>& values)
{
    kv::server::Database database(databasePath);
    for (const CompanyValue& entry : values) {
        database.execute("DELETE FROM SYSPARAM WHERE COMPANY='KVT01' AND upper(PARAM)=upper(?)",
                         {kv::Variant(QString::fromLatin1(entry.key))});
        if (entry.value)
            database.execute("INSERT INTO SYSPARAM (COMPANY, PARAM, VALUE) VALUES ('KVT01', ?, ?)",
                             {kv::Variant(QString::fromLatin1(entry.key)), kv::Variant(QString::fromUtf8(entry.value))});
    }
}

class InquiryRules : public kvtest::StartedModule {
protected:
    // The values are written before start(), because the module reads them while it starts.
    bool startWith(const std::vector<CompanyValue>& values, const kvtest::ModuleStart& how = {})
    {
        writeCompanyValues(databasePath(), values);
        return start(how);
    }

    // Page INDEX chosen and queried with F9; the result data set.
    TClientDataSet& query(int index)
    {
        // The page is chosen first; F9 then goes to the control that has the focus. cdsBody is
        // returned whatever page was chosen.
        page(QStringLiteral("pgBody"), index);
        pressKeys(QStringLiteral("F9"));
        return *dataModule().cdsBody();
    }

    // The titles of the result grid's columns, compared with field labels below.
    QStringList resultTitles() const { return component<TFDBGrid>(QStringLiteral("gdMain")).ColumnTitles(); }
    QString footerText(const char* edit) const { return component<QLineEdit>(QString::fromLatin1(edit)).text(); }
    // A footer total as a number: its text is shown with thousands separators.
    double footerValue(const char* edit) const { return footerText(edit).remove(QLatin1Char(',')).toDouble(); }
};

// ---- visibility from company values -------------------------------------------------

struct VisibilityRow {
    const char* name;
    std::vector<CompanyValue> values;
    bool processPanel;
    bool payablesTab;
    bool notesTab;
};

// Only the value "N" hides a part. "Y", "X", "0" and a missing value keep it shown, and the key is
// matched whatever its case.
const VisibilityRow visibilityRows[] = {
    {"DemoValues", {}, true, true, true},
    {"ProcessHidden", {{"sys079", "N"}}, false, true, true},
    {"ProcessHiddenUpperCaseKey", {{"SYS079", "N"}}, false, true, true},
    {"ProcessWithoutValue", {{"sys079", nullptr}}, true, true, true},
    {"PayablesHidden", {{"sys040", "N"}}, true, false, true},
    {"PayablesHiddenUpperCaseKey", {{"SYS040", "N"}}, true, false, true},
    {"NotesHidden", {{"sys044", "N"}}, true, true, false},
    {"NotesHiddenUpperCaseKey", {{"SYS044", "N"}}, true, true, false},
    {"AllHidden", {{"SYS079", "N"}, {"SYS040", "N"}, {"SYS044", "N"}}, false, false, false},
    {"OnlyNHides", {{"sys079", "Y"}, {"sys040", "X"}, {"sys044", "0"}}, true, true, true},
};

class CompanyVisibility : public InquiryRules, public ::testing::WithParamInterface<VisibilityRow> {};

TEST_P(CompanyVisibility, ShowsTheProcessPanelAndThePayablesAndNotesTabs)
{
    const VisibilityRow& row = GetParam();
    ASSERT_TRUE(startWith(row.values));
    auto& pages = component<QTabWidget>(QStringLiteral("pgBody"));
    // isHidden reads the widget's own hidden flag, not its parents', so the check holds while the
    // panel's page is not the current one.
    EXPECT_EQ(!component(QStringLiteral("sp05a"))->isHidden(), row.processPanel);
    EXPECT_EQ(pages.isTabVisible(0), row.payablesTab);
    EXPECT_EQ(pages.isTabVisible(1), row.notesTab);
    // No company value tested here hides page 2.
    EXPECT_TRUE(pages.isTabVisible(2));
    EXPECT_TRUE(pages.isTabVisible(pages.currentIndex())) << pages.currentIndex();   // no hidden page is shown
    // Hiding parts must not raise a message box.
    EXPECT_EQ(boxes(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanyVisibility, ::testing::ValuesIn(visibilityRows), kvtest::RowName());

struct ResultFieldRow {
    const char* name;
    std::vector<CompanyValue> values;
    int page;
    const char* field;
    const char* title;   // the field's column title in the result grid
    bool shown;
};

// Pages 2, 4 and 5 each have a column that SYS079 "N" hides; a missing value leaves it shown.
const ResultFieldRow resultFieldRows[] = {
    {"ReceiptsShowProcess", {}, 2, "TI015", nullptr, true},
    {"ReceiptsHideProcess", {{"sys079", "N"}}, 2, "TI015", nullptr, false},
    {"ReceiptsHideProcessUpperCaseKey", {{"SYS079", "N"}}, 2, "TI015", nullptr, false},
    {"PricingShowProcess", {}, 4, "MA002", nullptr, true},
    {"PricingHideProcess", {{"sys079", "N"}}, 4, "MA002", nullptr, false},
    {"StatisticsShowProcess", {}, 5, "TI015", nullptr, true},
    {"StatisticsHideProcess", {{"sys079", "N"}}, 5, "TI015", nullptr, false},
};

class CompanyResultFields : public InquiryRules, public ::testing::WithParamInterface<ResultFieldRow> {};

TEST_P(CompanyResultFields, ShowTheProcessColumnUnlessTheCompanySaysN)
{
    const ResultFieldRow& row = GetParam();
    ASSERT_TRUE(startWith(row.values));
    TClientDataSet& result = query(row.page);
    ASSERT_TRUE(result.Active());
    // The check needs at least one result row, so that the field and the grid columns exist.
    ASSERT_GT(result.RecordCount(), 0);
    TField* field = result.FindField(QString::fromLatin1(row.field));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Visible(), row.shown);
    // The column is looked up by the field's DisplayLabel, so the field's visibility and the
    // grid's titles must agree.
    EXPECT_EQ(resultTitles().contains(field->DisplayLabel()), row.shown) << resultTitles().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CompanyResultFields, ::testing::ValuesIn(resultFieldRows), kvtest::RowName());

// ---- labels of the work-order result from "SYS069" -----------------------------------

struct SampleLabelRow {
    const char* name;
    std::vector<CompanyValue> values;
    const char* quantityLabel;
    const char* packageLabel;
};

// With no SYS069 row, or with one that has no value, the labels are the default pair; "Y" under
// either key case switches both labels.
const SampleLabelRow sampleLabelRows[] = {
    {"DemoSaysN", {}, "破坏数量", "破坏包装数量"},
    {"Sampled", {{"SYS069", "Y"}}, "取样数量", "取样包装数量"},
    {"SampledLowerCaseKey", {{"sys069", "Y"}}, "取样数量", "取样包装数量"},
    {"NoValue", {{"SYS069", nullptr}}, "破坏数量", "破坏包装数量"},
};

class SampleLabels : public InquiryRules, public ::testing::WithParamInterface<SampleLabelRow> {};

TEST_P(SampleLabels, NameTheWorkOrderQuantities)
{
    const SampleLabelRow& row = GetParam();
    ASSERT_TRUE(startWith(row.values));
    TClientDataSet& result = query(3);
    ASSERT_TRUE(result.Active());
    // Both work-order fields are checked for their label in the data set and in the grid's titles.
    for (const auto& [fieldName, label] : {std::pair{"TA060", row.quantityLabel}, std::pair{"TA061", row.packageLabel}}) {
        TField* field = result.FindField(QString::fromLatin1(fieldName));
        ASSERT_NE(field, nullptr) << fieldName;
        EXPECT_EQ(field->DisplayLabel(), QString::fromUtf8(label)) << fieldName;
        EXPECT_TRUE(resultTitles().contains(QString::fromUtf8(label))) << fieldName;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleLabels, ::testing::ValuesIn(sampleLabelRows), kvtest::RowName());

// ---- F2 on the condition pages ----------------------------------------------------

struct LookupRow {
    const char* name;
    int page;
    const char* control;
    // Text set before F2 is what the window opens on; an empty string skips the set.
    const char* typed;     // the edit's text before F2
    // Queued as the window's answer: an index into the lookup rows, a date in yyyymmdd form, or
    // "cancel".
    const char* pick;      // the window's answer
    const char* window;    // what the work centre opened and answered
    const char* text;      // the edit's text afterwards
};

// Currencies count from 1 in code order (EUR HKD JPY RMB TWD USD), items from
// A1-00001, processes from P01. The company shows dates as yyyy/mm/dd.
const LookupRow lookupRows[] = {
    {"PayablesDateFrom", 0, "sp01.from", "2024/01/05", "20240315", "day 20240105 -> 20240315", "2024/03/15"},
    {"PayablesDateTo", 0, "sp01.to", "", "20240316", "day  -> 20240316", "2024/03/16"},
    {"NotesDateFrom", 1, "sp02.from", "2023/12/31", "20240101", "day 20231231 -> 20240101", "2024/01/01"},
    {"ReceiptsDateTo", 2, "sp03.to", "", "20240229", "day  -> 20240229", "2024/02/29"},
    {"WorkOrdersDateFrom", 3, "sp04.from", "2024/07/01", "20240702", "day 20240701 -> 20240702", "2024/07/02"},
    {"PricingValidityDate", 4, "ed05", "2024/05/05", "20240506", "day 20240505 -> 20240506", "2024/05/06"},
    {"StatisticsDateFrom", 5, "sp06a.from", "", "20241231", "day  -> 20241231", "2024/12/31"},
    {"DateWindowCancelled", 0, "sp01.from", "2024/01/05", "cancel", "day 20240105 -> cancel", "2024/01/05"},
    {"PayablesCurrency", 0, "ed01", "", "2", "lookup CMSMF 01 -> HKD", "HKD"},
    {"NotesCurrency", 1, "ed02", "", "6", "lookup CMSMF 01 -> USD", "USD"},
    {"ReceiptsCurrency", 2, "ed04", "", "1", "lookup CMSMF 01 -> EUR", "EUR"},
    {"WorkOrdersCurrency", 3, "ed45", "", "3", "lookup CMSMF 01 -> JPY", "JPY"},
    {"PricingCurrency", 4, "ed54", "", "4", "lookup CMSMF 01 -> RMB", "RMB"},
    {"StatisticsCurrency", 5, "ed63", "", "5", "lookup CMSMF 01 -> TWD", "TWD"},
    {"CurrencyCancelled", 0, "ed01", "", "cancel", "lookup CMSMF 01 -> cancel", ""},
    {"PricingItemFrom", 4, "sp05.from", "", "2", "lookup INVMB 01 -> A1-00002", "A1-00002"},
    {"WorkOrdersItemTo", 3, "sp04a.to", "", "3", "lookup INVMB 01 -> A1-00003", "A1-00003"},
    {"ReceiptsItemFrom", 2, "sp03a.from", "", "4", "lookup INVMB 01 -> A1-00004", "A1-00004"},
    {"StatisticsItemTo", 5, "sp06.to", "", "5", "lookup INVMB 01 -> A1-00005", "A1-00005"},
    {"MonthlyItemFrom", 6, "sp07.from", "", "1", "lookup INVMB 01 -> A1-00001", "A1-00001"},
    {"ProcessFrom", 4, "sp05a.from", "", "2", "lookup CMSMW 01 -> P02", "P02"},
    {"ProcessTo", 4, "sp05a.to", "", "8", "lookup CMSMW 01 -> P08", "P08"},
};

class ConditionLookups : public InquiryRules, public ::testing::WithParamInterface<LookupRow> {};

// Date windows receive the edit's date as yyyymmdd: "2024/01/05" opens as "day 20240105", and the
// answer 20240315 is shown as "2024/03/15". A cancelled date window keeps the typed text; a
// cancelled currency lookup leaves the edit empty.
TEST_P(ConditionLookups, F2OpensTheWindowOfTheEditAndTakesItsAnswer)
{
    const LookupRow& row = GetParam();
    ASSERT_TRUE(start());
    page(QStringLiteral("pgBody"), row.page);
    const QString control = QString::fromLatin1(row.control);
    // Without typed text the window opens on nothing, which is why those lines read "day  -> …"
    // with two spaces.
    if (*row.typed)
        set(control, QString::fromLatin1(row.typed));
    // The pick is queued before F2, so the lookup service finds it waiting when the window opens.
    windowPicks().queue(QString::fromLatin1(row.pick));

    pressKeys(control, QStringLiteral("F2"));

    // Exactly one window may open, carrying the table, the pick's answer and the result.
    EXPECT_EQ(windowLines(), QStringList{QString::fromLatin1(row.window)});
    // The text is trimmed before the comparison with the expected answer.
    EXPECT_EQ(component<QLineEdit>(control).text().trimmed(), QString::fromLatin1(row.text));
    EXPECT_EQ(boxes(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionLookups, ::testing::ValuesIn(lookupRows), kvtest::RowName());

TEST_F(InquiryRules, TheMonthRangeOpensNoWindow)
{
    ASSERT_TRUE(start());
    page(QStringLiteral("pgBody"), 6);
    // A pick is queued, yet no window line may appear; the month edit takes no F2 window.
    windowPicks().queue(QStringLiteral("1"));
    pressKeys(QStringLiteral("sp07a.from"), QStringLiteral("F2"));
    EXPECT_EQ(windowLines(), QStringList());
}

// ---- list input of a range panel ----------------------------------------------------

struct ListRow {
    const char* name;
    int page;
    const char* panel;
    QStringList captions;
    bool columnHeaders;
    const char* pick;
    QStringList window;
    std::vector<QStringList> lines;   // caption and sub-items of each list line
    QStringList boxes;
};

const QString NoCaptions = QStringLiteral("box warning 委外供应商信息查询[江南精工] :: TO PR: 请先设置 SelectPanel 的 ColumnCaptions");

// Picks such as "1,3" choose the first and third rows. One caption gives one text per line; with
// headers there is one column per caption, and captions beyond the answer's columns stay empty.
// Two captions without headers take only the code, and no captions at all raises the warning and
// opens nothing.
const ListRow listRows[] = {
    {"ItemsOneColumn", 4, "sp05", {"品号"}, false, "1,3", {"lookup INVMB 01 -> A1-00001;A1-00003"},
     {{"A1-00001"}, {"A1-00003"}}, {}},
    {"ItemsWithoutHeadersTakeTheCode", 2, "sp03a", {"品号", "品名"}, false, "2", {"lookup INVMB 01 -> A1-00002"},
     {{"A1-00002", ""}}, {}},
    {"ProcessesOneColumnPerCaption", 4, "sp05a", {"工艺", "工艺名称"}, true, "1,3",
     {"lookup CMSMW 01 -> P01;P03"}, {{"P01", "车削"}, {"P03", "电镀"}}, {}},
    {"CaptionsBeyondTheAnswerStayEmpty", 4, "sp05a", {"工艺", "工艺名称", "备注"}, true, "2",
     {"lookup CMSMW 01 -> P02"}, {{"P02", "铣削", ""}}, {}},
    {"Cancelled", 6, "sp07", {"品号"}, false, "cancel", {"lookup INVMB 01 -> cancel"}, {}, {}},
    {"NoCaptionsIsSaid", 3, "sp04a", {}, false, "1", {}, {}, {NoCaptions}},
};

class ListLookups : public InquiryRules, public ::testing::WithParamInterface<ListRow> {};

TEST_P(ListLookups, AddOneLinePerChosenRow)
{
    const ListRow& row = GetParam();
    ASSERT_TRUE(start());
    page(QStringLiteral("pgBody"), row.page);
    const QString name = QString::fromLatin1(row.panel);
    // Each case first sets the panel's style, captions and header from its row, so F2 on the list
    // works on that set-up.
    auto& panel = component<TSelectPanel>(name);
    panel.SetStyle(sp_Discrete);
    panel.SetColumnCaptions(row.captions);
    panel.SetShowColumnHeader(row.columnHeaders);
    windowPicks().queue(QString::fromLatin1(row.pick));

    // "<panel>.list" names the panel's list control, where F2 opens the lookup.
    pressKeys(name + QStringLiteral(".list"), QStringLiteral("F2"));

    EXPECT_EQ(windowLines(), row.window);
    QTreeWidget& list = *panel.ValueList();
    std::vector<QStringList> lines;
    for (int index = 0; index < list.topLevelItemCount(); ++index) {
        QStringList texts;
        // At least one column is read, so a list with no columns still gives one text per line.
        for (int column = 0; column < std::max(1, list.columnCount()); ++column)
            texts << list.topLevelItem(index)->text(column);
        lines.push_back(texts);
    }
    EXPECT_EQ(lines, row.lines);
    EXPECT_EQ(boxes(), row.boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListLookups, ::testing::ValuesIn(listRows), kvtest::RowName());

// ---- footer totals -----------------------------------------------------------------

// Each amount times its rate, rounded to two decimals as the company currency
// (RMB) keeps amounts, or the amounts as they are.
double expectedTotal(TClientDataSet& result, const char* amount, const char* rate, bool plain)
{
    double total = 0;
    result.First();
    while (!result.Eof()) {
        const double value = result.FieldByName(QString::fromLatin1(amount))->AsFloat();
        total += plain ? value
                       : std::round(value * result.FieldByName(QString::fromLatin1(rate))->AsFloat() * 100) / 100;
        result.Next();
    }
    return total;
}

struct TotalRow {
    const char* name;
    int page;
    const char* currencyEdit;
    const char* currency;   // empty: the company currency
    const char* amount;
    const char* rate;
    const char* totalEdit;
};

// S004 trades in US dollars, so its amounts and their products with the rate differ.
const TotalRow totalRows[] = {
    {"PayablesInTheCompanyCurrency", 0, "ed01", "", "TA003C2", "TA009", "edTA003C2"},
    {"PayablesInDollars", 0, "ed01", "USD", "TA003C2", "TA009", "edTA003C2"},
    {"NotesInTheCompanyCurrency", 1, "ed02", "", "TA003", "TA019", "edTC003C"},
    {"NotesInDollars", 1, "ed02", "USD", "TA003", "TA019", "edTC003C"},
};

class FooterTotals : public InquiryRules, public ::testing::WithParamInterface<TotalRow> {};

TEST_P(FooterTotals, AddPlainAmountsInAChosenCurrencyAndRoundedProductsOtherwise)
{
    const TotalRow& row = GetParam();
    kvtest::ModuleStart how;
    // The start condition makes S004 the current supplier, since its amounts differ from their
    // products with the rate.
    how.condition = QStringLiteral("Where MA001='S004'");
    ASSERT_TRUE(start(how));
    ASSERT_EQ(dataModule().cdsMain()->FieldByName(QStringLiteral("MA001"))->AsString(), "S004");
    page(QStringLiteral("pgBody"), row.page);
    // An empty currency leaves the edit as it started, which means the company currency.
    if (*row.currency)
        set(QString::fromLatin1(row.currencyEdit), QString::fromLatin1(row.currency));

    TClientDataSet& result = query(row.page);
    ASSERT_GT(result.RecordCount(), 0);
    // A chosen currency means plain amounts; the company currency means rounded products.
    const bool plain = *row.currency;
    const double expected = expectedTotal(result, row.amount, row.rate, plain);
    ASSERT_NE(expected, expectedTotal(result, row.amount, row.rate, !plain));   // the case tells them apart
    // The footer is read without its thousands separators and must match within 1e-6.
    EXPECT_NEAR(footerValue(row.totalEdit), expected, 1e-6) << footerText(row.totalEdit).toStdString();
    EXPECT_EQ(boxes(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, FooterTotals, ::testing::ValuesIn(totalRows), kvtest::RowName());

struct NetRow {
    const char* name;
    const char* user;
    bool shown;
};

const NetRow netRows[] = {
    {"UserWithAmountRights", "DS", true},
    {"UserWithoutAmountRights", "ZHANGW", false},
};

class ReceiptNet : public InquiryRules, public ::testing::WithParamInterface<NetRow> {};

// The footer panel is shown to both users. For a user with amount rights the net is the sum of
// TI044 less the sum of TL029, both plain; for the other user the edit stays empty.
TEST_P(ReceiptNet, IsShownOnlyToAUserWhoMaySeeAmounts)
{
    const NetRow& row = GetParam();
    kvtest::ModuleStart how;
    how.user = QString::fromLatin1(row.user);
    ASSERT_TRUE(start(how));
    TClientDataSet& result = query(5);
    ASSERT_GT(result.RecordCount(), 0);
    EXPECT_TRUE(component(QStringLiteral("qryFoot5"))->isVisibleTo(&form()));
    if (row.shown)
        EXPECT_NEAR(footerValue("edTI025C"), expectedTotal(result, "TI044", "TI044", true)
                                                            - expectedTotal(result, "TL029", "TL029", true), 1e-6);
    else
        EXPECT_EQ(footerText("edTI025C"), QString());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReceiptNet, ::testing::ValuesIn(netRows), kvtest::RowName());

// ---- closing with the focus in a checked edit ----------------------------------------

struct FocusedRow {
    const char* name;
    int page;
    const char* control;
    const char* text;
};

// XX is not a known currency, so a check on that edit would have something to report; no box shows
// that it did not run at the close.
const FocusedRow focusedRows[] = {
    {"CurrencyEdit", 0, "ed01", "RMB"},
    {"UnknownCurrency", 5, "ed63", "XX"},
    {"ItemRange", 2, "sp03a.from", "A1-00001"},
};

class ClosingFocused : public InquiryRules, public ::testing::WithParamInterface<FocusedRow> {};

TEST_P(ClosingFocused, FreesTheFormWithoutCheckingTheEditAgain)
{
    const FocusedRow& row = GetParam();
    ASSERT_TRUE(start());
    page(QStringLiteral("pgBody"), row.page);
    set(QString::fromLatin1(row.control), QString::fromLatin1(row.text));
    // The focus must still be in the edit, so the form is freed from inside a checked control.
    ASSERT_EQ(QApplication::focusWidget(), component(QString::fromLatin1(row.control)));

    // Frees the form as the shell does when a session ends; the fixture's destructor then sees
    // IsFreed and does not free it again.
    controller().FreeForm(false);
    settle();

    EXPECT_TRUE(controller().IsFreed());
    EXPECT_EQ(boxes(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingFocused, ::testing::ValuesIn(focusedRows), kvtest::RowName());

// ---- hints -------------------------------------------------------------------------

const QString DateHint = QStringLiteral("[F2]日期快手");
const QString ItemHint = QStringLiteral("[F2]品号信息查询");
const QString ProcessHint = QStringLiteral("[F2]工艺信息查询");
const QString CurrencyHint = QStringLiteral("[F2]币种信息查询");

struct HintRow {
    const char* name;
    const char* control;
    QString hint;
};

// Date ranges, item ranges and the process range each expect their own lookup hint.
const HintRow panelHintRows[] = {
    {"PayablesDates", "sp01", DateHint},     {"NotesDates", "sp02", DateHint},
    {"ReceiptDates", "sp03", DateHint},      {"WorkOrderDates", "sp04", DateHint},
    {"StatisticsDates", "sp06a", DateHint},  {"ReceiptItems", "sp03a", ItemHint},
    {"WorkOrderItems", "sp04a", ItemHint},   {"PricingItems", "sp05", ItemHint},
    {"StatisticsItems", "sp06", ItemHint},   {"MonthlyItems", "sp07", ItemHint},
    {"Processes", "sp05a", ProcessHint},
};

class PanelHints : public InquiryRules, public ::testing::WithParamInterface<HintRow> {};

// Nine hints in order: a fixed first hint, the row's hint four times (both edits and their
// buttons), then four fixed hints for the list input.
TEST_P(PanelHints, NameTheLookupOfBothEditsAndTheirButtons)
{
    const HintRow& row = GetParam();
    ASSERT_TRUE(start());
    const QStringList hints = component<TSelectPanel>(QString::fromLatin1(row.control)).ChildHints();
    EXPECT_EQ(hints, (QStringList{"用户自定输入方式", row.hint, row.hint, row.hint, row.hint, "多选-己选择的信息",
                                  "多选-信息开窗", "多选-删除一笔信息", "多选-删除己选信息"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelHints, ::testing::ValuesIn(panelHintRows), kvtest::RowName());

// Each currency or date edit is paired with its button, the notes button being F2Button1; edit and
// button must give the same tooltip.
const HintRow editHintRows[] = {
    {"PayablesCurrency", "ed01", CurrencyHint},   {"PayablesCurrencyButton", "btn01", CurrencyHint},
    {"NotesCurrency", "ed02", CurrencyHint},      {"NotesCurrencyButton", "F2Button1", CurrencyHint},
    {"ReceiptsCurrency", "ed04", CurrencyHint},   {"ReceiptsCurrencyButton", "btn04", CurrencyHint},
    {"WorkOrdersCurrency", "ed45", CurrencyHint}, {"WorkOrdersCurrencyButton", "btn45", CurrencyHint},
    {"PricingCurrency", "ed54", CurrencyHint},    {"PricingCurrencyButton", "btn54", CurrencyHint},
    {"StatisticsCurrency", "ed63", CurrencyHint}, {"StatisticsCurrencyButton", "btn63", CurrencyHint},
    {"ValidityDate", "ed05", DateHint},           {"ValidityDateButton", "btn05", DateHint},
};

class EditHints : public InquiryRules, public ::testing::WithParamInterface<HintRow> {};

TEST_P(EditHints, NameTheirLookup)
{
    const HintRow& row = GetParam();
    ASSERT_TRUE(start());
    // The hint is read as the control's Qt tooltip.
    EXPECT_EQ(component(QString::fromLatin1(row.control))->toolTip(), row.hint);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditHints, ::testing::ValuesIn(editHintRows), kvtest::RowName());

} // namespace
