// TfrmBase: the commands, the edit-mode machine, navigation and closing.
#include "framework/forms/TfrmBase.h"

#include "environment/AlertLog.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "framework/forms/QuickSearch.h"
#include "platform/automation/AutomationError.h"
#include "platform/dataset/SilentAbort.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/PropertyAccess.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QToolBar>
#include <utility>

namespace {

const QString DeleteFailureSource = QStringLiteral("BaseCF-484");
const QString RequeryFailureSource = QStringLiteral("knlBase-103");

// Holds back a data set's delete and scroll events for its lifetime.
class HeldEvents {
public:
    explicit HeldEvents(TClientDataSet& dataSet)
        : dataSet_(dataSet), beforeDelete_(std::exchange(dataSet.BeforeDelete, nullptr)),
          afterDelete_(std::exchange(dataSet.AfterDelete, nullptr)),
          beforeScroll_(std::exchange(dataSet.BeforeScroll, nullptr)),
          afterScroll_(std::exchange(dataSet.AfterScroll, nullptr))
    {
    }
    ~HeldEvents()
    {
        dataSet_.BeforeDelete = std::move(beforeDelete_);
        dataSet_.AfterDelete = std::move(afterDelete_);
        dataSet_.BeforeScroll = std::move(beforeScroll_);
        dataSet_.AfterScroll = std::move(afterScroll_);
    }
    HeldEvents(const HeldEvents&) = delete;
    HeldEvents& operator=(const HeldEvents&) = delete;

private:
    TClientDataSet& dataSet_;
    TClientDataSet::DataSetNotifyEvent beforeDelete_, afterDelete_, beforeScroll_, afterScroll_;
};

bool isGrid(const QWidget* widget)
{
    return qobject_cast<const QAbstractItemView*>(widget) || widget->inherits("TFDBGrid")
        || widget->inherits("TwwDBGrid");
}

} // namespace

void TfrmBase::LogFailure(const QString& source, const QString& message) const
{
    WriteAlertLog(source, message, QStringLiteral("D"));
}

// ---- requery -------------------------------------------------------------------------

bool TfrmBase::SetMainFilter(TClientDataSet& dataSet, const QString& where, const QString& order)
{
    if (&dataSet == MainDataSet()) {
        lastWhere_ = where;
        lastOrder_ = order;
        ApplyColorFilter(where, order);
    }
    requeryFailure_.clear();
    try {
        ResumeServerSession();
        dataSet.Close();
        QString condition = where.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 ? QString() : where;
        // Requests are built in simplified script, whatever the screen shows.
        if (KvConverter()->CodePage() == QLatin1String("950"))
            condition = KvConverter()->Big5ToGb(condition);
        kv::HourglassCursor hourglass;
        dataSet.DataRequest(DataRequestFor(dataSet, condition, order));
        dataSet.Open();
        return true;
    } catch (const std::exception& error) {
        requeryFailure_ = QString::fromUtf8(error.what());
        LogFailure(RequeryFailureSource, requeryFailure_);
        if (dataSet.Active())
            dataSet.Close();
        // The colour data go first and meet the same loss: one box per command.
        if (&dataSet == MainDataSet())
            ReportLostConnection(error);
        return false;
    }
}

kv::Variant TfrmBase::DataRequestFor(TClientDataSet&, const QString& condition, const QString& order)
{
    return kv::Variant::arrayOf({kv::Variant(condition), kv::Variant(order)});
}

// A command that needs the requeried data set stops when the requery failed:
// silently when the user has just been told that the server is gone, else with
// the server's reason.
void TfrmBase::RaiseRequeryFailure() const
{
    if (serverSessionLost_)
        throw kv::SilentAbort();
    throw kv::AutomationError(requeryFailure_);
}

// A handler that fails puts cdsMain back into browse state when it found it there,
// and the edit mode follows cdsMain: a change the user had begun stays.
std::function<void()> TfrmBase::CaptureHandlerState()
{
    const bool wasEditing = IsEditing();
    return [this, wasEditing] {
        TClientDataSet* main = MainDataSet();
        if (main && !wasEditing && IsEditing())
            main->Cancel();
        if (!IsEditing())
            SetEditMode(emBrowse);
        else if (editMode_ == emBrowse)
            SetEditMode(main->State() == dsInsert ? emAdd : emEdit);
        else
            SetEditMode(editMode_);
    };
}

// ---- commands ------------------------------------------------------------------------

bool TfrmBase::DoAdd(bool askFirst)
{
    Q_UNUSED(askFirst);
    TdmBase* module = BaseModule();
    if (!module)
        return false;
    module->PrepareForChange();
    SetMainFilter(*module->cdsMain(), QStringLiteral("1=2"), module->KeyFields());
    if (!module->cdsMain()->Active())
        RaiseRequeryFailure();
    SetEditMode(emAdd);
    module->cdsMain()->Append();
    SetEditMode(emAdd);
    return true;
}

bool TfrmBase::DoEdit()
{
    TdmBase* module = BaseModule();
    if (!module || !module->AllowsChanges() || !HasCurrentRecord())
        return false;
    module->PrepareForChange();
    SetEditMode(emEdit);
    module->cdsMain()->Edit();
    SetEditMode(emEdit);
    return true;
}

bool TfrmBase::DoDelete(bool confirm)
{
    TdmBase* module = BaseModule();
    if (!module || !HasCurrentRecord() || !module->AllowsChanges())
        return false;
    const auto backToBrowse = qScopeGuard([this] { SetEditMode(emBrowse); });
    if (confirm && Brokers()->ShowMessageByCode(QStringLiteral("C"), QStringLiteral("000001")) != kv::DialogButton::OK)
        return false;
    TClientDataSet& main = *module->cdsMain();
    try {
        {
            HeldEvents held(main);
            main.Delete();
        }
        if (module->ApplyDataSet(main))
            return true;
        LogFailure(DeleteFailureSource, QStringLiteral("ApplyUpdates"));
    } catch (const std::exception& error) {
        LogFailure(DeleteFailureSource, QString::fromUtf8(error.what()));
    }
    // The record stays on the screen as the server still holds it.
    main.CancelUpdates();
    Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000007"));
    return false;
}

bool TfrmBase::DoCancel(bool ask)
{
    TClientDataSet* main = MainDataSet();
    if (!main)
        return false;
    const bool pending = main->Active() && (main->Modified() || main->ChangeCount() > 0);
    bool confirmed = true;
    if (pending && ask) {
        const QString code = editMode_ == emAdd ? QStringLiteral("000004") : QStringLiteral("000002");
        confirmed = Brokers()->ShowMessageByCode(QStringLiteral("C"), code) == kv::DialogButton::OK;
    }
    if (!confirmed && !(editMode_ == emEdit && PendingFlag && !CancelVetoed()))
        return false;
    if (main->Active()) {
        main->Cancel();
        main->CancelUpdates();
    }
    SetEditMode(emBrowse);
    if (confirmed && CloseOnCancel) {
        lastWhere_.clear();
        lastOrder_.clear();
        main->Close();
    }
    return confirmed;
}

void TfrmBase::DoExit()
{
    close();
}

// ---- navigation ----------------------------------------------------------------------

void TfrmBase::miFirstClick()
{
    if (HasCurrentRecord())
        MainDataSet()->First();
}

void TfrmBase::miPriorClick()
{
    if (HasCurrentRecord() && !MainDataSet()->Bof())
        MainDataSet()->Prior();
}

// At the last record fetched, the next packet is fetched first, so Next walks
// every record of the result, not only the first packet.
void TfrmBase::miNextClick()
{
    if (!HasCurrentRecord())
        return;
    TClientDataSet& main = *MainDataSet();
    if (main.RecNo() >= main.RecordCount() && !main.AllRecordsFetched()) {
        kv::HourglassCursor hourglass;
        main.GetNextPacket();
    }
    main.Next();
}

// The last record of the whole result: fetching on demand, Last first fetches
// what is still on the server, in large packets.
void TfrmBase::miLastClick()
{
    if (!HasCurrentRecord())
        return;
    TClientDataSet& main = *MainDataSet();
    const bool onDemand = main.FetchOnDemand();
    const auto restore = qScopeGuard([&main, onDemand] { main.SetFetchOnDemand(onDemand); });
    const kv::HourglassCursor hourglass;
    main.SetFetchOnDemand(true);
    main.Last();
}

void TfrmBase::miToolBarClick()
{
    auto* item = findChild<QAction*>(QStringLiteral("miToolBar"));
    findChild<QToolBar*>(QStringLiteral("ToolBar1"))->setVisible(item->isChecked());
}

void TfrmBase::miManagerClick()
{
    auto* item = findChild<QAction*>(QStringLiteral("miManager"));
    if (TdmBase* module = BaseModule())
        module->SetFieldManagement(item->isChecked());
}

// ---- search --------------------------------------------------------------------------

// The form's active control: the control of this form that has or last had the
// focus. The menu bar taking the focus to walk the menus does not change it.
void TfrmBase::FollowFocus()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && !qobject_cast<QMenuBar*>(focused))
        activeControl_ = focused;
    UpdateSearchCommand();
}

QWidget* TfrmBase::ActiveGrid() const
{
    for (QWidget* widget = activeControl_; widget && widget != this; widget = widget->parentWidget())
        if (isGrid(widget))
            return widget;
    return nullptr;
}

// Quick find works in a grid: the item (and with it Ctrl+F) is enabled exactly
// while the active control is one or sits in one.
void TfrmBase::UpdateSearchCommand()
{
    if (auto* search = findChild<QAction*>(QStringLiteral("mnSearch"))) {
        search->setEnabled(ActiveGrid() != nullptr);
        ApplyExtraRights();
    }
}

void TfrmBase::MenuItem11Click()
{
    UpdateSearchCommand();
}

void TfrmBase::mnSearchClick()
{
    QWidget* grid = ActiveGrid();
    if (!grid)
        return;
    TdmBase* module = BaseModule();
    const bool scrollHook = module ? module->ScrollHookEnabled : false;
    const auto restore = qScopeGuard([module, scrollHook] {
        if (module)
            module->ScrollHookEnabled = scrollHook;
    });
    if (module)
        module->ScrollHookEnabled = false;
    kv::QuickSearchRequest request;
    request.owner = this;
    request.grid = grid;
    request.selectedFieldName = grid->property("SelectedFieldName").toString();
    request.font = toolBar_->font();
    request.toDisplay = [this](const QString& text) { return KvConverter()->ToDisplayText(text); };
    request.translate = [this](QWidget& dialog) { TranslateObject(&dialog); };
    request.langText = [this](const QString& key, const QString& defaultText) {
        return GetLangText(QStringLiteral("TfrmSearchDlg"), key, defaultText);
    };
    request.showMessage = [this](const QString& message) {
        Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000032"), kv::DialogButton::OK, false,
                                     {message});
    };
    request.selectField = [grid](const QString& fieldName) { grid->setProperty("SelectedFieldName", fieldName); };
    kv::QuickSearch::run(request);
}

// ---- keys ----------------------------------------------------------------------------

namespace {

// The framework's own "ReadOnly" (combo boxes, check boxes, grids) as well as an
// edit's; the focus may sit in a part of the control (a combo box's edit).
bool isReadOnly(QWidget* control)
{
    const QString name = QStringLiteral("ReadOnly");
    for (QWidget* widget = control; widget && !widget->isWindow(); widget = widget->parentWidget())
        if (kv::PropertyAccess::hasProperty(widget, name) && kv::PropertyAccess::getProperty(widget, name).toBool())
            return true;
    return false;
}

} // namespace

bool TfrmBase::FormKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    // A read-only control swallows the lookup keys: there is nothing to look up for it.
    if ((key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4) && isReadOnly(QApplication::focusWidget())) {
        FocusIfPossible(QApplication::focusWidget());
        return true;
    }
    if (TfrmRadical::FormKeyDown(event))
        return true;
    if (key != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    if (editMode_ == emBrowse)
        close();
    else
        DoCancel(true);
    return true;
}

// ---- closing -------------------------------------------------------------------------

bool TfrmBase::FormCloseQuery()
{
    if (editMode_ == emBrowse)
        return true;
    const QString code = editMode_ == emEdit ? QStringLiteral("000002") : QStringLiteral("000001");
    switch (Brokers()->ShowMessageByCode(QStringLiteral("D"), code, kv::DialogButton::Yes)) {
    case kv::DialogButton::Yes:
        return DoSave();
    case kv::DialogButton::No:
        return DoCancel(false);
    default:
        return false;
    }
}

void TfrmBase::closeEvent(QCloseEvent* event)
{
    bool mayClose = IsDestroying();
    if (!mayClose)
        RunHandler(QStringLiteral("FormCloseQuery"), [&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    TfrmRadical::closeEvent(event);
}
