// TfrmKVDialog: the base of the framework's settings dialogs (the options dialog
// and its kind), owned by a module screen (TfrmRadical).
//
// At creation it takes the owner's broker, system settings SYS001 and SYS002 and
// caption, and converts its texts once. It answers F2, F3 and F4 (typed, or sent
// as lookup-request events 0x40A to 0x40C) with OnF2Key, OnF3Key and OnF4Key,
// which by default give the focus back to the control when it can take it, and
// moves the focus on with Enter outside grids and memos. Under a converting code
// page a bound TwwDBComboBox shows only the part of its selected item before the
// first tab. Execute shows the dialog modally through the dialog service.
//
// Life cycle as TKVForm: construct, FormCreate, Execute, Free. The broker stays
// the owner's.
#pragma once

#include "framework/forms/TKVForm.h"

class TBrokers;
class TfrmRadical;

class TfrmKVDialog : public TKVForm {
    Q_OBJECT

public:
    explicit TfrmKVDialog(TfrmRadical* owner);
    ~TfrmKVDialog() override;

    void FormCreate() override;

    virtual void OnF2Key(int key, QWidget* control);
    virtual void OnF3Key(int key, QWidget* control);
    virtual void OnF4Key(int key, QWidget* control);

    // Shows the dialog modally through the dialog service; the modal result.
    int Execute();

    int SYS001() const { return sys001_; }
    QString SYS002() const { return sys002_; }
    TBrokers* Brokers() const { return brokers_; }

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ShowComboDisplayParts();

    TfrmRadical* owner_;
    int sys001_ = 0;
    QString sys002_;
    TBrokers* brokers_ = nullptr;
};
