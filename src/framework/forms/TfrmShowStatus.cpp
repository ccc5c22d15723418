/*
 * Builds and drives the progress window. The constructor lays out the label, the gauge and the
 * cancel button. Start resets the count and the flags, then shows the window centred on the
 * primary screen. Step counts work and only now and then hands control to the event loop through
 * ShowProgress. Finish shows the final count and closes the window. A cancel click only sets a
 * flag, which the caller reads between steps.
 */
#include "framework/forms/TfrmShowStatus.h"

#include "environment/TCodeConverter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// How long the gauge and the cancel button may go unattended, in milliseconds.
constexpr qint64 RefreshInterval = 100;

} // namespace

TfrmShowStatus::TfrmShowStatus(QWidget* owner)
    : TfrmRadical(owner)
{
    setObjectName(QStringLiteral("frmShowStatus"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::ApplicationModal);
    SetCaption(QStringLiteral("Status"));

    label_ = new QLabel(QStringLiteral("处理进度"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    statusBar_ = new QProgressBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setTextVisible(false);
    statusBar_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
    cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
    cancelButton_->setObjectName(QStringLiteral("btnCancel"));
    // The click only records the request and disables the button, so a second click changes
    // nothing. The work sees the request through Cancelled once its next Step has processed
    // events.
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        cancelButton_->setEnabled(false);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(statusBar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

void TfrmShowStatus::FormCreate()
{
    TfrmRadical::FormCreate();
}

void TfrmShowStatus::Start(const QString& text, int minimum, int maximum)
{
    const QString shown = KvConverter() ? KvConverter()->ToDisplayText(text) : text;
    SetCaption(shown);
    label_->setText(shown);
    // qMax keeps the range from being inverted: Start with minimum 10 and maximum 5 gives a range
    // of 10 to 10.
    statusBar_->setRange(minimum, qMax(minimum, maximum));
    statusBar_->setValue(minimum);
    // Only 0 to 0 hides the gauge; a range such as 5 to 5 still shows it.
    statusBar_->setVisible(minimum != 0 || maximum != 0);
    position_ = minimum;
    cancelled_ = false;
    // Clearing shownOnce_ makes the first Step after each Start show progress at once, whatever
    // the timer says.
    shownOnce_ = false;
    cancelButton_->setEnabled(true);
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // repaint paints at once, so the window is drawn before the caller's work keeps the event loop
    // busy.
    repaint();
    sinceShown_.start();
}

void TfrmShowStatus::Step()
{
    // The position stops at the maximum, so extra Steps past the range leave the gauge full
    // instead of overflowing it.
    if (position_ < statusBar_->maximum())
        ++position_;
    // Example: with one Step every 5 ms, events are processed at the first step and then about
    // once every 20 steps.
    if (!shownOnce_ || sinceShown_.elapsed() >= RefreshInterval)
        ShowProgress();
}

void TfrmShowStatus::SetMaximum(int maximum)
{
    // Same clamp as Start: a maximum below the minimum becomes the minimum. position_ is left as
    // it is.
    statusBar_->setMaximum(qMax(statusBar_->minimum(), maximum));
}

// The gauge catches up, the window repaints and a click on "取消" arrives.
void TfrmShowStatus::ShowProgress()
{
    shownOnce_ = true;
    statusBar_->setValue(position_);
    // The cancel click and repaints are delivered only here; between these calls the window does
    // not respond.
    QCoreApplication::processEvents();
    sinceShown_.restart();
}

void TfrmShowStatus::Finish()
{
    // The last steps may fall inside the refresh interval, so the final position is set before
    // closing.
    statusBar_->setValue(position_);
    close();
}
