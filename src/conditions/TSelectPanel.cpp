/*
 * Implements a group box that takes one query condition, either as a from/to range in two mask
 * edits or as a list of values in a tree widget; sp_UserChoice lets a check box switch between the
 * two forms. All state lives in the Private object d. updateChildren chooses the visible panel,
 * the label words and the geometry, taken from kv layout functions. The callback members run
 * around each change, and the ones given a bool can veto it. Application-wide focus tracking
 * applies the exit rule (trim, swap a reversed range) and calls OnExit when the focus leaves the
 * panel's children.
 */
#include "conditions/TSelectPanel.h"

#include "conditions/TSelectPanelPrivate.h"
#include "conditions/SelectPanelItem.h"
#include "conditions/SelectPanelLayout.h"
#include "conditions/SelectPanelSelectionModel.h"
#include "controls/TYenMaskEdit.h"
#include "platform/ui/LookupRequestEvent.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The constructor sets tooltips on hintedChildren() up to this count, so that list must hold at
// least this many widgets, in the order of DefaultHints.
constexpr int ChildHintCount = 9;
// Lower bound for the height of the range edits, whatever their minimum size hint asks.
constexpr int MinimumEditHeight = 24;

// Default tooltips, one per entry of hintedChildren(), in the same order.
const char* const DefaultHints[ChildHintCount] = {
    "用户自定输入方式", "区间选择-起始信息", "区间选择-起始信息开窗", "区间选择-截止信息",
    "区间选择-截止信息开窗", "多选-己选择的信息", "多选-信息开窗", "多选-删除一笔信息", "多选-删除己选信息"};

// The words a label keeps: item 0 serves the horizontal range layout, item 1
// the vertical and user-choice layouts; one word serves both.
QStringList assignedWords(const QStringList& words)
{
    // {"From"} gives {"From","From"}, and three words keep only the first two. An empty list stays
    // empty; refreshLabels checks the size before reading an item.
    if (words.size() == 1)
        return {words.at(0), words.at(0)};
    return words.mid(0, 2);
}

QToolButton* makeButton(QWidget* parent, const QString& text, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setAutoRaise(true);
    // A click on the button does not pull the focus away from the panel's edits; openLookup moves
    // the focus to its target itself.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TSelectPanel::TSelectPanel(QWidget* parent)
    : QGroupBox(parent), d(std::make_unique<Private>())
{
    d->choiceCheckBox = new QCheckBox(QStringLiteral("区间选择"), this);
    d->choiceCheckBox->setObjectName(QStringLiteral("choice"));
    // Checked means range input, so a panel switched to sp_UserChoice starts by showing the range.
    d->choiceCheckBox->setChecked(true);
    d->rangePanel = new QWidget(this);
    d->fromLabel = new QLabel(d->rangePanel);
    d->fromEdit = new TYenMaskEdit(d->rangePanel);
    d->fromEdit->setObjectName(QStringLiteral("from"));
    d->fromButton = makeButton(d->rangePanel, QStringLiteral("…"), "fromButton");
    d->toLabel = new QLabel(d->rangePanel);
    d->toEdit = new TYenMaskEdit(d->rangePanel);
    d->toEdit->setObjectName(QStringLiteral("to"));
    d->toButton = makeButton(d->rangePanel, QStringLiteral("…"), "toButton");
    d->listPanel = new QWidget(this);
    d->listButton = makeButton(d->listPanel, QStringLiteral("…"), "listButton");
    d->deleteButton = makeButton(d->listPanel, QStringLiteral("−"), "deleteButton");
    d->clearButton = makeButton(d->listPanel, QStringLiteral("×"), "clearButton");
    d->valueList = new QTreeWidget(d->listPanel);
    d->valueList->setObjectName(QStringLiteral("list"));

    QTreeWidget* list = d->valueList;
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderHidden(true);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(d->columnCaptions);
    list->header()->setSectionsClickable(true);
    // A list without rows has nothing to select: the selection model that asks
    // OnItemChanging takes over before the first row comes, so that the many
    // panels whose list stays empty do not pay for a second one.
    d->firstRowsComing = connect(list->model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
                                 [this] { installSelectionModel(); });

    // Item 0 suits the horizontal layout; refreshLabels picks the right item once updateChildren
    // runs.
    d->fromLabel->setText(d->beginWords.at(0));
    d->toLabel->setText(d->finalWords.at(0));
    for (int index = 0; index < ChildHintCount; ++index)
        d->hintedChildren().at(index)->setToolTip(QString::fromUtf8(DefaultHints[index]));

    connect(d->fromButton, &QToolButton::clicked, this, [this] { openLookup(d->fromEdit); });
    connect(d->toButton, &QToolButton::clicked, this, [this] { openLookup(d->toEdit); });
    connect(d->listButton, &QToolButton::clicked, this, [this] { openLookup(d->valueList); });
    connect(d->deleteButton, &QToolButton::clicked, this, &TSelectPanel::DeleteSelectedItems);
    connect(d->clearButton, &QToolButton::clicked, this, &TSelectPanel::ClearItems);
    // Only sp_UserChoice reacts to the box. SetUserChoice also goes through setChecked, so it
    // reaches this handler whenever the state actually changes.
    connect(d->choiceCheckBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (d->style != sp_UserChoice)
            return;
        d->userChoice = checked;
        updateChildren(d->style);
        if (OnTypeClick)
            OnTypeClick(this);
    });
    connect(list->header(), &QHeaderView::sectionClicked, this, &TSelectPanel::SortByColumn);
    // Focus moves anywhere in the application pass through followFocus, which keeps only those
    // within this panel's window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });

    // Only the children that exist at this point get the filter.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    list->viewport()->installEventFilter(this);

    // The starting size; the layout below is computed from it.
    resize(353, 45);
    updateChildren(d->style);
}

void TSelectPanel::installSelectionModel()
{
    // Runs once: after disconnecting, later row insertions keep the model set here.
    disconnect(d->firstRowsComing);
    QTreeWidget* list = d->valueList;
    list->setSelectionModel(new SelectPanelSelectionModel(
        list->model(),
        [this](int row, bool) {
            bool allow = true;
            if (OnItemChanging)
                OnItemChanging(this, d->valueList->topLevelItem(row), ctState, allow);
            return allow;
        },
        list));
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // Newly selected rows are reported before deselected ones.
                reportSelection(selected, true);
                reportSelection(deselected, false);
            });
}

TSelectPanel::~TSelectPanel()
{
    // QWidget's destructor deletes the children after d is gone: nothing they
    // send may reach the panel from here on.
    disconnect(qApp, nullptr, this, nullptr);
    // Filters and connections are removed from every descendant, not only direct children.
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
}

// ---- style and mode -----------------------------------------------------------

TSelectStyle TSelectPanel::Style() const { return d->style; }
bool TSelectPanel::UserChoice() const { return d->userChoice; }
bool TSelectPanel::UseVertical() const { return d->useVertical; }
bool TSelectPanel::IsRangeInput() const { return isRangeInput(d->style); }

bool TSelectPanel::isRangeInput(TSelectStyle style) const
{
    // sp_Range is always a range; sp_UserChoice is one while the check box is checked; every other
    // style shows the list.
    return style == sp_Range || (style == sp_UserChoice && d->choiceCheckBox->isChecked());
}

void TSelectPanel::SetStyle(TSelectStyle style)
{
    // Setting the current style again calls no handler.
    if (style == d->style)
        return;
    bool accept = true;
    if (OnStyleChanging)
        OnStyleChanging(this, d->style, style, accept);
    if (!accept)
        return;
    const TSelectStyle old = d->style;
    // The panel keeps two sizes, one for the horizontal range and one for the other layouts.
    // Entering or leaving sp_Range swaps them, unless the range is vertical or properties are
    // being loaded.
    if ((old == sp_Range || style == sp_Range) && !d->useVertical && !d->loading)
        swapSizeWithOther();
    updateChildren(style);
    // d->style changes only after this call, so Style() read inside OnStyleChange still returns
    // the old style.
    if (OnStyleChange)
        OnStyleChange(this, old, style);
    d->style = style;
}

void TSelectPanel::SetUserChoice(bool rangeInput)
{
    if (d->style != sp_UserChoice)
        return;
    d->choiceCheckBox->setChecked(rangeInput);
}

void TSelectPanel::SetUseVertical(bool vertical)
{
    // Vertical layout only applies to sp_Range; other styles ignore the call.
    if (d->style != sp_Range || vertical == d->useVertical)
        return;
    d->useVertical = vertical;
    if (!d->loading)
        swapSizeWithOther();
    updateChildren(d->style);
}

void TSelectPanel::swapSizeWithOther()
{
    // Example: at 353x45 with otherSize 353x120, the panel becomes 353x120 and otherSize becomes
    // 353x45; a second swap restores both.
    const QSize current = size();
    resize(d->otherSize);
    d->otherSize = current;
}

void TSelectPanel::updateChildren(TSelectStyle style)
{
    // The range and list panels are exclusive: exactly one of them is visible.
    const bool range = isRangeInput(style);
    d->choiceCheckBox->setVisible(style == sp_UserChoice);
    d->rangePanel->setVisible(range);
    d->listPanel->setVisible(!range);
    refreshLabels(style);
    layoutChildren(style);
}

// ---- layout -------------------------------------------------------------------

void TSelectPanel::refreshLabels(TSelectStyle style)
{
    // Item 1 of the word lists serves sp_UserChoice and the vertical range; item 0 serves the
    // horizontal range.
    const int item = (style == sp_UserChoice || (style == sp_Range && d->useVertical)) ? 1 : 0;
    if (item < d->beginWords.size())
        d->fromLabel->setText(d->beginWords.at(item));
    if (item < d->finalWords.size())
        d->toLabel->setText(d->finalWords.at(item));
}

void TSelectPanel::layoutChildren(TSelectStyle style)
{
    const int captionHeight = fontMetrics().height();
    QRect inputRect = kv::inputPanelRect(size(), captionHeight);
    // The check box takes its own rectangle, and the input panels get the space that
    // kv::choicePanelRect leaves beside or under it.
    if (style == sp_UserChoice) {
        const QRect box = kv::choiceCheckBoxRect(d->choiceCheckBox->sizeHint(), captionHeight);
        d->choiceCheckBox->setGeometry(box);
        inputRect = kv::choicePanelRect(size(), box);
    }
    d->rangePanel->setGeometry(inputRect);
    d->listPanel->setGeometry(inputRect);
    // Both panels get geometry even while hidden, so switching style shows them already laid out.
    layoutRange(style == sp_UserChoice || d->useVertical);

    const kv::ListLayout list = kv::listLayout(inputRect.size());
    d->valueList->setGeometry(list.list);
    d->listButton->setGeometry(list.lookupButton);
    d->deleteButton->setGeometry(list.deleteButton);
    d->clearButton->setGeometry(list.clearButton);
}

void TSelectPanel::layoutRange(bool vertical)
{
    kv::RangeLayoutInput input;
    input.area = d->rangePanel->size();
    input.fromLabelWidth = d->fromLabel->sizeHint().width();
    input.toLabelWidth = d->toLabel->sizeHint().width();
    input.labelHeight = d->fromLabel->sizeHint().height();
    input.editHeight = std::max(MinimumEditHeight, d->fromEdit->minimumSizeHint().height());
    // Without lookup windows the layout leaves no room for the "…" buttons, and they are hidden
    // below.
    input.showButtons = d->canOpenWin;
    const kv::RangeLayout layout = vertical ? kv::verticalRangeLayout(input) : kv::horizontalRangeLayout(input);
    d->fromLabel->setGeometry(layout.fromLabel);
    d->fromEdit->setGeometry(layout.fromEdit);
    d->fromButton->setGeometry(layout.fromButton);
    d->toLabel->setGeometry(layout.toLabel);
    d->toEdit->setGeometry(layout.toEdit);
    d->toButton->setGeometry(layout.toButton);
    d->fromButton->setVisible(d->canOpenWin);
    d->toButton->setVisible(d->canOpenWin);
    d->listButton->setVisible(d->canOpenWin);
}

void TSelectPanel::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Geometry is computed from the current size, so each resize redoes it.
    layoutChildren(d->style);
}

void TSelectPanel::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Label and caption sizes depend on the font, so a font change redoes the layout.
        layoutChildren(d->style);
    } else if (event->type() == QEvent::EnabledChange) {
        // Every child takes the panel's own state, also one disabled on its own.
        const bool enabled = isEnabled();
        for (QWidget* child : findChildren<QWidget*>())
            child->setEnabled(enabled);
    }
}

// ---- range --------------------------------------------------------------------

TYenMaskEdit* TSelectPanel::FromEdit() const { return d->fromEdit; }
TYenMaskEdit* TSelectPanel::ToEdit() const { return d->toEdit; }
QString TSelectPanel::FromText() const { return d->fromEdit->Text(); }
QString TSelectPanel::ToText() const { return d->toEdit->Text(); }
void TSelectPanel::SetFromText(const QString& text) { d->fromEdit->SetText(text); }
void TSelectPanel::SetToText(const QString& text) { d->toEdit->SetText(text); }
TValueType TSelectPanel::ValueType() const { return d->order.valueType; }
void TSelectPanel::SetValueType(TValueType type) { d->order.valueType = type; }
int TSelectPanel::DateType() const { return d->order.dateType; }
void TSelectPanel::SetDateType(int type) { d->order.dateType = type; }
QString TSelectPanel::DateSign() const { return d->order.dateSign; }
void TSelectPanel::SetDateSign(const QString& sign) { d->order.dateSign = sign; }
bool TSelectPanel::AutoChangeDateSite() const { return d->order.autoChangeDateSite; }
void TSelectPanel::SetAutoChangeDateSite(bool on) { d->order.autoChangeDateSite = on; }
QString TSelectPanel::Discard() const { return d->order.discard; }
void TSelectPanel::SetDiscard(const QString& value) { d->order.discard = value; }
bool TSelectPanel::UseDiscard() const { return d->order.useDiscard; }
void TSelectPanel::SetUseDiscard(bool on) { d->order.useDiscard = on; }
QString TSelectPanel::EditMask() const { return d->editMask; }
QString TSelectPanel::BlankMaskText() const { return d->blankMaskText; }

void TSelectPanel::SetEditMask(const QString& mask)
{
    // The texts are saved because the edits are cleared before the mask changes, and put back
    // afterwards under the new mask.
    const QString fromText = d->fromEdit->Text();
    const QString toText = d->toEdit->Text();
    ChangeNotificationPause pauseFrom(*d->fromEdit);
    ChangeNotificationPause pauseTo(*d->toEdit);
    d->fromEdit->clear();
    d->toEdit->clear();
    d->fromEdit->SetEditMask(mask);
    d->toEdit->SetEditMask(mask);
    d->editMask = mask;
    // Read right after the clear, this is the text an empty edit shows under the new mask; the
    // range order rules get it through d->order.
    d->blankMaskText = d->fromEdit->Text();
    d->order.blankMaskText = d->blankMaskText;
    d->fromEdit->SetText(fromText);
    d->toEdit->SetText(toText);
}

void TSelectPanel::ApplyExitRule()
{
    // A mask starting with '!' keeps the spaces; any other mask, or none, has both ends trimmed
    // with change notifications paused.
    if (d->editMask.isEmpty() || !d->editMask.startsWith(QLatin1Char('!'))) {
        ChangeNotificationPause pauseFrom(*d->fromEdit);
        ChangeNotificationPause pauseTo(*d->toEdit);
        d->fromEdit->SetText(d->fromEdit->Text().trimmed());
        d->toEdit->SetText(d->toEdit->Text().trimmed());
    }
    const QString from = FromText();
    const QString to = ToText();
    // kv::isReversedRange decides with the order settings (value type, date type and sign,
    // discard). The swap happens outside any pause, so the edits report it as a change.
    if (kv::isReversedRange(from, to, d->order)) {
        d->fromEdit->SetText(to);
        d->toEdit->SetText(from);
    }
}

void TSelectPanel::leave()
{
    // The rule runs before OnExit, so the handler sees trimmed and ordered values.
    ApplyExitRule();
    if (OnExit)
        OnExit(this);
}

void TSelectPanel::followFocus(QWidget* now)
{
    // Only the focus within the panel's own window counts, as a form's active
    // control does: a lookup window taking the focus, or the window losing and
    // regaining it, is no exit and no entry.
    if (!now || now->window() != window())
        return;
    const QWidget* previous = d->lastFocusInWindow;
    const bool wasInside = previous && (previous == this || isAncestorOf(previous));
    const bool isInside = now == this || isAncestorOf(now);
    // Remembered before the handlers run, so a focus change they cause is compared against the new
    // state.
    d->lastFocusInWindow = now;
    if (wasInside && !isInside)
        leave();
    else if (!wasInside && isInside && OnEnter)
        OnEnter(this);
}

void TSelectPanel::openLookup(QWidget* target)
{
    // While loading, the buttons open nothing and OnOpenWinClick is not called.
    if (d->loading)
        return;
    // The target takes the focus first so the window's lookup handles the control that asked for
    // it; the request carries that control as well.
    target->setFocus();
    kv::sendLookupRequest(window(), int(kv::LookupMessage::F2Key), target);
    if (OnOpenWinClick)
        OnOpenWinClick(this, target);
}

// ---- list ---------------------------------------------------------------------

QTreeWidget* TSelectPanel::ValueList() const { return d->valueList; }

QWidget* TSelectPanel::ValueListWidget() const { return d->valueList; }

// ---- as the query form's range panel ------------------------------------------

QList<QLineEdit*> TSelectPanel::RangeEdits() const
{
    return {d->fromEdit, d->toEdit};
}

void TSelectPanel::SetDataKind(DataKind kind)
{
    switch (kind) {
    // A year-month range uses vt_OtherMask.
    case DataKind::Date: SetValueType(vt_Date); break;
    case DataKind::YearMonth: SetValueType(vt_OtherMask); break;
    case DataKind::Text: SetValueType(vt_String); break;
    }
}

QStringList TSelectPanel::Items() const
{
    QStringList captions;
    for (int index = 0; index < d->valueList->topLevelItemCount(); ++index)
        captions << d->valueList->topLevelItem(index)->text(0);
    return captions;
}

void TSelectPanel::SetItems(const QStringList& captions)
{
    // Replacing items bypasses OnItemChanging and the duplicate check; each caption fills only the
    // first column.
    d->valueList->clear();
    for (const QString& caption : captions)
        d->valueList->addTopLevelItem(new SelectPanelItem(QStringList{caption}));
    sortList();
}

QTreeWidgetItem* TSelectPanel::AddItem(const QString& caption, const QStringList& subItems)
{
    auto* item = new SelectPanelItem(QStringList{caption} + subItems);
    // The item is sorted into place when sorting is on, so its row may not be the last one.
    d->valueList->addTopLevelItem(item);
    sortList();
    if (d->columnsAutoSize)
        d->valueList->resizeColumnToContents(0);
    return item;
}

bool TSelectPanel::SetItemCaption(int index, const QString& caption)
{
    // Returns false for an index with no item or when OnItemChanging refuses; the list is
    // re-sorted after the change, so the index may then point at another item.
    QTreeWidgetItem* item = d->valueList->topLevelItem(index);
    if (!item)
        return false;
    bool allow = true;
    if (OnItemChanging)
        OnItemChanging(this, item, ctText, allow);
    if (!allow)
        return false;
    item->setText(0, caption);
    if (OnItemChange)
        OnItemChange(this, item, ctText);
    sortList();
    return true;
}

void TSelectPanel::DeleteSelectedItems()
{
    bool accept = true;
    if (OnDeleteClick)
        OnDeleteClick(this, accept);
    if (!accept)
        return;
    // Deleting a QTreeWidgetItem removes it from its tree, so nothing else is needed to drop the
    // rows.
    qDeleteAll(d->valueList->selectedItems());
}

void TSelectPanel::ClearItems()
{
    // Clearing cannot be refused; OnClearClick is told afterwards, with the focus already on the
    // list.
    d->valueList->clear();
    d->valueList->setFocus();
    if (OnClearClick)
        OnClearClick(this);
}

TCheckDuplicate TSelectPanel::CheckDuplicate() const { return d->checkDuplicate; }

void TSelectPanel::SetCheckDuplicate(TCheckDuplicate check)
{
    d->checkDuplicate = check;
    // Any check turns sorting on, because removeDuplicates compares only neighbouring rows.
    if (check == cd_None)
        return;
    SetSortListBox(true);
    // Only the list form holds values, so duplicates are removed only when the list is showing.
    if (!IsRangeInput())
        removeDuplicates();
}

void TSelectPanel::removeDuplicates()
{
    const Qt::CaseSensitivity sensitivity =
        d->checkDuplicate == cd_CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Walks from the end so that deleting a row does not shift rows still to be visited.
    // Case-insensitively, "a","A","b" loses row 1 and becomes "a","b".
    for (int index = d->valueList->topLevelItemCount() - 1; index > 0; --index) {
        const QString caption = d->valueList->topLevelItem(index)->text(0);
        const QString before = d->valueList->topLevelItem(index - 1)->text(0);
        if (caption.compare(before, sensitivity) == 0)
            delete d->valueList->takeTopLevelItem(index);
    }
}

bool TSelectPanel::SortListBox() const { return d->sortListBox; }

void TSelectPanel::SetSortListBox(bool sorted)
{
    d->sortListBox = sorted;
    sortList();
}

void TSelectPanel::sortList()
{
    // With sorting off the rows stay in the order they were added.
    if (d->sortListBox)
        d->valueList->sortItems(d->sortColumn, d->sortOrder);
}

void TSelectPanel::SortByColumn(int column)
{
    // Clicking the same header again reverses the order; a new column starts ascending. This sorts
    // even with sorting off, and sortList later reuses the column and order.
    if (column == d->sortColumn) {
        d->sortOrder = d->sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        d->sortColumn = column;
        d->sortOrder = Qt::AscendingOrder;
    }
    d->valueList->sortItems(d->sortColumn, d->sortOrder);
}

QStringList TSelectPanel::ColumnCaptions() const { return d->columnCaptions; }

void TSelectPanel::SetColumnCaptions(const QStringList& captions)
{
    d->columnCaptions = captions;
    // The list keeps at least one column even when no captions are given.
    d->valueList->setColumnCount(std::max<qsizetype>(1, captions.size()));
    d->valueList->setHeaderLabels(captions);
}

bool TSelectPanel::ColumnsAutoSize() const { return d->columnsAutoSize; }

void TSelectPanel::SetColumnsAutoSize(bool on)
{
    d->columnsAutoSize = on;
    d->valueList->header()->setStretchLastSection(on);
}

bool TSelectPanel::ShowColumnHeader() const { return d->showColumnHeader; }

void TSelectPanel::SetShowColumnHeader(bool show)
{
    d->showColumnHeader = show;
    d->valueList->setHeaderHidden(!show);
}

bool TSelectPanel::HideSelection() const { return d->hideSelection; }

void TSelectPanel::SetHideSelection(bool hide)
{
    d->hideSelection = hide;
    QPalette palette = d->valueList->palette();
    const QPalette standard = d->valueList->style()->standardPalette();
    // When hiding, the inactive highlight takes the base and text colours, so the selection
    // disappears while the list has no focus; otherwise the style's standard colours come back.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     hide ? palette.color(QPalette::Inactive, QPalette::Base)
                          : standard.color(QPalette::Inactive, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     hide ? palette.color(QPalette::Inactive, QPalette::Text)
                          : standard.color(QPalette::Inactive, QPalette::HighlightedText));
    d->valueList->setPalette(palette);
}

void TSelectPanel::reportSelection(const QItemSelection& selection, bool selected)
{
    QList<int> rows;
    // The selection holds one index per column of each row, so rows are collected once each before
    // reporting.
    for (const QModelIndex& index : selection.indexes()) {
        if (!rows.contains(index.row()))
            rows << index.row();
    }
    for (int row : rows) {
        QTreeWidgetItem* item = d->valueList->topLevelItem(row);
        // For each row OnItemSelect comes first, then OnItemChange with ctState.
        if (OnItemSelect)
            OnItemSelect(this, item, row, selected);
        if (OnItemChange)
            OnItemChange(this, item, ctState);
    }
}

// ---- captions and look ----------------------------------------------------------

QStringList TSelectPanel::BeginWords() const { return d->beginWords; }
QStringList TSelectPanel::FinalWords() const { return d->finalWords; }

void TSelectPanel::SetBeginWords(const QStringList& words)
{
    // The words are stored through assignedWords, so a single word serves both layouts.
    d->beginWords = assignedWords(words);
    updateChildren(d->style);
}

void TSelectPanel::SetFinalWords(const QStringList& words)
{
    d->finalWords = assignedWords(words);
    updateChildren(d->style);
}

QString TSelectPanel::HintWord() const { return d->choiceCheckBox->text(); }

void TSelectPanel::SetHintWord(const QString& word)
{
    d->choiceCheckBox->setText(word);
    // The check box's width depends on its text, so the layout is redone.
    layoutChildren(d->style);
}

QStringList TSelectPanel::ChildHints() const
{
    QStringList hints;
    for (QWidget* child : d->hintedChildren())
        hints << child->toolTip();
    return hints;
}

void TSelectPanel::SetChildHints(const QStringList& hints)
{
    const QList<QWidget*> children = d->hintedChildren();
    // Extra hints are ignored, and widgets beyond the given hints keep their current tooltips.
    for (qsizetype index = 0; index < std::min<qsizetype>(hints.size(), children.size()); ++index)
        children.at(index)->setToolTip(hints.at(index));
}

bool TSelectPanel::CanOpenWin() const { return d->canOpenWin; }

void TSelectPanel::SetCanOpenWin(bool show)
{
    d->canOpenWin = show;
    // The button visibility is set in layoutRange, which the relayout reaches.
    layoutChildren(d->style);
}

int TSelectPanel::GlyphIndex() const { return d->glyphIndex; }
void TSelectPanel::SetGlyphIndex(int index) { d->glyphIndex = index; }
// The size the panel takes at the next swap of swapSizeWithOther.
int TSelectPanel::OtherWidth() const { return d->otherSize.width(); }
int TSelectPanel::OtherHeight() const { return d->otherSize.height(); }
void TSelectPanel::SetOtherWidth(int width) { d->otherSize.setWidth(width); }
void TSelectPanel::SetOtherHeight(int height) { d->otherSize.setHeight(height); }
bool TSelectPanel::IsLoading() const { return d->loading; }
// While loading, style and vertical changes leave the size alone and lookups are ignored.
void TSelectPanel::SetLoading(bool loading) { d->loading = loading; }

void TSelectPanel::SetFocus()
{
    // The focus goes to the first control of whichever form is showing.
    if (IsRangeInput())
        d->fromEdit->setFocus();
    else
        d->valueList->setFocus();
}

QCheckBox* TSelectPanel::ChoiceCheckBox() const { return d->choiceCheckBox; }
QToolButton* TSelectPanel::FromButton() const { return d->fromButton; }
QToolButton* TSelectPanel::ToButton() const { return d->toButton; }
QToolButton* TSelectPanel::ListButton() const { return d->listButton; }
QToolButton* TSelectPanel::DeleteButton() const { return d->deleteButton; }
QToolButton* TSelectPanel::ClearButton() const { return d->clearButton; }
