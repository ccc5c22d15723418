// FormController: a controller over a form of the test's own, as the shell's
// commands reach the module's form (GetHandle); nothing else of the controller
// does anything.
#pragma once

#include "moduleinterface/TDLLBaseController.h"

#include <QWidget>

namespace kvtest {

class FormController : public TDLLBaseController {
public:
    explicit FormController(QWidget& form) : form_(form) {}
    void GetVersion(QString&) override {}
    std::int32_t GetVisible() override { return form_.isVisible() ? -1 : 0; }
    void SetVisible(bool value) override { form_.setVisible(value); }
    std::uintptr_t GetHandle() override { return std::uintptr_t(form_.winId()); }
    std::int32_t Init(const kv::Variant&) override { return 0; }
    std::int32_t SetCondition(const kv::Variant&) override { return 0; }
    std::int32_t SetRunMode(std::int32_t, std::uint32_t, const kv::Variant&) override { return 0; }
    void ShowModal(kv::Variant&) override {}
    void FreeForm(bool) override {}
    std::int32_t GetSessionInfo(kv::Variant&) override { return 0; }
    bool IsFreed() override { return false; }

private:
    QWidget& form_;
};

} // namespace kvtest
