// The inquiry started as the reference shell starts it (kvtest::StartedModule):
// GetController, Init on the demo installation, SetRunMode and the form shown.
// Copy these cases for a fault a user meets in the running form.
#include "support/module/StartedModule.h"

#include "controls/TFDBGrid.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include <QApplication>
#include <QTabWidget>

namespace {

using InquiryStarted = kvtest::StartedModule;

// start() brings the inquiry up as the shell does. The first checks pin the lifecycle
// notifications in their order, created then shown, and that no message box came up. The data
// module's current record must be the demo supplier S001.
TEST_F(InquiryStarted, ShowsTheDemoSuppliersInTheBrowseGrid)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(notifications(), (QList<std::int32_t>{ncCreated, ncShown}));
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(dataModule().cdsMain()->FieldByName(QStringLiteral("MA001"))->AsString(), "S001");

    // Ctrl+Tab in the supplier code edit moves the head pages on to the browse page, which makes
    // gdHead visible. mid(0, 5) compares only the first five columns of row 0, so columns added
    // later do not break the case.
    pressKeys(QStringLiteral("edMA001"), QStringLiteral("Ctrl+Tab"));
    auto& suppliers = component<TFDBGrid>(QStringLiteral("gdHead"));
    EXPECT_TRUE(suppliers.isVisible());
    EXPECT_EQ(suppliers.model()->rowCount(), 40);   // the first packet
    EXPECT_EQ(suppliers.RowTexts(0).mid(0, 5),
              (QStringList{"S001", "苏州精密", "张杰", "杨娜", "RMB"}));
}

// No request goes out while the form starts. F9 on page 1 then sends one. Page 1's link map is
// "MA001:NOTTA.TA009", so the shown supplier S001 becomes request 11, NOTTA.TA009='S001'. Nothing
// was entered on the page, so that is the only condition. Request 13 carries the client language,
// CHS here.
TEST_F(InquiryStarted, F9OnTheNotesPageSendsItsRequestAndShowsTheResult)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(lastRequest(), std::nullopt);

    page(QStringLiteral("pgBody"), 1);
    pressKeys(QStringLiteral("F9"));
    EXPECT_EQ(requestLines(), (QStringList{
                                  "request 0 NOTTA", "request 1 51", "request 2 ", "request 3 1", "request 4 ",
                                  "request 5 KVTDEMO", "request 6 KVT01", "request 7 <empty>", "request 8 <empty>",
                                  "request 9 <empty>", "request 10 <empty>", "request 11 NOTTA.TA009='S001'",
                                  "request 12 <empty>", "request 13 CHS"}));
    // After the answer arrives the body pages switch to index 7, the ResultPageIndex. gdMain holds
    // the 8 rows the demo installation returns for this query.
    EXPECT_EQ(component<QTabWidget>(QStringLiteral("pgBody")).currentIndex(), 7);   // the result page
    EXPECT_EQ(component<QAbstractItemView>(QStringLiteral("gdMain")).model()->rowCount(), 8);
}

// Leaving ed01 for the from-edit of sp01 checks the currency. "XX" raises one error box, captioned
// with the form title and company, and the focus stays in ed01.
TEST_F(InquiryStarted, AnUnknownCurrencyIsSaidAndKeepsTheFocus)
{
    ASSERT_TRUE(start());
    page(QStringLiteral("pgBody"), 0);
    set(QStringLiteral("ed01"), QStringLiteral("XX"));

    focus(QStringLiteral("sp01.from"));
    const QStringList unknownCurrency{"box error 委外供应商信息查询[江南精工] :: [币种]资料不存在, 请重新输入! "};
    EXPECT_EQ(boxes(), unknownCurrency);
    EXPECT_EQ(QApplication::focusWidget(), component(QStringLiteral("ed01")));

    set(QStringLiteral("ed01"), QStringLiteral("RMB"));
    // With a known currency the focus may move on. boxes() still holds only the earlier message,
    // so no second box was raised.
    focus(QStringLiteral("sp01.from"));
    EXPECT_EQ(boxes(), unknownCurrency);
    EXPECT_EQ(QApplication::focusWidget(), component(QStringLiteral("sp01.from")));
}

// The traditional-Chinese language pack words the page in Taiwan's terms; an
// installation without the pack shows the authored text converted.
TEST_F(InquiryStarted, ATraditionalClientShowsTraditionalScriptAndAsksInIt)
{
    // The layout is changed and installed before start(), so the module starts on the traditional
    // code page.
    kvtest::InstallationLayout traditional = demoLayout();
    traditional.uiCodePage = 950;
    install(traditional);
    ASSERT_TRUE(start());

    // With the language pack installed, the tab text is the pack's own wording, which differs from
    // the converted text checked below. Request 13 then carries CHT instead of CHS.
    EXPECT_EQ(component<QTabWidget>(QStringLiteral("pgHead")).tabText(0), "詳細欄位");
    page(QStringLiteral("pgBody"), 1);
    pressKeys(QStringLiteral("F9"));
    EXPECT_EQ(requestLines().value(13), "request 13 CHT");
}

TEST_F(InquiryStarted, ATraditionalClientWithoutItsLanguagePackShowsTheAuthoredTextsConverted)
{
    kvtest::InstallationLayout traditional = demoLayout();
    traditional.uiCodePage = 950;
    traditional.withLanguagePacks = false;
    install(traditional);
    ASSERT_TRUE(start());

    // Without the pack, the authored simplified caption, the one checked in
    // HeadPageShowsTheSupplierReadOnly, is shown converted to traditional script.
    EXPECT_EQ(component<QTabWidget>(QStringLiteral("pgHead")).tabText(0), "詳細字段");
}

} // namespace
