// DayWindow: the work centre's date window, a calendar opened on a given day
// ("YYYYMMDD"; today when the text is no date). Enter or a double click takes
// the current day, Esc cancels; the answer is "YYYYMMDD".
#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace kvshell {

class DayWindow : public QDialog {
    Q_OBJECT

public:
    explicit DayWindow(const QString& dayText, QWidget* parent = nullptr);

    QDate day() const;
    void setDay(const QDate& day);
    QString dayText() const { return day().toString(QStringLiteral("yyyyMMdd")); }
    // The day a text stands for; today when it is not a valid "YYYYMMDD".
    static QDate dayOf(const QString& text);

private:
    QCalendarWidget* calendar_ = nullptr;
};

} // namespace kvshell
