// TfrmDocuCondition: the dialog that asks for the name under which a query
// condition is saved ("方案名", at most 20 characters).
//
// It is owned by the query-by-example form; broker, code-page modes and caption
// come from the forms that own it (the broker from the nearest module screen up
// the owner chain). OK refuses a blank name ("方案名不可空白!"), looks the name up
// among the user's saved conditions of this program ("DOCUS", key "01") and, when
// it exists, asks whether to replace it ("此方案名已存在！是否将原来的方案替换为此方案?");
// a refusal or a declined replacement keeps the dialog open with the focus in
// the name. Messages go through the form's converter and the dialog service.
//
// AskConditionName runs the whole exchange modally through the dialog service and
// frees the dialog: the answer is [name as typed, replace flag] when confirmed,
// [""] when cancelled.
#pragma once

#include "framework/forms/TKVForm.h"
#include "platform/automation/Variant.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TBrokers;

class TfrmDocuCondition : public TKVForm {
    Q_OBJECT

public:
    explicit TfrmDocuCondition(QWidget* owner);
    ~TfrmDocuCondition() override;

    void FormCreate() override;

    // Asks for a condition name on behalf of `queryForm` (see above).
    static kv::Variant AskConditionName(QWidget* queryForm);

    bool Replace() const { return replace_; }
    QString ConditionName() const;
    TBrokers* Brokers() const { return brokers_; }
    int CodePageMode() const { return codePageMode_; }
    int ConversionFlag() const { return conversionFlag_; }

    QLabel* lblCondition = nullptr;
    QLineEdit* edConName = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void CreateComponents();
    void btnOkClick();
    void btnCancelClick();
    bool ConditionExists(const QString& name) const;
    void ReturnToName();

    bool replace_ = false;
    TBrokers* brokers_ = nullptr;
    int codePageMode_ = 0;
    int conversionFlag_ = 0;
};
