// TQBEForm: the advanced page. Terms of one field, operator and value are added
// to the free-hand condition Memo1 (joined by the logic word of rgLogic), and
// the sort order is picked from ListBox1 into ListBox2 (a ticked item sorts
// descending; items are dragged into their order).
#include "conditions/TQBEForm.h"

#include "conditions/ConditionText.h"
#include "controls/TDBCheckBox.h"
#include "environment/TCodeConverter.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace {

// The full text of a sort item: "label\tFIELD".
constexpr int ItemTextRole = Qt::UserRole;
// The field name alone, kept beside the full text so that lookups by field (SortItemFor,
// AdvancedSortText) compare names without splitting "label\tFIELD".
constexpr int FieldNameRole = Qt::UserRole + 1;

// Fields offered for sorting and value terms even when hidden or missing from the select list;
// FillSortFieldList compares them with the upper-cased field name, so a field named "creator"
// matches too.
const QStringList auditFields{QStringLiteral("COMPANY"),  QStringLiteral("CREATOR"),   QStringLiteral("USR_GROUP"),
                              QStringLiteral("CREATE_DATE"), QStringLiteral("MODIFIER"), QStringLiteral("MODI_DATE"),
                              QStringLiteral("FLAG")};

// Builds a sort-list entry that shows only the label; for label "Amount" and field AMT the item
// shows "Amount", holds "Amount\tAMT" under ItemTextRole and "AMT" under FieldNameRole. The list
// it is added to becomes its owner.
QListWidgetItem* sortItem(const QString& label, const QString& fieldName)
{
    auto* item = new QListWidgetItem(label);
    item->setData(ItemTextRole, label + u'\t' + fieldName);
    item->setData(FieldNameRole, fieldName);
    return item;
}

} // namespace

bool TQBEForm::InSelectList(const QString& fieldName) const
{
    // True when fieldName appears as a whole word in the setup's select list; both advanced terms
    // and sort entries pass this flag on to the text builders.
    return kv::isWholeWord(setup_.selectList, fieldName);
}

void TQBEForm::FillSortFieldList()
{
    // Both sort lists and the field combo are rebuilt from scratch, so any sort order picked
    // earlier is lost.
    ListBox1->clear();
    ListBox2->clear();
    // Keeps clear() and the additions below from emitting the combo's signals while it is being
    // refilled.
    const QSignalBlocker blocker(cboField);
    cboField->clear();
    TClientDataSet* dataSet = setup_.dataSet;
    // Without a data set the lists and the combo stay empty.
    if (!dataSet)
        return;
    for (TField* field : dataSet->Fields()) {
        // Only data fields are offered; every other field kind is skipped.
        if (field->FieldKind() != kv::FieldKind::Data)
            continue;
        const QString name = field->FieldName();
        // An audit field is listed even when hidden; any other field must be visible and either
        // numbered or in the select list. A hidden CREATOR is listed, but a hidden field from the
        // select list is not.
        const bool listed = auditFields.contains(name.toUpper())
                            || (field->Visible() && (kv::isNumberedColumn(name) || InSelectList(name)));
        if (!listed)
            continue;
        const QString label = field->DisplayLabel().trimmed();
        ListBox1->addItem(sortItem(label, name));
        // Each combo entry carries the field name as its data, which FieldPicked and BbAssignClick
        // read back.
        cboField->addItem(label, name);
    }
    // No field starts selected, so one must be picked before a term can be added.
    cboField->setCurrentIndex(-1);
}

QListWidgetItem* TQBEForm::SortItemFor(const QString& fieldName) const
{
    // ListBox1 is searched before ListBox2, case-insensitively, so the item is found in whichever
    // list holds it now; the result is null when neither list has it.
    for (QListWidget* list : {ListBox1, ListBox2})
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(FieldNameRole).toString().compare(fieldName, Qt::CaseInsensitive) == 0)
                return list->item(row);
    return nullptr;
}

// A field picked starts a new value: a check box for check-box fields, else the
// value combo with the field's pick list; number fields take only number keys.
void TQBEForm::FieldPicked()
{
    // With nothing picked the data is empty, and both lookups below find nothing.
    const QString fieldName = cboField->currentData().toString();
    const TField* field = setup_.dataSet ? setup_.dataSet->FindField(fieldName) : nullptr;
    const TRecordInfo* info = catalogue_.FindByName(fieldName);
    cboValue->clear();
    cboValue->setEditText(QString());
    ckbValue->setChecked(false);
    // A field that has no catalogue record is treated as a plain value field.
    const bool checkBox = info && info->checkBox;
    ckbValue->setVisible(checkBox);
    cboValue->setVisible(!checkBox);
    if (info)
        for (const QString& item : info->pickList)
            cboValue->addItem(item.section(u'\t', 0, 0));
    const bool number = field && (field->DataType() == kv::FieldType::SmallInt || field->DataType() == kv::FieldType::Integer
                                  || field->DataType() == kv::FieldType::LargeInt
                                  || field->DataType() == kv::FieldType::Float || field->DataType() == kv::FieldType::Bytes);
    // The pattern allows an optional minus, digits and at most one point, including partial input
    // such as "-" or "3.". The validator is parented to cboValue and replaced each time a field is
    // picked.
    cboValue->setValidator(number ? new QRegularExpressionValidator(
                                        QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*")), cboValue)
                                  : nullptr);
    cboValue->setCurrentIndex(-1);
}

void TQBEForm::BbAssignClick()
{
    const QString fieldName = cboField->currentData().toString();
    const TField* field = setup_.dataSet ? setup_.dataSet->FindField(fieldName) : nullptr;
    const TRecordInfo* info = catalogue_.FindByName(fieldName);
    QString value = cboValue->currentText();
    // ckbValue is visible only when FieldPicked chose a check-box field. The values then come from
    // the caller's TDBCheckBox bound to that field; Y and N are the defaults.
    if (ckbValue->isVisible()) {
        QString checked = QStringLiteral("Y");
        QString unchecked = QStringLiteral("N");
        // When several of the caller's check boxes are bound to the field, the last one found
        // wins.
        if (QWidget* caller = CallerForm())
            for (auto* box : caller->findChildren<TDBCheckBox*>())
                if (box->DataField().compare(fieldName, Qt::CaseInsensitive) == 0) {
                    checked = box->ValueChecked();
                    unchecked = box->ValueUnchecked();
                }
        value = ckbValue->isChecked() ? checked : unchecked;
    } else if (info) {
        // A pick-list text is replaced by its code when the catalogue has one; otherwise the text
        // is used as typed.
        if (const std::optional<QString> code = info->CodeOf(value))
            value = *code;
    }
    // When no field is picked or the value is empty, message 0 is shown, focus goes back to the
    // value, and Memo1 is left as it is.
    if (!field || value.isEmpty()) {
        ShowMessage(Message(0), kv::DialogType::Information);
        cboValue->setFocus(Qt::OtherFocusReason);
        return;
    }
    kv::QbeAdvancedTerm term;
    term.tableName = setup_.tableName;
    term.fieldName = fieldName;
    term.fieldType = field->DataType();
    term.inSelectList = InSelectList(fieldName);
    // This is CbOperator's position, not its caption, so the order of the combo's items gives the
    // index its meaning.
    term.operatorIndex = CbOperator->currentIndex();
    term.value = value;
    term.sqlType = setup_.sqlType;
    const QString condition = kv::qbeAdvancedCondition(term);
    // An empty result adds nothing to the memo.
    if (condition.isEmpty())
        return;
    // The first term is written alone. A later term goes on a new line, indented by two spaces and
    // led by the checked rgLogic word, e.g. "  AND <term>".
    if (Memo1->toPlainText().isEmpty())
        Memo1->setPlainText(condition);
    else
        Memo1->appendPlainText(QStringLiteral("  ") + rgLogicButtons->checkedButton()->text() + u' ' + condition);
}

void TQBEForm::BBClearClick()
{
    Memo1->clear();
    // With the memo empty there is no earlier term for a logic word to join.
    rgLogic->setEnabled(false);
}

void TQBEForm::UpdateLogicState()
{
    rgLogic->setEnabled(!Memo1->toPlainText().isEmpty());
}

void TQBEForm::MoveToSortList(QListWidgetItem* item)
{
    // Only items now in ListBox1 move; a null item, or one already in ListBox2, is ignored, so a
    // repeated call does nothing.
    if (!item || item->listWidget() != ListBox1)
        return;
    // takeItem detaches the item without deleting it, so the same object, with its roles, goes on
    // to ListBox2.
    ListBox1->takeItem(ListBox1->row(item));
    // In ListBox2 a tick means descending, and dragging sets the order; a moved item starts
    // unticked, which means ascending.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
    item->setCheckState(Qt::Unchecked);
    ListBox2->addItem(item);
}

void TQBEForm::RemoveFromSortList(QListWidgetItem* item)
{
    if (!item || item->listWidget() != ListBox2)
        return;
    ListBox2->takeItem(ListBox2->row(item));
    // Clearing the check-state data removes the tick box while the item is back in ListBox1.
    item->setData(Qt::CheckStateRole, QVariant());
    ListBox1->addItem(item);
}

QStringList TQBEForm::SortItems() const
{
    QStringList items;
    // The full "label\tFIELD" texts, in ListBox2's order, as CurrentScheme stores them.
    for (int row = 0; row < ListBox2->count(); ++row)
        items << ListBox2->item(row)->data(ItemTextRole).toString();
    return items;
}

bool TQBEForm::ListBox2Checked(int row) const
{
    // row must be a valid ListBox2 row, because the item is used without a check.
    return ListBox2->item(row)->checkState() == Qt::Checked;
}

QString TQBEForm::AdvancedSortText() const
{
    QList<kv::QbeSortEntry> entries;
    // Entries follow ListBox2's order, so dragging an item changes which sort key comes first.
    for (int row = 0; row < ListBox2->count(); ++row) {
        const QListWidgetItem* item = ListBox2->item(row);
        const QString fieldName = item->data(FieldNameRole).toString();
        entries.append({fieldName, InSelectList(fieldName), item->checkState() == Qt::Checked});
    }
    return kv::qbeSortText(entries, setup_.tableName);
}

// Sort fields the program no longer offers are left out and named in `dropped`.
void TQBEForm::ApplyAdvancedScheme(const kv::QbeScheme& scheme, QStringList& dropped)
{
    // ListBox2 is emptied back into ListBox1 first, so the scheme's order replaces the current one
    // instead of extending it.
    while (ListBox2->count() > 0)
        RemoveFromSortList(ListBox2->item(0));
    Memo1->setPlainText(KvConverter()->ToDisplayText(scheme.memo));
    for (const kv::QbeSortItem& stored : scheme.sortItems) {
        // The lookup uses the field name after the tab, so a stored label that has since changed
        // still matches.
        const QString fieldName = stored.text.section(u'\t', 1);
        QListWidgetItem* item = SortItemFor(fieldName);
        if (!item) {
            // A dropped entry is named by its stored label, e.g. "排序字段 Amount".
            dropped << QStringLiteral("排序字段 %1").arg(stored.text.section(u'\t', 0, 0));
            continue;
        }
        MoveToSortList(item);
        // The tick is set after the move, because MoveToSortList resets it to unticked.
        item->setCheckState(stored.descending ? Qt::Checked : Qt::Unchecked);
    }
}

QString TQBEForm::ScriptAddSort(const QString& field, bool descending)
{
    QListWidgetItem* found = nullptr;
    // The script names the field by its shown label, case-insensitively, and only ListBox1 is
    // searched, so a field already in ListBox2 is reported as missing.
    for (int row = 0; row < ListBox1->count() && !found; ++row)
        if (ListBox1->item(row)->text().compare(field, Qt::CaseInsensitive) == 0)
            found = ListBox1->item(row);
    if (!found)
        return QStringLiteral("no sort field %1").arg(field);
    // Switching pages first makes a later CurrentScheme record the advanced page.
    PageControl1->setCurrentWidget(TabSheet2);
    MoveToSortList(found);
    found->setCheckState(descending ? Qt::Checked : Qt::Unchecked);
    return {};
}

QString TQBEForm::ScriptSetMemo(const QString& text)
{
    PageControl1->setCurrentWidget(TabSheet2);
    Memo1->setPlainText(text);
    return {};
}

QString TQBEForm::ScriptSetLimit(const QString& rows)
{
    // The text is set as given; a text that is not a number is not refused here.
    cbTopRow->setCurrentText(rows);
    return {};
}
