// A query that takes long, as the user meets it on the payables page of a
// supplier with a great many payables: after half a second the status bar
// shows its progress and a cancel button; Esc stops it; the result the user
// had (its rows, the record shown, its footer totals, the page) stays as it
// was, the status line says the query was cancelled, and the next query runs.
#include "support/module/StartedModule.h"

#include "shell/commands/FormCommands.h"

#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "framework/data/TdmKvQuery.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/WaitNotice.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/TfrmVenQ31.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTabWidget>
#include <cstdio>
#include <functional>

namespace {

using kv::server::DemoIdentity;

// Enough payables that their whole query runs well beyond half a second.
constexpr int bulkPayables = 200'000;

class LongQuery : public kvtest::StartedModule {
protected:
    // The inquiry on the bulk supplier's payables page, with one day's payables
    // queried: the result the user has before the long query.
    void startOnBulkSupplierWithOneDayQueried()
    {
        {
            kv::server::Database database(databasePath());
            kv::server::DemoData::addBulkPayables(database, bulkPayables);
        }
        ASSERT_TRUE(start());
        pressKeys(QStringLiteral("edMA001"), QStringLiteral("Ctrl+E"));
        pressKeys(QStringLiteral("Ctrl+E"));
        ASSERT_EQ(component<QLineEdit>(QStringLiteral("edMA001")).text(), QLatin1String(DemoIdentity::bulkSupplier));
        page(QStringLiteral("pgBody"), 0);
        set(QStringLiteral("sp01.from"), QStringLiteral("2023/01/01"));
        set(QStringLiteral("sp01.to"), QStringLiteral("2023/01/01"));
        pressKeys(QStringLiteral("F9"));
        ASSERT_EQ(boxes(), QStringList());
        ASSERT_GT(result().RecordCount(), 0);
        result().MoveBy(2);
    }

    TClientDataSet& result() { return *dataModule().cdsBody(); }
    QStringList statusTexts()
    {
        QStringList texts;
        for (const QLabel* panel : form().findChild<QStatusBar*>()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            texts << panel->text();
        return texts;
    }
    QString footerTotal() { return component<QLineEdit>(QStringLiteral("edTA003C2")).text(); }
    // The status bar's texts with the result counter, which shows on the result
    // page only, as given.
    static QStringList withResultCounter(QStringList texts, const QString& counter)
    {
        texts[1] = counter;
        return texts;
    }

    // The whole range again, then F9: the query that takes long.
    void queryEveryDay(const std::function<void()>& whileWaiting)
    {
        page(QStringLiteral("pgBody"), 0);
        set(QStringLiteral("sp01.from"), QString());
        set(QStringLiteral("sp01.to"), QString());
        kv::WaitWatcher previous = kv::setWaitWatcher(whileWaiting);
        const auto restore = qScopeGuard([&previous] { kv::setWaitWatcher(std::move(previous)); });
        pressKeys(QStringLiteral("F9"));
    }
};

TEST_F(LongQuery, EscStopsItAndTheResultStaysAsItWas)
{
    startOnBulkSupplierWithOneDayQueried();
    const int records = result().RecordCount();
    const int current = result().RecNo();
    const QString total = footerTotal();
    const QStringList statusBefore = statusTexts();

    QStringList shownWhileWaiting;
    bool buttonShown = false;
    QElapsedTimer sinceEsc;
    queryEveryDay([&] {
        shownWhileWaiting = statusTexts();
        const auto* button = form().findChild<QPushButton*>(QStringLiteral("btnCancelQuery"));
        buttonShown = button && button->isVisible() && button->isEnabled() && button->text() == QStringLiteral("取消(Esc)");
        sinceEsc.start();
        kvshell::FormCommands::sendKeys(QApplication::focusWidget(), QStringLiteral("Escape"));
    });
    const qint64 stopping = sinceEsc.elapsed();

    ASSERT_FALSE(shownWhileWaiting.isEmpty()) << "the long query showed no progress";
    EXPECT_TRUE(shownWhileWaiting.last().startsWith(QStringLiteral("正在查询... "))) << shownWhileWaiting.join('|').toStdString();
    EXPECT_TRUE(buttonShown);
    std::printf("Esc to the query stopped: %lld ms\n", static_cast<long long>(stopping));
    EXPECT_LT(stopping, 15'000);

    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(statusTexts(), withResultCounter(statusBefore, QString()) + QStringList{QStringLiteral("查询已取消.")});
    EXPECT_EQ(form().findChild<QPushButton*>(QStringLiteral("btnCancelQuery")), nullptr);
    EXPECT_EQ(result().RecordCount(), records);
    EXPECT_EQ(result().RecNo(), current);
    EXPECT_EQ(footerTotal(), total);
    EXPECT_EQ(component<QTabWidget>(QStringLiteral("pgBody")).currentIndex(), 0);
    EXPECT_TRUE(form().isVisible());

    // Nothing of the cancelled query is in the way of the next one.
    set(QStringLiteral("sp01.from"), QStringLiteral("2023/01/02"));
    set(QStringLiteral("sp01.to"), QStringLiteral("2023/01/02"));
    pressKeys(QStringLiteral("F9"));
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(result().RecordCount(), records);
    EXPECT_EQ(statusTexts(), withResultCounter(statusBefore, QStringLiteral("查询结果笔数 1/%1").arg(records)));
}

TEST_F(LongQuery, ClosingTheWindowWhileItWaitsCancelsItAndKeepsTheWindow)
{
    startOnBulkSupplierWithOneDayQueried();
    const int records = result().RecordCount();
    queryEveryDay([&] { form().close(); });
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(result().RecordCount(), records);
    EXPECT_EQ(statusTexts().value(statusTexts().size() - 1), QStringLiteral("查询已取消."));
}

// What the user sees while it runs, then its whole result: the progress goes
// when the query ends by itself.
TEST_F(LongQuery, AQueryLeftToRunShowsAllItsRowsAndClearsItsProgress)
{
    startOnBulkSupplierWithOneDayQueried();
    const QStringList statusBefore = statusTexts();
    bool progressShown = false;
    queryEveryDay([&] { progressShown = true; });
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(component<QTabWidget>(QStringLiteral("pgBody")).currentWidget()->objectName(), QStringLiteral("tsResult"));
    EXPECT_EQ(result().RecordCount(), bulkPayables);
    EXPECT_EQ(statusTexts(), withResultCounter(statusBefore, QStringLiteral("查询结果笔数 1/%1").arg(bulkPayables)));
}

} // namespace
