// Date and year-month condition controls: hooking their enter and exit
// handlers (keeping the ones they had), the entry masks on enter and the checks
// on exit.
#include "framework/forms/TfrmKvQuery.h"

#include "controls/TDataControl.h"
#include "controls/TYenMaskEdit.h"
#include "environment/TCodeConverter.h"
#include "framework/data/DateTextFormat.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmKvQuery.h"
#include "framework/forms/RangePanel.h"
#include "framework/rules/YearMonthEntryCheck.h"

#include <QGroupBox>
#include <QLineEdit>

namespace {

// Saved handlers are keyed by the control's object name plus one of these suffixes, so a control
// named edFrom keeps its own enter handler under "edFrom.OnEnter.Code".
const QString EnterKey = QStringLiteral(".OnEnter.Code");
const QString ExitKey = QStringLiteral(".OnExit.Code");

// The company's date kind as a range panel takes it: 1 to 5, any other number 0,
// text that is no number 1.
int dateStyleOf(const QString& sys001)
{
    // The text is trimmed before it is read, so " 4 " gives 4, while "4a" fails to parse and takes
    // the YYYYMMDD kind.
    bool numeric = false;
    const int kind = sys001.trimmed().toInt(&numeric);
    if (!numeric)
        return dt_YYYYMMDD;
    return kind >= dt_YYYYMMDD && kind <= dt_YYYMMDD ? kind : dt_NoneCare;
}

// A control's own enter and exit handlers, whatever their class keeps them as.
struct HandlerSlots {
    // Getter and setter pairs let the hook code save, replace and restore handlers the same way
    // for range panels, mask edits and data-aware controls.
    std::function<TfrmKvQuery::FieldHandler()> enter;
    std::function<void(TfrmKvQuery::FieldHandler)> setEnter;
    std::function<TfrmKvQuery::FieldHandler()> exit;
    std::function<void(TfrmKvQuery::FieldHandler)> setExit;
};

// The lambdas hold references to the control's own event members, so the returned slots are valid
// only while that control lives; the callers use them at once.
template <typename Event>
HandlerSlots slotsOf(Event& enter, Event& exit)
{
    return {[&enter] { return TfrmKvQuery::FieldHandler(enter); },
            [&enter](TfrmKvQuery::FieldHandler handler) { enter = std::move(handler); },
            [&exit] { return TfrmKvQuery::FieldHandler(exit); },
            [&exit](TfrmKvQuery::FieldHandler handler) { exit = std::move(handler); }};
}

// Data-aware controls pass themselves by reference; the form's handlers take a sender.
HandlerSlots dataControlSlots(TDataControl& control)
{
    // An empty event becomes an empty handler, so HookControls saves nothing for a control that
    // had no handler. The wrapper casts the sender to QWidget and passes it by reference.
    const auto wrap = [](const TDataControl::ControlEvent& event) -> TfrmKvQuery::FieldHandler {
        if (!event)
            return {};
        return [event](QObject* sender) { event(*static_cast<QWidget*>(sender)); };
    };
    // Restoring an empty handler leaves the data control with no event at all rather than an empty
    // wrapper.
    const auto unwrap = [](TfrmKvQuery::FieldHandler handler) -> TDataControl::ControlEvent {
        if (!handler)
            return {};
        return [handler = std::move(handler)](QWidget& sender) { handler(&sender); };
    };
    return {[&control, wrap] { return wrap(control.OnEnter); },
            [&control, unwrap](TfrmKvQuery::FieldHandler handler) { control.OnEnter = unwrap(std::move(handler)); },
            [&control, wrap] { return wrap(control.OnExit); },
            [&control, unwrap](TfrmKvQuery::FieldHandler handler) { control.OnExit = unwrap(std::move(handler)); }};
}

// The casts are tried in a fixed order, so a control matching more than one kind is treated by the
// first match. A plain QLineEdit matches none and gets std::nullopt.
std::optional<HandlerSlots> handlerSlotsOf(QWidget* control)
{
    if (auto* panel = dynamic_cast<kv::RangePanel*>(control))
        return slotsOf(panel->EnterHandler(), panel->ExitHandler());
    if (auto* maskEdit = qobject_cast<TYenMaskEdit*>(control))
        return slotsOf(maskEdit->OnEnter, maskEdit->OnExit);
    if (auto* dataControl = dynamic_cast<TDataControl*>(control))
        return dataControlSlots(*dataControl);
    return std::nullopt;
}

// Names compare without regard to case, as ControlNamed matches them.
bool listHolds(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

// The trimmed list is compared with the current one, so setting the same names again does not
// unhook and rehook. The old controls are unhooked first, which hands back their saved handlers
// before the new list is hooked.
void TfrmKvQuery::SetDateControls(const QString& names)
{
    const QString list = names.trimmed();
    if (list == dateControls_)
        return;
    UnhookControls(dateControls_);
    dateControls_ = list;
    HookControls(dateControls_, kv::RangePanel::DataKind::Date);
}

void TfrmKvQuery::SetYearMonthControls(const QString& names)
{
    const QString list = names.trimmed();
    if (list == yearMonthControls_)
        return;
    UnhookControls(yearMonthControls_);
    yearMonthControls_ = list;
    HookControls(yearMonthControls_, kv::RangePanel::DataKind::YearMonth);
}

// Every control found in the list gets the form's shared handlers. A control with no handler slots
// is watched through an event filter only when it is a QLineEdit; other controls are left
// unhooked.
void TfrmKvQuery::HookControls(const QString& names, kv::RangePanel::DataKind kind)
{
    for (QWidget* control : ControlsNamed(names)) {
        const QString key = control->objectName();
        if (std::optional<HandlerSlots> handlers = handlerSlotsOf(control)) {
            // A handler already saved under this key is kept. Hooking a control a second time, for
            // example from both lists, would otherwise save the form's own handler as the
            // control's original.
            if (FieldHandler enter = handlers->enter(); enter && !savedHandlers_.contains(key + EnterKey))
                savedHandlers_.insert(key + EnterKey, std::move(enter));
            handlers->setEnter(onDateFieldEnter_);
            if (FieldHandler exit = handlers->exit(); exit && !savedHandlers_.contains(key + ExitKey))
                savedHandlers_.insert(key + ExitKey, std::move(exit));
            handlers->setExit(onDateFieldExit_);
        } else if (qobject_cast<QLineEdit*>(control)) {
            // A plain edit keeps no handlers of its own: its focus events are watched.
            control->installEventFilter(this);
            // Only edits this form filtered are recorded, so UnhookControls removes the filter
            // from no other widget.
            plainHooked_.insert(control);
        }
        // Panels take the data kind of the list they are named in, then the company's date format.
        if (auto* panel = dynamic_cast<kv::RangePanel*>(control)) {
            panel->SetDataKind(kind);
            ApplyCompanyDateFormat(*panel);
        }
    }
}

// A module names its date controls while the form is being built, before the
// company's parameters are loaded: the panels then keep their own separator and
// kind until LoadUserRights hands them the company's.
void TfrmKvQuery::ApplyCompanyDateFormat(kv::RangePanel& panel) const
{
    const TBrokers* brokers = Brokers();
    if (!brokers || brokers->SysInfo.count() == 0)
        return;
    // The display format is always replaced. The style changes only while the panel has none, so a
    // style a module set on the panel stays.
    panel.SetDisplayDateFormat(brokers->GetSysInfo(QStringLiteral("SYS002")));
    if (panel.DateStyle() == dt_NoneCare)
        panel.SetDateStyle(dateStyleOf(brokers->GetSysInfo(QStringLiteral("SYS001"))));
}

// After the base class has run, every range panel in either list takes the company format again.
// Controls that are not range panels are skipped.
void TfrmKvQuery::LoadUserRights()
{
    TfrmSingle::LoadUserRights();
    for (const QString& names : {dateControls_, yearMonthControls_})
        for (QWidget* control : ControlsNamed(names))
            if (auto* panel = dynamic_cast<kv::RangePanel*>(control))
                ApplyCompanyDateFormat(*panel);
}

void TfrmKvQuery::UnhookControls(const QString& names)
{
    for (QWidget* control : ControlsNamed(names)) {
        const QString key = control->objectName();
        if (std::optional<HandlerSlots> handlers = handlerSlotsOf(control)) {
            // take removes the saved entry. A control that had no handler gets an empty one back,
            // so the form's handler does not stay on it.
            handlers->setEnter(savedHandlers_.take(key + EnterKey));
            handlers->setExit(savedHandlers_.take(key + ExitKey));
        } else if (plainHooked_.remove(control)) {
            control->removeEventFilter(this);
        }
    }
}

void TfrmKvQuery::DateFieldEnter(QObject* sender)
{
    auto* control = qobject_cast<QWidget*>(sender);
    if (!control)
        return;
    // The control's own handler runs before the mask is set.
    if (const FieldHandler& saved = savedHandlers_.value(control->objectName() + EnterKey); saved)
        saved(sender);
    // When a control takes no mask, an empty plain edit is filled with the blank text of the date
    // mask instead. An edit that already holds text keeps it.
    if (listHolds(NameList(dateControls_), control->objectName())) {
        const QString mask = kv::dateEditMask(DateSettings());
        if (!SetEntryMask(control, mask))
            if (auto* edit = qobject_cast<QLineEdit*>(control); edit && edit->text().isEmpty())
                edit->setText(kv::blankMaskText(mask));
    }
    // A control named in both lists ends with the year-month mask, because it is set last. With no
    // query module the mask is empty.
    if (listHolds(NameList(yearMonthControls_), control->objectName()))
        SetEntryMask(control, QueryModule() ? QueryModule()->YearMonthEditMask() : QString());
}

// Range panels and mask edits take an entry mask; other controls are left as they are.
bool TfrmKvQuery::SetEntryMask(QWidget* control, const QString& mask)
{
    // Returning false tells DateFieldEnter that the control needs the blank mask text instead.
    if (auto* panel = dynamic_cast<kv::RangePanel*>(control)) {
        panel->SetEntryMask(mask);
        return true;
    }
    if (auto* maskEdit = qobject_cast<TYenMaskEdit*>(control)) {
        maskEdit->SetEditMask(mask);
        return true;
    }
    return false;
}

void TfrmKvQuery::DateFieldExit(QObject* sender)
{
    auto* control = qobject_cast<QWidget*>(sender);
    if (!control)
        return;
    // When the date check fails, the method returns early and the year-month check is skipped, so
    // the user sees only one message. The result of the year-month check is not used here.
    if (const FieldHandler& saved = savedHandlers_.value(control->objectName() + ExitKey); saved)
        saved(sender);
    if (listHolds(NameList(dateControls_), control->objectName()) && !CheckDateControl(control))
        return;
    if (listHolds(NameList(yearMonthControls_), control->objectName()))
        CheckYearMonthControl(control);
}

// A range panel yields both of its edits. Any other control that is not a QLineEdit yields an
// empty list: CheckDateControl reports that as an error, and CheckYearMonthControl passes it.
QList<QLineEdit*> TfrmKvQuery::EditsOf(QWidget* control)
{
    if (auto* panel = dynamic_cast<kv::RangePanel*>(control))
        return panel->RangeEdits();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return {edit};
    return {};
}

bool TfrmKvQuery::CheckDateControl(QWidget* control)
{
    const QList<QLineEdit*> edits = EditsOf(control);
    if (edits.isEmpty()) {
        KvConverter()->ShowMessageDlg(QStringLiteral("判断日期的函数第一个参数错误, 只能传下列三种物件:\r"
                                                     "TSelectPanel, TMaskedit, TEdit"),
                                      kv::DialogType::Error, {kv::DialogButton::OK});
        return false;
    }
    const kv::DateTextSettings settings = DateSettings();
    QLineEdit* firstFailure = nullptr;
    // Blank edits are skipped. Only the first failing edit is reported and focused, even when both
    // ends of a range fail.
    for (QLineEdit* edit : edits) {
        if (IsBlankEntry(*edit))
            continue;
        // A part left blank or zero reads as no date at all, and that end of
        // the range would silently widen the query.
        const QString stored = kv::dateEntryToStored(edit->text(), settings);
        if ((stored.isEmpty() || !kv::passesDateCheck(stored)) && !firstFailure)
            firstFailure = edit;
    }
    if (!firstFailure)
        return true;
    ReportDateEntryError(firstFailure);
    return false;
}

bool TfrmKvQuery::CheckYearMonthControl(QWidget* control)
{
    const kv::DateTextSettings settings = DateSettings();
    for (QLineEdit* edit : EditsOf(control)) {
        // Text that trims to the separator alone counts as empty: with separator "/", the entry "
        // / " passes. The check stops at the first failure.
        if (edit->text().trimmed() == settings.separator || kv::yearMonthEntryPasses(edit->text(), settings))
            continue;
        ReportEntryError(edit);
        return false;
    }
    return true;
}

// The date the user left is named as the screen names it, by the title of its
// range panel or group, as the code checks of the condition edits name theirs.
void TfrmKvQuery::ReportDateEntryError(QLineEdit* edit)
{
    // The object name is used only when no group box encloses the edit below the form. Otherwise
    // the nearest group box title names the date.
    QString caption = edit->objectName();
    for (const QWidget* owner = edit->parentWidget(); owner && owner != this; owner = owner->parentWidget()) {
        if (const auto* group = qobject_cast<const QGroupBox*>(owner)) {
            caption = group->title();
            break;
        }
    }
    // Every %s in the module's text, or in the default text, is replaced by the caption.
    const QString text = QueryText("sDateError", QStringLiteral("[%s]日期格式不正确, 请重新输入!"))
                             .replace(QStringLiteral("%s"), caption);
    KvConverter()->ShowMessageDlg(KvConverter()->ToDisplayText(text), kv::DialogType::Error, {kv::DialogButton::OK});
    edit->setFocus(Qt::OtherFocusReason);
}

void TfrmKvQuery::ReportEntryError(QLineEdit* edit)
{
    // Without brokers no message is shown, but focus still returns to the edit.
    if (TBrokers* brokers = Brokers())
        brokers->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000005"));
    edit->setFocus(Qt::OtherFocusReason);
}
