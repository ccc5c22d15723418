/*
 * Dialog around a calendar: the day comes in as text through dayOf and leaves through day() or
 * dayText(), and calendar activation accepts the dialog.
 */
#include "DayWindow.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

namespace kvshell {

DayWindow::DayWindow(const QString& dayText, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DayWindow"));
    setWindowTitle(QStringLiteral("日期快手"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("calDay"));
    calendar_->setGridVisible(true);
    calendar_->setSelectedDate(dayOf(dayText));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    // The calendar reports Enter and a double click as activation.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    setFocusProxy(calendar_);
}

QDate DayWindow::day() const
{
    return calendar_->selectedDate();
}

void DayWindow::setDay(const QDate& day)
{
    calendar_->setSelectedDate(day);
}

QDate DayWindow::dayOf(const QString& text)
{
    // The text is trimmed first; anything that is not an existing day in exactly this form, such
    // as month 13 or a day written with separators, yields today.
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? date : QDate::currentDate();
}

} // namespace kvshell
