/*
 * Builds the single-record maintenance form on top of TfrmBase: a head page control with a detail
 * page, a hidden user-field page and a read-only browse grid, plus its menus and tool buttons. The
 * constructor only builds widgets. FormCreate hooks the grid to the data module's main source,
 * SetupControls reads user settings and wires the module's SingleForm callbacks, LoadUserRights
 * builds the Enter navigation lists, and AfterShow loads colours and link fields and runs the
 * start action chosen by OpenMode. Add, edit, save, cancel, print and batch commands go through
 * TfrmBase, and UpdateCommandStates recomputes their enablement. Colour management goes through
 * Hooks.colors, and a Ctrl+click on a link field opens another program.
 */
#include "framework/forms/TfrmSingle.h"

#include "controls/TFDBGrid.h"
#include "controls/TKvBtnDBEdit.h"
#include "controls/TwwDBComboBox.h"
#include "environment/TCodeConverter.h"
#include "framework/data/ColumnSortCycle.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmSingle.h"
#include "framework/data/UserFieldHooks.h"
#include "framework/forms/FormColors.h"
#include "framework/forms/QueryForm.h"
#include "framework/rules/HeadPageRules.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"
#include "platform/ui/PropertyAccess.h"
#include "platform/ui/SharedIcons.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

namespace hp = kv::headpages;

// Edits per block and rows per grid column on the user-field page.
constexpr int UserFieldCount = 12;
// Group position handed to InsertMenu for the export, batch and tools menus.
constexpr int ExportGroup = 100;
// The browse grid's colours: the page background and the key-field titles.
const QColor GridColor = QColor::fromRgb(0xFB, 0xFF, 0xEC);  // 15532027 as 0x00BBGGRR
const QColor KeyTitleColor = QColor::fromRgb(0, 200, 200);
const QColor LinkColor = QColor::fromRgb(0, 0, 0xFF);        // 0xFF0000 as 0x00BBGGRR

// Doubles each single quote so the value can sit inside a quoted SQL literal: it's becomes it''s.
QString quotedValue(const QString& value)
{
    return QString(value).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// The field a calculator key or answer is for: a data control's, or a grid's column.
TField* calculatorField(QWidget* control)
{
    // For a grid the field is its selected column. For other widgets it is the field of a
    // TDataControl. Any other widget yields null, and the calculator then uses the widget's Text
    // property.
    if (auto* grid = qobject_cast<TwwDBGrid*>(control))
        return grid->SelectedField();
    const auto* data = dynamic_cast<const TDataControl*>(control);
    return data ? data->Field() : nullptr;
}

// Both the field and the control must allow writing. A read-only grid, or a data control that
// cannot edit, blocks the write even when the field itself can be modified.
bool calculatorWritable(QWidget* control, const TField& field)
{
    if (!field.CanModify())
        return false;
    if (auto* grid = qobject_cast<TwwDBGrid*>(control))
        return !grid->ReadOnly();
    const auto* data = dynamic_cast<const TDataControl*>(control);
    return data && data->CanEdit();
}

// Only these types let +, * and / open the calculator. On any other field the key goes on to the
// next handler.
bool isNumericField(const TField& field)
{
    switch (field.DataType()) {
    case kv::FieldType::SmallInt:
    case kv::FieldType::Integer:
    case kv::FieldType::LargeInt:
    case kv::FieldType::Float:
    case kv::FieldType::Currency:
        return true;
    default:
        return false;
    }
}

} // namespace

// BuildSingleMenus runs before BuildSingleToolBar because the tool bar looks up popPrint,
// pmColorCondition and mnCondition_, which the menus create.
TfrmSingle::TfrmSingle(QWidget* owner)
    : TfrmBase(owner)
{
    BuildPages();
    BuildSingleMenus();
    BuildSingleToolBar();
    // Minimum widths of the first five status-bar panels. A panel that does not exist is skipped.
    const int widths[] = {45, 280, 65, 50, 50};
    for (int index = 0; index < 5; ++index)
        if (QLabel* panel = StatusPanel(index))
            panel->setMinimumWidth(widths[index]);
}

TfrmSingle::~TfrmSingle() = default;

// Null when no data module is set, or when the module is not a TdmSingle.
TdmSingle* TfrmSingle::SingleModule() const
{
    return qobject_cast<TdmSingle*>(DataModule());
}

void TfrmSingle::FormCreate()
{
    TfrmBase::FormCreate();
    // HookGrid binds dsMain only if a TdmSingle is already set. SetupControls binds it again.
    HookGrid();
}

// ---- components -----------------------------------------------------------------

void TfrmSingle::BuildSingleMenus()
{
    // Shortcuts for the navigation actions, set only where actions with these names exist.
    for (const auto& [name, keys] : {std::pair{"miPrior", "Ctrl+P"}, std::pair{"miNext", "Ctrl+N"}})
        if (auto* item = findChild<QAction*>(QLatin1String(name)))
            item->setShortcut(QKeySequence::fromString(QLatin1String(keys), QKeySequence::PortableText));
    if (auto* data = findChild<QMenu*>(QStringLiteral("MenuItem1"))) {
        data->addSeparator();
        // The print entries start disabled. UpdatePrintCommands enables them once a report setting
        // exists and the form is browsing.
        AddMenuAction(data, "miPreview", QStringLiteral("预览(&B)"), {}, [this] { miPreviewClick(); })->setEnabled(false);
        AddMenuAction(data, "miPrint", QStringLiteral("打印(&T)"), {}, [this] { miPrintClick(); })->setEnabled(false);
        auto* formats = new QMenu(QStringLiteral("凭证格式"), data);
        formats->setObjectName(QStringLiteral("miVoucherFormats"));
        formats->menuAction()->setEnabled(false);
        data->addMenu(formats);
        // FillVoucherFormats refills the formats list each time the menu is about to open.
        ConnectHandler(data, &QMenu::aboutToShow, data->objectName(),
                       [this, formats] { FillVoucherFormats(formats, false); });
    }
    if (auto* functions = findChild<QMenu*>(QStringLiteral("MenuItem11"))) {
        functions->addSeparator();
        // F12 saves through miOKClick, which does nothing while browsing.
        AddMenuAction(functions, "miOK", QStringLiteral("确定"), QStringLiteral("F12"), [this] { miOKClick(); });
        AddMenuAction(functions, "miCancel", QStringLiteral("取消"), {}, [this] { miCancelClick(); });
    }
    auto* exportMenu = new QMenu(QStringLiteral("汇出(&E)"), this);
    exportMenu->setObjectName(QStringLiteral("miExport"));
    AddMenuAction(exportMenu, "miTable2Excel", QStringLiteral("资料转Excel(含格式)"), QStringLiteral("Ctrl+F1"),
                  [this] { miTable2ExcelClick(); });
    AddMenuAction(exportMenu, "miTable2Excel2", QStringLiteral("资料转Excel(不含格式)"), QStringLiteral("Ctrl+F2"),
                  [this] { miTable2Excel2Click(); });
    InsertMenu(exportMenu, ExportGroup);

    auto* batch = new QMenu(QStringLiteral("整批处理(&P)"), this);
    batch->setObjectName(QStringLiteral("P1"));
    // Batch enablement is recomputed each time the menu opens, not only when UpdateCommandStates
    // runs.
    ConnectHandler(batch, &QMenu::aboutToShow, batch->objectName(), [this] { UpdateBatchCommands(); });
    AddMenuAction(batch, "miBBPrint", QStringLiteral("整批打印"), {}, [this] { miBBPrintClick(); });
    AddMenuAction(batch, "miBBSelectAll", QStringLiteral("全选"), {}, [this] { miBBSelectAllClick(); });
    AddMenuAction(batch, "miBBUnSelectAll", QStringLiteral("全不选"), {}, [this] { miBBUnSelectAllClick(); });
    InsertMenu(batch, ExportGroup);

    auto* tools = new QMenu(QStringLiteral("工具(&T)"), this);
    tools->setObjectName(QStringLiteral("miTools"));
    AddMenuAction(tools, "miCacl", QStringLiteral("计算器"), {}, [this] { InsertCalculatorValue(focusWidget()); });
    AddMenuAction(tools, "miOptions", QStringLiteral("选项(&O)"), {}, [this] {
        // The options entry does nothing without a hook; UpdateCommandStates also disables it
        // then.
        if (Hooks.options)
            Hooks.options();
    });
    InsertMenu(tools, ExportGroup);

    // These popup menus are found again by object name: BuildSingleToolBar attaches popPrint and
    // pmColorCondition to its buttons.
    mnCondition_ = new QMenu(this);
    mnCondition_->setObjectName(QStringLiteral("mnCondition"));
    auto* print = new QMenu(this);
    print->setObjectName(QStringLiteral("popPrint"));
    AddMenuAction(print, "miDirectPrint", QStringLiteral("直接打印"), {}, [this] { miPrintClick(); });
    AddMenuAction(print, "miPriewPrint", QStringLiteral("打印预览"), {}, [this] { miPreviewClick(); });
    print->addSeparator();
    auto* printFormats = new QMenu(QStringLiteral("凭证格式"), print);
    printFormats->setObjectName(QStringLiteral("miVoucherFormatsPrint"));
    print->addMenu(printFormats);
    ConnectHandler(print, &QMenu::aboutToShow, print->objectName(),
                   [this, printFormats] { FillVoucherFormats(printFormats, false); });
    auto* colors = new QMenu(this);
    colors->setObjectName(QStringLiteral("pmColorCondition"));
    auto* f2 = new QMenu(this);
    f2->setObjectName(QStringLiteral("popOpenF2Window"));
    // Named, so that the language files word them.
    for (const char* key : {"F2", "F3", "F4"})
        f2->addAction(QString::fromLatin1(key) + QStringLiteral(" 查询窗口"))
            ->setObjectName(QStringLiteral("miOpen") + QLatin1String(key) + QStringLiteral("Window"));
    auto* multi = new QMenu(this);
    multi->setObjectName(QStringLiteral("pmMultiSelect"));
    QAction* selectAll = multi->addAction(QStringLiteral("全选"));
    selectAll->setObjectName(QStringLiteral("miMultiSelectAll"));
    ConnectHandler(selectAll, &QAction::triggered, QStringLiteral("pmMultiSelect.SelectAll"),
                   [this] { miBBSelectAllClick(); });
    QAction* selectNone = multi->addAction(QStringLiteral("全不选"));
    selectNone->setObjectName(QStringLiteral("miMultiUnSelectAll"));
    ConnectHandler(selectNone, &QAction::triggered, QStringLiteral("pmMultiSelect.UnSelectAll"),
                   [this] { miBBUnSelectAllClick(); });
}

void TfrmSingle::BuildSingleToolBar()
{
    // Without a tool bar none of the buttons below are added, and later lookups of btnOK,
    // btnCancel or btnColorQuery find nothing.
    QToolBar* bar = ToolBar();
    if (!bar)
        return;
    if (auto* print = findChild<QToolButton*>(QStringLiteral("btnPrint"))) {
        print->setMenu(findChild<QMenu*>(QStringLiteral("popPrint")));
        // With MenuButtonPopup, a click on the button prints directly, and the arrow opens
        // popPrint for preview and formats.
        print->setPopupMode(QToolButton::MenuButtonPopup);
        ConnectHandler(print, &QToolButton::clicked, print->objectName(), [this] { miPrintClick(); });
    }
    if (auto* query = findChild<QToolButton*>(QStringLiteral("btnQuery")))
        query->setMenu(mnCondition_);
    if (auto* refresh = findChild<QToolButton*>(QStringLiteral("btnReFresh")))
        refresh->setEnabled(false);
    bar->addSeparator();
    // OK and Cancel are bound to the miOK and miCancel actions, so they run the same handlers as
    // the menu entries.
    QToolButton* ok = AddToolButton("btnOK", QStringLiteral("保存"), 0, findChild<QAction*>(QStringLiteral("miOK")));
    ok->setIcon(kv::SharedIcons::standard(*style(), QStyle::SP_DialogSaveButton));
    QToolButton* cancel =
        AddToolButton("btnCancel", QStringLiteral("取消"), 0, findChild<QAction*>(QStringLiteral("miCancel")));
    cancel->setIcon(kv::SharedIcons::standard(*style(), QStyle::SP_DialogCancelButton));
    QToolButton* colorFilter = AddToolButton("btnColorQuery", QStringLiteral("颜色筛选"), 0, nullptr);
    colorFilter->setIcon(kv::SharedIcons::standard(*style(), QStyle::SP_FileDialogContentsView));
    colorFilter->setMenu(findChild<QMenu*>(QStringLiteral("pmColorCondition")));
    // The colour filter starts hidden; UpdateColorCommand shows it only when there is a filter to
    // show.
    colorFilter->setVisible(false);
    ConnectHandler(colorFilter, &QToolButton::clicked, colorFilter->objectName(), [this] { btnColorQueryClick(); });
    QToolButton* calculator = AddToolButton("btnCalc", QStringLiteral("计算器"), 0, nullptr);
    calculator->setIcon(kv::SharedIcons::standard(*style(), QStyle::SP_ComputerIcon));
    ConnectHandler(calculator, &QToolButton::clicked, calculator->objectName(),
                   [this] { InsertCalculatorValue(focusWidget()); });
}

void TfrmSingle::BuildPages()
{
    // Page order: index 0 is the detail page, the user-field page is added inside
    // BuildUserFieldPage, and the browse page comes last. Several loops skip the last page with
    // count - 1 because of this.
    pgHead_ = new QTabWidget(ClientArea());
    pgHead_->setObjectName(QStringLiteral("pgHead"));
    ClientArea()->layout()->addWidget(pgHead_);
    tbsHead1_ = new QWidget(pgHead_);
    tbsHead1_->setObjectName(QStringLiteral("tbsHead1"));
    pgHead_->addTab(tbsHead1_, QStringLiteral("详细字段"));
    BuildUserFieldPage();

    tbsBrowse_ = new QWidget(pgHead_);
    tbsBrowse_->setObjectName(QStringLiteral("tbsBrowse"));
    auto* layout = new QVBoxLayout(tbsBrowse_);
    layout->setContentsMargins(4, 4, 4, 4);
    gdHead_ = new TFDBGrid(tbsBrowse_);
    gdHead_->setObjectName(QStringLiteral("gdHead"));
    // The browse grid is read-only, allows several rows to be selected for batch printing, and has
    // clickable titles for sorting.
    gdHead_->SetReadOnly(true);
    gdHead_->SetMultiSelect(true);
    gdHead_->SetTitleButtons(true);
    QPalette palette = gdHead_->palette();
    palette.setColor(QPalette::Base, GridColor);
    gdHead_->setPalette(palette);
    layout->addWidget(gdHead_);
    pgHead_->addTab(tbsBrowse_, QStringLiteral("信息浏览"));

    ConnectHandler(pgHead_, &QTabWidget::currentChanged, QStringLiteral("pgHeadChange"), [this] { pgHeadChange(); });
}

// Twenty-four edits, UDF01-UDF12 and UDF51-UDF62, shown once a field binds them.
void TfrmSingle::BuildUserFieldPage()
{
    tbsUDF_ = new QWidget(pgHead_);
    tbsUDF_->setObjectName(QStringLiteral("tbsUDF"));
    auto* grid = new QGridLayout(tbsUDF_);
    grid->setContentsMargins(16, 16, 16, 16);
    int number = 0;
    for (int base : {0, 50}) {
        for (int index = 1; index <= UserFieldCount; ++index) {
            ++number;
            auto* edit = new TKvBtnDBEdit(tbsUDF_);
            // Names run edUDF01 to edUDF12, then edUDF51 to edUDF62. Accessible names count 1 to
            // 24 across both blocks.
            edit->setObjectName(QStringLiteral("edUDF%1").arg(base + index, 2, 10, QLatin1Char('0')));
            edit->setAccessibleName(QStringLiteral("自定义项%1").arg(number));
            edit->setVisible(false);
            // number 12 goes to row 11, column 0; number 13 (edUDF51) goes to row 0, column 1. The
            // two blocks become two columns.
            grid->addWidget(edit, (number - 1) % UserFieldCount, (number - 1) / UserFieldCount);
            udfEdits_ << edit;
        }
    }
    // Stretch in the row below the last edit keeps the edits packed at the top.
    grid->setRowStretch(UserFieldCount, 1);
    // The page is added but hidden; SetupControls hides it again.
    pgHead_->setTabVisible(pgHead_->addTab(tbsUDF_, QStringLiteral("自定义信息")), false);
}

void TfrmSingle::HookGrid()
{
    if (TdmSingle* module = SingleModule())
        gdHead_->SetDataSource(module->dsMain());
    // Both the grid and its viewport are filtered: mouse events arrive on the viewport and keys on
    // the grid, and eventFilter handles both.
    gdHead_->installEventFilter(this);
    gdHead_->viewport()->installEventFilter(this);
    // Mouse tracking delivers moves with no button pressed, which the link hover and the colour
    // hints need.
    gdHead_->viewport()->setMouseTracking(true);
    // A title click sorts by that column, except on the module's multi-select column.
    gdHead_->OnTitleButtonClick = [this](TwwDBGrid&, TField& field) {
        TdmSingle* module = SingleModule();
        const TField* selection = module ? module->MultiSelected() : nullptr;
        if (module && &field != selection)
            module->SortByField(field.FieldName());
    };
    // Only the column named in SortField shows an arrow; its direction is read from cdsMain's
    // order.
    gdHead_->OnCalcTitleImage = [this](TwwDBGrid&, TField& field) {
        TdmSingle* module = SingleModule();
        if (!module || module->SortField.compare(field.FieldName(), Qt::CaseInsensitive) != 0)
            return TwwDBGrid::TitleImage::None;
        return kv::isAscendingOrder(*module->cdsMain()) ? TwwDBGrid::TitleImage::Ascending
                                                        : TwwDBGrid::TitleImage::Descending;
    };
    gdHead_->OnCalcTitleAttributes = [this](TwwDBGrid&, TField& field, QColor& background) {
        const TdmBase* module = BaseModule();
        // The trailing comma on both sides keeps a field from matching as the start of a longer
        // key: with keys "CODE,ID" a field CO gives "CO,", which is not found.
        if (module && (module->KeyFields() + QLatin1Char(',')).contains(field.FieldName() + QLatin1Char(',')))
            background = KeyTitleColor;
    };
    gdHead_->OnCalcCellColors = [this](TwwDBGrid&, TField& field, int, QColor&, QColor& text) {
        // The text is reset to black for every cell; link fields turn blue only while browsing.
        text = Qt::black;
        if (EditMode() == emBrowse && IsLinkField(field.FieldName()))
            text = LinkColor;
    };
    gdHead_->OnCalcCellStyle = [this](TwwDBGrid& grid, TField& field, int row, QColor& background, QColor& text,
                                      QFont& font) {
        TdmSingle* module = SingleModule();
        // Per-cell styling from the colour hook applies only while browsing, with colour
        // management on and the colour data set open.
        if (ColorManaged && Hooks.colors && EditMode() == emBrowse && module && module->cdsMainColor()->Active())
            Hooks.colors->PaintCell(grid, field, row, background, text, font);
    };
    ConnectHandler(gdHead_, &QAbstractItemView::doubleClicked, QStringLiteral("gdHeadDblClick"),
                   [this] { gdHeadDblClick(); });
}

// ---- rights, modes and pages ------------------------------------------------------

void TfrmSingle::LoadUserRights()
{
    TfrmBase::LoadUserRights();
    // The first page is shown before the Enter lists are built from the pages' focus chains and
    // the user fields are set up.
    pgHead_->setCurrentIndex(0);
    BuildEnterLists();
    SetupUserFields();
    LoadUserFieldDefinitions();
}

namespace {

// The last control of `page` that Tab reaches, in the window's focus chain.
QWidget* lastTabControlOf(QWidget* page)
{
    // Walks the window's whole focus chain once. The last widget that lies under the page, takes
    // Tab focus and is visible relative to the page wins. The result is null for a page without
    // such a widget.
    QWidget* window = page->window();
    QWidget* last = nullptr;
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window; widget = widget->nextInFocusChain())
        if (page->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(page))
            last = widget;
    return last;
}

} // namespace

// Enter on the last control of a head page moves on to the next page; on the
// last control of the whole head it saves.
void TfrmSingle::BuildEnterLists()
{
    PageEndControls.clear();
    LastHeadControl = nullptr;
    // The last page, the browse page, is skipped. LastHeadControl ends as the end control of the
    // last page that has one.
    for (int index = 0; index < pgHead_->count() - 1; ++index) {
        if (QWidget* last = lastTabControlOf(pgHead_->widget(index))) {
            PageEndControls << last;
            LastHeadControl = last;
        }
    }
    // That control saves on Enter rather than turning the page. With only the detail page
    // contributing, the list ends empty.
    PageEndControls.removeOne(LastHeadControl);
}

void TfrmSingle::SetupControls()
{
    TfrmBase::SetupControls();
    CollectComboRequiredFields();
    // Per-user settings: colour management defaults to off and fast input to on.
    ColorManaged = GetUserDefine(QStringLiteral("InputSettings003"), QStringLiteral("IsColorManage"), false);
    SetFastInput(GetUserDefine(QStringLiteral("InputSettings004"), QStringLiteral("FastInputEnabled"), true));
    // A query form is deferred only when none exists and QueryForm is installed. Its setup
    // callback applies deferredQuerySetup_ only when one has been stored.
    if (!HasQBEForm() && kv::QueryForm::isInstalled()) {
        DeferQBEForm({[this] { return kv::QueryForm::create(this); },
                      [this](kv::QueryForm& form) {
                          if (deferredQuerySetup_)
                              PrepareQueryForm(form, *deferredQuerySetup_);
                      }});
    }
    // Hidden again here, whatever earlier steps did to the tab.
    pgHead_->setTabVisible(pgHead_->indexOf(tbsUDF_), false);
    if (TdmSingle* module = SingleModule()) {
        gdHead_->SetDataSource(module->dsMain());
        // The module calls back into the form through these. Sorting is always allowed, and
        // colours need both ColorManaged and a colour hook.
        module->SingleForm.sortEnabled = [] { return true; };
        module->SingleForm.colorEnabled = [this] { return ColorManaged && Hooks.colors; };
        module->SingleForm.refreshColorData = [this](bool) { RefreshColorData(); };
        module->SingleForm.showRecordColor = [this](TClientDataSet& styling) {
            if (ColorManaged && Hooks.colors)
                Hooks.colors->ShowRecord(styling);
        };
        // The QPointer makes the check return false once the grid is destroyed.
        module->SingleForm.isRecordSelected = [grid = QPointer<TFDBGrid>(gdHead_)](TClientDataSet& dataSet) {
            return grid && grid->IsSelected(dataSet.GetBookmark());
        };
    }
}

// Status modes: 1 browse, 2 edit, 3 add.
void TfrmSingle::SetStatusMode(int mode)
{
    constexpr int BrowseStatus = 1;
    constexpr int EditStatus = 2;
    // Any mode other than 1 counts as editing, so add (3) enables the same buttons as edit (2).
    const bool editing = mode != BrowseStatus;
    const int count = pgHead_->count();
    // On every head page but the last, TGSpeedButton buttons follow the mode. Radio buttons and
    // check boxes are excluded.
    for (int index = 0; index < count - 1; ++index)
        for (QAbstractButton* button : pgHead_->widget(index)->findChildren<QAbstractButton*>())
            if (!qobject_cast<QRadioButton*>(button) && button->metaObject()->className() != QByteArray("QCheckBox")
                && button->inherits("TGSpeedButton"))
                button->setEnabled(editing);
    // Key controls are disabled only in edit status (2); browse and add leave them enabled.
    EnableKeyFieldControls(mode != EditStatus);
    EnableHeadPages(editing);
    // The base runs after the page buttons, key controls and pages are set.
    TfrmBase::SetStatusMode(mode);
}

// A record's key is given when it is added and never changed afterwards.
void TfrmSingle::EnableKeyFieldControls(bool enabled)
{
    TdmSingle* module = SingleModule();
    if (!module)
        return;
    // Names are split and trimmed, so "ID, CODE" matches the data fields ID and CODE, without
    // regard to case.
    QStringList keys = module->KeyFields().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& key : keys)
        key = key.trimmed();
    for (QWidget* control : ClientArea()->findChildren<QWidget*>()) {
        const auto* data = dynamic_cast<const TDataControl*>(control);
        // Only controls bound to the main source are changed; a field of the same name on another
        // source is left alone.
        if (data && data->DataSource() == module->dsMain() && keys.contains(data->DataField(), Qt::CaseInsensitive))
            control->setEnabled(enabled);
    }
}

void TfrmSingle::EnableHeadPages(bool editing)
{
    const int count = pgHead_->count();
    for (int index = 0; index < count; ++index) {
        QWidget* page = pgHead_->widget(index);
        // PageEnabled decides each page from its index, the page count, the rights, the mode and
        // the page's current state.
        page->setEnabled(hp::PageEnabled(index, count, Rights(), editing, page->isEnabled()));
    }
}

void TfrmSingle::pgHeadChange()
{
    const int chosen = pgHead_->currentIndex();
    // Setting the index back below re-enters this handler. The guard stops it from reverting again
    // or recording the rejected page.
    if (revertingPage_)
        return;
    const bool editing = EditMode() != emBrowse;
    // If the rules reject the chosen page, the tab goes back to previousPage_. A rejected index
    // equal to the previous one has nothing to undo and is recorded as usual.
    if (hp::RevertPageChange(chosen, pgHead_->count(), Rights(), editing, FocusPageOne) && chosen != previousPage_) {
        const QScopedValueRollback<bool> guard(revertingPage_, true);
        pgHead_->setCurrentIndex(previousPage_);
        return;
    }
    previousPage_ = chosen;
}

bool TfrmSingle::FormKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    // Enter on the browse grid jumps to the detail page and uses up the key.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && pgHead_->currentWidget() == tbsBrowse_
        && qobject_cast<QAbstractItemView*>(focusWidget())) {
        pgHead_->setCurrentIndex(0);
        return true;
    }
    // The order is paging, then calculator keys, then Enter navigation, then the base. The first
    // handler that takes the key stops the rest.
    if (HandlePaging(event))
        return true;
    if (HandleCalculatorKey(event))
        return true;
    // Only a bare Enter is navigation; with modifiers it goes on to the base.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier && HandleEnter(event))
        return true;
    return TfrmBase::FormKeyDown(event);
}

bool TfrmSingle::HandlePaging(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    bool forward = false;
    // Ctrl+Shift+Tab, Ctrl+Backtab and Ctrl+PageUp go back; Ctrl+Tab and Ctrl+PageDown go forward.
    // Any other key is not paging.
    if (ctrl && ((key == Qt::Key_Backtab) || (key == Qt::Key_Tab && shift) || key == Qt::Key_PageUp))
        forward = false;
    else if (ctrl && ((key == Qt::Key_Tab && !shift) || key == Qt::Key_PageDown))
        forward = true;
    else
        return false;
    std::vector<bool> visible;
    // Hidden or disabled pages count as not visible, so PagingTarget passes over them.
    for (int index = 0; index < pgHead_->count(); ++index)
        visible.push_back(pgHead_->isTabVisible(index) && pgHead_->widget(index)->isEnabled());
    const int target = hp::PagingTarget(pgHead_->currentIndex(), visible, forward, EditMode() != emBrowse);
    if (target >= 0)
        pgHead_->setCurrentIndex(target);
    // Returns true even when there is no target, so these Ctrl combinations never reach the base.
    return true;
}

bool TfrmSingle::HandleEnter(QKeyEvent* event)
{
    Q_UNUSED(event);
    QWidget* focused = focusWidget();
    TClientDataSet* main = SingleModule() ? SingleModule()->cdsMain() : nullptr;
    hp::EnterContext context;
    context.inMemo = qobject_cast<QPlainTextEdit*>(focused) || qobject_cast<QTextEdit*>(focused);
    // No main data set, or one that is browsing or closed, counts as browsing.
    context.browsing = !main || main->State() == dsBrowse || main->State() == dsInactive;
    context.lastHeadControl = focused && focused == LastHeadControl;
    bool inGroup = false;
    // For a radio button, the group's parent widget is what PageEndControls is checked against. A
    // radio whose parent is not a page end is marked as in an unlisted group.
    if (auto* radio = qobject_cast<QRadioButton*>(focused)) {
        inGroup = true;
        context.pageEnding = PageEndControls.contains(radio->parentWidget());
    }
    context.pageEnding = context.pageEnding || PageEndControls.contains(focused);
    context.inUnlistedRadioGroup = inGroup && !context.pageEnding;
    // EnterActionFor turns the collected context into one action; each case says whether the key
    // was used up.
    switch (hp::EnterActionFor(context)) {
    case hp::EnterAction::LeaveToControl:
        return false;
    case hp::EnterAction::Save:
        miOKClick();
        return true;
    case hp::EnterAction::NextPage:
        MoveToNextPage();
        return true;
    case hp::EnterAction::NextControl:
        focusNextChild();
        return true;
    case hp::EnterAction::EnterAsTab:
        // The root's Enter-as-Tab move decides whether the key counts as handled.
        return MoveFocusOnEnter();
    }
    return false;
}

void TfrmSingle::MoveToNextPage()
{
    std::vector<bool> visible;
    for (int index = 0; index < pgHead_->count(); ++index)
        visible.push_back(pgHead_->isTabVisible(index) && pgHead_->widget(index)->isEnabled());
    // Always moves forward, treated as editing whatever the mode. Focus then goes to the widget
    // after the new page in the focus chain.
    const int target = hp::PagingTarget(pgHead_->currentIndex(), visible, true, true);
    if (target >= 0) {
        pgHead_->setCurrentIndex(target);
        FocusIfPossible(pgHead_->currentWidget()->nextInFocusChain());
    }
}

// ---- commands --------------------------------------------------------------------

void TfrmSingle::UpdateCommandStates()
{
    TfrmBase::UpdateCommandStates();
    // The colour button follows the query button as the base left it, before the lines below may
    // disable Query.
    if (auto* query = findChild<QToolButton*>(QStringLiteral("btnQuery")))
        UpdateColorCommand(query->isEnabled());
    // A query is asked for in the query-by-example form: without one, Query does nothing.
    if (!CanQuery()) {
        findChild<QAction*>(QStringLiteral("miQuery"))->setEnabled(false);
        findChild<QToolButton*>(QStringLiteral("btnQuery"))->setEnabled(false);
    }
    // Likewise the options need their dialog.
    if (auto* options = findChild<QAction*>(QStringLiteral("miOptions")))
        options->setEnabled(bool(Hooks.options));
    // OK and Cancel are enabled only while editing. The browse tab is hidden then, so the grid
    // cannot be reached during an edit.
    const bool editing = EditMode() != emBrowse;
    for (const char* name : {"miOK", "miCancel"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(editing);
    for (const char* name : {"btnOK", "btnCancel"})
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name)))
            button->setEnabled(editing);
    if (pgHead_)
        pgHead_->setTabVisible(pgHead_->indexOf(tbsBrowse_), !editing);
    // Print enablement reads btnPrint as the base left it; the batch commands then read the
    // result.
    UpdatePrintCommands();
    UpdateBatchCommands();
}

// Printing needs a report setting and a browsed record; the spreadsheet export a
// browsed data set with records; the colour filter goes with the query.
void TfrmSingle::UpdatePrintCommands()
{
    const bool editing = EditMode() != emBrowse;
    bool printable = false;
    if (auto* print = findChild<QToolButton*>(QStringLiteral("btnPrint"))) {
        // Combined with the base state, so a button the base disabled stays disabled.
        print->setEnabled(print->isEnabled() && !ReportSetting().isEmpty() && !editing);
        printable = print->isEnabled();
    }
    for (const char* name : {"miPrint", "miPreview"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(printable);
    if (auto* formats = findChild<QMenu*>(QStringLiteral("miVoucherFormats")))
        formats->menuAction()->setEnabled(printable);
    UpdateExportCommands();
}

// The colour filter goes with the query as rights and mode allow it, whether or
// not a query form is there; it is shown only when there is a filter to show.
void TfrmSingle::UpdateColorCommand(bool queryAllowed)
{
    auto* query = findChild<QToolButton*>(QStringLiteral("btnQuery"));
    auto* colorFilter = findChild<QToolButton*>(QStringLiteral("btnColorQuery"));
    if (!query || !colorFilter)
        return;
    const bool shown = ColorManaged && Hooks.colors && Hooks.colors->HasFilter() && !query->isHidden();
    colorFilter->setEnabled(shown && queryAllowed);
    // A tool bar shows its widgets by their actions: hiding the button alone
    // would last only until the bar lays itself out again.
    QToolBar* bar = ToolBar();
    for (QAction* action : bar ? bar->actions() : QList<QAction*>())
        if (bar->widgetForAction(action) == colorFilter)
            action->setVisible(shown);
    colorFilter->setVisible(shown);
}

void TfrmSingle::UpdateBatchCommands()
{
    auto* print = findChild<QToolButton*>(QStringLiteral("btnPrint"));
    auto* direct = findChild<QAction*>(QStringLiteral("miDirectPrint"));
    // Batch printing needs btnPrint and miDirectPrint, both enabled, and a report setting. If
    // either widget is missing, nothing can be printed in batch.
    const bool printable = print && print->isEnabled() && direct && direct->isEnabled() && !ReportSetting().isEmpty();
    if (auto* action = findChild<QAction*>(QStringLiteral("miBBPrint")))
        action->setEnabled(printable);
    // Selection is offered only while browsing. The module is told whether to show its selection
    // column.
    const bool selectable = EditMode() == emBrowse && printable;
    for (const char* name : {"miBBSelectAll", "miBBUnSelectAll"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(selectable);
    if (TdmSingle* module = SingleModule())
        module->SetSelectionVisible(selectable);
}

bool TfrmSingle::DoAdd(bool askFirst)
{
    // With askFirst the module prepares before the base add. DoSave passes false when it starts
    // the next record.
    if (askFirst && BaseModule())
        BaseModule()->PrepareForChange();
    // The detail page comes first, so focus after the add lands on its first control.
    pgHead_->setCurrentIndex(0);
    if (!TfrmBase::DoAdd(askFirst))
        return false;
    FocusIfPossible(tbsHead1_->nextInFocusChain());
    return true;
}

bool TfrmSingle::DoEdit()
{
    // Record colours are undone before editing.
    if (ColorManaged && Hooks.colors)
        Hooks.colors->RestoreLook();
    // An edit always leaves the browse page. With FocusPageOne it also returns to the detail page
    // from any other head page.
    if (FocusPageOne || pgHead_->currentWidget() == tbsBrowse_)
        pgHead_->setCurrentIndex(0);
    return TfrmBase::DoEdit();
}

bool TfrmSingle::DoDelete(bool confirm)
{
    // Read before the base delete, while the record is still current. Key values are joined with
    // "||": keys 01 and A7 give "01||A7".
    const QString keyText = KeyText(QStringLiteral("||"));
    if (!TfrmBase::DoDelete(confirm))
        return false;
    RemoveAttachments(keyText);
    // OnRecordChange runs for whatever record the data set moved to after the delete.
    if (TdmSingle* module = SingleModule())
        OnRecordChange(*module->cdsMain());
    return true;
}

// The counter binds the quoted values; the text keeps the shape it recognises.
void TfrmSingle::RemoveAttachments(const QString& keyText)
{
    TBrokers* brokers = Brokers();
    if (!brokers)
        return;
    const QString statement = QStringLiteral(" DELETE FROM ATTACH  WHERE Parent = '") + quotedValue(brokers->ProgramID)
                              + QStringLiteral("'       AND CompanyID = '") + quotedValue(brokers->Company)
                              + QStringLiteral("'       AND KeyValues = '") + quotedValue(keyText) + QStringLiteral("' ");
    // Errors are swallowed, so the delete still reports success when removing attachments fails.
    try {
        brokers->CallCounter(QStringLiteral("TransactionSQL"), kv::Variant(statement));
    } catch (const std::exception&) {
        // A record without attachments, or a server without the table: nothing to remove.
    }
}

bool TfrmSingle::DoSave()
{
    TdmSingle* module = SingleModule();
    if (!module)
        return false;
    TClientDataSet& main = *module->cdsMain();
    // Read before saving; the branch below uses the mode the save started in.
    const bool adding = EditMode() == emAdd;
    bool saved = false;
    bool serverLost = false;
    try {
        // ResumeServerSession runs inside the try, so its failure is reported like a failed apply.
        ResumeServerSession();
        if (main.State() == dsEdit || main.State() == dsInsert)
            main.Post();
        // Post puts the edit into the local data set; ApplyDataSet sends it to the server, and its
        // result alone decides success.
        saved = module->ApplyDataSet(main);
    } catch (const std::exception& error) {
        saved = false;
        // ReportLostConnection says whether the error was a lost connection. When it was, the
        // generic message below is skipped.
        serverLost = ReportLostConnection(error);
    }
    // PendingFlag is left set while a change is still unsaved.
    PendingFlag = !saved;
    if (!saved) {
        if (!serverLost)
            Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000008"));
        // A failed apply can leave the record browsing. It is put back into edit so the user can
        // correct it and save again.
        if (main.Active() && main.State() == dsBrowse && !main.IsEmpty())
            main.Edit();
        return false;
    }
    // After a successful save the form either closes (RunStartActions sets CloseAfterSave for
    // modes 7 and 8), starts another record when KeepOnAdd is set and this was an add, or returns
    // to browsing.
    if (CloseAfterSave) {
        SetEditMode(emBrowse);
        close();
    } else if (KeepOnAdd && adding) {
        DoAdd(false);
    } else {
        SetEditMode(emBrowse);
    }
    return true;
}

bool TfrmSingle::DoCancel(bool ask)
{
    return TfrmBase::DoCancel(ask);
}

void TfrmSingle::miOKClick()
{
    // Saves only while editing or adding; in browse mode F12 does nothing.
    if (EditMode() != emBrowse)
        DoSave();
}

void TfrmSingle::miCancelClick()
{
    if (!DoCancel(true))
        return;
    // After a cancel, the main set is queried again with the always-true filter 1=1 and the last
    // order.
    if (TdmSingle* module = SingleModule())
        if (!SetMainFilter(*module->cdsMain(), QStringLiteral("1=1"), LastOrder()))
            WarnRequeryFailed();
}

// A requery that failed leaves an empty grid: the user is told why it is empty,
// unless the lost connection was the cause and has been told already.
void TfrmSingle::WarnRequeryFailed()
{
    if (!ServerSessionLost())
        Brokers()->ShowMessageByCode(QStringLiteral("W"), QStringLiteral("000001"));
}

void TfrmSingle::miPrintClick()
{
    PreviewFlag = false;
    DoPrint();
}

void TfrmSingle::miPreviewClick()
{
    PreviewFlag = true;
    DoPrint();
    // PreviewFlag is reset after DoPrint, so a later plain print does not preview.
    PreviewFlag = false;
}

void TfrmSingle::miBBSelectAllClick()
{
    // Switches to the browse page so the selection can be seen.
    pgHead_->setCurrentWidget(tbsBrowse_);
    gdHead_->SelectAll();
}

void TfrmSingle::miBBUnSelectAllClick()
{
    gdHead_->UnselectAll();
}

void TfrmSingle::miBBPrintClick()
{
    TClientDataSet* main = gdHead_->DataSet();
    if (!main)
        return;
    // Each selected bookmark becomes current and is printed in turn, so the last printed record
    // stays current. The selection is cleared at the end.
    for (const TBookmark bookmark : gdHead_->SelectedList()) {
        main->GotoBookmark(bookmark);
        DoPrint();
    }
    gdHead_->UnselectAll();
}

void TfrmSingle::gdHeadDblClick()
{
    TdmSingle* module = SingleModule();
    TField* selection = module ? module->MultiSelected() : nullptr;
    // A double-click on the multi-select column toggles the row's selection; anywhere else it
    // opens the detail page.
    if (selection && gdHead_->SelectedField() == selection) {
        gdHead_->ToggleSelection();
        return;
    }
    pgHead_->setCurrentIndex(0);
}

bool TfrmSingle::HandleCalculatorKey(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only +, * and / open the calculator, and only over numeric fields.
    if (typed != QLatin1String("+") && typed != QLatin1String("*") && typed != QLatin1String("/"))
        return false;
    QWidget* focused = focusWidget();
    const TField* field = calculatorField(focused);
    if (!field || !isNumericField(*field))
        return false;
    InsertCalculatorValue(focused);
    return true;
}

void TfrmSingle::InsertCalculatorValue(QWidget* control)
{
    TBrokers* brokers = Brokers();
    if (!control || !brokers)
        return;
    TField* field = calculatorField(control);
    try {
        // The calculator starts from the field's display text, or, for a widget without a field,
        // from its Text property.
        QString expression = field ? field->DisplayText()
                                   : kv::PropertyAccess::getProperty(control, QStringLiteral("Text")).toString();
        const QString result = brokers->GetCalcValue(expression);
        // An empty answer leaves the value alone, and so does a control that was disabled
        // meanwhile.
        if (result.isEmpty() || !control->isEnabled())
            return;
        // Without a field, only a QLineEdit that is not read-only takes the answer.
        if (!field) {
            auto* edit = qobject_cast<QLineEdit*>(control);
            if (edit && !edit->isReadOnly())
                edit->setText(result);
            return;
        }
        if (!calculatorWritable(control, *field))
            return;
        const QString editText = field->Text();
        bool isNumber = false;
        const double value = result.toDouble(&isNumber);
        // A field whose edit text ends in % and differs from its display text gets the answer
        // times 100: an answer of 0.15 is stored as 15.
        if (isNumber && editText.endsWith(QLatin1Char('%')) && editText != field->DisplayText())
            field->SetAsFloat(value * 100);
        else
            field->SetText(result);
    } catch (const std::exception&) {
        // The calculator's answer does not fit the field: the value stays as it was.
    }
}

QString TfrmSingle::KeyText(const QString& separator) const
{
    const TdmBase* module = BaseModule();
    TdmSingle* single = SingleModule();
    if (!module || !single)
        return {};
    QStringList values;
    // Key fields missing from cdsMain are skipped, so the result can have fewer parts than
    // KeyFields lists.
    for (const QString& name : module->KeyFields().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (TField* field = single->cdsMain()->FindField(name.trimmed()))
            values << field->AsString();
    return values.join(separator);
}

QString TfrmSingle::PrintKeyValue() const
{
    // PrintKeyField takes precedence; otherwise the first key field is used, e.g. keys "ID, CODE"
    // give ID.
    if (!PrintKeyField.isEmpty())
        return PrintKeyField;
    const TdmBase* module = BaseModule();
    return module ? module->KeyFields().section(QLatin1Char(','), 0, 0).trimmed() : QString();
}

bool TfrmSingle::CheckRequired(TClientDataSet& dataSet)
{
    TdmSingle* module = SingleModule();
    // While cdsMain is being edited, only the key fields are checked first. The scope guard
    // restores the saved list, even on the early return, before the normal check runs.
    if (EditMode() != emBrowse && module && &dataSet == module->cdsMain()) {
        const QString required = RequiredFields();
        const auto restore = qScopeGuard([this, required] { SetRequiredFields(required); });
        SetRequiredFields(dataSet.objectName() + QLatin1Char(':') + module->KeyFields());
        if (!TfrmBase::CheckRequired(dataSet))
            return false;
    }
    return TfrmBase::CheckRequired(dataSet);
}

// An enabled, writable combo box over a writable head field is one the user must
// choose in; an installation in simplified script only on both sides does not ask.
void TfrmSingle::CollectComboRequiredFields()
{
    TdmSingle* module = SingleModule();
    const TCodeConverter* converter = KvConverter();
    if (!module || (converter && converter->UICodePage() == QLatin1String("936")
                    && converter->DBCodePage() == QLatin1String("936")))
        return;
    TClientDataSet& main = *module->cdsMain();
    QStringList fields;
    for (TwwDBComboBox* combo : findChildren<TwwDBComboBox*>()) {
        // Combos that were disabled themselves, are read-only or are bound to another source are
        // skipped. WA_ForceDisabled is set only on a widget disabled directly, not on one disabled
        // through its parent.
        if (combo->testAttribute(Qt::WA_ForceDisabled) || combo->ReadOnly() || combo->DataSource() != module->dsMain())
            continue;
        const TField* field = main.FindField(combo->DataField());
        if (field && !field->ReadOnly())
            fields << field->FieldName();
    }
    // Added in the form "dataset:F1,F2", the same shape CheckRequired sets for the key fields.
    if (!fields.isEmpty())
        AddRequiredFields(main.objectName() + QLatin1Char(':') + fields.join(QLatin1Char(',')));
}

// ---- start and close ---------------------------------------------------------------

void TfrmSingle::AfterShow()
{
    // Colours are set up before the base AfterShow; link fields and start actions come after it.
    SetupColors();
    TfrmBase::AfterShow();
    LoadLinkFields();
    RunStartActions();
    if (TdmSingle* module = SingleModule(); module && ColorManaged && Hooks.colors)
        module->UpdateRecordColor();
    // The close is queued, so it happens after AfterShow returns, not inside it.
    if (CloseAfterShow)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmSingle::RunStartActions()
{
    TdmSingle* module = SingleModule();
    // The start filter applies in every mode except 11, where StartWhere goes to ImportData
    // instead.
    if (!StartWhere().isEmpty() && OpenMode() != 11 && module) {
        startFiltered_ = true;
        SetMainFilter(*module->cdsMain(), StartWhere(), QString());
    }
    PrepareQueryForm();
    BuildConditionMenu();
    const QString where = StartWhere();
    // StartWhere is cleared so it is applied once; the local copy still feeds ImportData.
    SetStartWhere(QString());
    // Modes: 1 add, 3 edit, 5 print, 7 and 8 add or edit and then close after saving, with the
    // run-mode argument passed to the module, 11 import. Any other mode just browses.
    switch (OpenMode()) {
    case 1:
        DoAdd(true);
        break;
    case 3:
        DoEdit();
        break;
    case 5:
        PreviewFlag = false;
        DoPrint();
        break;
    case 7:
        CloseAfterSave = true;
        if (module)
            module->RunModeArgument = RunModeArgument();
        DoAdd(true);
        break;
    case 8:
        CloseAfterSave = true;
        if (module)
            module->RunModeArgument = RunModeArgument();
        DoEdit();
        break;
    case 11:
        ImportData(where);
        break;
    default:
        break;
    }
    if (OpenMode() != 10)
        SetUserFieldHints();
}

void TfrmSingle::FormClose(TCloseAction& action)
{
    TfrmBase::FormClose(action);
    // The form is always freed on close. The result code is 1 for modes 7 and 8 and 2 otherwise.
    action = caFree;
    SetResultCode(OpenMode() == 7 || OpenMode() == 8 ? 1 : 2);
}

// ---- colours -----------------------------------------------------------------------

// Colour management as the user has it: the definition read and the filter made.
// A definition that cannot be read is reported and colours nothing.
void TfrmSingle::SetupColors()
{
    if (!ColorManaged || !Hooks.colors)
        return;
    RunHandler(QStringLiteral("ColorSetup"), [this] { Hooks.colors->Load(); });
    // Commands are refreshed so the colour filter button can appear once a filter exists.
    UpdateCommandStates();
}

void TfrmSingle::btnColorQueryClick()
{
    if (!Hooks.colors || !Hooks.colors->HasFilter())
        return;
    bool enabled = ColorManaged;
    // RunFilter may switch colour management off through enabled; a false result changes nothing.
    if (!Hooks.colors->RunFilter(enabled))
        return;
    if (!enabled)
        EndColorManagement();
    // The stored where and order of the last head query are applied again under the new filter.
    ApplyColorFilter(colorWhere_, colorOrder_);
    if (TdmSingle* module = SingleModule(); module && ColorManaged)
        module->UpdateRecordColor();
    gdHead_->viewport()->update();
}

void TfrmSingle::EndColorManagement()
{
    Hooks.colors->RestoreLook();
    ColorManaged = false;
    UpdateCommandStates();
    // The tool bar is packed again after the colour button is hidden.
    if (QToolBar* bar = ToolBar())
        PackToolBar(bar);
}

// The where of the last head query, not the one record a save fetched the colours of.
void TfrmSingle::ApplyColorFilter(const QString& where, const QString& order)
{
    colorWhere_ = where;
    colorOrder_ = order;
    TfrmBase::ApplyColorFilter(where, order);
}

kv::Variant TfrmSingle::DataRequestFor(TClientDataSet& dataSet, const QString& condition, const QString& order)
{
    TdmSingle* module = SingleModule();
    const QString switchedOff = Hooks.colors ? Hooks.colors->SwitchedOff() : QString();
    // Only the colour data set changes its request, and only when the hook reports switched-off
    // conditions. The request then becomes an array of condition, order and that list.
    if (!module || &dataSet != module->cdsMainColor() || switchedOff.isEmpty())
        return TfrmBase::DataRequestFor(dataSet, condition, order);
    return kv::Variant::arrayOf({kv::Variant(condition), kv::Variant(order), kv::Variant(switchedOff)});
}

// The colour conditions' hint of the row under the mouse, "" when it has none.
QString TfrmSingle::ColorHintAt(const QPoint& position)
{
    TdmSingle* module = SingleModule();
    const QModelIndex index = gdHead_->indexAt(position);
    // Empty when the point is off any row or colours are not active.
    if (!index.isValid() || !ColorManaged || !Hooks.colors || !module || !module->cdsMainColor()->Active())
        return {};
    return Hooks.colors->RowHint(index.row());
}

// ---- links -------------------------------------------------------------------------

void TfrmSingle::LoadLinkFields()
{
    linkFields_.clear();
    TBrokers* brokers = Brokers();
    // Needs a counter that can be dispatched; without one, linkFields_ stays empty and no cell is
    // drawn as a link.
    if (!brokers || !brokers->Counter.isDispatch())
        return;
    try {
        const QString sql = QStringLiteral("SELECT MR004,MR005 FROM ADMMR WHERE MR001= '") + quotedValue(brokers->ProgramID)
                            + QLatin1Char('\'');
        const kv::Variant rows = brokers->CallCounter(
            QStringLiteral("SimpleSql"),
            kv::Variant::arrayOf({sql, QStringLiteral("MR004,MR005"), brokers->DBName, QStringLiteral("N")}));
        // Anything but a two-dimensional array leaves linkFields_ empty.
        if (!rows.isArray() || rows.dimensionCount() != 2)
            return;
        QList<QStringList> pairs;
        // Bounds are read from the array, so they need not start at 0. Each row gives its MR004
        // and MR005 values.
        for (int row = rows.lowBound(1); row <= rows.highBound(1); ++row)
            pairs << QStringList{rows.at(row, rows.lowBound(2)).toString(),
                                 rows.at(row, rows.lowBound(2) + 1).toString()};
        linkFields_ = kv::LinkFieldNames(pairs);
    } catch (const std::exception&) {
        // No links: the grid shows plain cells.
    }
}

bool TfrmSingle::IsLinkField(const QString& fieldName) const
{
    return linkFields_.contains(fieldName, Qt::CaseInsensitive);
}

QString TfrmSingle::LinkFieldUnder(const QPoint& position) const
{
    const QModelIndex index = gdHead_->indexAt(position);
    if (!index.isValid() || !gdHead_->DataModel())
        return {};
    TField* field = gdHead_->DataModel()->fieldAt(index.column());
    // An empty cell is not a link, even in a link column.
    if (!field || !IsLinkField(field->FieldName()) || index.data().toString().isEmpty())
        return {};
    return field->FieldName();
}

void TfrmSingle::OpenLinkedProgram(TwwDBGrid& grid, TClientDataSet& dataSet)
{
    TBrokers* brokers = Brokers();
    TField* field = grid.SelectedField();
    if (!brokers || !field)
        return;
    const QString name = field->FieldName();
    kv::Variant rows;
    try {
        // Selects the rows of this program whose MR004 or MR005 is the clicked field, ordered by
        // MR011.
        const QString sql = QStringLiteral("SELECT * FROM ADMMR AS ADMMR  WHERE MR001='") + quotedValue(brokers->ProgramID)
                            + QStringLiteral("' and (MR004='") + quotedValue(name) + QStringLiteral("' or MR005='")
                            + quotedValue(name) + QStringLiteral("')  order by MR011");
        rows = brokers->CallCounter(QStringLiteral("SimpleSql"),
                                    kv::Variant::arrayOf({sql, QStringLiteral("MR002,MR003,MR004,MR005,MR006,MR007,MR008,MR009,MR010,MR011"),
                                                          brokers->DBName, QStringLiteral("N")}));
    } catch (const std::exception&) {
        return;
    }
    if (!rows.isArray() || rows.dimensionCount() != 2)
        return;
    QList<kv::ProgramLinkRow> links;
    const int first = rows.lowBound(2);
    for (int row = rows.lowBound(1); row <= rows.highBound(1); ++row) {
        // Columns are offsets into the requested list: 0 MR002, 2 MR004, 3 MR005, 4 MR006, 5
        // MR007, 6 MR008, 8 MR010.
        auto text = [&](int column) { return rows.at(row, first + column).toString().trimmed(); };
        kv::ProgramLinkRow link;
        link.program = text(0);
        link.field = text(2);
        link.secondField = text(3);
        link.targetField = text(4);
        link.start = text(5).toInt();
        link.length = text(6).toInt();
        link.joinedField = text(8);
        links << link;
    }
    // The link's field values come from the data set the grid shows, empty for a missing field. No
    // program runs when the link names none.
    const kv::ProgramLink link = kv::BuildProgramLink(links, [&dataSet](const QString& fieldName) {
        TField* source = dataSet.FindField(fieldName);
        return source ? source->AsString() : QString();
    });
    if (!link.program.isEmpty())
        RunProgram(link.program, kv::Variant(link.condition));
}

bool TfrmSingle::eventFilter(QObject* watched, QEvent* event)
{
    const bool onGrid = gdHead_ && (watched == gdHead_ || watched == gdHead_->viewport());
    // Link and hint handling apply only over the grid and only while browsing.
    if (!onGrid || EditMode() != emBrowse)
        return TfrmBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool overLink = !LinkFieldUnder(mouse->position().toPoint()).isEmpty();
        const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
        gdHead_->setToolTip(overLink ? GetLangText(QStringLiteral("TfrmSingle"), QStringLiteral("sGridHint"),
                                                   QStringLiteral("按住CTRL并单击鼠标以跟踪链接"))
                                     : ColorHintAt(mouse->position().toPoint()));
        // linkArmed_ holds only while a link is under the mouse and Ctrl is held; it chooses the
        // pointing cursor.
        linkArmed_ = overLink && ctrl;
        gdHead_->viewport()->setCursor(linkArmed_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
        // On a Ctrl+left click on a link, the clicked cell becomes current first, so
        // OpenLinkedProgram reads the clicked record and column. The click is then used up.
        if (mouse->button() == Qt::LeftButton && ctrl && !LinkFieldUnder(mouse->position().toPoint()).isEmpty()) {
            const QModelIndex index = gdHead_->indexAt(mouse->position().toPoint());
            gdHead_->setCurrentIndex(index);
            linkArmed_ = false;
            if (TClientDataSet* main = gdHead_->DataSet())
                RunHandler(QStringLiteral("gdHeadMouseDown"), [this, main] { OpenLinkedProgram(*gdHead_, *main); });
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        TdmSingle* module = SingleModule();
        TField* selection = module ? module->MultiSelected() : nullptr;
        // Space on the multi-select column toggles the row's selection and refreshes the commands.
        if (key->key() == Qt::Key_Space && selection && gdHead_->SelectedField() == selection) {
            gdHead_->ToggleSelection();
            UpdateCommandStates();
            return true;
        }
        // Pressing Ctrl while a tooltip is set, whether a link hint or a colour hint, shows the
        // hand before the next mouse move.
        if (key->key() == Qt::Key_Control && !gdHead_->toolTip().isEmpty())
            gdHead_->viewport()->setCursor(Qt::PointingHandCursor);
        break;
    }
    case QEvent::KeyRelease:
        // Any key release disarms the link and resets the cursor.
        linkArmed_ = false;
        gdHead_->viewport()->setCursor(Qt::ArrowCursor);
        break;
    default:
        break;
    }
    return TfrmBase::eventFilter(watched, event);
}
