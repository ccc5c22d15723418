// TfrmSearchDlg: the search dialog form: the text to find (cbbText), the field to
// search (cbbFields, beside it the parallel list of field names), the options case
// sensitive and whole words only, the direction and the origin, and the buttons Next
// (default: Enter in the text runs it) and Close (Esc). It stays on top of its form.
//
// The form only shows and collects; TkvSearchDialog fills it and does the searching
// through OnFindNext and OnFieldPicked. Component names are those the dialog's texts
// and the scripted sessions use.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct TKvUserDialogInfo;

class TfrmSearchDlg : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSearchDlg(QWidget* parent = nullptr);

    // Sets every caption of the form from the texts.
    void ApplyCaptions(const TKvUserDialogInfo& info);
    // Passes every caption of the form, and its own, through convert.
    void ConvertCaptions(const std::function<QString(const QString&)>& convert);
    // Fills the field list: labels shown, names kept beside; selects the first entry.
    void SetFields(const QStringList& displayLabels, const QStringList& fieldNames);
    // The name of the field selected, empty when none.
    QString SelectedFieldName() const;
    // Selects the entry of that field name; false when the list has none.
    bool SelectFieldName(const QString& fieldName);
    QString SearchText() const;

    std::function<void()> OnFindNext;
    std::function<void(int index)> OnFieldPicked;

    QLabel* lblSearchText;
    QComboBox* cbbText;
    QGroupBox* grpOptions;
    QCheckBox* chkCase;
    QCheckBox* chkWholeWords;
    QGroupBox* grpFields;
    QComboBox* cbbFields;
    QGroupBox* grpDirection;
    QRadioButton* rbForward;
    QRadioButton* rbBackward;
    QGroupBox* grpOrigin;
    QRadioButton* rbCursor;
    QRadioButton* rbBeginning;
    QPushButton* btnNext;
    QPushButton* btnClose;
    QStringList FieldNames;

private:
    void BuildLayout();
};
