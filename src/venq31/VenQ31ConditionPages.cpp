/*
 * Builds the inquiry's seven condition pages and its result-page extras out of Qt layouts, and
 * records the widgets that the form and the lookups need later. The constructor runs the page
 * builders in index order. Each builder asks the caller's factory for its page, lays a grid on it
 * and fills it through helpers that also append to the currency, item, date and status lists, so
 * each list's order follows build order. Range panels, currency groups and status combos each come
 * from one helper, so all of them are set up alike. ApplyInputLimits, ResetStatusCombos and
 * CurrencyEdit work only on what the constructor recorded.
 */
#include "venq31/VenQ31ConditionPages.h"

#include "conditions/TSelectPanel.h"
#include "controls/TF2Button.h"
#include "controls/TRadioGroup.h"
#include "controls/TYenMaskEdit.h"
#include "controls/TwwDBComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Tooltip and hint texts; each lookup hint carries the F2 key that opens its window.
const QString CurrencyHint = QStringLiteral("[F2]币种信息查询");
const QString DateHint = QStringLiteral("[F2]日期快手");
const QString ItemHint = QStringLiteral("[F2]品号信息查询");
const QString ProcessHint = QStringLiteral("[F2]工艺信息查询");
const QString ChoiceHint = QStringLiteral("用户自定输入方式");

// The maximum input lengths that ApplyInputLimits puts on the item, currency and process edits.
constexpr int ItemCodeLength = 20;
constexpr int CurrencyCodeLength = 4;
constexpr int ProcessCodeLength = 4;

// Every page shares these margins and spacings, and the grid becomes the page's own layout.
QGridLayout* PageGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    return grid;
}

// Leaves the free room right and below, where the floating query button sits.
void CloseGrid(QGridLayout* grid)
{
    // The stretch goes to the row and column just past the last used ones, so the filled cells
    // keep their size and all spare space collects there. This only works once the page's widgets
    // are placed.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(grid->columnCount(), 1);
}

// Both edits of a range and their buttons name the lookup F2 opens there.
void HintLookup(TSelectPanel* panel, const QString& hint)
{
    // The first of the five hints is the input-choice text, and the other four all carry the
    // lookup's hint.
    panel->SetChildHints({ChoiceHint, hint, hint, hint, hint});
}

// An edit with its lookup button: the button keeps itself at the edit's right,
// so the row only reserves the room it takes.
QHBoxLayout* EditWithButton(QWidget* parent, TYenMaskEdit* edit, const char* buttonName, int editCharacters)
{
    // The button is not put in the layout; SetF2Control ties it to the edit. Its tooltip is copied
    // from the edit, so the edit's tooltip must be set before this call.
    auto* button = new TF2Button(parent);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setToolTip(edit->toolTip());
    button->SetF2Control(edit);
    // The width covers editCharacters plus two characters and 8 pixels: with an average character
    // width of 7 and 8 characters, 7 × 10 + 8 = 78 pixels.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * (editCharacters + 2) + 8);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit);
    // This keeps a square free right of the edit, the edit's height plus the button's gap (22 + 2
    // = 24 pixels, say). The final stretch keeps the pair at the left.
    const int buttonRoom = edit->sizeHint().height() + button->Gap();
    row->addSpacing(buttonRoom);
    row->addStretch(1);
    return row;
}

QComboBox* StatusComboBox(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Index 0, the first status, is both the starting item and the one ResetStatusCombos returns
    // to.
    combo->addItems({QStringLiteral("1:审核"), QStringLiteral("2:未审核"), QStringLiteral("3:作废"),
                     QStringLiteral("4:全部")});
    combo->setCurrentIndex(0);
    return combo;
}

// A footer: caption, optional currency label and the read-only total.
QFrame* FooterPanel(QWidget* parent, const char* name, const char* caption, const char* moneyLabel,
                    const char* totalEdit)
{
    // The panel starts hidden, and its object name is what the form later finds it by.
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 4, 8, 4);
    row->addStretch(1);
    auto* label = new QLabel(QString::fromUtf8(caption), panel);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name));   // its language files word it
    row->addWidget(label);
    // With a null moneyLabel, as for qryFoot5, no currency label is made.
    if (moneyLabel) {
        auto* money = new QLabel(QStringLiteral("[本国币]"), panel);
        money->setObjectName(QString::fromLatin1(moneyLabel));
        row->addWidget(money);
    }
    auto* total = new QLineEdit(panel);
    total->setObjectName(QString::fromLatin1(totalEdit));
    total->setReadOnly(true);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // About twenty average characters wide, so long totals fit.
    total->setMinimumWidth(total->fontMetrics().averageCharWidth() * 20);
    // The buddy ties the caption to the total it names.
    label->setBuddy(total);
    row->addWidget(total);
    panel->setVisible(false);
    return panel;
}

void DisplayCombo(QWidget* parent, const char* name, const QStringList& items)
{
    // Each item holds the shown text, a tab and the code. The combo stays hidden and is reached
    // only by its object name.
    auto* combo = new TwwDBComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->SetItems(items);
    combo->setVisible(false);
}

} // namespace

// The build order fixes the order of the currency, item, date and status lists that the header
// lists; moving a builder call reorders them.
VenQ31ConditionPages::VenQ31ConditionPages(const PageFactory& newPage)
    : newPage_(newPage)
{
    BuildPayablesPage();
    BuildNotesPage();
    BuildReceiptsPage();
    BuildWorkOrderPage();
    BuildPricingPage();
    BuildStatisticsPage();
    BuildMonthlyPage();
}

// Names are converted as Latin-1 and captions as UTF-8, so the Chinese tab captions come through
// whole.
QWidget* VenQ31ConditionPages::Page(int index, const char* name, const char* caption)
{
    return newPage_(index, QString::fromLatin1(name), QString::fromUtf8(caption));
}

// Every range panel, whatever its lookup, gets the same range style, words and date sign. Its
// minimum size follows the font: a 16-pixel line gives 384 × 68.
TSelectPanel* VenQ31ConditionPages::RangePanel(QWidget* page, const char* name, const char* caption)
{
    auto* panel = new TSelectPanel(page);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setTitle(QString::fromUtf8(caption));
    panel->SetStyle(sp_Range);
    panel->SetBeginWords({QStringLiteral("起")});
    panel->SetFinalWords({QStringLiteral("止")});
    panel->SetDateSign(QStringLiteral("/"));
    const int line = panel->fontMetrics().height();
    panel->setMinimumSize(line * 24, line * 2 + 36);
    return panel;
}

// Joining datePanels_ is what makes VenQ31Lookups open the day window for this panel.
TSelectPanel* VenQ31ConditionPages::DatePanel(QWidget* page, const char* name, const char* caption)
{
    TSelectPanel* panel = RangePanel(page, name, caption);
    HintLookup(panel, DateHint);
    datePanels_.append(panel);
    return panel;
}

// Joining itemPanels_ gives the panel the item lookup, the check against the item master and the
// 20-character limit.
TSelectPanel* VenQ31ConditionPages::ItemPanel(QWidget* page, const char* name, const char* caption)
{
    TSelectPanel* panel = RangePanel(page, name, caption);
    HintLookup(panel, ItemHint);
    itemPanels_.append(panel);
    return panel;
}

QGroupBox* VenQ31ConditionPages::CurrencyGroup(QWidget* page, const char* groupName, const char* editName,
                                               const char* buttonName)
{
    // The edit is the group's direct child, which GroupOf relies on to find the caption for an
    // unknown-code message. The edit's tooltip is set here, before EditWithButton copies it to the
    // button.
    auto* group = new QGroupBox(QStringLiteral("币种"), page);
    group->setObjectName(QString::fromLatin1(groupName));
    auto* edit = new TYenMaskEdit(group);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setToolTip(CurrencyHint);
    auto* box = new QVBoxLayout(group);
    box->addLayout(EditWithButton(group, edit, buttonName, 8));
    currencyEdits_.append(edit);
    return group;
}

QWidget* VenQ31ConditionPages::StatusCombo(QWidget* page, const char* name)
{
    // The holder keeps label and combo on one row. Only the combo joins statusCombos_, under the
    // given name; the label takes lbl plus that name.
    auto* holder = new QWidget(page);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("审核状态"), holder);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name));
    QComboBox* combo = StatusComboBox(holder, name);
    label->setBuddy(combo);
    row->addWidget(label);
    row->addWidget(combo);
    row->addStretch(1);
    statusCombos_.append(combo);
    return holder;
}

void VenQ31ConditionPages::BuildPayablesPage()
{
    QWidget* page = Page(0, "ts01", "查应付账款");
    QGridLayout* grid = PageGrid(page);
    grid->addWidget(DatePanel(page, "sp01", "选择账款日期"), 0, 0);
    grid->addWidget(CurrencyGroup(page, "gb01", "ed01", "btn01"), 0, 1);
    CloseGrid(grid);
}

void VenQ31ConditionPages::BuildNotesPage()
{
    QWidget* page = Page(1, "ts02", "查应付票据");
    QGridLayout* grid = PageGrid(page);
    grid->addWidget(DatePanel(page, "sp02", "选择到期日期"), 0, 0);
    // The notes page's button keeps the name F2Button1 rather than the btn pattern, since
    // components are looked up by name.
    grid->addWidget(CurrencyGroup(page, "gb02", "ed02", "F2Button1"), 0, 1);
    CloseGrid(grid);
}

void VenQ31ConditionPages::BuildReceiptsPage()
{
    QWidget* page = Page(2, "ts03", "查委外进(退)货明细");
    QGridLayout* grid = PageGrid(page);
    grid->addWidget(DatePanel(page, "sp03", "选择进/退货日期"), 0, 0);
    grid->addWidget(CurrencyGroup(page, "gb33", "ed04", "btn04"), 0, 1);
    grid->addWidget(ItemPanel(page, "sp03a", "选择品号"), 1, 0);
    // AlignBottom lines the status combo up with the bottom of the item panel beside it.
    grid->addWidget(StatusCombo(page, "cbo33"), 1, 1, Qt::AlignBottom);
    CloseGrid(grid);
}

void VenQ31ConditionPages::BuildWorkOrderPage()
{
    QWidget* page = Page(3, "ts04", "查工单明细");
    QGridLayout* grid = PageGrid(page);

    // The second date kind is the choice at start.
    dateChoice_ = new TRadioGroup(page);
    dateChoice_->setObjectName(QStringLiteral("rdg04"));
    dateChoice_->setTitle(QStringLiteral("日期选择"));
    dateChoice_->SetColumns(2);
    dateChoice_->SetItems({QStringLiteral("预计开工"), QStringLiteral("预计完工")});
    dateChoice_->setItemIndex(1);
    grid->addWidget(dateChoice_, 0, 0);

    statusGroup_ = new QGroupBox(QStringLiteral("选择工单状态"), page);
    statusGroup_->setObjectName(QStringLiteral("gb04"));
    statusGroup_->setFocusPolicy(Qt::TabFocus);
    auto* boxes = new QGridLayout(statusGroup_);
    const char* const statusNames[][2] = {
        {"chk04a", "未生产"}, {"chk04b", "已领料"}, {"chk04c", "生产中"}, {"chk04d", "已完工"}};
    // Row and column come from the count so far: 0 goes to (0,0), 1 to (0,1), 2 to (1,0) and 3 to
    // (1,1). The box order must match WorkOrderStatusCodes, onto which the ticked states are
    // mapped.
    for (const auto& [name, caption] : statusNames) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), statusGroup_);
        box->setObjectName(QString::fromLatin1(name));
        // All four start ticked, so an untouched page sends all four codes.
        box->setChecked(true);
        boxes->addWidget(box, int(statusBoxes_.size()) / 2, int(statusBoxes_.size()) % 2);
        statusBoxes_.append(box);
    }
    // The group spans rows 0 and 1 of the second column, beside both the date choice and the date
    // panel.
    grid->addWidget(statusGroup_, 0, 1, 2, 1, Qt::AlignTop);

    grid->addWidget(DatePanel(page, "sp04", "选择日期"), 1, 0);
    grid->addWidget(ItemPanel(page, "sp04a", "选择品号"), 2, 0);
    grid->addWidget(CurrencyGroup(page, "gb45", "ed45", "btn45"), 2, 1);
    grid->addWidget(StatusCombo(page, "cbo45"), 3, 1);
    CloseGrid(grid);
}

void VenQ31ConditionPages::BuildPricingPage()
{
    QWidget* page = Page(4, "ts05", "查委外计价");
    QGridLayout* grid = PageGrid(page);

    auto* validity = new QGroupBox(QStringLiteral("选择有效日期"), page);
    validity->setObjectName(QStringLiteral("gb05"));
    // The validity edit sits in no panel; VenQ31Lookups matches it by identity to open the day
    // window.
    validityDate_ = new TYenMaskEdit(validity);
    validityDate_->setObjectName(QStringLiteral("ed05"));
    validityDate_->setToolTip(DateHint);
    auto* box = new QVBoxLayout(validity);
    box->addLayout(EditWithButton(validity, validityDate_, "btn05", 10));
    grid->addWidget(validity, 0, 0, Qt::AlignLeft);

    grid->addWidget(ItemPanel(page, "sp05", "选择产品品号"), 1, 0);
    // The process range is kept apart from the item panels, so only it gets the process lookup and
    // the 4-character limit.
    processPanel_ = RangePanel(page, "sp05a", "选择工艺");
    HintLookup(processPanel_, ProcessHint);
    grid->addWidget(processPanel_, 2, 0);
    grid->addWidget(CurrencyGroup(page, "gb54", "ed54", "btn54"), 0, 1);
    CloseGrid(grid);
}

void VenQ31ConditionPages::BuildStatisticsPage()
{
    QWidget* page = Page(5, "ts06", "查进货统计");
    QGridLayout* grid = PageGrid(page);
    // Unlike the receipts page, the item range comes first here, but sp06a still joins datePanels_
    // after sp03 and sp04.
    grid->addWidget(ItemPanel(page, "sp06", "选择品号"), 0, 0);
    grid->addWidget(CurrencyGroup(page, "gb63", "ed63", "btn63"), 0, 1);
    grid->addWidget(DatePanel(page, "sp06a", "选择进/退货日期"), 1, 0);
    grid->addWidget(StatusCombo(page, "cbo63"), 1, 1, Qt::AlignBottom);
    CloseGrid(grid);
}

void VenQ31ConditionPages::BuildMonthlyPage()
{
    QWidget* page = Page(6, "ts07", "查每月统计");
    QGridLayout* grid = PageGrid(page);
    grid->addWidget(ItemPanel(page, "sp07", "选择品号"), 0, 0);
    // The month range is in none of the lists, so F2 there opens nothing through VenQ31Lookups,
    // and its own window is turned off as well.
    TSelectPanel* months = RangePanel(page, "sp07a", "选择年月");
    months->SetCanOpenWin(false);
    grid->addWidget(months, 1, 0);
    CloseGrid(grid);
}

void VenQ31ConditionPages::BuildResultExtras(QWidget& resultPage)
{
    // The three footers stack with no gaps below whatever the result page holds. A box layout gets
    // them appended and a grid gets them as a new row across all its columns; otherwise they go
    // into a new vertical layout created on the page.
    auto* footers = new QVBoxLayout;
    footers->setContentsMargins(0, 0, 0, 0);
    footers->setSpacing(0);
    footers->addWidget(FooterPanel(&resultPage, "qryFoot0", "截止日总账款", "lblMoney", "edTA003C2"));
    footers->addWidget(FooterPanel(&resultPage, "qryFoot1", "截止日总票额", "lblMoney1", "edTC003C"));
    footers->addWidget(FooterPanel(&resultPage, "qryFoot5", "进货净额", nullptr, "edTI025C"));
    if (auto* column = qobject_cast<QBoxLayout*>(resultPage.layout()))
        column->addLayout(footers);
    else if (auto* grid = qobject_cast<QGridLayout*>(resultPage.layout()))
        grid->addLayout(footers, grid->rowCount(), 0, 1, grid->columnCount());
    else
        (new QVBoxLayout(&resultPage))->addLayout(footers);

    DisplayCombo(&resultPage, "cboTA008G",
                 {QStringLiteral("1:开票\t1"), QStringLiteral("5:退票\t5"), QStringLiteral("6:兑现\t6"),
                  QStringLiteral("7:还票\t7")});
    DisplayCombo(&resultPage, "cboTA011G",
                 {QStringLiteral("未生产\t1"), QStringLiteral("已发料\t2"), QStringLiteral("生产中\t3"),
                  QStringLiteral("已完工\tY"), QStringLiteral("指定完工\ty")});
    // This name starts with upper-case CBO, and lookups by name must use it as it stands.
    DisplayCombo(&resultPage, "CBOTA055G",
                 {QStringLiteral("1.应税内含\t1"), QStringLiteral("2.应税外加\t2"), QStringLiteral("3.零税率\t3"),
                  QStringLiteral("4.免税\t4"), QStringLiteral("9.不计税\t9")});
    DisplayCombo(&resultPage, "cboTA079G", {QStringLiteral("1.蓝字\t1"), QStringLiteral("2.红字\t2")});
}

void VenQ31ConditionPages::ApplyInputLimits()
{
    // Each range's from and to edits get the same limit.
    for (TSelectPanel* panel : itemPanels_) {
        panel->FromEdit()->setMaxLength(ItemCodeLength);
        panel->ToEdit()->setMaxLength(ItemCodeLength);
    }
    processPanel_->FromEdit()->setMaxLength(ProcessCodeLength);
    processPanel_->ToEdit()->setMaxLength(ProcessCodeLength);
    for (TYenMaskEdit* edit : currencyEdits_) {
        // ed63, the statistics page's currency edit, keeps whatever limit it already had.
        if (edit->objectName() != QLatin1String("ed63"))
            edit->setMaxLength(CurrencyCodeLength);
    }
}

void VenQ31ConditionPages::ResetStatusCombos()
{
    // Back to index 0, the status each combo starts on.
    for (QComboBox* combo : statusCombos_)
        combo->setCurrentIndex(0);
}

QGroupBox* VenQ31ConditionPages::GroupOf(const QWidget* edit)
{
    // Returns the edit's direct parent, as set up by CurrencyGroup; the result is null for a null
    // edit or one not placed straight in a group box.
    return edit ? qobject_cast<QGroupBox*>(edit->parentWidget()) : nullptr;
}

TYenMaskEdit* VenQ31ConditionPages::CurrencyEdit(const QString& name) const
{
    // A linear search of the six edits by object name; it returns null when none matches.
    for (TYenMaskEdit* edit : currencyEdits_) {
        if (edit->objectName() == name)
            return edit;
    }
    return nullptr;
}
