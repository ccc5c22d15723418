// TfrmSingle: the query through the query-by-example dialog (QueryForm) and the
// saved conditions of the query button's drop-down (SavedConditions). A query
// the server refuses is said (coded message "000001") and the list the user had
// is asked for again, so a refused condition never costs the user the list.
#include "framework/forms/TfrmSingle.h"

#include "controls/TFDBGrid.h"
#include "environment/AlertLog.h"
#include "environment/TCodeConverter.h"
#include "framework/data/SavedConditions.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "framework/forms/QueryForm.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/HourglassCursor.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The alert-log source for failures while reading the saved conditions.
const QString ConditionMenuLogSource = QStringLiteral("knlSingle-Condition");
// No limit: RunQueryTexts then sends no SetTopRow.
constexpr int NoRowLimit = -1;

} // namespace

bool TfrmSingle::CanQuery() const
{
    // A query is possible through the hook or through the dialog.
    return Hooks.runQuery || HasQBEForm();
}

// A dialog not made yet is prepared with these settings when it is made.
void TfrmSingle::PrepareQueryForm()
{
    TdmSingle* module = SingleModule();
    if (!HasQBEForm() || !module)
        return;
    kv::QueryFormSetup setup;
    setup.dataSet = module->cdsMain();
    setup.tableName = module->MainTable;
    // The row limit is hidden unless SqlType is 0, the only type for which RunQueryTexts sends it
    // to the server.
    setup.hideRowLimit = SqlType() != 0;
    setup.selectList = module->MainSelectList;
    setup.keyFields = module->KeyFields();
    setup.sqlType = SqlType();
    // A dialog that is already made is prepared now; otherwise the settings wait in
    // deferredQuerySetup_.
    if (QBEFormMade())
        PrepareQueryForm(*QBEForm(), setup);
    else
        deferredQuerySetup_ = setup;
}

void TfrmSingle::PrepareQueryForm(kv::QueryForm& form, const kv::QueryFormSetup& setup)
{
    form.Prepare(setup);
    // Each change to the saved schemes rebuilds the drop-down, so it lists the conditions as they
    // now stand.
    form.SchemesChanged = [this] { BuildConditionMenu(); };
}

bool TfrmSingle::DoQuery()
{
    QString where;
    QString order;
    int rowLimit = NoRowLimit;
    // The hook wins over the dialog; false from either means cancelled, and the list is left
    // untouched.
    if (Hooks.runQuery) {
        if (!Hooks.runQuery(where, order))
            return false;
    } else if (kv::QueryForm* form = QBEForm()) {
        bool readable = false;
        // SYS151 sets the dialog's row limit only when it reads as an integer; a missing or
        // unreadable value keeps the dialog's own.
        const int parameter = Brokers() ? Brokers()->GetSysInfo(QStringLiteral("SYS151")).trimmed().toInt(&readable) : 0;
        if (readable)
            form->SetRowLimit(parameter);
        if (!form->Execute(where, order))
            return false;
        // Read after Execute, so a limit the user changed in the dialog is the one sent.
        rowLimit = form->RowLimit();
    } else {
        return false;
    }
    RunQueryTexts(where, order, rowLimit);
    return true;
}

void TfrmSingle::RunQueryTexts(const QString& where, const QString& order, int rowLimit)
{
    TdmSingle* module = SingleModule();
    if (!module)
        return;
    TClientDataSet& main = *module->cdsMain();
    // The state before the query is kept so that a refused condition can bring back the earlier
    // list.
    const bool hadList = main.Active();
    const QString previousWhere = LastWhere();
    const QString previousOrder = LastOrder();
    bool requeried = false;
    {
        kv::HourglassCursor hourglass;
        // The top-row limit goes to the server only for SqlType 0, a real limit and a dispatch
        // server.
        if (SqlType() == 0 && rowLimit != NoRowLimit && module->AppServer().isDispatch())
            module->AppServer().call(QStringLiteral("SetTopRow"), {kv::Variant(rowLimit)});
        requeried = SetMainFilter(main, CopyText(where), order);
    }
    if (requeried) {
        SetEditMode(emBrowse);
    } else {
        WarnRequeryFailed();
        // The earlier list is fetched again only if there was one and the session still stands; a
        // form with no open list stays empty.
        if (hadList && !ServerSessionLost())
            SetMainFilter(main, previousWhere, previousOrder);
    }
    // On success and on failure alike the browse page is shown with the grid focused.
    pgHead_->setCurrentWidget(tbsBrowse_);
    FocusIfPossible(gdHead_);
}

void TfrmSingle::BuildConditionMenu()
{
    // Cleared first, so a rebuild never doubles the items.
    mnCondition_->clear();
    QList<kv::SavedCondition> records;
    TdmSingle* module = SingleModule();
    TBrokers* brokers = Brokers();
    // The saved conditions are read only with a dialog, module, brokers and a dispatch server;
    // otherwise the menu stays empty.
    if (HasQBEForm() && module && brokers && module->AppServer().isDispatch()) {
        try {
            kv::SavedConditions store(*module);
            store.Load(brokers->UserID, brokers->ProgramID);
            records = store.Records();
        } catch (const std::exception& error) {
            // The menu stays empty; the query itself still works.
            WriteAlertLog(ConditionMenuLogSource, QString::fromUtf8(error.what()), QStringLiteral("D"));
        }
    }
    for (qsizetype index = 0; index < records.size(); ++index) {
        const QString caption = KvConverter()->ToDisplayText(records.at(index).name);
        QAction* item = mnCondition_->addAction(caption);
        // Items are named by position: mnu0, mnu1, and so on.
        item->setObjectName(QStringLiteral("mnu%1").arg(index));
        ConnectHandler(item, &QAction::triggered, item->objectName(), [this, caption] { RunSavedCondition(caption); });
    }
    if (auto* query = findChild<QToolButton*>(QStringLiteral("btnQuery"))) {
        // With no conditions the button loses its menu and its arrow; with some, it drops the menu
        // from a separate arrow.
        query->setMenu(records.isEmpty() ? nullptr : mnCondition_);
        query->setPopupMode(records.isEmpty() ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
    }
}

void TfrmSingle::RunSavedCondition(const QString& caption)
{
    TdmSingle* module = SingleModule();
    kv::QueryForm* form = QBEForm();
    if (!module || !form)
        return;
    // The menu shows display text, so the caption is turned back into database text before the
    // condition is looked up.
    const QString name = KvConverter()->ToDatabase(kv::Variant(caption)).toString();
    const std::optional<kv::SavedCondition> record = kv::SavedConditions(*module).Find(name);
    if (!record)
        return;
    QString where;
    QString order;
    // An unknown condition or a false from RunScheme ends here and runs no query.
    if (!form->RunScheme(caption, record->page, record->body, where, order))
        return;
    RunQueryTexts(where, order, form->RowLimit());
}
