#include "module/TDLLMTCtrller.h"

#include "environment/ProfileReadScope.h"
#include "framework/data/TBrokers.h"
#include "module/LibraryClasses.h"
#include "module/ModuleLibrary.h"
#include "platform/automation/AutomationError.h"
#include "platform/ui/DialogService.h"

#include <array>
#include <utility>

namespace {

const QString programTooOld = QStringLiteral("This program's version is too old, please update.");
const QString workCenterTooOld = QStringLiteral("TesselWorkCenter version too old,please update.");
const QString handshakeFailed = QStringLiteral("TesselWorkCenter version too old,please update!");

// The controller class is registered as soon as the library is loaded.
const bool controllerClassRegistered = [] {
    DLLControllerClass = &CreateControllerOf<TDLLMTCtrller>;
    return true;
}();

// A plain message box, as the library shows it: no icon, the library's name as caption.
void ShowLibraryMessage(const QString& text)
{
    kv::DialogService::showText(kv::DialogType::Custom, kv::ModuleLibrary::title(), text);
}

// Shell right -> form command bit it guards. The shell numbers delete and edit the
// other way round from the form.
constexpr std::array<std::pair<std::uint32_t, int>, 8> rightToCommandBit{{
    {0x01, 0x01}, {0x02, 0x08}, {0x04, 0x04}, {0x08, 0x02},
    {0x10, 0x10}, {0x20, 0x20}, {0x40, 0x40}, {0x80, 0x80},
}};

} // namespace

TDLLMTCtrller::~TDLLMTCtrller()
{
    if (form_)
        FreeForm(false);
}

void TDLLMTCtrller::GetVersion(QString& value)
{
    if (form_)
        value = form_->VersionString();
}

std::int32_t TDLLMTCtrller::GetVisible()
{
    return form_ && form_->isVisible() ? -1 : 0;
}

void TDLLMTCtrller::SetVisible(bool value)
{
    if (!form_)
        return;
    const kv::ProfileReadScope profileReadOnce;   // the first show reads the profile for its grid views
    form_->setVisible(value);
    if (!value)
        return;
    if (form_->isMinimized())
        form_->showNormal();
    form_->raise();
    form_->activateWindow();
}

std::uintptr_t TDLLMTCtrller::GetHandle()
{
    return form_ ? std::uintptr_t(form_->winId()) : 0;
}

std::int32_t TDLLMTCtrller::Init(const kv::Variant& param)
{
    // Building and starting the form reads the client profile for each language
    // file, converter and connection: once is enough.
    const kv::ProfileReadScope profileReadOnce;
    std::int32_t result = -1;
    if (!form_) {
        CreateForm();
        CheckDependencyVersion();
        form_->Brokers()->Manager = WorkCenter;
        DoCreated();
    }
    HookFormEvents();
    if (form_->InitializeForm(param))
        result = 0;
    return result;
}

void TDLLMTCtrller::CreateForm()
{
    if (!frmRadicalClass)
        throw kv::AutomationError(QStringLiteral("KVT DLL Internal Error :\rNot Assign \"frmRadicalClass\" varible"));
    form_ = frmRadicalClass(nullptr);
    form_->SetModuleFileName(kv::ModuleLibrary::path());
}

// Only a work centre of exactly our interface version passes. A failed check shows
// its own box and then the general one; a work centre that cannot be asked at all
// shows only the general one.
void TDLLMTCtrller::CheckDependencyVersion()
{
    try {
        const std::int32_t version = WorkCenter.call(QStringLiteral("DependencyVersion")).toInt();
        if (DependencyVersion < version) {
            ShowLibraryMessage(programTooOld);
            throw kv::AutomationError(programTooOld);
        }
        if (DependencyVersion > version) {
            ShowLibraryMessage(workCenterTooOld);
            throw kv::AutomationError(workCenterTooOld);
        }
    } catch (const std::exception& error) {
        ShowLibraryMessage(handshakeFailed);
        throw kv::AutomationError(handshakeFailed + QString::fromUtf8(error.what()));
    }
}

// The hooks stay until the form is destroyed. A second Init on the same form must
// not hook again: the saved handler would then be our own hook, calling itself.
void TDLLMTCtrller::HookFormEvents()
{
    if (hooked_)
        return;
    hooked_ = true;
    savedOnShow_ = std::exchange(form_->OnShow, [this](QObject* sender) { DoShow(sender); });
    savedOnHide_ = std::exchange(form_->OnHide, [this](QObject* sender) { DoHide(sender); });
    savedOnDestroy_ = std::exchange(form_->OnDestroy, [this](QObject* sender) { DoDestroy(sender); });
    savedOnClose_ = std::exchange(form_->OnClose, [this](QObject* sender, TCloseAction& action) {
        int code = action;
        DoClose(sender, code);
        action = TCloseAction(code);
    });
}

std::int32_t TDLLMTCtrller::SetCondition(const kv::Variant& param)
{
    if (!form_ || !param.isArray())
        return -1;
    try {
        const kv::Variant& condition = param[1];
        if (condition.isArray()) {
            const QString where = condition[0].toString();
            const kv::Variant argument = condition[1];
            form_->SetStartWhere(where);
            form_->SetConditionArgument(argument);
        } else {
            form_->SetStartWhere(condition.toString());
        }
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

int TDLLMTCtrller::CommandMaskForRights(int commandMask, std::uint32_t rights)
{
    for (const auto& [right, commandBit] : rightToCommandBit)
        if (!(rights & right))
            commandMask &= ~commandBit;
    return commandMask;
}

int TDLLMTCtrller::OpenModeForRunMode(std::int32_t mode)
{
    switch (mode) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 8:
        return mode;
    case 10:
        return 9;
    case 12:
        return 10;
    case 13:
        return 11;
    default:
        return 0;
    }
}

bool TDLLMTCtrller::RunModeKeepsArgument(std::int32_t mode)
{
    return mode == 7 || mode == 8 || mode == 10;
}

std::int32_t TDLLMTCtrller::SetRunMode(std::int32_t mode, std::uint32_t rights, const kv::Variant& param)
{
    if (!form_)
        return -1;
    form_->SetCommandMask(CommandMaskForRights(form_->CommandMask(), rights));
    form_->UpdateCommandStates();
    form_->SetOpenMode(OpenModeForRunMode(mode));
    if (RunModeKeepsArgument(mode))
        form_->SetRunModeArgument(param);
    return 0;
}

void TDLLMTCtrller::ShowModal(kv::Variant& value)
{
    if (!form_)
        return;
    form_->ShowModal();
    // A form that freed itself while modal has already handed over its result.
    value = form_ ? form_->ResultValue() : ResultValue;
    FreeForm(false);
}

void TDLLMTCtrller::FreeForm(bool silent)
{
    if (!form_ || form_->IsDestroying())
        return;
    TfrmRadical* form = form_;
    if (!silent) {
        // The form closes as when the user closes it: its own close handling
        // first, then its OnClose handler and code 320.
        TCloseAction closeAction = caFree;
        form->HandleClose(closeAction);
        int action = closeAction;
        DoClose(form, action);
    }
    if (!hooked_) {
        // A form freed before its events were hooked never reaches DoDestroy.
        ForgetForm();
        form->Free();
        return;
    }
    // DoDestroy forgets the form and sends code 304 as its last step; the shell
    // may free this controller then, so nothing may follow here.
    form->Free();
}

std::int32_t TDLLMTCtrller::GetSessionInfo(kv::Variant& info)
{
    if (!form_)
        return -1;
    const TBrokers* brokers = form_->Brokers();
    kv::Variant session = kv::Variant::createArray(0, 3);
    session[0] = brokers->UserID;
    session[1] = brokers->Company;
    session[2] = brokers->ProgramID.toUpper();
    session[3] = brokers->ProgramName;
    info = session;
    return 0;
}

bool TDLLMTCtrller::IsFreed()
{
    return !form_;
}

void TDLLMTCtrller::DoShow(QObject* sender)
{
    if (savedOnShow_)
        savedOnShow_(sender);
    DoNotify(ncShown);
}

void TDLLMTCtrller::DoHide(QObject* sender)
{
    if (savedOnHide_)
        savedOnHide_(sender);
    DoNotify(ncHidden);
}

void TDLLMTCtrller::DoDestroy(QObject* sender)
{
    const bool held = form_;
    if (held) {
        ResultCode = form_->ResultCode();
        ResultValue = form_->ResultValue();
        if (savedOnDestroy_)
            savedOnDestroy_(sender);
    }
    ForgetForm();
    // Last: a shell may free this controller when it hears of the destruction.
    if (held)
        DoNotify(ncDestroyed);
}

void TDLLMTCtrller::DoClose(QObject* sender, int& action)
{
    if (savedOnClose_) {
        TCloseAction closeAction = TCloseAction(action);
        savedOnClose_(sender, closeAction);
        action = closeAction;
    }
    DoNotify(ncClosed);
}

void TDLLMTCtrller::ForgetForm()
{
    form_ = nullptr;
    hooked_ = false;
    savedOnShow_ = nullptr;
    savedOnHide_ = nullptr;
    savedOnDestroy_ = nullptr;
    savedOnClose_ = nullptr;
}
