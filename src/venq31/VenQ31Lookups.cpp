/*
 * Answers F2 presses and leave-field checks for the condition pages by calling the brokers.
 * OpenLookup finds the panel around the control, picks a window by which of the pages' lists holds
 * it, and fills either the edit or the panel's list from the answer. The checks ask the brokers
 * whether a typed code exists; when it does not, they show a coded message naming the field and
 * put the focus back. The pages object is only read, and the date settings are fetched anew on
 * each day lookup.
 */
#include "venq31/VenQ31Lookups.h"

#include "conditions/TSelectPanel.h"
#include "controls/TYenMaskEdit.h"
#include "framework/data/CodeFieldEntry.h"
#include "framework/data/DateTextFormat.h"
#include "framework/data/TBrokers.h"
#include "framework/forms/FocusRules.h"
#include "platform/ui/DialogService.h"
#include "venq31/VenQ31ConditionPages.h"

#include <QGroupBox>
#include <QTreeWidget>

namespace {

// LookupKind goes as the second key of every lookup and value check.
const QString CurrencyTable = QStringLiteral("CMSMF");
const QString ItemTable = QStringLiteral("INVMB");
const QString ProcessTable = QStringLiteral("CMSMW");
const QString LookupKind = QStringLiteral("01");

QString cellText(const kv::Variant& cell)
{
    // Empty or null cells become an empty text.
    return cell.isEmptyOrNull() ? QString() : cell.toString();
}

// The texts of one answered row, as many as `columns` (missing cells empty).
QStringList rowTexts(const kv::Variant& answer, int row, int columns)
{
    QStringList texts;
    // A two-dimensional answer holds rows by columns. Otherwise each row is either an array or a
    // single value that fills column 0 only; with three columns and a two-element row, for
    // example, the third text is empty.
    const bool twoDimensional = answer.dimensionCount() == 2;
    for (int column = 0; column < columns; ++column) {
        if (twoDimensional) {
            const int at = answer.lowBound(2) + column;
            texts.append(at <= answer.highBound(2) ? cellText(answer.at(row, at)) : QString());
            continue;
        }
        const kv::Variant& line = answer.at(row);
        if (!line.isArray())
            texts.append(column == 0 ? cellText(line) : QString());
        else
            texts.append(line.lowBound() + column <= line.highBound() ? cellText(line.at(line.lowBound() + column))
                                                                        : QString());
    }
    return texts;
}

void showProgrammingHint(QWidget* control, const QString& text)
{
    kv::MessageRequest request;
    request.type = kv::DialogType::Warning;
    request.caption = control->window()->windowTitle();
    request.text = text;
    kv::DialogService::current().showMessage(request);
}

} // namespace

VenQ31Lookups::VenQ31Lookups(TBrokers& brokers, const VenQ31ConditionPages& pages, DateSettings dateSettings,
                             QString itemCaption)
    : brokers_(brokers)
    , pages_(pages)
    , dateSettings_(std::move(dateSettings))
    , itemCaption_(std::move(itemCaption))
{
}

TSelectPanel* VenQ31Lookups::PanelOf(QWidget* control)
{
    // Walking up the parents lets an edit or button inside a panel find that panel.
    for (QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (auto* panel = qobject_cast<TSelectPanel*>(widget))
            return panel;
    }
    return nullptr;
}

VenQ31Lookups::Window VenQ31Lookups::WindowFor(QWidget* control, TSelectPanel* panel) const
{
    // The checks run in this order: the validity edit or a date panel, an item panel, the process
    // panel, then a currency edit matched by identity. Anything else gets None, and OpenLookup
    // answers false.
    if (control == pages_.ValidityDateEdit() || (panel && pages_.DatePanels().contains(panel)))
        return Window::Day;
    if (panel && pages_.ItemPanels().contains(panel))
        return Window::Item;
    if (panel && panel == pages_.ProcessPanel())
        return Window::Process;
    for (TYenMaskEdit* edit : pages_.CurrencyEdits()) {
        if (control == edit)
            return Window::Currency;
    }
    return Window::None;
}

bool VenQ31Lookups::OpenLookup(QWidget* control)
{
    if (!control)
        return false;
    TSelectPanel* panel = PanelOf(control);
    switch (WindowFor(control, panel)) {
    case Window::None: return false;
    case Window::Day: OpenDayWindow(control); break;
    case Window::Currency: OpenTableWindow(control, nullptr, CurrencyTable); break;
    case Window::Item: OpenTableWindow(control, panel, ItemTable); break;
    case Window::Process: OpenTableWindow(control, panel, ProcessTable); break;
    }
    return true;
}

void VenQ31Lookups::OpenDayWindow(QWidget* control)
{
    auto* edit = qobject_cast<TYenMaskEdit*>(control);
    if (!edit)
        return;
    // The shown text goes to the day window in stored form. An empty answer, as on a cancel,
    // leaves the edit as it was.
    const kv::DateTextSettings settings = dateSettings_();
    const QString stored = kv::dateEntryToStored(edit->Text(), settings);
    const QString chosen = brokers_.ShowInputDay(kv::Variant(0), stored).trimmed();
    if (chosen.isEmpty())
        return;
    edit->SetText(kv::dateDisplayText(chosen, settings));
}

void VenQ31Lookups::OpenTableWindow(QWidget* control, TSelectPanel* panel, const QString& table)
{
    // A panel in list mode gets rows added instead. Currency edits have no panel, so they always
    // take the single-edit path, where only the first answered cell replaces the text.
    if (panel && !panel->IsRangeInput()) {
        AddListRows(*panel, table);
        return;
    }
    auto* edit = qobject_cast<TYenMaskEdit*>(control);
    if (!edit)
        return;
    kv::LookUpRequest request;
    request.key = table;
    request.secondKey = LookupKind;
    request.extraParameter = edit->text().trimmed();
    const std::optional<kv::Variant> cell = kv::firstAnswerCell(brokers_.LookUp(request));
    if (cell)
        edit->SetText(cellText(*cell));
}

void VenQ31Lookups::AddListRows(TSelectPanel& panel, const QString& table)
{
    // Without column captions nothing is asked of the brokers; a warning goes to the user instead.
    const QStringList captions = panel.ColumnCaptions();
    if (captions.isEmpty()) {
        showProgrammingHint(&panel, QStringLiteral("TO PR: 请先设置 SelectPanel 的 ColumnCaptions"));
        return;
    }
    kv::LookUpRequest request;
    request.key = table;
    request.secondKey = LookupKind;
    request.secondOption = true;
    const kv::Variant answer = brokers_.LookUp(request);
    if (!answer.isArray() || answer.elementCount() == 0)
        return;
    // With the column header hidden only the first column is taken. The first text becomes the
    // item and the rest its extra columns.
    const int columns = panel.ShowColumnHeader() ? int(captions.size()) : 1;
    for (int row = answer.lowBound(); row <= answer.highBound(); ++row) {
        const QStringList texts = rowTexts(answer, row, columns);
        panel.AddItem(texts.value(0), texts.mid(1));
    }
}

bool VenQ31Lookups::IsKnownCode(const QString& table, const QString& code) const
{
    kv::Variant result;
    // The answered value is discarded; only CheckValue's result counts.
    return brokers_.CheckValue(table, LookupKind, result, kv::Variant::arrayOf({code}));
}

void VenQ31Lookups::ReportUnknown(QWidget* edit, const QString& caption)
{
    brokers_.ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000001"), kv::DialogButton::OK, false, {caption});
    // After the message, the focus returns to the edit that failed.
    kv::focusIfPossible(edit);
}

bool VenQ31Lookups::CheckCurrencyEdit(TYenMaskEdit& edit)
{
    const QString code = edit.text().trimmed();
    // An empty code passes. For an unknown one, the caption in the message is the group box's
    // title.
    if (code.isEmpty() || IsKnownCode(CurrencyTable, code))
        return true;
    const QGroupBox* group = VenQ31ConditionPages::GroupOf(&edit);
    ReportUnknown(&edit, group ? group->title() : QString());
    return false;
}

bool VenQ31Lookups::CheckItemRange(TSelectPanel& panel)
{
    // From is checked before to. Each non-empty code costs one broker call, and the first unknown
    // code stops the check.
    for (TYenMaskEdit* edit : {panel.FromEdit(), panel.ToEdit()}) {
        const QString code = edit->text().trimmed();
        if (code.isEmpty() || IsKnownCode(ItemTable, code))
            continue;
        ReportUnknown(edit, itemCaption_);
        return false;
    }
    return true;
}
