/*
 * Shows a query's progress in a status bar through a stretching label and a permanent cancel
 * button, both created only when first needed. showProgress creates and updates them,
 * showCancelling disables the button, and finish removes the button and either deletes the label
 * or leaves it saying the query was cancelled.
 */
#include "framework/forms/QueryProgressLine.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>

namespace kv {

// The status bar is the parent, so this object goes when the status bar does.
QueryProgressLine::QueryProgressLine(QStatusBar& status, Texts texts) : QObject(&status), status_(status), texts_(std::move(texts))
{
}

QueryProgressLine::~QueryProgressLine()
{
    // Both are QPointers, so a widget the status bar has already deleted is null here and deleting
    // null does nothing.
    delete button_;
    delete panel_;
}

void QueryProgressLine::ensurePanel()
{
    if (panel_)
        return;
    panel_ = new QLabel(&status_);
    panel_->setObjectName(QStringLiteral("lblQueryProgress"));
    // Stretch 1 lets the label take the free width of the status bar.
    status_.addWidget(panel_, 1);
}

void QueryProgressLine::ensureShown(const std::function<void()>& cancel)
{
    ensurePanel();
    if (!button_) {
        button_ = new QPushButton(texts_.cancelButton, &status_);
        button_->setObjectName(QStringLiteral("btnCancelQuery"));
        button_->setFocusPolicy(Qt::NoFocus);
        // The cancel passed by the call that first creates the button is the one the button keeps;
        // later calls pass one that is not used.
        connect(button_, &QPushButton::clicked, this, [cancel] { cancel(); });
        status_.addPermanentWidget(button_);
    }
    panel_->show();
    button_->show();
}

void QueryProgressLine::showProgress(std::int64_t rows, double seconds, const std::function<void()>& cancel)
{
    ensureShown(cancel);
    const QString secondsText = QLocale::system().toString(seconds, 'f', 1);
    // With rows 12345 and 2.46 seconds, the reading text gets "12,345" (in an English-style
    // locale) and "2.5"; while no row has arrived, only the seconds are shown.
    panel_->setText(rows > 0 ? QString(texts_.reading).arg(QLocale::system().toString(qlonglong(rows)), secondsText)
                             : QString(texts_.waiting).arg(secondsText));
}

void QueryProgressLine::showCancelling()
{
    // Does nothing when no progress was ever shown.
    if (!panel_)
        return;
    panel_->setText(texts_.cancelling);
    if (button_)
        button_->setEnabled(false);
}

void QueryProgressLine::finish(bool cancelled)
{
    if (QPushButton* button = button_) {
        // The button may be the one whose click ended the query: it goes once
        // its click is over, and leaves the status bar at once.
        button_ = nullptr;
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
    if (!cancelled) {
        // An uncancelled query leaves the status bar with neither widget.
        delete panel_;
        return;
    }
    // A query cancelled before any progress showed has no label yet, so one is made to carry the
    // message.
    ensurePanel();
    panel_->setText(texts_.cancelled);
    panel_->show();
}

} // namespace kv
