// A controller in a host of its own: a work-centre manager that reports a chosen
// interface version, a dialog service that records every box, and a record of the
// notification codes the controller sent.
#pragma once

#include "framework/forms/TfrmRadical.h"
#include "module/LibraryClasses.h"
#include "module/TDLLMTCtrller.h"
#include "platform/automation/Dispatch.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/BoxTexts.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace kvtest {

class FakeWorkCenter : public kv::DispatchObject {
public:
    explicit FakeWorkCenter(int version)
        : DispatchObject(QStringLiteral("TesselWorkCenter.Manager"))
    {
        addMethod(QStringLiteral("DependencyVersion"), [version](std::vector<kv::Variant>&) { return kv::Variant(version); });
        addMethod(QStringLiteral("GetMessage"), [](std::vector<kv::Variant>& arguments) {
            return kv::Variant(QStringLiteral("message ") + argument(arguments, 1).toString());
        });
        for (const char* service : {"Com_Validator", "Com_F2Window", "Com_Counter"})
            addProperty(QString::fromLatin1(service), [] { return kv::Variant(); });
    }
};

// Registers the bare form root for one scope: it starts without a server, so the
// controller's own rules can be tested apart from the module's form and its connection.
struct ScopedBareFormClass {
    frmRadicalClassRef saved = std::exchange(frmRadicalClass, &CreateFormOf<TfrmRadical>);
    ~ScopedBareFormClass() { frmRadicalClass = saved; }
};

class ControllerFixture : public ::testing::Test {
protected:
    // The controller is tested with the bare form root, which starts without a server;
    // the module's own form and its connection are the scripted sessions' business.
    ControllerFixture()
        : dialogsGuard_(dialogs)
    {
        controller->WorkCenter = kv::Variant(kv::DispatchPtr(workCenter));
        controller->OnNotify = [this, expected = controller.get()](std::int32_t code, TDLLBaseController* sender) {
            EXPECT_EQ(sender, expected);
            codes << code;
        };
    }

    // The start array a shell passes: user, company, database, window, parameter block.
    static kv::Variant startArray()
    {
        return kv::Variant::arrayOf({"U01", "C01", "DB01", 0, kv::Variant::createArray(0, -1)});
    }

    TfrmRadical* initForm()
    {
        EXPECT_EQ(controller->Init(startArray()), 0);
        codes.clear();
        dialogs.clear();
        return controller->Form();
    }

    QStringList boxTexts() const { return kvtest::boxTexts(dialogs); }

    // Declared in this order so that the controller, which may still notify while it
    // frees its form, goes first.
    kv::ScriptedDialogService dialogs;
    kv::ScopedDialogService dialogsGuard_;
    ScopedBareFormClass bareFormClass_;
    std::shared_ptr<FakeWorkCenter> workCenter = std::make_shared<FakeWorkCenter>(8000);
    QList<std::int32_t> codes;
    std::unique_ptr<TDLLMTCtrller> controller = std::make_unique<TDLLMTCtrller>();
};

} // namespace kvtest
