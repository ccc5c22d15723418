// Faults of the running inquiry that gave a user a wrong answer without a word,
// each on the start path: the module started as the shell starts it.
#include "support/module/StartedModule.h"

#include "controls/TFDBGrid.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>

namespace {

using InquiryAnswers = kvtest::StartedModule;

// The test compares the end of the box line with this text plus a trailing space.
const QString RequeryFailed = QStringLiteral("查询失败, 请检查查询条件后再试.");

TEST_F(InquiryAnswers, SelectAllMarksEverySupplierAndTheSelectionColumnSaysSo)
{
    ASSERT_TRUE(start());
    TClientDataSet& suppliers = *dataModule().cdsMain();
    // The selection must fetch the packet that has not come in yet, so 41 marked rows show that
    // the last supplier was reached.
    ASSERT_FALSE(suppliers.AllRecordsFetched());   // the demo's 41 suppliers come in packets of 40

    auto& grid = component<TFDBGrid>(QStringLiteral("gdHead"));
    grid.SelectAll();

    EXPECT_EQ(grid.SelectedList().size(), 41);
    EXPECT_TRUE(suppliers.AllRecordsFetched());
    TField& selection = *suppliers.FieldByName(QStringLiteral("MultiSelected"));
    EXPECT_EQ(selection.DisplayText(), "Y");
    grid.UnselectAll();
    EXPECT_EQ(selection.DisplayText(), "N");
}

TEST_F(InquiryAnswers, AQueryTheServerRefusesIsSaid)
{
    ASSERT_TRUE(start());
    // The hook replaces the where clause with the incomplete "MA001 =", which the server refuses;
    // returning true lets the query go ahead.
    form().Hooks.runQuery = [](QString& where, QString& order) {
        where = QStringLiteral("MA001 =");
        order.clear();
        return true;
    };
    form().DoQuery();
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().endsWith(RequeryFailed + u' ')) << boxes().first().toStdString();
}

TEST_F(InquiryAnswers, RequiredEntriesKeepTheirDataSet)
{
    ASSERT_TRUE(start());
    // Entries take the form "dataset:field,field"; after loading they must still carry the cdsMain
    // prefix.
    form().AddRequiredFields(QStringLiteral("cdsMain:MA002,MA012"));
    form().LoadRequiredFields();
    EXPECT_EQ(form().RequiredFields(), "cdsMain:MA002,MA012");
}

TEST_F(InquiryAnswers, EnterOnTheLastHeadControlIsKnown)
{
    ASSERT_TRUE(start());
    ASSERT_NE(form().LastHeadControl, nullptr);
    EXPECT_EQ(form().LastHeadControl->objectName(), "edMA035");
    EXPECT_TRUE(form().PageEndControls.isEmpty());   // one head page of fields
}

// Run mode 8 with argument "S007"; the argument must reach the data module unchanged.
TEST_F(InquiryAnswers, OpenModeToEditHandsItsArgumentToTheDataModule)
{
    kvtest::ModuleStart how;
    how.mode = 8;
    how.argument = kv::Variant(QStringLiteral("S007"));
    ASSERT_TRUE(start(how));
    EXPECT_EQ(dataModule().RunModeArgument.toString(), "S007");
}

} // namespace
