// The export's status window: the gauge counts steps up to its maximum and no
// further, hides for work of unknown length, takes the cancel click while the
// work runs, and keeps other windows from taking input while it shows.
#include "framework/forms/TfrmShowStatus.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(TfrmShowStatus, StepsCountUpToTheMaximumAndFinishShowsTheLast)
{
    TfrmShowStatus status;
    status.Start(QStringLiteral("查询结果转 Excel 文件进度"), 0, 3);
    EXPECT_TRUE(status.isVisible());
    EXPECT_TRUE(status.isModal());
    EXPECT_EQ(status.Label()->text(), "查询结果转 Excel 文件进度");
    EXPECT_EQ(status.windowTitle(), "查询结果转 Excel 文件进度");
    EXPECT_TRUE(status.StatusBar()->isVisibleTo(&status));
    for (int step = 0; step < 5; ++step)
        status.Step();
    EXPECT_EQ(status.Position(), 3);
    status.SetMaximum(4);
    status.Step();
    EXPECT_EQ(status.Position(), 4);
    status.Finish();
    EXPECT_EQ(status.StatusBar()->value(), 4);
    EXPECT_FALSE(status.isVisible());
}

TEST(TfrmShowStatus, WorkOfUnknownLengthHidesTheGauge)
{
    TfrmShowStatus status;
    status.Start(QStringLiteral("处理中"), 0, 0);
    EXPECT_FALSE(status.StatusBar()->isVisibleTo(&status));
    status.Finish();
}

TEST(TfrmShowStatus, TheCancelClickArrivesWhileTheWorkSteps)
{
    TfrmShowStatus status;
    status.Start(QStringLiteral("处理中"), 0, 100);
    EXPECT_EQ(status.CancelButton()->text(), "取消");
    QTimer::singleShot(0, &status, [&status] { status.CancelButton()->click(); });
    EXPECT_FALSE(status.Cancelled());
    status.Step();
    EXPECT_TRUE(status.Cancelled()) << "the first step lets the click through";
    EXPECT_FALSE(status.CancelButton()->isEnabled());
    status.Start(QStringLiteral("再来"), 0, 10);
    EXPECT_FALSE(status.Cancelled()) << "a new start begins uncancelled";
    status.Finish();
}

} // namespace
