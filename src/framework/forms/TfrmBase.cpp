// TfrmBase: creation, menus, tool bar, status bar, rights and command states.
#include "framework/forms/TfrmBase.h"

#include "environment/TCodeConverter.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "framework/forms/BrowseGlyphs.h"
#include "framework/forms/QueryForm.h"
#include "framework/forms/TMT_Doc.h"
#include "platform/dataset/TSocketConnection.h"
#include "platform/ui/PropertyAccess.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Width and height in pixels of every tool button (setFixedSize in AddToolButton); the icon inside
// keeps the smaller BrowseGlyphs::Size.
constexpr int ToolButtonSize = 25;

// Menu groups of this level; descendants insert theirs between them.
constexpr int DataMenuGroup = 11;
constexpr int FunctionMenuGroup = 12;
// InsertMenu keeps the menu bar in ascending group order, so Exit at 100 stays rightmost for any
// group a descendant picks below it; for example, a menu inserted with group 20 lands after
// Functions (12) and before Exit (100).
constexpr int ExitMenuGroup = 100;

} // namespace

// The form is one vertical layout: menu bar on top, then tool bar, the stretching client area
// pnlClient, and the status bar at the bottom. BuildMenus must run before BuildToolBar, because
// the tool bar finds the menu actions by object name to wire its buttons; reversed, the buttons
// would get no action and do nothing when clicked.
TfrmBase::TfrmBase(QWidget* owner)
    : TfrmRadical(owner)
{
    // Zero margins and spacing let the bars meet the form's edges and each other without gaps.
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    BuildMenus();
    BuildToolBar();
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("pnlClient"));
    auto* clientLayout = new QVBoxLayout(clientArea_);
    clientLayout->setContentsMargins(8, 8, 8, 8);
    // Stretch 1 gives the client area all the height left over by the tool bar and status bar.
    layout_->addWidget(clientArea_, 1);
    BuildStatusBar();
    // The connection is kept in focusFollower_ so the destructor can cut it; every focus change in
    // the application runs FollowFocus while the form lives.
    focusFollower_ =
        ConnectHandler(qApp, &QApplication::focusChanged, QStringLiteral("FollowFocus"), [this] { FollowFocus(); });
}

// The controls that go with the form move the focus as they go: this form no longer follows it.
TfrmBase::~TfrmBase()
{
    disconnect(focusFollower_);
}

// The base class is set up first, then the data module's callbacks are installed, and only then
// are rights turned into enabled states of the menu items and buttons.
void TfrmBase::FormCreate()
{
    TfrmRadical::FormCreate();
    HookDataModule();
    ApplyRightsToCommands();
}

// ---- menus, tool bar, status bar ---------------------------------------------------

QAction* TfrmBase::AddMenuAction(QMenu* menu, const char* name, const QString& caption, const QString& shortcut,
                                 std::function<void()> handler)
{
    // The action is parented to the form and named, because BuildToolBar, ApplyCommandStates and
    // UpdateCommandStates later look it up with findChild by that name.
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    // An empty shortcut leaves the action without a key; otherwise the text is parsed in portable
    // form, such as "Ctrl+H" or "F5".
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence::fromString(shortcut, QKeySequence::PortableText));
    ConnectHandler(action, &QAction::triggered, action->objectName(), std::move(handler));
    menu->addAction(action);
    return action;
}

// The group is stored in the menu's own action, and the new menu goes before the first menu whose
// group is greater, so equal groups keep their insertion order. With Data (11) and Exit (100) on
// the bar, Functions (12) goes before Exit; when none is greater, insertMenu gets null and appends
// at the end. Actions carrying no group read as 0.
void TfrmBase::InsertMenu(QMenu* menu, int group)
{
    menu->menuAction()->setData(group);
    QAction* before = nullptr;
    for (QAction* action : menuBar_->actions()) {
        if (action->data().toInt() > group) {
            before = action;
            break;
        }
    }
    menuBar_->insertMenu(before, menu);
}

void TfrmBase::BuildMenus()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    // setMenuBar puts the bar above every item of the layout, whatever is added after it.
    layout_->setMenuBar(menuBar_);

    auto* data = new QMenu(QStringLiteral("资料(&D)"), this);
    data->setObjectName(QStringLiteral("MenuItem1"));
    AddMenuAction(data, "miAdd", QStringLiteral("新增(&A)"), QStringLiteral("F5"), [this] { DoAdd(true); });
    AddMenuAction(data, "miQuery", QStringLiteral("查询(&Q)"), QStringLiteral("F6"), [this] { DoQuery(); });
    AddMenuAction(data, "miEdit", QStringLiteral("更改(&E)"), QStringLiteral("F7"), [this] { DoEdit(); });
    AddMenuAction(data, "miDelete", QStringLiteral("删除(&D)"), QStringLiteral("F8"), [this] { DoDelete(true); });
    QAction* view = AddMenuAction(data, "miViewItem", QStringLiteral("查看文档(&V)"), QStringLiteral("F10"),
                                  [this] { miViewItemClick(); });
    // Hidden at first; UpdateCommandStates shows it only when the main data set has records and
    // DocumentFields is not empty.
    view->setVisible(false);
    data->addSeparator();
    AddMenuAction(data, "miFirst", QStringLiteral("第一个(&F)"), QStringLiteral("Ctrl+H"), [this] { miFirstClick(); });
    AddMenuAction(data, "miPrior", QStringLiteral("上一个(&P)"), QString(), [this] { miPriorClick(); });
    AddMenuAction(data, "miNext", QStringLiteral("下一个(&N)"), QString(), [this] { miNextClick(); });
    AddMenuAction(data, "miLast", QStringLiteral("最后一个(&L)"), QStringLiteral("Ctrl+E"), [this] { miLastClick(); });
    data->addSeparator();
    AddMenuAction(data, "NG", QStringLiteral("保存视图(&G)"), QString(), [this] { NGClick(); });
    InsertMenu(data, DataMenuGroup);

    auto* functions = new QMenu(QStringLiteral("功能(&F)"), this);
    functions->setObjectName(QStringLiteral("MenuItem11"));
    // aboutToShow runs MenuItem11Click each time the Functions menu opens, before its items are
    // drawn.
    ConnectHandler(functions, &QMenu::aboutToShow, functions->objectName(), [this] { MenuItem11Click(); });
    QAction* toolBar = AddMenuAction(functions, "miToolBar", QStringLiteral("工具栏(&S)"), QStringLiteral("Ctrl+S"),
                                     [this] { miToolBarClick(); });
    toolBar->setCheckable(true);
    // Checked at start because the tool bar starts out visible.
    toolBar->setChecked(true);
    QAction* manager = AddMenuAction(functions, "miManager", QStringLiteral("管理字段(&M)"), QStringLiteral("Ctrl+M"),
                                     [this] { miManagerClick(); });
    manager->setCheckable(true);
    functions->addSeparator();
    AddMenuAction(functions, "mnSearch", QStringLiteral("快速定位(&F)"), QStringLiteral("Ctrl+F"),
                  [this] { mnSearchClick(); });
    InsertMenu(functions, FunctionMenuGroup);

    auto* exitMenu = new QMenu(QStringLiteral("退出(&X)"), this);
    exitMenu->setObjectName(QStringLiteral("MenuItem16"));
    AddMenuAction(exitMenu, "miExit", QStringLiteral("退出(&X)"), QString(), [this] { DoExit(); });
    InsertMenu(exitMenu, ExitMenuGroup);
}

// A button with a menu action only triggers that action, so the button and the menu item run the
// same handler; with null (Print, Refresh) no click is wired here.
QToolButton* TfrmBase::AddToolButton(const char* name, const QString& caption, int image, QAction* menuAction)
{
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(kv::BrowseGlyphs::Icon(image));
    button->setIconSize(QSize(kv::BrowseGlyphs::Size, kv::BrowseGlyphs::Size));
    button->setFixedSize(ToolButtonSize, ToolButtonSize);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // NoFocus keeps the keyboard focus in the data controls when a button is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    if (menuAction)
        connect(button, &QToolButton::clicked, menuAction, &QAction::trigger);
    toolBar_->addWidget(button);
    return button;
}

void TfrmBase::BuildToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setIconSize(QSize(kv::BrowseGlyphs::Size, kv::BrowseGlyphs::Size));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    // Looks up the actions BuildMenus created; a name it does not find gives null, which leaves
    // the button unwired.
    auto action = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    // Add starts disabled; ApplyCommandStates later sets it from the rights and the edit state.
    AddToolButton("btnAdd", QStringLiteral("新增"), kv::BrowseGlyphs::Add, action("miAdd"))->setEnabled(false);
    AddToolButton("btnQuery", QStringLiteral("查询"), kv::BrowseGlyphs::Query, action("miQuery"));
    AddToolButton("btnEdit", QStringLiteral("更改"), kv::BrowseGlyphs::Edit, action("miEdit"));
    AddToolButton("btnDelete", QStringLiteral("删除"), kv::BrowseGlyphs::Delete, action("miDelete"));
    AddToolButton("btnPrint", QStringLiteral("打印"), kv::BrowseGlyphs::Print, nullptr);
    toolBar_->addSeparator();
    AddToolButton("btnFirst", QStringLiteral("第一个"), kv::BrowseGlyphs::First, action("miFirst"));
    AddToolButton("btnPrior", QStringLiteral("上一个"), kv::BrowseGlyphs::Prior, action("miPrior"));
    AddToolButton("btnNext", QStringLiteral("下一个"), kv::BrowseGlyphs::Next, action("miNext"));
    AddToolButton("btnLast", QStringLiteral("最后一个"), kv::BrowseGlyphs::Last, action("miLast"));
    AddToolButton("btnReFresh", QStringLiteral("重取"), kv::BrowseGlyphs::Refresh, nullptr);
    toolBar_->addSeparator();
    layout_->addWidget(toolBar_);
}

void TfrmBase::BuildStatusBar()
{
    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setSizeGripEnabled(false);
    const struct {
        const char* text;
        // The panel order is used by index elsewhere: 0 shows the mode text, 1 stretches, 2 is a
        // caption, 3 is the record counter, and 4 shows the server address and port.
        int stretch;
    } panels[] = {{"浏览", 0}, {"", 1}, {"单据笔数", 0}, {"0/0", 0}, {"", 0}};
    for (const auto& panel : panels) {
        auto* label = new QLabel(QString::fromUtf8(panel.text), status_);
        // Named from the count before the append, giving StatusPanel0 to StatusPanel4.
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panels_.size()));
        label->setContentsMargins(6, 0, 6, 0);
        // Fixed panels get at least 64 pixels; the stretching panel takes what remains.
        label->setMinimumWidth(panel.stretch ? 0 : 64);
        status_->addWidget(label, panel.stretch);
        panels_.append(label);
    }
    layout_->addWidget(status_);
}

QLabel* TfrmBase::StatusPanel(int index) const
{
    // Out-of-range indexes give null instead of failing; the form's own code indexes panels_
    // directly.
    return index >= 0 && index < panels_.size() ? panels_.at(index) : nullptr;
}

// ---- rights and command states -----------------------------------------------------

void TfrmBase::ApplyRightsToCommands()
{
    commands_.ApplyRights(Rights());
    UpdateCommandStates();
}

void TfrmBase::OnRecordChange(TClientDataSet& dataSet)
{
    Q_UNUSED(dataSet);
    TClientDataSet* main = MainDataSet();
    // With right 31, the command rights are narrowed per record by its CREATOR and USR_GROUP
    // fields against the logged-in user and their groups; a missing field reads as an empty
    // string.
    if (Rights().test(31) && main && main->Active()) {
        const auto text = [main](const char* fieldName) {
            TField* field = main->FindField(QString::fromLatin1(fieldName));
            return field ? field->AsString() : QString();
        };
        const kv::RecordOwner owner =
            kv::RecordOwnerOf(text("CREATOR"), text("USR_GROUP"), Brokers()->UserID, GroupList());
        commands_.ApplyRecordRights(Rights(), owner);
    }
    ApplyRightsToCommands();
    UpdateRecordCounter();
}

// The counter shows "RecNo/total": record 3 of 10 reads "3/10". Without an active main data set,
// or at RecNo 0, it shows only the total; without a TdmBase module the total is 0.
void TfrmBase::UpdateRecordCounter()
{
    TdmBase* module = BaseModule();
    const QString total = QString::number(module ? module->RecordCount : 0);
    TClientDataSet* main = MainDataSet();
    const int recordNumber = main && main->Active() ? main->RecNo() : 0;
    panels_.at(3)->setText(recordNumber > 0 ? QString::number(recordNumber) + QLatin1Char('/') + total : total);
}

bool TfrmBase::IsEditing() const
{
    TClientDataSet* main = MainDataSet();
    return main && (main->State() == dsEdit || main->State() == dsInsert);
}

void TfrmBase::UpdateCommandStates()
{
    TClientDataSet* main = MainDataSet();
    const bool editing = IsEditing();
    // hasData is false while editing and when Bof and Eof are both set, which is the case for an
    // empty data set.
    const bool hasData = !editing && main && main->Active() && !(main->Bof() && main->Eof());
    ApplyCommandStates(kv::CommandStatesFor(commands_, CommandMask(), editing, hasData));
    if (QAction* view = findChild<QAction*>(QStringLiteral("miViewItem"))) {
        const bool shown = main && main->Active() && !main->IsEmpty() && !DocumentFields.isEmpty();
        view->setVisible(shown);
        view->setEnabled(shown);
    }
    // Applied last, so the user's own switches override the enabled states set just above.
    ApplyExtraRights();
}

// Each row pairs a button with its menu item; Print has no item, Exit no button, and Refresh is
// not listed, so its state is never changed here. Names not found are passed over.
void TfrmBase::ApplyCommandStates(const kv::CommandStates& states)
{
    const struct {
        const char* button;
        const char* item;
        bool enabled;
    } commands[] = {
        {"btnAdd", "miAdd", states.Add},          {"btnQuery", "miQuery", states.Query},
        {"btnEdit", "miEdit", states.Edit},       {"btnDelete", "miDelete", states.Delete},
        {"btnPrint", nullptr, states.Print},      {"btnFirst", "miFirst", states.Navigate},
        {"btnPrior", "miPrior", states.Navigate}, {"btnNext", "miNext", states.Navigate},
        {"btnLast", "miLast", states.Navigate},   {nullptr, "miExit", states.Exit},
    };
    for (const auto& command : commands) {
        if (command.button)
            if (auto* button = findChild<QToolButton*>(QString::fromLatin1(command.button)))
                button->setEnabled(command.enabled);
        if (command.item)
            if (auto* item = findChild<QAction*>(QString::fromLatin1(command.item)))
                item->setEnabled(command.enabled);
    }
}

// "EX_POWER": the user's own switches for components, applied last.
void TfrmBase::ApplyExtraRights()
{
    for (const kv::ExtraRight& right : kv::ParseExtraRights(ExtraRights())) {
        // The form itself matches its name case-insensitively; other components are looked up by
        // exact name. Only components exposing an Enabled property are changed.
        QObject* component = right.componentName.compare(objectName(), Qt::CaseInsensitive) == 0
            ? this
            : findChild<QObject*>(right.componentName);
        if (component && kv::PropertyAccess::hasProperty(component, QStringLiteral("Enabled")))
            kv::PropertyAccess::setProperty(component, QStringLiteral("Enabled"), right.enabled);
    }
}

// ---- mode text -----------------------------------------------------------------------

void TfrmBase::SetEditMode(int mode)
{
    editMode_ = mode;
    // Maps the edit mode to the 1-based mode text index: 1 browse, 2 edit, 3 insert, with every
    // mode other than edit and add shown as browse.
    SetStatusMode(mode == emEdit ? 2 : mode == emAdd ? 3 : 1);
}

QString TfrmBase::ModeText(int mode) const
{
    const QString codePage = KvConverter()->CodePage();
    // Out-of-range modes clamp to the nearest text: 0 gives index 0 (browse), 7 gives index 2
    // (insert).
    const int index = std::clamp(mode, 1, 3) - 1;
    // Only code pages 950 and 936 get the Chinese texts; any other code page gets English.
    if (codePage != QLatin1String("950") && codePage != QLatin1String("936")) {
        static const char* english[] = {"Browse", "Edit", "Insert"};
        return QString::fromLatin1(english[index]);
    }
    static const char* chinese[] = {"浏览", "更改", "新增"};
    const QString text = QString::fromUtf8(chinese[index]);
    // The Chinese texts are written in simplified script and pass the converter only when the form
    // is marked converted_.
    return converted_ ? KvConverter()->ToDisplayText(text) : text;
}

void TfrmBase::SetStatusMode(int mode)
{
    panels_.at(0)->setText(ModeText(mode));
    // Changing the mode also refreshes the enabled states of every command.
    UpdateCommandStates();
}

// ---- data module -------------------------------------------------------------------

TdmBase* TfrmBase::BaseModule() const
{
    // Null when the data module is not a TdmBase; every caller here checks for it.
    return qobject_cast<TdmBase*>(DataModule());
}

TClientDataSet* TfrmBase::MainDataSet() const
{
    TdmBase* module = BaseModule();
    return module ? module->cdsMain() : nullptr;
}

bool TfrmBase::HasCurrentRecord() const
{
    TClientDataSet* main = MainDataSet();
    return main && main->Active() && !main->IsEmpty();
}

// Installs the data module's calls back into the form: the current edit mode, the required-field
// check before a record is kept, and the refresh after scrolling. Assignment replaces earlier
// callbacks, so running it from both FormCreate and LoadUserRights installs them once.
void TfrmBase::HookDataModule()
{
    TdmBase* module = BaseModule();
    if (!module)
        return;
    module->Form.mode = [this] { return editMode_; };
    module->Form.validateRecord = [this](TClientDataSet& dataSet) { return CheckRequired(dataSet); };
    module->Form.afterScroll = [this](TClientDataSet& dataSet) { OnRecordChange(dataSet); };
}

void TfrmBase::LoadUserRights()
{
    HookDataModule();
    TfrmRadical::LoadUserRights();
    TdmBase* module = BaseModule();
    if (!module)
        return;
    // Field management is switched off before the data sources are repointed and the module starts
    // up.
    module->SetFieldManagement(false);
    RepointDataSources();
    module->StartUp();
    // cdsMain opened before the company's date settings arrived: show its fields again.
    module->cdsMain()->FieldLayoutChanged();
    // After start-up the form enters browse mode and refreshes the rights, the commands and the
    // record counter for the first record.
    SetStatusMode(1);
    OnRecordChange(*module->cdsMain());
    TSocketConnection* midas = module->MIDAS();
    panels_.at(4)->setText(midas->Address() + QStringLiteral(" - ") + QString::number(midas->Port()));
}

// Controls bound by name to a data source of the data module are bound to it.
void TfrmBase::RepointDataSources()
{
    // A control's DataSource property may hold a data source object or just a name; either way the
    // name picks a direct child of the data module with that name, which replaces the binding. A
    // control bound to "dsMain" ends up on the module's own dsMain. Controls without the property
    // or with an empty name are left alone.
    TdmBase* module = BaseModule();
    for (QObject* component : findChildren<QObject*>()) {
        const QVariant bound = component->property("DataSource");
        if (!bound.isValid())
            continue;
        auto* current = qobject_cast<TDataSource*>(bound.value<QObject*>());
        const QString name = current ? current->objectName() : bound.toString();
        if (name.isEmpty())
            continue;
        if (auto* source = module->findChild<TDataSource*>(name, Qt::FindDirectChildrenOnly))
            component->setProperty("DataSource", QVariant::fromValue(source));
    }
}

void TfrmBase::ReadClientProfile()
{
    TfrmRadical::ReadClientProfile();
    // Both flags are cleared after the base class reads the profile, so this form always starts
    // with them off.
    PendingFlag = false;
    PreviewFlag = false;
}

void TfrmBase::SetupControls()
{
    TfrmRadical::SetupControls();
    if (TdmBase* module = BaseModule()) {
        const kv::RightsSet& rights = Rights();
        // Price fields are read-only with right 34, disabled when neither 34 nor 32 is held, and
        // unchanged with 32 alone; amount fields follow the same rule with 35 and 33.
        if (rights.test(34))
            ApplyFieldAccess(PriceFields, QStringLiteral("ReadOnly"));
        else if (!rights.test(32))
            ApplyFieldAccess(PriceFields, QStringLiteral("Disabled"));
        if (rights.test(35))
            ApplyFieldAccess(AmountFields, QStringLiteral("ReadOnly"));
        else if (!rights.test(33))
            ApplyFieldAccess(AmountFields, QStringLiteral("Disabled"));
        // A blank in front of a hint without a short part keeps the whole text as the long part.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->toolTip().isEmpty() && child->toolTip().startsWith(QLatin1Char('|')))
                child->setToolTip(QLatin1Char(' ') + child->toolTip());
        // The format document is applied after the module finishes its setup, and only when the
        // module is a TdmBase.
        module->FinishSetup();
        ApplyFormatDocument();
    }
    // Both input settings default to true when the user has not defined them, and are read even
    // without a data module.
    FocusPageOne = GetUserDefine(QStringLiteral("InputSettings001"), QStringLiteral("IsFocusPageOne"), true);
    KeepOnAdd = GetUserDefine(QStringLiteral("InputSettings002"), QStringLiteral("IsKeepOnAdd"), true);
}

kv::QueryForm* TfrmBase::QBEForm() const
{
    // The maker is taken out before SetQBEForm clears it, so it runs at most once per deferral;
    // when make returns null, later calls return null without trying again. prepare runs only on a
    // form that was made.
    if (!qbeForm_ && qbeFormMaker_.make) {
        // Making it is not a change of the form's state as callers see it.
        auto* self = const_cast<TfrmBase*>(this);
        const QueryFormMaker maker = std::exchange(self->qbeFormMaker_, {});
        self->SetQBEForm(maker.make(), true);
        if (qbeForm_ && maker.prepare)
            maker.prepare(*qbeForm_);
    }
    return qbeForm_;
}

void TfrmBase::SetQBEForm(kv::QueryForm* form, bool owned)
{
    qbeFormMaker_ = {};
    // The previous form is freed only when owned and different from the new one, so setting the
    // same form again keeps it alive.
    if (qbeForm_ && ownsQbeForm_ && qbeForm_ != form)
        qbeForm_->Free();
    qbeForm_ = form;
    ownsQbeForm_ = owned;
}

void TfrmBase::DeferQBEForm(QueryFormMaker maker)
{
    // Releasing first matters: SetQBEForm clears the pending maker, so the new maker is stored
    // after it.
    SetQBEForm(nullptr, false);
    qbeFormMaker_ = std::move(maker);
}

void TfrmBase::FormClose(TCloseAction& action)
{
    TfrmRadical::FormClose(action);
    // Releases the query form after the base class has handled the close, freeing it when the form
    // owns it.
    SetQBEForm(nullptr, false);
}

void TfrmBase::AfterShow()
{
    TfrmRadical::AfterShow();
    // Open mode 10 skips loading the required fields; the view is loaded in every mode.
    if (OpenMode() != 10)
        LoadRequiredFields();
    LoadView();
    AfterLoadView();
}

QString TfrmBase::GetHelpKey(const QString& base) const
{
    // In browse mode the key is the base with "0000" appended, for example "1203" gives
    // "12030000"; other modes take the base class's key.
    if (editMode_ == emBrowse)
        return base + QStringLiteral("0000");
    return TfrmRadical::GetHelpKey(base);
}
