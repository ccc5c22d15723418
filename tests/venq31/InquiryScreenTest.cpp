// The frame around the inquiry's pages on the started module: result columns wide
// enough for their texts, the keyboard reaching every page and leaving the result,
// the status bar counting the result, and Qt's own texts (calendars, box buttons)
// in the interface language.
#include "support/module/StartedModule.h"

#include "controls/TFDBGrid.h"
#include "platform/ui/DialogService.h"
#include "venq31/TfrmVenQ31.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

namespace {

using InquiryScreen = kvtest::StartedModule;

constexpr int ResultPage = 7;
// Cell margins, the focus frame and a title's sort sign: a fitted column is no
// wider than its widest text and these.
constexpr int FitSlack = 24;
// A header section's margins around its title.
constexpr int TitleMargins = 12;

// The payables (texts wider than titles) and the monthly statistics (titles
// wider than their numbers).
TEST_F(InquiryScreen, ResultColumnsFitTheirTitlesAndTexts)
{
    ASSERT_TRUE(start());
    for (const int conditionPage : {0, 6}) {
        SCOPED_TRACE(conditionPage);
        page(QStringLiteral("pgBody"), conditionPage);
        pressKeys(QStringLiteral("F9"));
        auto& grid = component<TFDBGrid>(QStringLiteral("gdMain"));
        ASSERT_GT(grid.model()->rowCount(), 0);

        const QFontMetrics metrics(grid.font());
        const QHeaderView& header = *grid.horizontalHeader();
        const QStringList titles = grid.ColumnTitles();
        int shown = 0;
        for (int visual = 0; visual < header.count(); ++visual) {
            const int logical = header.logicalIndex(visual);
            if (header.isSectionHidden(logical))
                continue;
            const int column = shown++;
            SCOPED_TRACE(titles.at(column).toStdString());
            int widest = metrics.horizontalAdvance(titles.at(column));
            for (int row = 0; row < grid.model()->rowCount(); ++row)
                widest = qMax(widest, metrics.horizontalAdvance(grid.RowTexts(row).at(column)));
            EXPECT_GE(header.sectionSize(logical), widest);
            EXPECT_LE(header.sectionSize(logical), widest + FitSlack);
            // The title stands on one line, with the header's margins around it.
            EXPECT_GE(header.sectionSize(logical),
                      header.fontMetrics().horizontalAdvance(titles.at(column)) + TitleMargins);
        }
        EXPECT_EQ(shown, titles.size());
    }
}

TEST_F(InquiryScreen, TabLeavesTheResultAndAltAndANumberTurnsThePage)
{
    ASSERT_TRUE(start());
    page(QStringLiteral("pgBody"), 0);
    pressKeys(QStringLiteral("F9"));
    auto& pages = component<QTabWidget>(QStringLiteral("pgBody"));
    QWidget* grid = component(QStringLiteral("gdMain"));
    ASSERT_EQ(pages.currentIndex(), ResultPage);
    ASSERT_EQ(QApplication::focusWidget(), grid);

    pressKeys(QStringLiteral("Tab"));
    EXPECT_NE(QApplication::focusWidget(), grid);
    EXPECT_EQ(pages.currentIndex(), ResultPage);

    pressKeys(QStringLiteral("gdMain"), QStringLiteral("Alt+2"));
    EXPECT_EQ(pages.currentIndex(), 1);
}

TEST_F(InquiryScreen, AltAndThePageNumberShowsThePage)
{
    ASSERT_TRUE(start());
    auto& pages = component<QTabWidget>(QStringLiteral("pgBody"));
    pressKeys(QStringLiteral("Alt+3"));
    EXPECT_EQ(pages.currentIndex(), 2);
    EXPECT_EQ(pages.tabToolTip(2), "Alt+3");

    // The result page has nothing to show before a query.
    pressKeys(QStringLiteral("Alt+8"));
    EXPECT_EQ(pages.currentIndex(), 2);

    pressKeys(QStringLiteral("F9"));
    pressKeys(QStringLiteral("Alt+1"));
    EXPECT_EQ(pages.currentIndex(), 0);
    pressKeys(QStringLiteral("Alt+8"));
    EXPECT_EQ(pages.currentIndex(), ResultPage);
}

TEST_F(InquiryScreen, TheStatusBarCountsTheResultOnTheResultPageOnly)
{
    ASSERT_TRUE(start());
    const auto counter = [this] { return component<QLabel>(QStringLiteral("StatusPanel1")).text(); };
    page(QStringLiteral("pgBody"), 0);
    EXPECT_EQ(counter(), "");

    pressKeys(QStringLiteral("F9"));
    EXPECT_EQ(counter(), "查询结果笔数 1/16");
    pressKeys(QStringLiteral("gdMain"), QStringLiteral("Down"));
    pressKeys(QStringLiteral("Down"));
    EXPECT_EQ(counter(), "查询结果笔数 3/16");

    page(QStringLiteral("pgBody"), 2);
    EXPECT_EQ(counter(), "");
}

struct LanguageRow {
    const char* name;
    int uiCodePage;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* ok;
    const char* cancel;
};

class InquiryLanguage : public kvtest::StartedModule, public ::testing::WithParamInterface<LanguageRow> {};

TEST_P(InquiryLanguage, CalendarsAndBoxButtonsSpeakTheInterfaceLanguage)
{
    kvtest::InstallationLayout layout = demoLayout();
    layout.uiCodePage = GetParam().uiCodePage;
    install(layout);
    ASSERT_TRUE(start());

    // A date edit's calendar and the work centre's date window inherit this.
    const QLocale locale = component(QStringLiteral("sp01.from"))->locale();
    EXPECT_EQ(locale.language(), GetParam().language);
    EXPECT_EQ(locale.territory(), GetParam().territory);

    kv::MessageRequest box;
    box.buttons = {kv::DialogButton::OK, kv::DialogButton::Cancel};
    EXPECT_EQ(box.captionOf(kv::DialogButton::OK), GetParam().ok);
    EXPECT_EQ(box.captionOf(kv::DialogButton::Cancel), GetParam().cancel);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, InquiryLanguage,
    ::testing::Values(LanguageRow{"Simplified", 936, QLocale::Chinese, QLocale::China, "确定", "取消"},
                      LanguageRow{"Traditional", 950, QLocale::Chinese, QLocale::Taiwan, "確定", "取消"},
                      LanguageRow{"English", 437, QLocale::English, QLocale::UnitedStates, "OK", "Cancel"}),
    [](const ::testing::TestParamInfo<LanguageRow>& row) { return std::string(row.param.name); });

} // namespace
