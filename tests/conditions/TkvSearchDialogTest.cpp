// The search dialog component and its form: checking the data set, filling the
// form, one search with its messages and events, the keys of the text box, and
// the texts a form replaces.
#include "SearchFixture.h"
#include "conditions/ESearchError.h"
#include "conditions/TKvUserIntl.h"
#include "conditions/TfrmSearchDlg.h"
#include "conditions/TkvSearchDialog.h"
#include "platform/dataset/SilentAbort.h"
#include "support/ErrorOf.h"
#include "support/RowNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Returns the combo's item texts in index order, or an empty list when it has none, so a whole
// list can be compared in one expectation.
QStringList itemsOf(const QComboBox& combo)
{
    QStringList items;
    for (int index = 0; index < combo.count(); ++index)
        items.append(combo.itemText(index));
    return items;
}

// Each test gets a search dialog bound to the supplier grid, and a playing dialog service that
// acts in place of the user whenever a modal form opens.
struct DialogFixture : ::testing::Test {
    // Binds the grid before each test body runs; tests that need another grid, or none, rebind it
    // themselves.
    DialogFixture() { dialog.SetSearchGrid(&grid.grid); }

    // Runs Execute with the user acting on the form.
    bool execute(std::function<void(TfrmSearchDlg&)> act)
    {
        // The service hands over the modal form as a QDialog, and the cast relies on that form
        // being the search dialog's TfrmSearchDlg.
        service.user = [act](QDialog& form) { act(static_cast<TfrmSearchDlg&>(form)); };
        // Returns Execute's result, which these tests expect to be false once the form is closed
        // or left alone.
        return dialog.Execute();
    }

    SupplierGrid grid;
    TkvSearchDialog dialog;
    PlayingDialogService service;
    // Declared after service, so it is destroyed first and the service is never installed after it
    // is gone.
    kv::ScopedDialogService installed{service};
};

TEST_F(DialogFixture, RefusesAGridWithoutAnActiveDataSet)
{
    const QString inactive = QStringLiteral("DataSource does not reference an active DataSet");
    // Four ways of lacking an active data set are tried in turn: a view without a data source, no
    // grid at all, a data source without a data set, and a closed data set. Each gives the same
    // error text.
    QTableView bareView;
    dialog.SetSearchGrid(&bareView);
    EXPECT_EQ(kvtest::errorOf([&] { dialog.Execute(); }), inactive);
    dialog.SetSearchGrid(nullptr);
    EXPECT_EQ(kvtest::errorOf([&] { dialog.Execute(); }), inactive);
    dialog.SetSearchGrid(&grid.grid);
    grid.source.SetDataSet(nullptr);
    EXPECT_EQ(kvtest::errorOf([&] { dialog.Execute(); }), inactive);
    grid.source.SetDataSet(&grid.dataSet);
    // The last case uses a real but closed data set. It also shows that DataSetInactive, set in
    // TKvUserIntl, replaces the default text.
    grid.dataSet.Close();
    TKvUserIntl intl;
    intl.UserMessages().DataSetInactive = QStringLiteral("数据集未打开");
    dialog.SetUserIntl(&intl);
    EXPECT_EQ(kvtest::errorOf([&] { dialog.Execute(); }), QStringLiteral("数据集未打开"));
    // None of the refusals opens the form, so the check is made before any modal is shown.
    EXPECT_TRUE(service.modals().isEmpty());
}

TEST_F(DialogFixture, FillsTheFormFromItsSettings)
{
    // The same settings are used for each row, and only the field order differs. In ByLabel the
    // fields are ordered by label, so "Name" comes before "编号". In ByFieldNumber they follow their
    // place in the data set, so CODE comes first.
    const struct {
        const char* name;
        TSearchSortFields order;
        QStringList labels;
        QStringList names;
    } cases[] = {
        {"ByLabel", sfSortByFieldName, {"Name", "编号"}, {"NAME", "CODE"}},
        {"ByFieldNumber", sfSortByFieldNo, {"编号", "Name"}, {"CODE", "NAME"}},
    };
    for (const auto& row : cases) {
        dialog.SetSortFields(row.order);
        dialog.SetCaption(QStringLiteral("查找"));
        dialog.SetCaseSensitive(true);
        dialog.SetWholeWordsOnly(true);
        dialog.SetDirection(sdBackward);
        dialog.SetOrigin(soFromBeginning);
        dialog.SetSearchText(QStringLiteral("上次"));
        TfrmSearchDlg form;
        // FillForm copies every setting checked below into the form without running it, so no
        // service is involved.
        dialog.FillForm(form);
        EXPECT_EQ(itemsOf(*form.cbbFields), row.labels) << row.name;
        // FieldNames holds the field names in the same order as the labels in cbbFields, so a
        // combo index picks its field.
        EXPECT_EQ(form.FieldNames, row.names) << row.name;
        // The first entry is selected whichever order is used.
        EXPECT_EQ(form.cbbFields->currentIndex(), 0) << row.name;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("查找"));
        EXPECT_EQ(form.SearchText(), QStringLiteral("上次"));
        EXPECT_TRUE(form.chkCase->isChecked());
        EXPECT_TRUE(form.chkWholeWords->isChecked());
        EXPECT_TRUE(form.rbBackward->isChecked());
        EXPECT_TRUE(form.rbBeginning->isChecked());
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST_F(DialogFixture, DefaultsAreTheEnglishTexts)
{
    // These are the defaults of a dialog no test has changed. Below them are the texts a fresh
    // form has before FillForm or any user texts touch it.
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Search text"));
    EXPECT_FALSE(dialog.CaseSensitive());
    EXPECT_EQ(dialog.Direction(), sdForward);
    EXPECT_EQ(dialog.Origin(), soFromCursor);
    EXPECT_TRUE(dialog.ShowMessages());
    EXPECT_EQ(dialog.SortFields(), sfSortByFieldName);
    EXPECT_FALSE(dialog.WholeWordsOnly());
    TfrmSearchDlg form;
    EXPECT_EQ(form.btnClose->text(), QStringLiteral("Cl&ose"));
    EXPECT_EQ(form.btnNext->text(), QStringLiteral("&Next"));
    EXPECT_EQ(form.chkCase->text(), QStringLiteral("&Case sentitive"));
    EXPECT_EQ(form.lblSearchText->text(), QStringLiteral("&Text to find"));
    EXPECT_EQ(form.rbBeginning->text(), QStringLiteral("From b&eginning"));
    // Next is the default button, so Enter in the form presses it; the Enter test below relies on
    // this.
    EXPECT_TRUE(form.btnNext->isDefault());
}

TEST_F(DialogFixture, UserTextsReplaceTheFormsOwn)
{
    // Only two texts are set. Every other text keeps the form's own, as btnClose shows inside the
    // handler.
    TKvUserIntl intl;
    intl.UserDialogInfo().BtnNext = QStringLiteral("下一个(&N)");
    intl.UserDialogInfo().GrpOrigin = QStringLiteral("区域");
    QFont font = intl.DialogFont();
    font.setPixelSize(13);
    intl.SetDialogFont(font);
    dialog.SetUserIntl(&intl);
    bool initialised = false;
    // OnInitDialog sees the form after the user texts and the 13-pixel font have been applied to
    // it.
    dialog.OnInitDialog = [&initialised](TfrmSearchDlg& form) {
        initialised = true;
        EXPECT_EQ(form.btnNext->text(), QStringLiteral("下一个(&N)"));
        EXPECT_EQ(form.grpOrigin->title(), QStringLiteral("区域"));
        EXPECT_EQ(form.btnClose->text(), QStringLiteral("Cl&ose"));
        EXPECT_EQ(form.font().pixelSize(), 13);
    };
    // The user does nothing, so Execute returns false; initialised proves OnInitDialog ran during
    // that call.
    EXPECT_FALSE(execute([](TfrmSearchDlg&) {}));
    EXPECT_TRUE(initialised);
}

// Each row gives whether messages are shown, the text typed, whether the search starts from the
// beginning, the record the grid is on afterwards, and the message texts the service records, each
// written as type, caption, "::" and text.
struct StepCase {
    const char* name;
    bool showMessages;
    const char* text;
    bool fromBeginning;
    int recordAfter;
    QStringList shown;
};

class SearchStepTest : public DialogFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SearchStepTest, SearchesAndTellsTheUser)
{
    const StepCase& row = GetParam();
    dialog.SetShowMessages(row.showMessages);
    dialog.SetCaption(QStringLiteral("查找"));
    // Starting on record 4 keeps the two origins apart: "abc" from the cursor lands on record 6,
    // from the beginning on record 1.
    grid.dataSet.SetRecNo(4);
    bool originAfter = true;
    execute([&](TfrmSearchDlg& form) {
        form.SelectFieldName(QStringLiteral("NAME"));
        form.cbbText->setEditText(QString::fromUtf8(row.text));
        form.rbBeginning->setChecked(row.fromBeginning);
        form.btnNext->click();
        // This is read right after the click, so it records the origin that the search left
        // behind.
        originAfter = form.rbCursor->isChecked();
    });
    EXPECT_EQ(grid.dataSet.RecNo(), row.recordAfter);
    EXPECT_EQ(service.shownTexts(), row.shown);
    // This holds for every row, including the blank-text rows and the rows that start from the
    // beginning.
    EXPECT_TRUE(originAfter) << "the origin shows from-cursor after a search";
}

// The record stays at 4 on every miss and on every blank text. With ShowMessages off, neither a
// miss nor a blank text shows a box, and the blank text acts as a search that matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Steps, SearchStepTest,
    ::testing::Values(StepCase{"FoundFromTheCursor", true, "abc", false, 6, {}},
                      StepCase{"FoundFromTheBeginning", true, "abc", true, 1, {}},
                      StepCase{"NotFound", true, "zzz", false, 4,
                               {QStringLiteral("information 查找 :: Search string \"zzz\" not found")}},
                      StepCase{"NotFoundFromTheBeginning", true, "zzz", true, 4,
                               {QStringLiteral("information 查找 :: Search string \"zzz\" not found")}},
                      StepCase{"BlankText", true, "", false, 4,
                               {QStringLiteral("error 查找 :: The search string cannot be blank.")}},
                      StepCase{"NotFoundSilently", false, "zzz", false, 4, {}},
                      StepCase{"BlankTextSearchesSilentlyAndMatchesNothing", false, "", true, 4, {}}),
    kvtest::RowName());

TEST_F(DialogFixture, EventsCanStopASearchOrChangeItsOutcome)
{
    QStringList events;
    // Throwing SilentAbort from BeforeSearch ends that search with no AfterSearch call and no
    // message.
    dialog.BeforeSearch = [&events](TfrmSearchDlg& form) {
        events.append(QStringLiteral("before ") + form.SearchText());
        if (form.SearchText() == QLatin1String("stop"))
            throw kv::SilentAbort();
    };
    // Setting found to true turns a miss into a find, so no not-found message follows.
    dialog.AfterSearch = [&events](TfrmSearchDlg&, bool& found) {
        events.append(QStringLiteral("after %1").arg(found));
        found = true;
    };
    execute([](TfrmSearchDlg& form) {
        form.cbbText->setEditText(QStringLiteral("stop"));
        form.btnNext->click();
        form.SelectFieldName(QStringLiteral("NAME"));
        form.cbbText->setEditText(QStringLiteral("zzz"));
        form.btnNext->click();
        form.rbBeginning->setChecked(true);
        form.cbbText->setEditText(QStringLiteral("abc"));
        form.btnNext->click();
    });
    // AfterSearch appears only for the miss: "after 0" is the bool false formatted as a number.
    // The search that finds "abc" adds no after entry.
    EXPECT_EQ(events, (QStringList{"before stop", "before zzz", "after 0", "before abc"}));
    EXPECT_TRUE(service.messages().isEmpty()) << "AfterSearch turned the miss into a find";
    // The last search starts from the beginning and finds "abc" on record 1.
    EXPECT_EQ(grid.dataSet.RecNo(), 1);
}

TEST_F(DialogFixture, EnterSearchesEscapeClosesAndTheTextIsKept)
{
    int searches = 0;
    dialog.BeforeSearch = [&searches](TfrmSearchDlg&) { ++searches; };
    const bool accepted = execute([](TfrmSearchDlg& form) {
        form.show();
        form.SelectFieldName(QStringLiteral("NAME"));
        form.cbbText->setEditText(QStringLiteral("华东"));
        // Return in the text box runs exactly one search and leaves the form open. Escape then
        // closes it, so Execute reports false.
        QTest::keyClick(form.cbbText->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        QTest::keyClick(form.cbbText->lineEdit(), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(searches, 1);
    // The single search for "华东" moved the grid to record 5.
    EXPECT_EQ(grid.dataSet.RecNo(), 5);
    // The dialog keeps the last search text after the form closes and puts it into the next form
    // it opens.
    EXPECT_EQ(dialog.SearchText(), QStringLiteral("华东"));
    execute([](TfrmSearchDlg& form) { EXPECT_EQ(form.SearchText(), QStringLiteral("华东")); });
}

TEST_F(DialogFixture, CloseButtonClosesAndPickingAFieldIsReported)
{
    QStringList picked;
    dialog.OnSelectField = [&picked](TfrmSearchDlg&, const QString& name, const QString& label) {
        picked.append(name + QLatin1Char('=') + label);
    };
    EXPECT_FALSE(execute([](TfrmSearchDlg& form) {
        // Emitting activated directly stands for the user picking entry 1. Under the default sort
        // by label, that entry is CODE with the label 编号.
        form.cbbFields->activated(1);
        form.btnClose->click();
        // Close rejects the form, so Execute returns false.
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }));
    EXPECT_EQ(picked, QStringList{QStringLiteral("CODE=编号")});
}

TEST(TKvUserMessagesTest, NotFoundTextTakesTheSearchTextOnce)
{
    // NotFoundText replaces only the first %s with the searched text and turns %% into %. For
    // example, "%s %s 100%%" with "%1" gives "%1 %s 100%": the second %s stays as written, and the
    // text's own "%1" is not expanded. A format without %s comes back unchanged.
    const struct {
        const char* format;
        const char* text;
        const char* expected;
    } cases[] = {
        {"Search string \"%s\" not found", "abc", "Search string \"abc\" not found"},
        {"\"%s\"没有找到", "华东", "\"华东\"没有找到"},
        {"%s %s 100%%", "%1", "%1 %s 100%"},
        {"没有找到", "abc", "没有找到"},
    };
    for (const auto& row : cases) {
        TKvUserMessages messages;
        messages.SearchedTextNotFound = QString::fromUtf8(row.format);
        EXPECT_EQ(messages.NotFoundText(QString::fromUtf8(row.text)), QString::fromUtf8(row.expected)) << row.format;
    }
}

} // namespace
