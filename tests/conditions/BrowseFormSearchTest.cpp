// The browse form's quick-locate search through the forms' QuickSearch hook: its
// component and texts on the form, the request's font, conversion, pre-selected
// field and messages, and a picture of the dialog as the browse form shows it.
#include "SearchFixture.h"
#include "conditions/BrowseFormSearch.h"
#include "conditions/TKvUserIntl.h"
#include "conditions/TfrmSearchDlg.h"
#include "conditions/TkvSearchDialog.h"
#include "framework/forms/QuickSearch.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Each test gets a form named frmBase and installs the browse form search as the QuickSearch
// runner. The destructor installs an empty runner, so the next test starts without one.
struct BrowseSearchFixture : ::testing::Test {
    BrowseSearchFixture()
    {
        form.setObjectName(QStringLiteral("frmBase"));
        kv::InstallBrowseFormSearch();
    }
    ~BrowseSearchFixture() override { kv::QuickSearch::install({}); }

    // Aims the request at the fixture's form and grid, with NAME pre-selected and a 15-pixel font.
    // With markConversion on, toDisplay wraps every text in «», which shows which captions went
    // through conversion. Messages and field choices are recorded in the lists below.
    kv::QuickSearchRequest request()
    {
        kv::QuickSearchRequest request;
        request.owner = &form;
        request.grid = &grid.grid;
        request.selectedFieldName = QStringLiteral("NAME");
        request.font = QFont(QStringLiteral("Noto Sans CJK SC"));
        request.font.setPixelSize(15);
        if (markConversion)
            request.toDisplay = [](const QString& text) { return QStringLiteral("«%1»").arg(text); };
        request.showMessage = [this](const QString& message) { messages.append(message); };
        request.selectField = [this](const QString& name) { selected.append(name); };
        return request;
    }
    // Stores the action as the service's user callback, which casts the shown dialog to
    // TfrmSearchDlg, and returns QuickSearch::run's result.
    bool run(std::function<void(TfrmSearchDlg&)> act)
    {
        service.user = [act](QDialog& dialog) { act(static_cast<TfrmSearchDlg&>(dialog)); };
        return kv::QuickSearch::run(request());
    }

    QWidget form;
    SupplierGrid grid;
    PlayingDialogService service;
    // Declared after service because it takes service by reference, and members are initialised in
    // declaration order.
    kv::ScopedDialogService installed{service};
    QStringList messages;
    QStringList selected;
    bool markConversion = true;
};

// The first run creates the component on the form as kvSearchDialog1, linked to KvUserIntl1.
TEST_F(BrowseSearchFixture, TheFormGetsItsSearchComponentWithTheBrowseSettings)
{
    EXPECT_TRUE(kv::QuickSearch::isInstalled());
    run([](TfrmSearchDlg&) {});
    auto* dialog = form.findChild<TkvSearchDialog*>(QStringLiteral("kvSearchDialog1"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("快速定位"));
    EXPECT_FALSE(dialog->ShowMessages());
    EXPECT_FALSE(dialog->CaseSensitive());
    EXPECT_FALSE(dialog->WholeWordsOnly());
    EXPECT_EQ(dialog->Direction(), sdForward);
    EXPECT_EQ(dialog->Origin(), soFromCursor);
    EXPECT_EQ(dialog->SortFields(), sfSortByFieldName);
    auto* intl = form.findChild<TKvUserIntl*>(QStringLiteral("KvUserIntl1"));
    ASSERT_EQ(dialog->UserIntl(), intl);
    // The intl component keeps a 13-pixel font of its own. The opened dialog, checked in the next
    // test, uses the request's 15.
    EXPECT_EQ(intl->DialogFont().pixelSize(), 13);
    EXPECT_EQ(intl->UserMessages().SearchedTextBlank, QStringLiteral("查找的值不可为空。"));
    // A second run must reuse the existing component.
    run([](TfrmSearchDlg&) {});
    EXPECT_EQ(form.findChildren<TkvSearchDialog*>().size(), 1) << "one component per form";
}

TEST_F(BrowseSearchFixture, TheDialogOpensWithTheFormsFontConvertedCaptionsAndTheGridsField)
{
    run([](TfrmSearchDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("«快速定位»"));
        EXPECT_EQ(dialog.btnNext->text(), QStringLiteral("«下一个(&N)»"));
        EXPECT_EQ(dialog.btnClose->text(), QStringLiteral("«关闭(&O)»"));
        EXPECT_EQ(dialog.grpDirection->title(), QStringLiteral("«方向»"));
        EXPECT_EQ(dialog.lblSearchText->text(), QStringLiteral("«查找的值(&T)»"));
        EXPECT_EQ(dialog.rbBeginning->text(), QStringLiteral("«从头开始查找(&E)»"));
        EXPECT_EQ(dialog.font().pixelSize(), 15);
        EXPECT_EQ(dialog.SelectedFieldName(), QStringLiteral("NAME"));
    });
}

// A blank text and a text that is not found each produce one message through the request's
// showMessage. The found text leaves the data set on record 5, and activating field index 1
// selects CODE.
TEST_F(BrowseSearchFixture, BlankAndMissingTextsGoToTheFormAndTheTextStays)
{
    run([](TfrmSearchDlg& dialog) {
        dialog.btnNext->click();
        dialog.cbbText->setEditText(QStringLiteral("zzz"));
        dialog.btnNext->click();
        dialog.cbbText->setEditText(QStringLiteral("华东"));
        dialog.btnNext->click();
        dialog.cbbFields->activated(1);
    });
    EXPECT_EQ(messages, (QStringList{QStringLiteral("查找的值不可为空。"), QStringLiteral("\"zzz\"没有找到")}));
    EXPECT_TRUE(service.messages().isEmpty()) << "the dialog's own messages are off";
    EXPECT_EQ(grid.dataSet.RecNo(), 5);
    EXPECT_EQ(selected, QStringList{QStringLiteral("CODE")});
    // A later run opens with the last searched text already filled in.
    run([](TfrmSearchDlg& dialog) { EXPECT_EQ(dialog.SearchText(), QStringLiteral("华东")); });
}

// With the data set closed, run returns false without opening the dialog, and the error reaches
// the dialog service.
TEST_F(BrowseSearchFixture, AClosedDataSetIsReportedAsAnError)
{
    grid.dataSet.Close();
    EXPECT_FALSE(run([](TfrmSearchDlg&) { ADD_FAILURE() << "no dialog for a closed data set"; }));
    EXPECT_EQ(service.shownTexts(),
              QStringList{QStringLiteral("error 快速定位 :: DataSource does not reference an active DataSet")});
}

// With an empty runner installed, run returns false and shows no modal dialog.
TEST_F(BrowseSearchFixture, WithoutARunnerNothingHappens)
{
    kv::QuickSearch::install({});
    EXPECT_FALSE(run([](TfrmSearchDlg&) { ADD_FAILURE() << "no runner installed"; }));
    EXPECT_TRUE(service.modals().isEmpty());
}

// Writes the browse form's dialog to KV_SHOT_DIR (when set) for a look; always
// checks that it lays out to a sensible size with every caption whole.
TEST_F(BrowseSearchFixture, PictureOfTheDialog)
{
    // Turns conversion off, so the picture shows the captions as they are.
    markConversion = false;
    run([](TfrmSearchDlg& dialog) {
        dialog.cbbText->setEditText(QStringLiteral("华东精密"));
        dialog.show();
        const QImage picture = dialog.grab().toImage();
        EXPECT_GT(picture.width(), 300);
        // A button narrower than its size hint would cut its caption.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        const QString folder = qEnvironmentVariable("KV_SHOT_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("TfrmSearchDlg.png"))));
        }
    });
}

} // namespace
