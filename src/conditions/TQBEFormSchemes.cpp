// TQBEForm: the named schemes of lstCondition. Saving asks the name through the
// name dialog (TfrmDocuCondition); names are kept to 20 bytes in the GBK form;
// a server's refusal is said with its reason and the list stays as it was.
// After a save, delete or rename the calling form rebuilds its scheme menu.
#include "conditions/TQBEForm.h"

#include "environment/TCodeConverter.h"
#include "framework/data/SavedConditions.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmRadical.h"
#include "framework/forms/TfrmDocuCondition.h"
#include "platform/automation/AutomationError.h"
#include "platform/system/TextCodec.h"
#include "platform/ui/SharedIcons.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QMenu>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The limit is in GBK bytes, so ten Chinese characters of two bytes each, or twenty ASCII letters,
// fit.
constexpr int MaxNameBytes = 20;
// Holds the name as last known to the server; while an item is being edited its visible text may
// differ, and SchemeEdited compares the two.
constexpr int StoredNameRole = Qt::UserRole;

int gbkByteCount(const QString& text)
{
    try {
        return int(kv::TextCodec::encode(text, kv::TextEncoding::Gbk).size());
    } catch (const kv::EncodingError&) {
        // A character GBK cannot hold: counted by its UTF-8 form, never shorter.
        return int(text.toUtf8().size());
    }
}

QString shownDate(const QString& stored)
{
    // Only the first eight characters are read; a readable yyyyMMdd prefix is shown as yyyy/MM/dd,
    // and anything else is shown as stored.
    const QDate date = QDate::fromString(stored.left(8), QStringLiteral("yyyyMMdd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : stored;
}

} // namespace

void TQBEForm::RefreshSchemes()
{
    TdmRadical* module = CallerModule();
    TBrokers* brokers = CallerBrokers();
    // Blocked so filling the tree does not emit its change signals.
    const QSignalBlocker blocker(lstCondition);
    lstCondition->clear();
    // The list stays empty without a module, a broker or a dispatch-capable application server.
    if (!module || !brokers || !module->AppServer().isDispatch())
        return;
    kv::SavedConditions store(*module);
    // Only the schemes of the current user and program are loaded.
    store.Load(brokers->UserID, brokers->ProgramID);
    const QIcon icon = kv::SharedIcons::standard(*style(), QStyle::SP_FileIcon);
    for (const kv::SavedCondition& record : store.Records()) {
        auto* item = new QTreeWidgetItem(lstCondition);
        const QString name = KvConverter()->ToDisplayText(record.name);
        item->setText(0, name);
        // The name is also kept under the stored-name role, the key that open, delete and rename
        // use.
        item->setData(0, StoredNameRole, name);
        item->setText(1, shownDate(record.createDate));
        item->setIcon(0, icon);
        // An editable item lets the user rename its scheme in place.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    lstCondition->resizeColumnToContents(0);
    lstCondition->resizeColumnToContents(1);
}

QTreeWidgetItem* TQBEForm::SchemeItem(const QString& name) const
{
    for (int index = 0; index < lstCondition->topLevelItemCount(); ++index)
        if (lstCondition->topLevelItem(index)->data(0, StoredNameRole).toString() == name)
            return lstCondition->topLevelItem(index);
    return nullptr;
}

QStringList TQBEForm::SchemeNames() const
{
    QStringList names;
    for (int index = 0; index < lstCondition->topLevelItemCount(); ++index)
        names << lstCondition->topLevelItem(index)->data(0, StoredNameRole).toString();
    return names;
}

kv::QbeScheme TQBEForm::CurrentScheme() const
{
    kv::QbeScheme scheme;
    // Page 1 means the advanced page and 0 the grid. Only that page's part is stored: grid rows
    // for 0, memo and sort items for 1. The row limit is kept as text for both.
    scheme.page = PageControl1->currentWidget() == TabSheet2 ? 1 : 0;
    scheme.rowLimit = cbTopRow->currentText().trimmed();
    if (scheme.page == 0) {
        scheme.rows = GridRows();
        return scheme;
    }
    scheme.memo = Memo1->toPlainText();
    const QStringList items = SortItems();
    for (int row = 0; row < items.size(); ++row)
        scheme.sortItems.append({items.at(row), ListBox2Checked(row)});
    return scheme;
}

bool TQBEForm::ApplyScheme(int pageIndex, const QString& body, QString& reason)
{
    // readQbeScheme decides whether the body can be read; on failure it fills reason, and the
    // dialog is left unchanged.
    const std::optional<kv::QbeScheme> scheme = kv::readQbeScheme(pageIndex, body, reason);
    if (!scheme)
        return false;
    PageControl1->setCurrentIndex(scheme->page);
    bool readable = false;
    // The row limit is applied only when it reads as an integer; otherwise cbTopRow keeps its
    // text.
    scheme->rowLimit.toInt(&readable);
    if (readable)
        cbTopRow->setCurrentText(scheme->rowLimit);
    QStringList dropped;
    if (scheme->page == 0)
        ApplyGridScheme(*scheme, dropped);
    else
        ApplyAdvancedScheme(*scheme, dropped);
    // One message names every dropped row or sort field, joined by commas.
    if (!dropped.isEmpty())
        ShowMessage(QStringLiteral("方案中的字段已不再提供, 已略去: ") + dropped.join(QStringLiteral(", ")),
                    kv::DialogType::Information);
    // True even when parts were dropped.
    return true;
}

void TQBEForm::SchemesChangedOnServer()
{
    RefreshSchemes();
    // The list is reloaded first, then the caller is told, but only when it set SchemesChanged.
    if (SchemesChanged)
        SchemesChanged();
}

void TQBEForm::btnInsertClick()
{
    // Taking focus here makes an open cell editor lose focus before CurrentScheme reads the page.
    btnInsert->setFocus(Qt::OtherFocusReason);
    SaveScheme(TfrmDocuCondition::AskConditionName(this));
}

QString TQBEForm::ScriptSaveScheme(const QString& name)
{
    // The real name dialog is driven: its name is filled in and OK clicked, so its own checks run;
    // its result and replace flag are read before it is freed.
    auto* dialog = new TfrmDocuCondition(this);
    dialog->FormCreate();
    dialog->edConName->setText(name);
    dialog->btnOk->click();
    const bool confirmed = dialog->ModalResult() == int(kv::DialogButton::OK);
    const bool replace = dialog->Replace();
    dialog->Free();
    if (!confirmed)
        return QStringLiteral("the name dialog did not take %1").arg(name);
    // The same [name, replace] shape that AskConditionName answers.
    SaveScheme(kv::Variant::arrayOf({kv::Variant(name), kv::Variant(replace)}));
    return {};
}

void TQBEForm::SaveScheme(const kv::Variant& answer)
{
    // The first element is taken whatever the array's lower bound is. A blank name saves nothing.
    const QString name = answer.at(answer.lowBound()).toString();
    if (name.trimmed().isEmpty())
        return;
    if (gbkByteCount(name) > MaxNameBytes) {
        ShowMessage(Message(9), kv::DialogType::Error);
        return;
    }
    // replace is false when the answer holds only the name.
    const bool replace = answer.elementCount() > 1 && answer.at(answer.lowBound() + 1).toBool();
    TdmRadical* module = CallerModule();
    TBrokers* brokers = CallerBrokers();
    if (!module || !brokers)
        return;
    const kv::QbeScheme scheme = CurrentScheme();
    // Name and body are converted to database form and dated today as yyyyMMdd, and scheme.page
    // tells which page the body describes; a non-empty result is the server's refusal.
    const QString result = kv::SavedConditions(*module).Insert(
        KvConverter()->ToDatabase(kv::Variant(name)).toString(), brokers->UserID,
        QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), brokers->ProgramID,
        KvConverter()->ToDatabase(kv::Variant(kv::writeQbeScheme(scheme))).toString(), scheme.page, replace);
    if (!result.isEmpty()) {
        // The refusal follows message 1, and the list is not reloaded.
        ShowMessage(Message(1) + u'\n' + result, kv::DialogType::Error);
        return;
    }
    SchemesChangedOnServer();
}

void TQBEForm::btnOpenClick()
{
    QTreeWidgetItem* item = lstCondition->currentItem();
    TdmRadical* module = CallerModule();
    if (!item || !module)
        return;
    // The stored name is used, not the visible text, so an unfinished caption edit does not change
    // what opens.
    const QString name = item->data(0, StoredNameRole).toString();
    const std::optional<kv::SavedCondition> record =
        kv::SavedConditions(*module).Find(KvConverter()->ToDatabase(kv::Variant(name)).toString());
    // This reason applies when no record is found; ApplyScheme replaces it when the body cannot be
    // read.
    QString reason = QStringLiteral("方案不存在");
    if (!record || !ApplyScheme(record->page, record->body, reason))
        ShowMessage(Message(4) + u'\n' + name + QStringLiteral(": ") + reason, kv::DialogType::Error);
}

void TQBEForm::btnDeleteClick()
{
    QTreeWidgetItem* item = lstCondition->currentItem();
    TdmRadical* module = CallerModule();
    TBrokers* brokers = CallerBrokers();
    if (!item || !module || !brokers)
        return;
    const QString name = item->data(0, StoredNameRole).toString();
    const kv::DialogButton answer = KvConverter()->ShowMessageDlg(Message(5) + name, kv::DialogType::Confirmation,
                                                                  {kv::DialogButton::Yes, kv::DialogButton::No});
    // Any answer but Yes leaves the scheme in place.
    if (answer != kv::DialogButton::Yes)
        return;
    const QString result = kv::SavedConditions(*module).Delete(KvConverter()->ToDatabase(kv::Variant(name)).toString(),
                                                               brokers->UserID, brokers->ProgramID);
    // Unlike save and rename, a refusal here is thrown as an AutomationError.
    if (!result.isEmpty())
        throw kv::AutomationError(result);
    SchemesChangedOnServer();
}

void TQBEForm::SchemeEdited(QTreeWidgetItem* item)
{
    // Skipped while renaming_ is set; an unchanged text is not a rename.
    if (renaming_ || !item)
        return;
    const QString oldName = item->data(0, StoredNameRole).toString();
    const QString newName = item->text(0);
    if (newName == oldName)
        return;
    const QString refusal = RenameScheme(item, oldName, newName);
    if (refusal.isEmpty())
        return;
    // The old name is put back with signals blocked, so the restore is not taken as a new edit.
    const QSignalBlocker blocker(lstCondition);
    item->setText(0, oldName);
    ShowMessage(refusal, kv::DialogType::Error);
}

// The refusal's text, empty when renamed.
QString TQBEForm::RenameScheme(QTreeWidgetItem* item, const QString& oldName, const QString& newName)
{
    // Checks run in order: blank name, more than 20 GBK bytes, a name already stored on another
    // item (exact case), no module or broker, then the server's refusal with its reason.
    if (newName.trimmed().isEmpty())
        return Message(8);
    if (gbkByteCount(newName) > MaxNameBytes)
        return Message(9);
    for (int index = 0; index < lstCondition->topLevelItemCount(); ++index) {
        QTreeWidgetItem* other = lstCondition->topLevelItem(index);
        if (other != item && other->data(0, StoredNameRole).toString() == newName)
            return Message(10);
    }
    TdmRadical* module = CallerModule();
    TBrokers* brokers = CallerBrokers();
    if (!module || !brokers)
        return Message(11);
    const QString result = kv::SavedConditions(*module).Rename(
        KvConverter()->ToDatabase(kv::Variant(oldName)).toString(),
        KvConverter()->ToDatabase(kv::Variant(newName)).toString(), brokers->UserID, brokers->ProgramID);
    if (!result.isEmpty())
        return Message(11) + u'\n' + result;
    {
        const QSignalBlocker blocker(lstCondition);
        // The stored name changes only after the server has accepted the rename; the list is then
        // reloaded anyway.
        item->setData(0, StoredNameRole, newName);
    }
    SchemesChangedOnServer();
    return {};
}

QString TQBEForm::ScriptRenameScheme(const QString& oldName, const QString& newName)
{
    QTreeWidgetItem* item = SchemeItem(oldName);
    if (!item)
        return QStringLiteral("no scheme %1").arg(oldName);
    // An empty result means only that the scheme was found; a refused rename is shown as a message
    // and restored, not returned.
    item->setText(0, newName);   // as the user's edit of the caption ends
    return {};
}

QString TQBEForm::ScriptDeleteScheme(const QString& name)
{
    QTreeWidgetItem* item = SchemeItem(name);
    if (!item)
        return QStringLiteral("no scheme %1").arg(name);
    lstCondition->setCurrentItem(item);
    // The click runs the full delete, confirmation question included; a server refusal arrives as
    // the thrown error.
    btnDelete->click();
    return {};
}

// 0 large icons, 1 small icons, 2 list, 3 details (name and creation time).
void TQBEForm::SetViewStyle(int style)
{
    // Only the details style shows the header and the date column; style 0 uses 32-pixel icons and
    // the others 16.
    const bool details = style == 3;
    lstCondition->setHeaderHidden(!details);
    lstCondition->setColumnHidden(1, !details);
    const int extent = style == 0 ? 32 : 16;
    lstCondition->setIconSize(QSize(extent, extent));
    if (QMenu* styles = btnViewStyle->menu()) {
        const QList<QAction*> actions = styles->actions();
        // Actions are ticked by position, so the menu's order must follow the style numbers.
        for (int index = 0; index < actions.size(); ++index)
            actions.at(index)->setChecked(index == style);
    }
}
