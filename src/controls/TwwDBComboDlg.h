// TwwDBComboDlg: the date edit of the forms: a data-aware mask edit with a button
// at its right that opens a dialog. The button (and Alt+Down) runs OnCustomDlg when
// it is set; otherwise it opens a calendar on the field's date and writes the
// picked date, formatted with DateFormat (a Qt date format, default "yyyy/MM/dd"),
// through the field's set-text handler, as if the user had typed it.
//
// Forms hook OnExit to clear a date whose text holds nothing but separators;
// the control itself leaves that to them. The button is enabled only while the
// control is editable. Published: "DateFormat", "ButtonVisible".
#pragma once

#include "controls/TDBMaskEdit.h"

class QToolButton;

class TwwDBComboDlg : public TDBMaskEdit {
    Q_OBJECT
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE SetDateFormat)
    Q_PROPERTY(bool ButtonVisible READ ButtonVisible WRITE SetButtonVisible)

public:
    explicit TwwDBComboDlg(QWidget* parent = nullptr);

    QString DateFormat() const { return dateFormat_; }
    void SetDateFormat(const QString& format) { dateFormat_ = format; }
    bool ButtonVisible() const;
    void SetButtonVisible(bool visible);
    QToolButton* Button() const { return button_; }
    // What the button does: OnCustomDlg, else the calendar.
    void RunDialog();
    // Writes a picked date as typed text; false when the field refused it.
    bool PickDate(const QDate& date);

    ControlEvent OnCustomDlg;

protected:
    void ApplyEditable(bool editable) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCalendar();

    QToolButton* button_;
    QString dateFormat_ = QStringLiteral("yyyy/MM/dd");
};
