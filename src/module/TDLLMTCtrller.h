// TDLLMTCtrller: the controller this module hands to its shell.
//
// It owns at most one module form at a time. Init creates the form through the
// library's form class, tells it the library's own path (from which the form
// derives its program id), checks the shell's interface version, gives the form's
// broker the shell's work-centre object, hooks the form's show, hide, close and
// destroy events (chaining the form's own handlers) and starts the form. The other
// operations restrict the form's commands, set its run mode and start condition,
// show it, and free it; each does nothing, or returns its no-form value, while no
// form is held.
//
// It assumes it runs on the thread that owns the QApplication, as the form does.
#pragma once

#include "framework/forms/TfrmRadical.h"
#include "moduleinterface/TDLLBaseController.h"

#include <QPointer>

class TDLLMTCtrller : public TDLLBaseController {
public:
    // The interface version of the work centre this controller is built against.
    static constexpr std::int32_t DependencyVersion = 8000;

    TDLLMTCtrller() = default;
    ~TDLLMTCtrller() override;

    void GetVersion(QString& value) override;
    std::int32_t GetVisible() override;
    void SetVisible(bool value) override;
    std::uintptr_t GetHandle() override;
    std::int32_t Init(const kv::Variant& param) override;
    std::int32_t SetCondition(const kv::Variant& param) override;
    std::int32_t SetRunMode(std::int32_t mode, std::uint32_t rights, const kv::Variant& param) override;
    void ShowModal(kv::Variant& value) override;
    void FreeForm(bool silent) override;
    std::int32_t GetSessionInfo(kv::Variant& info) override;
    bool IsFreed() override;

    void DoShow(QObject* sender) override;
    void DoHide(QObject* sender) override;
    void DoDestroy(QObject* sender) override;
    void DoClose(QObject* sender, int& action) override;

    TfrmRadical* Form() const { return form_; }

    // The form's CommandMask after the shell's rights: every form bit whose shell
    // bit is absent is cleared; bit 256 is never cleared.
    static int CommandMaskForRights(int commandMask, std::uint32_t rights);
    // The form's OpenMode for a shell run mode, and whether the mode keeps its argument.
    static int OpenModeForRunMode(std::int32_t mode);
    static bool RunModeKeepsArgument(std::int32_t mode);

private:
    void CreateForm();
    void CheckDependencyVersion();
    void HookFormEvents();
    void ForgetForm();

    // QPointer: the form may be deleted behind our back only through Free(), which
    // runs DoDestroy; the pointer is a safety net should a host delete it directly.
    QPointer<TfrmRadical> form_;
    bool hooked_ = false;
    TKVForm::NotifyEvent savedOnShow_;
    TKVForm::NotifyEvent savedOnHide_;
    TKVForm::NotifyEvent savedOnDestroy_;
    TKVForm::CloseEvent savedOnClose_;
};
