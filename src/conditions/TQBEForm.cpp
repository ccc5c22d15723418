/*
 * Builds and runs a query-by-example dialog. It has a grid page for field/operator/condition rows,
 * an advanced page with a free-text condition and two lists for choosing sort fields, a row-limit
 * bar, and a list of saved schemes. Prepare must run before Execute or RunScheme: it stores the
 * setup, translates captions once, catalogues the caller's dataset fields and resets the pages.
 * Execute shows the dialog modally, and on OK BuildCondition turns the current page into condition
 * and sort text, with the condition passed through the converter's ToDatabase. RunScheme produces
 * the same output from a saved scheme without showing the dialog.
 */
#include "conditions/TQBEForm.h"

#include "controls/TDBCheckBox.h"
#include "controls/TwwDBComboBox.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TdmRadical.h"
#include "framework/forms/ModalFormHost.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The language-file section that every GetLangText lookup in this form reads from.
const QString Section = QStringLiteral("TQBEForm");

// Message() indexes these twelve entries, and their order matters: TranslateCaptions replaces them
// line by line, entries 2 and 3 become the scheme list's column headers, and entry 4 starts
// RunScheme's failure message.
const QStringList defaultMessages{
    QStringLiteral("希望您能够先输入您要找的信息!"),   QStringLiteral("方案保存失败!"),
    QStringLiteral("方案名称"),                       QStringLiteral("创建时间"),
    QStringLiteral("方案载入失败!"),                   QStringLiteral("确实要删除此方案吗？"),
    QStringLiteral("输入的日期信息错误, 请重新输入!"), QStringLiteral("输入的年月信息错误, 请重新输入!"),
    QStringLiteral("方案名不可空白!"),                 QStringLiteral("方案名长度不可大于20!"),
    QStringLiteral("此方案名称已经存在！"),           QStringLiteral("更改方案名失败!"),
};

// The editable row-limit choices, with 500 selected by default. RowLimit falls back to 500 as
// well, and it accepts the listed 0 because only negative values are rejected.
const QStringList rowLimitItems{QStringLiteral("500"), QStringLiteral("0"),    QStringLiteral("100"),
                                QStringLiteral("200"), QStringLiteral("1000"), QStringLiteral("1500")};

// The page-0 grid's column widths.
constexpr int gridColumnWidths[] = {131, 88, 187, 32};
// The height Prepare removes from the dialog when it hides the row-limit bar.
constexpr int rowLimitBarHeight = 33;

// The object name set here is also the handler name that CreateComponents passes to ConnectHandler
// for most buttons.
QPushButton* createButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QToolButton* createToolButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// "YYYY/MM" or "MM/YYYY" by the date settings to "YYYYMM"; empty when unreadable.
QString storedYearMonth(const QString& value, const kv::DateTextSettings& settings)
{
    // Only the separator's first character is used, and "/" is used when the settings give none.
    // With year-first settings, "2023/3" splits into "2023" and "3" and becomes "202303".
    const QString separator = settings.separator.isEmpty() ? QStringLiteral("/") : settings.separator.left(1);
    const QStringList parts = value.trimmed().split(separator);
    if (parts.size() != 2)
        return {};
    bool yearRead = false;
    bool monthRead = false;
    // Year-last settings read "03/2023" with the year in the second part.
    const int yearIndex = settings.isYearLast() ? 1 : 0;
    int year = parts.at(yearIndex).trimmed().toInt(&yearRead);
    const int month = parts.at(1 - yearIndex).trimmed().toInt(&monthRead);
    if (!yearRead || !monthRead)
        return {};
    // Era years are shifted by RepublicEraOffset before formatting, and %.2d pads a one-digit
    // month with a zero.
    if (settings.isRepublicEra())
        year += kv::RepublicEraOffset;
    return QString::asprintf("%d%.2d", year, month);
}

} // namespace

// Builds every widget right away with the default operators and messages. Translated texts replace
// them only on the first Prepare call.
TQBEForm::TQBEForm(QWidget* owner) : TKVForm(owner)
{
    setObjectName(QStringLiteral("QBEForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("设置查询条件"));
    operators_ = kv::defaultQbeOperators();
    messages_ = defaultMessages;
    CreateComponents();
    resize(720, 430);
}

TQBEForm::~TQBEForm() = default;

void TQBEForm::FormCreate()
{
    TKVForm::FormCreate();
}

// The left column (pages over the row-limit bar) takes three parts of the width and the scheme
// list two, with OK and Cancel right-aligned below.
void TQBEForm::CreateComponents()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = CreateGridPage();
    TabSheet2 = CreateAdvancedPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("一般选项"));
    PageControl1->addTab(TabSheet2, QStringLiteral("高级设置"));
    ConnectHandler(PageControl1, &QTabWidget::currentChanged, QStringLiteral("PageControl1Change"),
                   [this] { PageChanged(); });

    BBOK = createButton(this, "BBOK", QStringLiteral("确定(&O)"));
    BBCancel = createButton(this, "BBCancel", QStringLiteral("取消(&C)"));
    ConnectHandler(BBOK, &QPushButton::clicked, BBOK->objectName(), [this] { BBOKClick(); });
    // Cancel ends the modal run with the Cancel result, so Execute returns false and builds no
    // condition.
    ConnectHandler(BBCancel, &QPushButton::clicked, BBCancel->objectName(),
                   [this] { kv::ModalFormHost::Finish(*this, int(kv::DialogButton::Cancel)); });

    auto* left = new QVBoxLayout;
    left->addWidget(PageControl1, 1);
    left->addWidget(CreateRowLimitBar());
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(CreateSchemeList(), 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BBOK);
    buttons->addWidget(BBCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
}

// Builds the grid page: one row, four columns, with the condition column stretching and the last
// column holding the logic word. The form's eventFilter receives events from both the grid and its
// viewport.
QWidget* TQBEForm::CreateGridPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    sg1 = new QTableWidget(1, 4, page);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setHorizontalHeaderLabels({QStringLiteral("查询字段"), QStringLiteral("操作符"), QStringLiteral("条件"), QString()});
    for (int column = 0; column < 4; ++column)
        sg1->setColumnWidth(column, gridColumnWidths[column]);
    // The logic word is shown whole in the font the dialog has.
    sg1->setColumnWidth(3, std::max(gridColumnWidths[3], sg1->fontMetrics().horizontalAdvance(QStringLiteral("AND")) + 16));
    sg1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    sg1->verticalHeader()->setVisible(false);
    sg1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every trigger, including a plain key press, opens a cell's editor.
    sg1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sg1->installEventFilter(this);
    sg1->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sg1);
    return page;
}

// Builds the advanced page. Its memo holds the free-text condition, and the two list boxes are the
// available and chosen sort fields. The value check box starts hidden, and the logic group starts
// disabled until memo text changes run UpdateLogicState.
QWidget* TQBEForm::CreateAdvancedPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    cboField = new QComboBox(page);
    cboField->setObjectName(QStringLiteral("cboField"));
    CbOperator = new QComboBox(page);
    CbOperator->setObjectName(QStringLiteral("CbOperator"));
    CbOperator->addItems(kv::qbeAdvancedOperatorCaptions());
    cboValue = new QComboBox(page);
    cboValue->setObjectName(QStringLiteral("cboValue"));
    cboValue->setEditable(true);
    ckbValue = new QCheckBox(page);
    ckbValue->setObjectName(QStringLiteral("ckbValue"));
    ckbValue->setVisible(false);
    BbAssign = createButton(page, "BbAssign", QStringLiteral("添加(&A)"));
    BBClear = createButton(page, "BBClear", QStringLiteral("清除(&L)"));
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    rgLogic = new QGroupBox(page);
    rgLogic->setObjectName(QStringLiteral("rgLogic"));
    rgLogicButtons = new QButtonGroup(rgLogic);
    auto* logicLayout = new QHBoxLayout(rgLogic);
    for (const QString& word : {QStringLiteral("AND"), QStringLiteral("OR")}) {
        auto* button = new QRadioButton(word, rgLogic);
        // The button ids follow the number of buttons already in the group, so AND is 0 and OR is
        // 1, and AND starts checked.
        rgLogicButtons->addButton(button, int(rgLogicButtons->buttons().size()));
        logicLayout->addWidget(button);
    }
    rgLogicButtons->button(0)->setChecked(true);
    rgLogic->setEnabled(false);
    ListBox1 = new QListWidget(page);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox2 = new QListWidget(page);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    // Internal move lets the user reorder the chosen sort fields by dragging.
    ListBox2->setDragDropMode(QAbstractItemView::InternalMove);
    ListBox2->setDefaultDropAction(Qt::MoveAction);
    auto* toSort = createButton(page, "btnToSort", QStringLiteral(">"));
    auto* fromSort = createButton(page, "btnFromSort", QStringLiteral("<"));

    ConnectHandler(cboField, &QComboBox::currentIndexChanged, QStringLiteral("cboFieldChange"), [this] { FieldPicked(); });
    ConnectHandler(BbAssign, &QPushButton::clicked, BbAssign->objectName(), [this] { BbAssignClick(); });
    ConnectHandler(BBClear, &QPushButton::clicked, BBClear->objectName(), [this] { BBClearClick(); });
    ConnectHandler(Memo1, &QPlainTextEdit::textChanged, QStringLiteral("Memo1Change"), [this] { UpdateLogicState(); });
    // A plain connect is used here because the handler needs the double-clicked item. RunHandler
    // still runs the call under a named handler.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        RunHandler(QStringLiteral("ListBox1DblClick"), [&] { MoveToSortList(item); });
    });
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        RunHandler(QStringLiteral("ListBox2DblClick"), [&] { RemoveFromSortList(item); });
    });
    // currentItem() is null when nothing is selected, and that null is passed on as is.
    ConnectHandler(toSort, &QPushButton::clicked, toSort->objectName(), [this] { MoveToSortList(ListBox1->currentItem()); });
    ConnectHandler(fromSort, &QPushButton::clicked, fromSort->objectName(),
                   [this] { RemoveFromSortList(ListBox2->currentItem()); });

    auto* entry = new QHBoxLayout;
    entry->addWidget(cboField, 2);
    entry->addWidget(CbOperator, 1);
    entry->addWidget(cboValue, 2);
    entry->addWidget(ckbValue);
    auto* actions = new QHBoxLayout;
    actions->addWidget(rgLogic);
    actions->addStretch(1);
    actions->addWidget(BbAssign);
    actions->addWidget(BBClear);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch(1);
    arrows->addWidget(toSort);
    arrows->addWidget(fromSort);
    arrows->addStretch(1);
    auto* sort = new QHBoxLayout;
    sort->addWidget(ListBox1, 1);
    sort->addLayout(arrows);
    sort->addWidget(ListBox2, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(entry);
    layout->addLayout(actions);
    layout->addWidget(Memo1, 1);
    layout->addLayout(sort, 1);
    return page;
}

QWidget* TQBEForm::CreateRowLimitBar()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    cbTopRow = new QComboBox(Panel2);
    cbTopRow->setObjectName(QStringLiteral("cbTopRow"));
    cbTopRow->setEditable(true);
    cbTopRow->addItems(rowLimitItems);
    cbTopRow->setCurrentText(QStringLiteral("500"));
    auto* label = new QLabel(QStringLiteral("总信息笔数限制"), Panel2);
    label->setObjectName(QStringLiteral("lblTopRow"));
    label->setBuddy(cbTopRow);
    auto* layout = new QHBoxLayout(Panel2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(cbTopRow);
    layout->addStretch(1);
    return Panel2;
}

// Builds the scheme list, sorted by name and renamed in place with F2 or a click on a selected
// item. Qt's itemChanged also fires when code changes an item's data, so SchemeEdited sees those
// changes too.
QWidget* TQBEForm::CreateSchemeList()
{
    lstConditionBox = new QGroupBox(QStringLiteral(" 查询方案"), this);
    lstConditionBox->setObjectName(QStringLiteral("gbCondition"));
    lstCondition = new QTreeWidget(lstConditionBox);
    lstCondition->setObjectName(QStringLiteral("lstCondition"));
    lstCondition->setColumnCount(2);
    lstCondition->setRootIsDecorated(false);
    lstCondition->setSortingEnabled(true);
    lstCondition->sortByColumn(0, Qt::AscendingOrder);
    lstCondition->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    btnInsert = createToolButton(lstConditionBox, "btnInsert", QStringLiteral("保存(&N)"));
    btnOpen = createToolButton(lstConditionBox, "btnOpen", QStringLiteral("开启(&O)"));
    btnDelete = createToolButton(lstConditionBox, "btnDelete", QStringLiteral("删除(&D)"));
    btnViewStyle = createToolButton(lstConditionBox, "btnViewStyle", QStringLiteral("检视"));
    btnViewStyle->setPopupMode(QToolButton::InstantPopup);
    auto* styles = new QMenu(btnViewStyle);
    styles->setObjectName(QStringLiteral("pmViewStyle"));
    const QStringList styleCaptions{QStringLiteral("大型图标(&G)"), QStringLiteral("小型图标(&M)"),
                                    QStringLiteral("清单(&L)"), QStringLiteral("详细信息(&D)")};
    for (int style = 0; style < styleCaptions.size(); ++style) {
        QAction* item = styles->addAction(styleCaptions.at(style));
        item->setObjectName(QStringLiteral("miViewStyle%1").arg(style));
        item->setCheckable(true);
        // style is captured by value, so each menu action passes its own index, 0 to 3.
        ConnectHandler(item, &QAction::triggered, item->objectName(), [this, style] { SetViewStyle(style); });
    }
    btnViewStyle->setMenu(styles);
    ConnectHandler(btnInsert, &QToolButton::clicked, btnInsert->objectName(), [this] { btnInsertClick(); });
    ConnectHandler(btnOpen, &QToolButton::clicked, btnOpen->objectName(), [this] { btnOpenClick(); });
    ConnectHandler(btnDelete, &QToolButton::clicked, btnDelete->objectName(), [this] { btnDeleteClick(); });
    ConnectHandler(lstCondition, &QTreeWidget::itemDoubleClicked, QStringLiteral("lstConditionDblClick"),
                   [this] { btnOpenClick(); });
    connect(lstCondition, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        RunHandler(QStringLiteral("lstConditionEdited"), [&] { SchemeEdited(item); });
    });
    auto* tools = new QHBoxLayout;
    tools->addWidget(btnInsert);
    tools->addWidget(btnOpen);
    tools->addWidget(btnDelete);
    tools->addWidget(btnViewStyle);
    tools->addStretch(1);
    auto* layout = new QVBoxLayout(lstConditionBox);
    layout->addLayout(tools);
    layout->addWidget(lstCondition, 1);
    // The scheme list starts in view style 0.
    SetViewStyle(0);
    return lstConditionBox;
}

// ---- the caller --------------------------------------------------------------------

QWidget* TQBEForm::CallerForm() const
{
    // Walks up the parent chain to the first TfrmRadical. With none found, the brokers and module
    // lookups below return null, DateRules keeps its defaults and BuildCatalogue finds no pick
    // lists.
    for (QObject* owner = parent(); owner; owner = owner->parent())
        if (auto* form = qobject_cast<TfrmRadical*>(owner))
            return form;
    return nullptr;
}

TBrokers* TQBEForm::CallerBrokers() const
{
    auto* form = qobject_cast<TfrmRadical*>(CallerForm());
    return form ? form->Brokers() : nullptr;
}

TdmRadical* TQBEForm::CallerModule() const
{
    auto* form = qobject_cast<TfrmRadical*>(CallerForm());
    return form ? form->DataModule() : nullptr;
}

// Without a data module the rules stay default and their masks stay empty, so BuildCatalogue keeps
// no field's edit mask.
kv::QbeDateRules TQBEForm::DateRules() const
{
    kv::QbeDateRules rules;
    TdmRadical* module = CallerModule();
    if (!module)
        return rules;
    const kv::DateTextSettings settings = module->TextFormats().dateSettings();
    rules.dateMask = module->TextFormats().DateFieldEditMask();
    rules.yearMonthMask = module->TextFormats().YMFieldEditMask();
    rules.dateKind = settings.kind;
    rules.separator = settings.separator.left(1);
    // The settings are captured by value, so the converter keeps the settings read at this call.
    rules.yearMonthToStored = [settings](const QString& value) { return storedYearMonth(value, settings); };
    return rules;
}

// ---- preparing ---------------------------------------------------------------------

void TQBEForm::Prepare(const kv::QueryFormSetup& setup)
{
    setup_ = setup;
    // The table name is compared case-insensitively, and for ATTACH a fixed select list replaces
    // the one the caller gave.
    if (setup_.tableName.compare(QStringLiteral("ATTACH"), Qt::CaseInsensitive) == 0)
        setup_.selectList = kv::attachSelectList();
    // Captions are translated only once per form instance, however often Prepare runs.
    if (!translated_) {
        TranslateCaptions();
        translated_ = true;
    }
    BuildCatalogue();
    FillSortFieldList();
    // Qt's isVisible needs the dialog itself to be shown, so the height is reduced only when the
    // bar is hidden while the dialog is shown. The visibility on the next line is set in every
    // case.
    if (setup_.hideRowLimit && Panel2->isVisible()) {
        Panel2->setVisible(false);
        resize(width(), height() - rowLimitBarHeight);
    }
    Panel2->setVisible(!setup_.hideRowLimit);
    // Each preparation returns to the grid page with a fresh scheme list, an empty grid and the
    // key rows pre-entered, in that order.
    PageControl1->setCurrentWidget(TabSheet1);
    RefreshSchemes();
    ClearGrid();
    PreEnterKeyRows();
}

void TQBEForm::TranslateCaptions()
{
    TranslateObject(this);
    // The built-in operators, written as lines, serve as the fallback when the language file has
    // no translation.
    operators_ = kv::parseQbeOperators(
        GetLangText(Section, QStringLiteral("C_Operators"), kv::qbeOperatorLines(kv::defaultQbeOperators())));
    // Lines split on CRLF or LF. A translation with three non-empty lines replaces entries 0 to 2
    // and keeps the defaults for the other nine, and extra lines are ignored.
    const QStringList translated =
        GetLangText(Section, QStringLiteral("moMsgLngLines"), defaultMessages.join(QStringLiteral("\r\n")))
            .split(QRegularExpression(QStringLiteral("\r\n|\n")));
    for (qsizetype index = 0; index < defaultMessages.size(); ++index)
        messages_[index] = index < translated.size() && !translated.at(index).isEmpty() ? translated.at(index)
                                                                                         : defaultMessages.at(index);
    sg1->setHorizontalHeaderLabels({GetLangText(Section, QStringLiteral("Cells00"), QStringLiteral("查询字段")),
                                    GetLangText(Section, QStringLiteral("Cells10"), QStringLiteral("操作符")),
                                    GetLangText(Section, QStringLiteral("Cells20"), QStringLiteral("条件")), QString()});
    lstCondition->setHeaderLabels({Message(2), Message(3)});
    lstCondition->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
}

// An index outside the twelve entries gives an empty string.
QString TQBEForm::Message(int index) const
{
    return index >= 0 && index < messages_.size() ? messages_.at(index) : QString();
}

// The calling form's controls give pick lists and check-box values.
void TQBEForm::BuildCatalogue()
{
    catalogue_.Clear();
    TClientDataSet* dataSet = setup_.dataSet;
    if (!dataSet)
        return;
    const kv::QbeDateRules rules = DateRules();
    QWidget* caller = CallerForm();
    for (TField* field : dataSet->Fields()) {
        if (field->FieldKind() != kv::FieldKind::Data || !field->Visible() || !kv::isQbeOfferedType(field->DataType()))
            continue;
        const std::optional<QString> sqlName =
            kv::qbeSqlName(field->FieldName(), setup_.tableName, setup_.selectList);
        if (!sqlName)
            continue;
        TRecordInfo info;
        info.fieldName = field->FieldName();
        info.displayLabel = field->DisplayLabel().trimmed();
        info.sqlName = *sqlName;
        info.fieldType = field->DataType();
        // An edit mask is kept only when it equals the module's date mask or year-month mask.
        if (!field->EditMask().isEmpty() && (field->EditMask() == rules.dateMask || field->EditMask() == rules.yearMonthMask))
            info.editMask = field->EditMask();
        if (caller) {
            for (auto* combo : caller->findChildren<TwwDBComboBox*>())
                if (combo->DataField().compare(info.fieldName, Qt::CaseInsensitive) == 0)
                    info.pickList = combo->Items();
            for (auto* box : caller->findChildren<TDBCheckBox*>())
                if (box->DataField().compare(info.fieldName, Qt::CaseInsensitive) == 0)
                    info.checkBox = true;
        }
        catalogue_.Add(info);
    }
}

// ---- showing -----------------------------------------------------------------------

void TQBEForm::showEvent(QShowEvent* event)
{
    TKVForm::showEvent(event);
    // Only the first show selects the grid page and grows the memo's minimum height by 10. Every
    // show updates the default button.
    if (!activated_) {
        activated_ = true;
        PageControl1->setCurrentWidget(TabSheet1);
        Memo1->setMinimumHeight(Memo1->minimumHeight() + 10);
    }
    PageChanged();
}

// Enter takes the OK button on the advanced page; on the grid page it moves between cells.
void TQBEForm::PageChanged()
{
    const bool advanced = PageControl1->currentWidget() == TabSheet2;
    BBOK->setDefault(advanced);
    BBOK->setAutoDefault(advanced);
}

void TQBEForm::SetRowLimit(int rows)
{
    const QString text = QString::number(rows);
    // An unlisted value is inserted at the top: 300 becomes entry 0 and is selected.
    int index = cbTopRow->findText(text);
    if (index < 0) {
        cbTopRow->insertItem(0, text);
        index = 0;
    }
    cbTopRow->setCurrentIndex(index);
}

int TQBEForm::RowLimit() const
{
    bool readable = false;
    // " 200 " gives 200, while unreadable or negative text gives 500.
    const int rows = cbTopRow->currentText().trimmed().toInt(&readable);
    return readable && rows >= 0 ? rows : 500;
}

// The result depends on the page shown when this is called. The advanced page's memo is used
// verbatim, and the grid page gives no sort text. Either way, empty sort text falls back to the
// setup's key fields.
void TQBEForm::BuildCondition(QString& condition, QString& sortText) const
{
    if (PageControl1->currentWidget() == TabSheet2) {
        condition = Memo1->toPlainText();
        sortText = AdvancedSortText();
    } else {
        condition = GridCondition();
        sortText.clear();
    }
    if (sortText.isEmpty())
        sortText = setup_.keyFields;
}

void TQBEForm::BBOKClick()
{
    sg1->setCurrentCell(sg1->currentRow(), sg1->currentColumn());   // commits an open cell editor
    kv::ModalFormHost::Finish(*this, int(kv::DialogButton::OK));
}

bool TQBEForm::Execute(QString& condition, QString& sortText)
{
    int result = 0;
    {
        // The host is scoped, so the modal run ends before the condition is built from the
        // widgets.
        kv::ModalFormHost host(*this);
        result = host.Run();
    }
    if (result != int(kv::DialogButton::OK))
        return false;
    BuildCondition(condition, sortText);
    // Only the condition passes through the converter's ToDatabase; the sort text is returned
    // unchanged.
    condition = KvConverter()->ToDatabase(kv::Variant(condition)).toString();
    return true;
}

bool TQBEForm::RunScheme(const QString& name, int page, const QString& body, QString& condition, QString& sortText)
{
    QString reason;
    if (!ApplyScheme(page, body, reason)) {
        // The error reads message 4, a newline, then the scheme name, ": " and the reason
        // ApplyScheme gave.
        ShowMessage(Message(4) + u'\n' + name + QStringLiteral(": ") + reason, kv::DialogType::Error);
        return false;
    }
    BuildCondition(condition, sortText);
    condition = KvConverter()->ToDatabase(kv::Variant(condition)).toString();
    return true;
}

bool TQBEForm::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape clicks Cancel so it takes the same path, and returning true marks the key as
        // handled.
        BBCancel->click();
        return true;
    }
    return false;
}

void TQBEForm::ShowMessage(const QString& text, kv::DialogType type) const
{
    KvConverter()->ShowMessageDlg(text, type, {kv::DialogButton::OK});
}

namespace kv {

void InstallQueryByExample()
{
    // The factory creates the form with the given owner, runs FormCreate and keeps the form hidden
    // until it is shown.
    QueryForm::install([](QWidget* owner) -> QueryForm* {
        auto* form = new TQBEForm(owner);
        form->FormCreate();
        form->hide();
        return form;
    });
}

} // namespace kv
