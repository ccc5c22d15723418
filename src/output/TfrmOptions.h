// TfrmOptions: the options dialog ("选项") of a module screen. Its general page
// switches four input behaviours (continue with a new record after saving, go
// to the first page when modifying, colour management, fuzzy input; the last
// two take effect at the next opening); its display page sets how quantities
// ("数值") and amounts ("金额") are shown (thousands separators, trailing
// zeros), each with an example of 9999999.9 in the chosen format.
//
// The settings live on the server, per user, read and written through the
// broker's counter calls "GetUserDefine" and "SetUserDefine" (OptionSettings
// says under which program code and key each is kept). Showing reads them;
// OK writes only what the user changed: nothing changed, no call. A call that
// fails does not stop the others; the user is told which settings were not
// kept. Cancel writes nothing.
//
// The owner is a module screen; its broker, and for a browse form its user
// settings and the amount decimals of the company currency, are used (2 decimals
// otherwise). What the screen does with the chosen settings is the caller's
// business (Values() after an OK). GUI thread only.
#pragma once

#include "framework/forms/TfrmKVDialog.h"
#include "output/OptionSettings.h"

class QCheckBox;
class TfrmBase;
class TfrmSingle;
class QLabel;
class QListWidget;
class QTabWidget;
class QToolButton;

class TfrmOptions : public TfrmKVDialog {
    Q_OBJECT

public:
    explicit TfrmOptions(TfrmRadical* owner);
    ~TfrmOptions() override;

    void FormCreate() override;

    // What the boxes show now.
    kv::OptionSettings Values() const;
    // What they showed when the dialog opened.
    const kv::OptionSettings& OpeningValues() const { return opening_; }
    // Decimals of the amount example.
    int MoneyDecimals() const { return moneyDecimals_; }

    void btnOKClick();
    void btnCancelClick();

protected:
    void FormShow() override;

private:
    void BuildGeneralPage(QTabWidget* pages);
    void BuildDisplayPage(QTabWidget* pages);
    void BuildButtons();
    void LoadSettings();
    void ShowValues(const kv::OptionSettings& values);
    void RefreshExamples();
    void lstTypeClick();
    void ReportUnsaved(const QStringList& failures);

    // The screen whose settings the dialog shows; not parent(), which is the
    // modal host while the dialog runs.
    TfrmBase* screen_ = nullptr;
    QCheckBox* chkKeepOnAdd_ = nullptr;
    QCheckBox* chkFocusPageOne_ = nullptr;
    QCheckBox* chkColorManage_ = nullptr;
    QCheckBox* chkFastInput_ = nullptr;
    QListWidget* lstType_ = nullptr;
    QWidget* pnlNumber_ = nullptr;
    QWidget* pnlMoney_ = nullptr;
    QCheckBox* chkNumberThousand_ = nullptr;
    QCheckBox* chkNumberAutoZero_ = nullptr;
    QCheckBox* chkMoneyThousand_ = nullptr;
    QCheckBox* chkMoneyAutoZero_ = nullptr;
    QLabel* lblNumberExample_ = nullptr;
    QLabel* lblMoneyExample_ = nullptr;
    kv::OptionSettings opening_;
    int moneyDecimals_ = 2;
};

namespace kv {

// The options entry of a single-head screen: shows the dialog over `screen`
// and, on OK, hands it the chosen settings (TfrmSingle::ApplyUserOptions).
// True on OK.
bool showOptions(TfrmSingle& screen);

} // namespace kv
