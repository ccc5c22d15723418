/*
 * Query form: condition pages in pgBody followed by a result page whose grid shows the query
 * module's body data set. Per-page tables (query ids, condition maps, link maps, required controls
 * and more) are indexed by page position; ReadClientProfile sizes them to the page count and
 * AddConditionPage keeps them aligned. Page switches go through a hand-made changing/change pair
 * that refuses the result page while it has no rows. Command states follow the head data set
 * (cdsMain), and the condition text comes from a per-form or process-wide builder.
 */
#include "framework/forms/TfrmKvQuery.h"

#include "controls/TFDBGrid.h"
#include "framework/data/ColumnSortCycle.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmKvQuery.h"
#include "framework/forms/BrowseGlyphs.h"
#include "framework/forms/PageConditionBuilder.h"
#include "framework/rules/FooterMap.h"
#include "framework/rules/GridViewFile.h"
#include "framework/rules/LinkCondition.h"
#include "framework/rules/ResultGridColors.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataEvent.h"
#include "platform/dataset/TDataSource.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the toolbar button and the floating button on the condition pages.
const QString ViewHint = QStringLiteral("开始查询");
constexpr int ViewButtonMargin = 5;
constexpr int HeadStep = 5;
constexpr int LowestHead = 30;

// A function-local static, so one builder serves every query form that has no builder of its own.
std::shared_ptr<kv::PageConditionBuilder>& defaultConditionBuilder()
{
    static std::shared_ptr<kv::PageConditionBuilder> builder;
    return builder;
}

// A footer panel is a plain frame or container; labels and other controls that
// happen to carry a mapped name are no panels.
bool isPanel(const QWidget* widget)
{
    if (!widget || qobject_cast<const QLabel*>(widget))
        return false;
    // The class name must match exactly, so subclasses of QFrame or QWidget are not treated as
    // panels.
    const QByteArray className = widget->metaObject()->className();
    return className == "QFrame" || className == "QWidget" || className == "QGroupBox";
}

} // namespace

const QColor TfrmKvQuery::RequiredColor = QColor::fromRgb(255, 255, 175);

TfrmKvQuery::TfrmKvQuery(QWidget* owner)
    : TfrmSingle(owner)
{
    HeadGrid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    BuildBodyPages();
    BuildViewCommands();
    // Both handlers are wrapped once here and called from eventFilter for the controls in
    // plainHooked_.
    onDateFieldEnter_ =
        GuardedEvent(QStringLiteral("OnDateFieldEnter"), [this](QObject* sender) { DateFieldEnter(sender); });
    onDateFieldExit_ =
        GuardedEvent(QStringLiteral("OnDateFieldExit"), [this](QObject* sender) { DateFieldExit(sender); });
}

TfrmKvQuery::~TfrmKvQuery() = default;

TdmKvQuery* TfrmKvQuery::QueryModule() const
{
    return qobject_cast<TdmKvQuery*>(DataModule());
}

void TfrmKvQuery::FormCreate()
{
    TfrmSingle::FormCreate();
    HookResultGrid();
    ReadLocalCurrencyDecimals();
    // The head is never fixed below 30 pixels: a size hint of 24 gives HeadHeight 30; this value
    // is also the ceiling for Ctrl+Page Down.
    HeadHeight = qMax(HeadPages()->sizeHint().height(), LowestHead);
    HeadPages()->setFixedHeight(HeadHeight);
    if (TdmKvQuery* module = QueryModule())
        module->QueryForm.sortEnabled = [this] { return SortAllowed; };
}

// ---- components -----------------------------------------------------------------

void TfrmKvQuery::BuildBodyPages()
{
    HeadPages()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pgBody_ = new QTabWidget(ClientArea());
    pgBody_->setObjectName(QStringLiteral("pgBody"));
    // Assumes the client area's layout is a QVBoxLayout; the body takes all remaining height.
    static_cast<QVBoxLayout*>(ClientArea()->layout())->addWidget(pgBody_, 1);

    ts01_ = new QWidget(pgBody_);
    ts01_->setObjectName(QStringLiteral("ts01"));
    // The filter lets a resize of the first page move the floating view button.
    ts01_->installEventFilter(this);
    pgBody_->addTab(ts01_, QStringLiteral("查询"));

    tsResult_ = new QWidget(pgBody_);
    tsResult_->setObjectName(QStringLiteral("tsResult"));
    auto* layout = new QVBoxLayout(tsResult_);
    layout->setContentsMargins(2, 2, 2, 2);
    gdMain_ = new TFDBGrid(tsResult_);
    gdMain_->setObjectName(QStringLiteral("gdMain"));
    gdMain_->SetReadOnly(true);
    gdMain_->SetTitleButtons(true);
    // Tab leaves the result for the next control and Ctrl+Tab turns the page, as on
    // every other page; the arrows move between cells.
    gdMain_->setTabKeyNavigation(false);
    gdMain_->setWordWrap(true);
    gdMain_->setShowGrid(true);
    QPalette palette = gdMain_->palette();
    palette.setColor(QPalette::Base, kv::resultGridBackground());
    gdMain_->setPalette(palette);
    layout->addWidget(gdMain_, 1);
    pgBody_->addTab(tsResult_, QStringLiteral("查询结果"));

    btnView2_ = new QToolButton(ts01_);
    btnView2_->setObjectName(QStringLiteral("btnView2"));
    btnView2_->setToolTip(ViewHint);
    btnView2_->setAutoRaise(true);
    btnView2_->setIcon(kv::BrowseGlyphs::Icon(kv::BrowseGlyphs::Query));
    // Without focus, clicking the button leaves the focus in the condition control being edited.
    btnView2_->setFocusPolicy(Qt::NoFocus);
    ConnectHandler(btnView2_, &QToolButton::clicked, btnView2_->objectName(), [this] { btnView2Click(); });

    // QTabWidget reports only the new index, so the previous one is kept in changingFrom_ and
    // handed to pgBodyChanging before pgBodyChange runs.
    ConnectHandler(pgBody_, &QTabWidget::currentChanged, QStringLiteral("pgBodyChange"), [this] {
        const int index = pgBody_->currentIndex();
        pgBodyChanging(changingFrom_);
        changingFrom_ = index;
        pgBodyChange(index);
    });
    pgBody_->installEventFilter(this);
}

void TfrmKvQuery::BuildViewCommands()
{
    // The menu item exists only when the MenuItem11 menu does; mniView_ may stay null, which is
    // why every use of it is checked.
    if (auto* functions = findChild<QMenu*>(QStringLiteral("MenuItem11"))) {
        functions->addSeparator();
        mniView_ = AddMenuAction(functions, "mniView", QStringLiteral("开始查询(&L)"), QStringLiteral("F9"),
                                 [this] { mniViewClick(); });
    }
    btnView_ = AddToolButton("btnView", ViewHint, kv::BrowseGlyphs::Query, nullptr);
    ConnectHandler(btnView_, &QToolButton::clicked, btnView_->objectName(), [this] { btnViewClick(); });
}

void TfrmKvQuery::HookResultGrid()
{
    TdmKvQuery* module = QueryModule();
    if (!module)
        return;
    gdMain_->SetDataSource(module->dsBody());
    // The result counter is refreshed on scroll, data change and appended records; other data
    // events leave it alone.
    connect(module->dsBody(), &TDataSource::dataEvent, this, [this](int event) {
        if (event == deDataSetScroll || event == deDataSetChange || event == deRecordsAppended)
            UpdateResultCounter();
    });
    gdMain_->OnTitleButtonClick = [this](TwwDBGrid&, TField& field) { gdMainTitleButtonClick(field); };
    gdMain_->OnCalcTitleImage = [this](TwwDBGrid&, TField& field) {
        TdmKvQuery* query = QueryModule();
        // The sort arrow shows only on the column whose field name matches BodySortField, ignoring
        // case.
        if (!query || query->BodySortField.compare(field.FieldName(), Qt::CaseInsensitive) != 0)
            return TwwDBGrid::TitleImage::None;
        return kv::isAscendingOrder(*query->cdsBody()) ? TwwDBGrid::TitleImage::Ascending
                                                       : TwwDBGrid::TitleImage::Descending;
    };
    gdMain_->OnCalcTitleAttributes = [this](TwwDBGrid&, TField& field, QColor& background) {
        if (kv::isOrderByField(field.FieldName(), OrderByFields))
            background = kv::orderByTitleColor();
    };
    gdMain_->OnCalcCellColors = [this](TwwDBGrid& grid, TField&, int row, QColor& background, QColor& text) {
        const TClientDataSet* result = QueryModule() ? QueryModule()->cdsBody() : nullptr;
        // Grid rows count from 0 and RecNo from 1: row 4 is the current row when RecNo is 5.
        const bool active = result && result->Active() && result->RecNo() == row + 1;
        const kv::CellColors colors =
            kv::resultCellColors(row + 1, active, grid.palette().color(QPalette::HighlightedText));
        background = colors.background;
        text = colors.text;
    };
    ConnectHandler(gdMain_, &QAbstractItemView::doubleClicked, QStringLiteral("gdMainDblClick"),
                   [this] { gdMainDblClick(); });
}

QWidget* TfrmKvQuery::AddConditionPage(const QString& name, const QString& caption)
{
    auto* page = new QWidget(pgBody_);
    page->setObjectName(name);
    page->installEventFilter(this);
    // Blocking signals keeps insertTab from firing pgBodyChange while the tables are still one
    // entry short.
    const QSignalBlocker quiet(pgBody_);
    const int index = pgBody_->indexOf(tsResult_);
    pgBody_->insertTab(index, page, caption);
    // Inserting before the current result page shifts its index (1 becomes 2), so the remembered
    // previous index is taken again.
    changingFrom_ = pgBody_->currentIndex();
    GrowPageTables();
    return page;
}

int TfrmKvQuery::ActivePageIndex() const
{
    return pgBody_->currentIndex();
}

// ---- per-page tables ----------------------------------------------------------------

void TfrmKvQuery::ResetPageTables()
{
    const int pages = pgBody_->count();
    // Each table gets one empty entry per page, result page included, so indexing by
    // ActivePageIndex stays in range.
    for (QStringList* table : {&PageQueryIds, &PageConditionMaps, &PageLinkMaps, &PageRequiredControls,
                               &PageAmountFields, &PagePriceFields, &PageNumberFields})
        *table = QStringList(pages);
    PageArguments = QList<kv::Variant>(pages);
    PageBodyControls = QList<QStringList>(pages);
}

// A page added after the tables were made gets its own empty entries, so the
// entries of the pages after it keep their places.
void TfrmKvQuery::GrowPageTables()
{
    // Before ResetPageTables has run there is nothing to grow; the reset sizes the tables to the
    // full page count anyway.
    if (PageQueryIds.isEmpty())
        return;
    // The new page sits just before the result page: with [ts01, new, tsResult], indexOf gives 2
    // and the entry goes in at 1.
    const int index = pgBody_->indexOf(tsResult_) - 1;
    for (QStringList* table : {&PageQueryIds, &PageConditionMaps, &PageLinkMaps, &PageRequiredControls,
                               &PageAmountFields, &PagePriceFields, &PageNumberFields})
        table->insert(index, QString());
    PageArguments.insert(index, kv::Variant());
    PageBodyControls.insert(index, QStringList());
}

void TfrmKvQuery::ReadClientProfile()
{
    TfrmSingle::ReadClientProfile();
    SetCommandMask(4);
    ResetPageTables();
    SetDateControls(QString());
    SetYearMonthControls(QString());
    savedHandlers_.clear();
    UseConditionMap = true;
    FooterMap.clear();
    // Page 1 is the result page while only ts01 exists; UpdateFooterPanels compares the current
    // index with this.
    ResultPageIndex = 1;
    QueriedPage = 0;
    StartPage = 0;
    SortAllowed = true;
}

void TfrmKvQuery::ReadLocalCurrencyDecimals()
{
    LocalCurrencyDecimals = {};
    TBrokers* brokers = Brokers();
    if (!brokers)
        return;
    try {
        kv::Variant answer;
        const QString currency = brokers->GetSysInfo(QStringLiteral("Sys003"));
        if (!brokers->QueryData(QStringLiteral("CMSMF"), QStringLiteral("01"), answer, kv::Variant(currency))
            || !answer.isArray())
            return;
        for (int element = 1; element <= 4; ++element) {
            const int index = answer.lowBound() + element;
            bool numeric = false;
            // Elements lowBound+1 to lowBound+4 fill the four slots; with lowBound 0 and highBound
            // 2 slots 0 and 1 come from elements 1 and 2, and slots 2 and 3 become 0, as does any
            // non-numeric text.
            const int value = index <= answer.highBound() ? answer.at(index).toString().trimmed().toInt(&numeric) : 0;
            LocalCurrencyDecimals[std::size_t(element - 1)] = numeric ? value : 0;
        }
    } catch (const std::exception&) {
        // Any failure of the broker calls leaves all four decimals at zero instead of half-filled.
        LocalCurrencyDecimals = {};
    }
}

// ---- showing and command states -------------------------------------------------

void TfrmKvQuery::FormShow()
{
    TfrmSingle::FormShow();
    InstallPageShortcuts();
    try {
        // In OpenMode 9 the start page is not selected here; AfterShow runs the query directly
        // instead.
        if (OpenMode() != 9 && StartPage >= 0 && StartPage < pgBody_->count())
            pgBody_->setCurrentIndex(StartPage);
        UpdateCommandStates();
    } catch (const std::exception&) {
        // A form that cannot pick its start page still shows.
    }
}

void TfrmKvQuery::AfterShow()
{
    TfrmSingle::AfterShow();
    if (OpenMode() == 9)
        RunHandler(QStringLiteral("RunQuery"), [this] { RunQuery(); });
}

void TfrmKvQuery::SetupControls()
{
    TfrmSingle::SetupControls();
    // All-zero decimals count as not yet read, so a currency whose four decimals really are zero
    // is read again on every call.
    if (LocalCurrencyDecimals == std::array<int, 4>{})
        ReadLocalCurrencyDecimals();
    PaintRequiredControls();
}

void TfrmKvQuery::UpdateCommandStates()
{
    TfrmSingle::UpdateCommandStates();
    const TdmKvQuery* module = QueryModule();
    TClientDataSet* main = module ? module->cdsMain() : nullptr;
    // Query commands need an open, non-empty head that is not being edited or inserted.
    const bool headReady = main && main->Active() && !main->IsEmpty() && main->State() != dsEdit
                           && main->State() != dsInsert;
    pgBody_->setEnabled(headReady);
    // The refresh button is disabled on every state update.
    if (auto* refresh = findChild<QToolButton*>(QStringLiteral("btnReFresh")))
        refresh->setEnabled(false);
    PlaceViewButton();
    // The result page is the last tab, so viewing is off there; EnableQuery may narrow this
    // further below.
    btnView_->setEnabled(pgBody_->isEnabled() && pgBody_->currentIndex() != pgBody_->count() - 1);
    btnView2_->setEnabled(btnView_->isEnabled());
    if (mniView_)
        mniView_->setEnabled(btnView_->isEnabled());
    if (btnView_->isEnabled() && main && !main->IsEmpty())
        EnableQuery(CanQuery());
    UpdateExportCommands();
}

void TfrmKvQuery::EnableQuery(bool enable)
{
    // Never enabled on the result page, whatever CanQuery says.
    btnView_->setEnabled(enable && pgBody_->currentWidget() != tsResult_);
    btnView2_->setEnabled(btnView_->isEnabled());
    if (mniView_)
        mniView_->setEnabled(btnView_->isEnabled());
}

void TfrmKvQuery::PlaceViewButton()
{
    QWidget* page = pgBody_->currentWidget();
    // On the result page the floating button is not moved and stays on the page it last sat on.
    if (!page || page == tsResult_)
        return;
    if (btnView2_->parentWidget() != page) {
        btnView2_->setParent(page);
        btnView2_->show();
    }
    btnView2_->adjustSize();
    // Top-right corner with a 5-pixel margin: on a 400-pixel page with a 24-pixel button it lands
    // at (371, 5).
    btnView2_->move(page->width() - btnView2_->width() - ViewButtonMargin, ViewButtonMargin);
    btnView2_->raise();
}

void TfrmKvQuery::UpdateFooterPanels()
{
    if (pgBody_->currentIndex() == ResultPageIndex || FooterMap.isEmpty())
        return;
    const TdmKvQuery* module = QueryModule();
    const bool mainOpen = module && module->cdsMain()->Active();
    const QList<kv::FooterMapItem> items = kv::parseFooterMap(FooterMap);
    // Only as many map items as ResultPageIndex are considered, and names that are not panels are
    // skipped.
    for (int index = 0; index < qMin(int(items.size()), ResultPageIndex); ++index) {
        auto* panel = findChild<QWidget*>(items[index].panelName);
        if (!isPanel(panel))
            continue;
        // A panel is shown only while the head is open, its item's page equals QueriedPage and the
        // module has a body data set.
        panel->setVisible(mainOpen && items[index].page == QueriedPage && module->cdsBody());
    }
}

// ---- pages ------------------------------------------------------------------------

void TfrmKvQuery::pgBodyChanging(int leavingIndex)
{
    // During a revert the page being left is the refused result page, which must not become the
    // page to return to.
    if (!revertingPage_)
        LastConditionPage = pgBody_->widget(leavingIndex);
}

void TfrmKvQuery::pgBodyChange(int index)
{
    TdmKvQuery* module = QueryModule();
    if (!module || revertingPage_)
        return;
    QWidget* page = pgBody_->widget(index);
    const bool onResult = page == tsResult_;
    if (!onResult)
        RestoreHeadHeight();
    TClientDataSet* result = module->cdsBody();
    // Choosing the result page while it is empty jumps back to the last condition page, or to the
    // first page; the nested currentChanged this fires sees revertingPage_ and does nothing.
    if (pgBody_->isEnabled() && onResult && (!result->Active() || result->IsEmpty())) {
        const QScopedValueRollback<bool> guard(revertingPage_, true);
        pgBody_->setCurrentWidget(LastConditionPage ? LastConditionPage : pgBody_->widget(0));
        changingFrom_ = pgBody_->currentIndex();
        return;
    }
    // The button is switched off before it is moved so it cannot be clicked while the page state
    // is being rebuilt.
    btnView_->setEnabled(false);
    PlaceViewButton();
    if (pgBody_->isEnabled()) {
        btnView_->setEnabled(!onResult);
        // On the result page the head pages and record navigation are locked so the head row
        // cannot change under the shown result.
        HeadPages()->setEnabled(!onResult);
        for (const char* name : {"btnFirst", "btnPrior", "btnNext", "btnLast"})
            if (auto* button = findChild<QToolButton*>(QLatin1String(name)))
                button->setEnabled(!onResult);
        UpdateExportCommands();
        UpdateFooterPanels();
    }
    if (module->cdsMain()->Active() && !module->cdsMain()->IsEmpty())
        EnableQuery(CanQuery());
    btnView2_->setEnabled(btnView_->isEnabled());
    if (mniView_)
        mniView_->setEnabled(btnView_->isEnabled());
    UpdateResultCounter();
}

void TfrmKvQuery::pgHeadChange()
{
    TfrmSingle::pgHeadChange();
    RestoreHeadHeight();
}

void TfrmKvQuery::RestoreHeadHeight()
{
    if (HeadHeight > 0)
        HeadPages()->setFixedHeight(HeadHeight);
}

bool TfrmKvQuery::eventFilter(QObject* watched, QEvent* event)
{
    // The pages are resized after pgBody itself; the button follows the page.
    if (event->type() == QEvent::Resize && (watched == pgBody_ || watched == pgBody_->currentWidget()))
        pgBodyResize();
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto* control = qobject_cast<QWidget*>(watched);
        // Only controls in plainHooked_ get the date enter and exit handlers; the base filter
        // still sees every event.
        if (control && plainHooked_.contains(control)) {
            if (event->type() == QEvent::FocusIn)
                onDateFieldEnter_(control);
            else
                onDateFieldExit_(control);
        }
    }
    return TfrmSingle::eventFilter(watched, event);
}

// ---- keyboard ---------------------------------------------------------------------

bool TfrmKvQuery::FormKeyDown(QKeyEvent* event)
{
    // The keypad flag is dropped so keys from the number pad compare like the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_S && modifiers == (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) {
        if (TBrokers* brokers = Brokers())
            brokers->ShowMessageByCode(QStringLiteral("I"), QStringLiteral("000001"), kv::DialogButton::OK, false,
                                       {ServerVersionInfo.section(QLatin1Char(';'), 0, 0),
                                        QLatin1String(QueryServerName)});
        // The key is consumed even when there is no broker to show the message.
        return true;
    }
    if (HandleResultKeys(event))
        return true;
    return TfrmSingle::FormKeyDown(event);
}

// Ctrl+Page Up and Down on the result page make room for the result or give it
// back to the head, between 30 pixels and the head's first height.
bool TfrmKvQuery::HandleResultKeys(QKeyEvent* event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier || pgBody_->currentWidget() != tsResult_)
        return false;
    QTabWidget* head = HeadPages();
    if (event->key() == Qt::Key_PageUp) {
        // Each press shrinks the head by 5 pixels while it is above 30: a height of 100 becomes
        // 95.
        if (head->height() > LowestHead)
            head->setFixedHeight(head->height() - HeadStep);
        return true;
    }
    if (event->key() == Qt::Key_PageDown) {
        // Growth stops at HeadHeight: with HeadHeight 120 and a height of 118, the next press
        // gives 120.
        head->setFixedHeight(qMin(head->height() + HeadStep, HeadHeight));
        return true;
    }
    return false;
}

// ---- result grid ------------------------------------------------------------------

void TfrmKvQuery::gdMainTitleButtonClick(TField& field)
{
    if (TdmKvQuery* module = QueryModule())
        module->SortBody(field.FieldName());
}

void TfrmKvQuery::gdMainDblClick()
{
    if (TdmKvQuery* module = QueryModule(); module && module->cdsBody()->Active())
        OpenLinkedProgram(*gdMain_, *module->cdsBody());
}

// ---- grid views -------------------------------------------------------------------

QList<TClientDataSet*> TfrmKvQuery::ModuleDataSets() const
{
    const TdmKvQuery* module = QueryModule();
    // Only data sets directly under the module are saved and loaded in the grid view file.
    return module ? module->findChildren<TClientDataSet*>(Qt::FindDirectChildrenOnly) : QList<TClientDataSet*>();
}

void TfrmKvQuery::LoadView()
{
    const QString folder = kv::GridViewFile::ProfileFolder();
    // Without a profile folder or a broker the view is neither loaded nor saved; the file is keyed
    // by user id, program id and QueriedPage.
    if (folder.isEmpty() || !Brokers())
        return;
    kv::GridViewFile(folder, Brokers()->UserID, GetProgramId()).Load(ModuleDataSets(), QueriedPage);
}

void TfrmKvQuery::SaveView()
{
    const QString folder = kv::GridViewFile::ProfileFolder();
    if (folder.isEmpty() || !Brokers())
        return;
    kv::GridViewFile file(folder, Brokers()->UserID, GetProgramId());
    // A failed save is reported with the file's error text instead of being ignored.
    if (!file.Save(ModuleDataSets(), QueriedPage))
        ReportViewNotSaved(file.errorString());
}

// ---- conditions -------------------------------------------------------------------

void TfrmKvQuery::SetDefaultConditionBuilder(std::shared_ptr<kv::PageConditionBuilder> builder)
{
    defaultConditionBuilder() = std::move(builder);
}

void TfrmKvQuery::SetConditionBuilder(std::shared_ptr<kv::PageConditionBuilder> builder)
{
    conditionBuilder_ = std::move(builder);
}

QString TfrmKvQuery::PageConditionFromMap() const
{
    // The form's own builder wins; without one the process-wide default is used.
    const std::shared_ptr<kv::PageConditionBuilder>& builder =
        conditionBuilder_ ? conditionBuilder_ : defaultConditionBuilder();
    const int page = ActivePageIndex();
    // No builder, or an active page outside the condition-map table (as before ReadClientProfile),
    // yields an empty condition.
    if (!builder || page < 0 || page >= PageConditionMaps.size())
        return {};
    kv::PageConditionInput input;
    input.conditionMap = PageConditionMaps.at(page);
    input.dateControls = NameList(dateControls_);
    input.dateSettings = DateSettings();
    return builder->BuildCondition(*this, input);
}

void TfrmKvQuery::BuildPageCondition()
{
    ConditionText = PageConditionFromMap();
}

QString TfrmKvQuery::LinkConditionText() const
{
    const TdmKvQuery* module = QueryModule();
    const int page = ActivePageIndex();
    if (!module || page < 0 || page >= PageLinkMaps.size())
        return {};
    // Fields in the active page's link map are taken from the current head record.
    return kv::buildLinkCondition(PageLinkMaps.at(page), *module->cdsMain());
}
