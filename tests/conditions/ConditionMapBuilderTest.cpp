// The condition builder over a page's condition map: every control kind of the
// query forms, the joins, the removal of the leading "Where", the link
// condition, and that nothing a user types changes the shape of the SQL.
#include "conditions/ConditionMapBuilder.h"
#include "conditions/TSelectPanel.h"
#include "controls/TDBCheckBox.h"
#include "controls/TDBEdit.h"
#include "controls/TYenMaskEdit.h"
#include "controls/TwwDBComboBox.h"
#include "support/RowNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The date cases expect this mask's text to lose its separators, for example 2024/01/31 becomes
// 20240131, and the year-month mask's text likewise, 2024/01 becomes 202401.
const QString DateMask = QStringLiteral("9999/99/99;1; ");
const QString YearMonthMask = QStringLiteral("9999/99;1; ");

// A condition page with one control of every kind, named as the module names them.
struct ConditionForm {
    // All controls are children of this widget, so the builder can find them by object name under
    // it, and the widget deletes them.
    QWidget form;
    TSelectPanel* sp04 = nullptr;     // date range
    TSelectPanel* sp04a = nullptr;    // item range
    TSelectPanel* sp05a = nullptr;    // process range
    TSelectPanel* sp07a = nullptr;    // year-month range
    QComboBox* cbo45 = nullptr;
    QLineEdit* ed45 = nullptr;
    TYenMaskEdit* ed05 = nullptr;     // date edit
    QCheckBox* chk04a = nullptr;
    // The data-aware controls of the library, unbound, read the same way.
    TDBEdit* ed63 = nullptr;
    TwwDBComboBox* cbo63 = nullptr;
    TDBCheckBox* chk04b = nullptr;

    // sp04 is set to a date type and sp07a to an other-mask type. sp04a and sp05a keep their
    // default type, so their text is used as typed.
    ConditionForm()
    {
        sp04 = panel("sp04");
        sp04->SetValueType(vt_Date);
        sp04->SetEditMask(DateMask);
        sp04a = panel("sp04a");
        sp05a = panel("sp05a");
        sp07a = panel("sp07a");
        sp07a->SetValueType(vt_OtherMask);
        sp07a->SetEditMask(YearMonthMask);
        cbo45 = new QComboBox(&form);
        cbo45->setObjectName(QStringLiteral("cbo45"));
        // The map's values after the semicolon are chosen by item position: index 0 takes the
        // first value, and so on.
        cbo45->addItems({QStringLiteral("1:审核"), QStringLiteral("2:未审核"), QStringLiteral("3:作废"),
                         QStringLiteral("4:全部")});
        ed45 = new QLineEdit(&form);
        ed45->setObjectName(QStringLiteral("ed45"));
        ed05 = new TYenMaskEdit(&form);
        ed05->setObjectName(QStringLiteral("ed05"));
        chk04a = new QCheckBox(&form);
        chk04a->setObjectName(QStringLiteral("chk04a"));
        ed63 = new TDBEdit(&form);
        ed63->setObjectName(QStringLiteral("ed63"));
        cbo63 = new TwwDBComboBox(&form);
        cbo63->setObjectName(QStringLiteral("cbo63"));
        cbo63->addItems({QStringLiteral("1:审核"), QStringLiteral("2:未审核")});
        chk04b = new TDBCheckBox(&form);
        chk04b->setObjectName(QStringLiteral("chk04b"));
    }

    TSelectPanel* panel(const char* name)
    {
        auto* created = new TSelectPanel(&form);
        created->setObjectName(QLatin1String(name));
        return created;
    }
};

// Holds the control settings, the map, and the exact expected SQL, including every space.
struct MapCase {
    const char* name;
    std::function<void(ConditionForm&)> fill;
    const char* map;
    const char* expected;
};

class ConditionMap : public ::testing::TestWithParam<MapCase> {};

// dateControls names "ED05" while the control is "ed05", and DateEditConverted still expects
// conversion, so this list is matched without regard to case. Date controls are written as
// yyyymmdd, with "/" as the typed separator.
TEST_P(ConditionMap, BuildsTheExactCondition)
{
    ConditionForm page;
    GetParam().fill(page);
    kv::PageConditionInput input;
    input.conditionMap = QString::fromUtf8(GetParam().map);
    input.dateControls = {QStringLiteral("sp04"), QStringLiteral("ED05")};
    input.dateSettings = {dt_YYYYMMDD, QStringLiteral("/")};
    EXPECT_EQ(kv::ConditionMapBuilder().BuildCondition(page.form, input), QString::fromUtf8(GetParam().expected));
}

// Items are separated by "|". Each one is control:table.field, optionally followed by ";" and the
// values picked by item position.
const char* const Page3Map = "sp04:MOCTA.TA010|sp04a:MOCTA.TA006|cbo45:MOCTA.TA013;Y,N,V,ALL|ed45:MOCTA.TA042";

// Leaves every control at its default.
void nothing(ConditionForm&) {}

// A value of ALL in any letter case, an index with no value, or no selection at all gives no
// condition. A range with only an end date also accepts NULL. Quotes typed anywhere are doubled,
// so the text stays inside its literal.
INSTANTIATE_TEST_SUITE_P(Cases, ConditionMap, ::testing::Values(
    MapCase{"ComboFourthItemIsAll", [](ConditionForm& f) { f.cbo45->setCurrentIndex(3); },
            "cbo45:MOCTA.TA013;Y,N,V,ALL", ""},
    MapCase{"ComboFirstItem", [](ConditionForm& f) { f.cbo45->setCurrentIndex(0); },
            "cbo45:MOCTA.TA013;Y,N,V,ALL", "MOCTA.TA013='Y'"},
    MapCase{"ComboThirdItem", [](ConditionForm& f) { f.cbo45->setCurrentIndex(2); },
            "cbo45:MOCTA.TA013;Y,N,V,ALL", "MOCTA.TA013='V'"},
    MapCase{"ComboWithoutSelection", [](ConditionForm& f) { f.cbo45->setCurrentIndex(-1); },
            "cbo45:MOCTA.TA013;Y,N,V,ALL", ""},
    MapCase{"ComboAllInAnyCase", [](ConditionForm& f) { f.cbo45->setCurrentIndex(1); },
            "cbo45:MOCTA.TA013;Y,all", ""},
    MapCase{"ComboBeyondValues", [](ConditionForm& f) { f.cbo45->setCurrentIndex(2); },
            "cbo45:MOCTA.TA013;Y,N", ""},
    MapCase{"DateRangeEndOnlyAcceptsNull", [](ConditionForm& f) { f.sp04->SetToText(QStringLiteral("2024/01/31")); },
            "sp04:MOCTA.TA010", "  (MOCTA.TA010<= '20240131' OR MOCTA.TA010 IS NULL )"},
    MapCase{"DateRangeBothConverted",
            [](ConditionForm& f) {
                // A month and day without leading zeros still become 20240105.
                f.sp04->SetFromText(QStringLiteral("2024/1/5"));
                f.sp04->SetToText(QStringLiteral("2024/01/31"));
            },
            "sp04:MOCTA.TA010", "  (MOCTA.TA010 Between '20240105' and '20240131') "},
    MapCase{"DateRangeBlankGivesNothing", nothing, "sp04:MOCTA.TA010", ""},
    MapCase{"YearMonthRangeConverted",
            [](ConditionForm& f) {
                // A year-month range loses its separator, giving 202401 and 202403.
                f.sp07a->SetFromText(QStringLiteral("2024/01"));
                f.sp07a->SetToText(QStringLiteral("2024/03"));
            },
            "sp07a:PURLB.LB003", "  (PURLB.LB003 Between '202401' and '202403') "},
    MapCase{"PlainRangeAsTyped",
            [](ConditionForm& f) {
                // Equal from and to values give "=" instead of Between.
                f.sp04a->SetFromText(QStringLiteral("A001"));
                f.sp04a->SetToText(QStringLiteral("A001"));
            },
            "sp04a:MOCTA.TA006", "  (MOCTA.TA006='A001') "},
    MapCase{"ListInput",
            [](ConditionForm& f) {
                // The list keeps the items' given order, B then A, and ignores the from text.
                f.sp04a->SetStyle(sp_Discrete);
                f.sp04a->SetItems({QStringLiteral("B"), QStringLiteral("A")});
                f.sp04a->SetFromText(QStringLiteral("ignored"));
            },
            "sp04a:MOCTA.TA006", " (MOCTA.TA006 IN ('B', 'A'))"},
    MapCase{"UserChoiceUncheckedIsList",
            [](ConditionForm& f) {
                // With the user choice unticked, the items are read as a list.
                f.sp04a->SetStyle(sp_UserChoice);
                f.sp04a->SetUserChoice(false);
                f.sp04a->SetItems({QStringLiteral("A")});
            },
            "sp04a:MOCTA.TA006", " (MOCTA.TA006 IN ('A'))"},
    MapCase{"UserChoiceCheckedIsRange",
            [](ConditionForm& f) {
                // SetUserChoice is not called here, and the expected range shows the panel is then
                // read as a range from its from text.
                f.sp04a->SetStyle(sp_UserChoice);
                f.sp04a->SetItems({QStringLiteral("A")});
                f.sp04a->SetFromText(QStringLiteral("X"));
            },
            "sp04a:MOCTA.TA006", "  (MOCTA.TA006>= 'X')"},
    MapCase{"EmptyListGivesNothing", [](ConditionForm& f) { f.sp04a->SetStyle(sp_Discrete); },
            "sp04a:MOCTA.TA006", ""},
    MapCase{"WholePageThree",
            [](ConditionForm& f) {
                // Conditions follow the map's order. sp04a has only a from value, which gives >=,
                // and combo index 0 gives Y.
                f.sp04->SetFromText(QStringLiteral("2024/01/01"));
                f.sp04->SetToText(QStringLiteral("2024/01/31"));
                f.sp04a->SetFromText(QStringLiteral("A001"));
                f.cbo45->setCurrentIndex(0);
                f.ed45->setText(QStringLiteral("RMB"));
            },
            Page3Map,
            "  (MOCTA.TA010 Between '20240101' and '20240131')  and  (MOCTA.TA006>= 'A001') AND MOCTA.TA013='Y'"
            " AND MOCTA.TA042='RMB'"},
    MapCase{"PlainFirstThenRange",
            [](ConditionForm& f) {
                // Combo index 1 takes the second value, N, and the range after it is joined with a
                // lower-case "and".
                f.cbo45->setCurrentIndex(1);
                f.sp04a->SetFromText(QStringLiteral("A"));
                f.sp04a->SetToText(QStringLiteral("B"));
            },
            "cbo45:MOCTA.TA013;Y,N,V,ALL|sp04a:MOCTA.TA006",
            "MOCTA.TA013='N' and  (MOCTA.TA006 Between 'A' and 'B') "},
    MapCase{"NamesWithoutRegardToCase", [](ConditionForm& f) { f.sp05a->SetFromText(QStringLiteral("P1")); },
            "SP05a:MOCMA.MA002", "  (MOCMA.MA002>= 'P1')"},
    MapCase{"MissingControlSkipped", [](ConditionForm& f) { f.ed45->setText(QStringLiteral("RMB")); },
            "zz99:X.Y|ed45:MOCTA.TA042", "MOCTA.TA042='RMB'"},
    MapCase{"MalformedItemsSkipped", [](ConditionForm& f) { f.ed45->setText(QStringLiteral("RMB")); },
            "ed45|:X.Y|ed45:|ed45:MOCTA.TA042", "MOCTA.TA042='RMB'"},
    MapCase{"EmptyEditGivesNothing", nothing, "ed45:MOCTA.TA042", ""},
    MapCase{"QuoteInEditDoubled", [](ConditionForm& f) { f.ed45->setText(QStringLiteral("R' OR '1'='1")); },
            "ed45:MOCTA.TA042", "MOCTA.TA042='R'' OR ''1''=''1'"},
    MapCase{"QuoteInRangeDoubled", [](ConditionForm& f) { f.sp04a->SetFromText(QStringLiteral("A')--")); },
            "sp04a:MOCTA.TA006", "  (MOCTA.TA006>= 'A'')--')"},
    MapCase{"QuoteInListDoubled",
            [](ConditionForm& f) {
                // The quote in a list item is doubled as well.
                f.sp04a->SetStyle(sp_Discrete);
                f.sp04a->SetItems({QStringLiteral("O'K")});
            },
            "sp04a:MOCTA.TA006", " (MOCTA.TA006 IN ('O''K'))"},
    MapCase{"WhereTypedIntoAValueKept",
            [](ConditionForm& f) {
                // A "Where" inside a typed value stays, because only a leading one is removed.
                f.ed45->setText(QStringLiteral("xWhere y"));
                f.sp04a->SetFromText(QStringLiteral("A"));
            },
            "ed45:MOCTA.TA042|sp04a:MOCTA.TA006", "MOCTA.TA042='xWhere y' and  (MOCTA.TA006>= 'A')"},
    MapCase{"DateEditConverted", [](ConditionForm& f) { f.ed05->SetText(QStringLiteral("2024/01/05")); },
            "ed05:MOCMA.MA012", "MOCMA.MA012='20240105'"},
    MapCase{"BlankMaskedDateEditGivesNothing",
            [](ConditionForm& f) {
                // An empty text under the date mask gives no condition.
                f.ed05->SetEditMask(DateMask);
                f.ed05->SetText(QString());
            },
            "ed05:MOCMA.MA012", ""},
    MapCase{"MaskedDateEditConverted",
            [](ConditionForm& f) {
                // Digits typed without separators under the mask still convert to 20240105.
                f.ed05->SetEditMask(DateMask);
                f.ed05->SetText(QStringLiteral("20240105"));
            },
            "ed05:MOCMA.MA012", "MOCMA.MA012='20240105'"},
    MapCase{"EditOutsideDateControlsAsTyped", [](ConditionForm& f) { f.ed45->setText(QStringLiteral("2024/01/05")); },
            "ed45:MOCTA.TA042", "MOCTA.TA042='2024/01/05'"},
    MapCase{"CheckBoxTicked", [](ConditionForm& f) { f.chk04a->setChecked(true); }, "chk04a:T.C;Y,N", "T.C='Y'"},
    MapCase{"CheckBoxCleared", [](ConditionForm& f) { f.chk04a->setChecked(false); }, "chk04a:T.C;Y,N", "T.C='N'"},
    MapCase{"CheckBoxFirstAll", [](ConditionForm& f) { f.chk04a->setChecked(false); }, "chk04a:T.C;All,N", ""},
    MapCase{"CheckBoxChosenAll", [](ConditionForm& f) { f.chk04a->setChecked(false); }, "chk04a:T.C;Y,ALL", ""},
    MapCase{"CheckBoxWithoutUntickedValue", [](ConditionForm& f) { f.chk04a->setChecked(false); }, "chk04a:T.C;Y",
            ""},
    MapCase{"DataAwareControls",
            [](ConditionForm& f) {
                // The unbound data-aware controls read like plain ones: combo index 1 gives N, and
                // a ticked box gives Y.
                f.ed63->setText(QStringLiteral("USD"));
                f.cbo63->setCurrentIndex(1);
                f.chk04b->setChecked(true);
            },
            "ed63:MOCTH.TH007|cbo63:MOCTI.TI037;Y,N|chk04b:T.C;Y,N",
            "MOCTH.TH007='USD' AND MOCTI.TI037='N' AND T.C='Y'"},
    MapCase{"EmptyMap", nothing, "", ""}),
    kvtest::RowName());

} // namespace
