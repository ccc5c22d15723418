/*
 * Builds the date edit on TDBMaskEdit with a tool button laid into its right edge. The button and
 * Alt+Down both go through RunDialog, which does nothing unless CanEdit allows it, then calls
 * OnCustomDlg or opens a calendar popup. A picked date becomes text in dateFormat_ and is written
 * with MarkModified and UpdateRecord. A right text margin as wide as the button keeps typed text
 * from running under it.
 */
#include "controls/TwwDBComboDlg.h"


#include <QCalendarWidget>
#include <QKeyEvent>
#include <QToolButton>

TwwDBComboDlg::TwwDBComboDlg(QWidget* parent) : TDBMaskEdit(parent), button_(new QToolButton(this))
{
    button_->setObjectName(QStringLiteral("Button"));
    button_->setText(QStringLiteral("…"));
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setEnabled(false);
    connect(button_, &QToolButton::clicked, this, [this] { RunDialog(); });
    setTextMargins(0, 0, sizeHint().height(), 0);
}

bool TwwDBComboDlg::ButtonVisible() const
{
    return !button_->isHidden();
}

void TwwDBComboDlg::SetButtonVisible(bool visible)
{
    button_->setVisible(visible);
    // A hidden button gives its margin back to the text.
    setTextMargins(0, 0, visible ? height() : 0, 0);
}

void TwwDBComboDlg::ApplyEditable(bool editable)
{
    TDBMaskEdit::ApplyEditable(editable);
    button_->setEnabled(editable);
}

void TwwDBComboDlg::resizeEvent(QResizeEvent* event)
{
    TDBMaskEdit::resizeEvent(event);
    const int side = height();
    // The button is a square as tall as the edit, pinned to its right edge: a 120 by 22 edit puts
    // it at x 98, 22 by 22.
    button_->setGeometry(width() - side, 0, side, side);
    if (ButtonVisible())
        setTextMargins(0, 0, side, 0);
}

void TwwDBComboDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) {
        RunDialog();
        return;
    }
    TDBMaskEdit::keyPressEvent(event);
}

void TwwDBComboDlg::RunDialog()
{
    if (!CanEdit())
        return;
    if (OnCustomDlg) {
        OnCustomDlg(*this);
        return;
    }
    showCalendar();
}

bool TwwDBComboDlg::PickDate(const QDate& date)
{
    if (!CanEdit() || !date.isValid())
        return false;
    setText(date.toString(dateFormat_));
    MarkModified();
    return UpdateRecord();
}

void TwwDBComboDlg::showCalendar()
{
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    // A text that does not parse in dateFormat_, such as an empty one, leaves the calendar on its
    // own default date.
    const QDate shown = QDate::fromString(text().trimmed(), dateFormat_);
    if (shown.isValid())
        calendar->setSelectedDate(shown);
    connect(calendar, &QCalendarWidget::activated, this, [this, calendar](const QDate& date) {
        calendar->close();
        PickDate(date);
    });
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}
