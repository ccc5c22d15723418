// TColorQBEForm: the colour filter "颜色筛选", where the user switches single
// colour conditions, or colour management as a whole, on and off.
//
// It holds a copy of one component's conditions: one check box per condition
// ("chkColor0", "chkColor1", ...) in the scroll box boxMain, captioned with the
// condition's msg and shown in its colours (an unreadable colour is left out, a
// text in the background's colour shows in the complement),
// and above them chkColorManage "启用颜色管理". Unchecking chkColorManage
// disables boxMain and unchecks every condition. Show runs the dialog modally
// through the dialog service; on OK it copies the flags back into the caller's
// conditions and, when colour management was switched, stores the new state as
// the user's setting "InputSettings003/IsColorManage" of the program (a failure
// to store is not the user's concern and is swallowed).
//
// Owned by the form that colours (a child widget); the broker stays the form's.
#pragma once

#include "framework/forms/TKVForm.h"
#include "output/TColorConditions.h"

#include <QList>

class QCheckBox;
class QPushButton;
class QScrollArea;
class TBrokers;

class TColorQBEForm : public TKVForm {
    Q_OBJECT

public:
    TColorQBEForm(QWidget* owner, TBrokers* brokers, const TColorConditions& conditions);
    ~TColorQBEForm() override;

    void FormCreate() override;

    // Shows the dialog with colour management `enabled` and the flags of
    // `conditions`; true on OK, with `enabled` and the flags as the user left them.
    bool Show(bool& enabled, TColorConditions& conditions);

    QWidget* pnlHead = nullptr;
    QCheckBox* chkColorManage = nullptr;
    QScrollArea* boxMain = nullptr;
    QPushButton* BBOK = nullptr;
    QPushButton* BBCancel = nullptr;

protected:
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void CreateComponents();
    void CreateConditionBoxes();
    static void ShowConditionColours(QCheckBox& box, const TColorCondition& condition);
    void chkColorManageClick();
    void StoreColorManage(bool enabled);

    TBrokers* brokers_;
    TColorConditions conditions_;
    QList<QCheckBox*> boxes_;
};
