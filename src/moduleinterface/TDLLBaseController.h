// TDLLBaseController: what a host shell holds of this module.
//
// The shell gets one from the library's export GetController(), writes its
// work-centre object into WorkCenter and its notification sink into OnNotify, and
// then drives the module only through the virtual operations below, which it calls
// by position: their declaration order is the slot order the shell is compiled
// against, so new operations go after slot 17, never between. Operations 0 to 10
// are the concrete controller's; 11 to 17 are implemented here so that every
// controller reports the same notification codes.
//
// This header depends on nothing but the automation Variant (and Qt Core through
// it), so a shell that links only the automation library can include it. It knows
// nothing of forms; the form-holding controller is TDLLMTCtrller, inside the module.
//
// Results: 0 for success, -1 for failure or when no form is held. Errors that a
// shell must see (a missing class, a failed version handshake) are thrown as
// exceptions derived from std::exception with the user-visible text as message.
#pragma once

#include "platform/automation/Variant.h"

#include <QString>
#include <cstdint>
#include <functional>

class QObject;

// Codes passed to OnNotify.
enum TDLLNotifyCode : std::int32_t {
    ncCreated = 0x100,    // Init created the form and passed the version handshake
    ncShown = 0x110,      // after the form's own OnShow handler
    ncHidden = 0x120,     // after the form's own OnHide handler
    ncDestroyed = 0x130,  // after the form's own OnDestroy; ResultCode and ResultValue are filled
    ncClosed = 0x140,     // after the form's own OnClose, or when FreeForm is about to free it
};

class TDLLBaseController {
public:
    using NotifyEvent = std::function<void(std::int32_t code, TDLLBaseController* controller)>;

    TDLLBaseController() = default;
    TDLLBaseController(const TDLLBaseController&) = delete;
    TDLLBaseController& operator=(const TDLLBaseController&) = delete;

    // Fields the shell reads and writes directly, in this order.
    kv::Variant WorkCenter;        // the shell's work-centre manager (a dispatch object)
    std::int32_t ResultCode = 0;   // the form's result code, copied when it is destroyed
    kv::Variant ResultValue;       // the form's result value, copied when it is destroyed
    NotifyEvent OnNotify;          // unassigned: notifications are dropped

    // Slot 0: the form's version string; `value` is left untouched without a form.
    virtual void GetVersion(QString& value) = 0;
    // Slot 1: -1 when a form exists and is visible, else 0.
    virtual std::int32_t GetVisible() = 0;
    // Slot 2: shows (restoring a minimised window and raising it) or hides the form.
    virtual void SetVisible(bool value) = 0;
    // Slot 3: the form's native window id, created on demand; 0 without a form.
    virtual std::uintptr_t GetHandle() = 0;
    // Slot 4: creates and starts the form from the session parameter array.
    virtual std::int32_t Init(const kv::Variant& param) = 0;
    // Slot 5: hands the form its initial condition: [unused, text] or [unused, [text, argument]].
    virtual std::int32_t SetCondition(const kv::Variant& param) = 0;
    // Slot 6: removes the commands whose shell rights are absent and sets the run mode.
    virtual std::int32_t SetRunMode(std::int32_t mode, std::uint32_t rights, const kv::Variant& param) = 0;
    // Slot 7: shows the form modally, returns its result value, then frees it.
    virtual void ShowModal(kv::Variant& value) = 0;
    // Slot 8: frees the form; unless silent, its close handler runs first (code 320).
    virtual void FreeForm(bool silent) = 0;
    // Slot 9: [UserID, Company, ProgramID, ProgramName] of the form's broker.
    virtual std::int32_t GetSessionInfo(kv::Variant& info) = 0;
    // Slot 10: true when no form is held.
    virtual bool IsFreed() = 0;

    // Slot 11
    virtual void DoCreated() { DoNotify(ncCreated); }
    // Slots 12 to 15 become the form's event handlers in the concrete controller,
    // which chains the form's own handlers before sending the code. `action` is the
    // form's close action as a number, so that this header needs no form type.
    virtual void DoShow(QObject* sender) { DoNotify(ncShown); }
    virtual void DoHide(QObject* sender) { DoNotify(ncHidden); }
    virtual void DoDestroy(QObject* sender) { DoNotify(ncDestroyed); }
    virtual void DoClose(QObject* sender, int& action) { DoNotify(ncClosed); }
    // Slot 16
    // The sink may free this controller: it is called through a copy, and
    // nothing of the controller is touched after it.
    virtual void DoNotify(std::int32_t code)
    {
        if (const NotifyEvent notify = OnNotify)
            notify(code, this);
    }
    // Slot 17: reserved.
    virtual void Reserved() {}

    // Declared after the slots so that it does not move them.
    virtual ~TDLLBaseController() = default;
};

// The library's one export: a new controller on every call (the caller frees it).
extern "C" {
using GetControllerFunction = TDLLBaseController* (*)();
__attribute__((visibility("default"))) TDLLBaseController* GetController();
}
