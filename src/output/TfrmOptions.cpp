/*
 * Builds and runs the user options dialog, with a general page of input switches and a display
 * page that chooses between quantity and money number panels, each showing a live example.
 * FormCreate prepares the pages and works out the money decimals, and FormShow loads the current
 * settings from the server and from the screen. It also keeps them as opening_, so that OK writes
 * back only what changed. showOptions creates the dialog, runs it modally and, if it was accepted,
 * applies the chosen values to the screen. Save failures are reported together but do not keep the
 * dialog open.
 */
#include "output/TfrmOptions.h"

#include "environment/TCodeConverter.h"
#include "framework/data/CurrencySetting.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "framework/forms/ModalFormHost.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/dataset/NumberFormat.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The example value has a thousands part and one decimal, so both the separator and zero padding
// show in the examples.
constexpr double ExampleValue = 9999999.9;
// Amounts of a screen that cannot say its company currency's decimals.
constexpr int DefaultMoneyDecimals = 2;

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A red note beside a box whose setting takes effect at the next opening.
QWidget* WithNextOpeningNote(QCheckBox* box, const char* noteName)
{
    auto* row = new QWidget(box->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The box is moved into the row widget so that the note sits on the same line; the caller adds
    // the row, not the box.
    box->setParent(row);
    layout->addWidget(box);
    auto* note = new QLabel(QStringLiteral("(下次开启生效)"), row);
    note->setObjectName(QString::fromLatin1(noteName));
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(palette);
    layout->addWidget(note);
    layout->addStretch(1);
    return row;
}

// One panel of the display page: its two boxes and its example.
QWidget* NumberPanel(QWidget* parent, const char* name, QCheckBox* thousand, QCheckBox* autoZero, QLabel* example)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // The boxes were created on the page and are moved into this panel; lstTypeClick later shows
    // only one of the two panels.
    for (QWidget* widget : {static_cast<QWidget*>(thousand), static_cast<QWidget*>(autoZero)}) {
        widget->setParent(panel);
        column->addWidget(widget);
    }
    auto* group = new QGroupBox(QStringLiteral("示例"), panel);
    group->setObjectName(QString::fromLatin1(name) + QStringLiteral("Example"));
    auto* groupLayout = new QHBoxLayout(group);
    example->setParent(group);
    // Right alignment shows the example the way numbers line up in a grid.
    example->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groupLayout->addWidget(example);
    column->addWidget(group);
    column->addStretch(1);
    return panel;
}

} // namespace

TfrmOptions::TfrmOptions(TfrmRadical* owner)
    : TfrmKVDialog(owner)
    , screen_(qobject_cast<TfrmBase*>(owner))
{
    setObjectName(QStringLiteral("frmOptions"));
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pgOptions"));
    layout->addWidget(pages);
    BuildGeneralPage(pages);
    BuildDisplayPage(pages);
    BuildButtons();
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::BuildGeneralPage(QTabWidget* pages)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsGeneral"));
    auto* column = new QVBoxLayout(page);
    chkKeepOnAdd_ = CheckBox(page, "chkKeepOnAdd", "保存后继续录入下一笔(&N)");
    chkFocusPageOne_ = CheckBox(page, "chkFocusPageOne", "修改时转至第一页(&F)");
    chkColorManage_ = CheckBox(page, "chkColorManage", "启用颜色管理");
    chkFastInput_ = CheckBox(page, "chkFastInput", "启用模糊输入");
    column->addWidget(chkKeepOnAdd_);
    column->addWidget(chkFocusPageOne_);
    column->addWidget(WithNextOpeningNote(chkColorManage_, "lblColorManageNote"));
    column->addWidget(WithNextOpeningNote(chkFastInput_, "lblFastInputNote"));
    column->addStretch(1);
    pages->addTab(page, QStringLiteral("常规"));
}

void TfrmOptions::BuildDisplayPage(QTabWidget* pages)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsDisplay"));
    auto* row = new QHBoxLayout(page);
    lstType_ = new QListWidget(page);
    lstType_->setObjectName(QStringLiteral("lstType"));
    lstType_->addItems({QStringLiteral("数值"), QStringLiteral("金额")});
    // Limits the list to three times the width of its first caption, so the panels get the rest of
    // the row.
    lstType_->setMaximumWidth(lstType_->fontMetrics().horizontalAdvance(QStringLiteral("数值")) * 3);
    row->addWidget(lstType_);

    chkNumberThousand_ = CheckBox(page, "chkNumberThousand", "使用(,)千位分隔符(&U)");
    chkNumberAutoZero_ = CheckBox(page, "chkNumberAutoZero", "小数位自动补零(&Z)");
    lblNumberExample_ = new QLabel(page);
    lblNumberExample_->setObjectName(QStringLiteral("lblNumberExample"));
    pnlNumber_ = NumberPanel(page, "pnlNumber", chkNumberThousand_, chkNumberAutoZero_, lblNumberExample_);
    chkMoneyThousand_ = CheckBox(page, "chkMoneyThousand", "使用千位分隔符(,)(&U)");
    chkMoneyAutoZero_ = CheckBox(page, "chkMoneyAutoZero", "小数位自动补零(&Z)");
    lblMoneyExample_ = new QLabel(page);
    lblMoneyExample_->setObjectName(QStringLiteral("lblMoneyExample"));
    pnlMoney_ = NumberPanel(page, "pnlMoney", chkMoneyThousand_, chkMoneyAutoZero_, lblMoneyExample_);
    row->addWidget(pnlNumber_, 1);
    row->addWidget(pnlMoney_, 1);
    pages->addTab(page, QStringLiteral("显示"));

    // clicked fires only on user action, not on setChecked, which is why ShowValues refreshes the
    // examples itself.
    for (QCheckBox* box : {chkNumberThousand_, chkNumberAutoZero_, chkMoneyThousand_, chkMoneyAutoZero_})
        ConnectHandler(box, &QCheckBox::clicked, box->objectName(), [this] { RefreshExamples(); });
    ConnectHandler(lstType_, &QListWidget::currentRowChanged, lstType_->objectName(), [this] { lstTypeClick(); });
}

void TfrmOptions::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ConnectHandler(ok, &QPushButton::clicked, ok->objectName(), [this] { btnOKClick(); });
    ConnectHandler(cancel, &QPushButton::clicked, cancel->objectName(), [this] { btnCancelClick(); });
    layout()->addWidget(buttons);
}

void TfrmOptions::FormCreate()
{
    TfrmKVDialog::FormCreate();
    SetCaption(KvConverter()->ToDisplayText(QStringLiteral("选项")));
    // The tab is looked up by the object name given in the constructor.
    findChild<QTabWidget*>(QStringLiteral("pgOptions"))->setCurrentIndex(0);
    lstType_->setCurrentRow(0);
    // Called directly so that the panels match row 0 even if setting the row emits no change
    // signal.
    lstTypeClick();
    const TfrmBase* screen = screen_;
    TdmBase* module = screen ? screen->BaseModule() : nullptr;
    // Without a module or a server connection, moneyDecimals_ is left as it was.
    if (module && Brokers()) {
        const int decimals = module->CurrencyDecimals(Brokers()->GetSysInfo(QStringLiteral("SYS003")), cdtMoney);
        // A negative answer means no decimals are known: -1 gives 2, while 0 stays 0.
        moneyDecimals_ = decimals < 0 ? DefaultMoneyDecimals : decimals;
    }
}

void TfrmOptions::FormShow()
{
    TfrmKVDialog::FormShow();
    // Settings are loaded at each showing, not at creation, so they reflect the server at that
    // moment.
    LoadSettings();
}

// The number switches from the server, the input switches from the screen's
// user settings; whatever cannot be read keeps its default.
void TfrmOptions::LoadSettings()
{
    kv::OptionSettings values;
    if (TBrokers* brokers = Brokers()) {
        try {
            const kv::Variant reply = brokers->CallCounter(
                QStringLiteral("GetUserDefine"), kv::Variant::arrayOf({brokers->Company, brokers->UserID,
                                                                        brokers->ProgramID, QStringLiteral("NumberFieldsSetting")}));
            // A reply that is not a string leaves the number defaults; any exception from the call
            // does the same.
            if (reply.isString())
                values.numbers.ReadDocument(reply.toString());
        } catch (const std::exception&) {
            // The defaults stand for a user whose settings cannot be read.
        }
    }
    if (TfrmBase* screen = screen_) {
        // Each table entry names an OptionSettings field by member pointer together with its
        // section, key and default, so adding a switch needs no code here.
        for (const kv::InputSwitch& input : kv::inputSwitches())
            values.*(input.member) = screen->GetUserDefine(QLatin1String(input.section), QLatin1String(input.key),
                                                           input.defaultValue);
    }
    // This snapshot is the baseline that btnOKClick compares the dialog against.
    opening_ = values;
    ShowValues(values);
}

void TfrmOptions::ShowValues(const kv::OptionSettings& values)
{
    chkKeepOnAdd_->setChecked(values.keepOnAdd);
    chkFocusPageOne_->setChecked(values.focusPageOne);
    chkColorManage_->setChecked(values.colorManage);
    chkFastInput_->setChecked(values.fastInput);
    chkNumberThousand_->setChecked(values.numbers.quantityThousand);
    chkNumberAutoZero_->setChecked(values.numbers.quantityAutoZero);
    chkMoneyThousand_->setChecked(values.numbers.moneyThousand);
    chkMoneyAutoZero_->setChecked(values.numbers.moneyAutoZero);
    RefreshExamples();
}

// Read straight from the boxes, so it also reflects changes that have not been saved.
kv::OptionSettings TfrmOptions::Values() const
{
    kv::OptionSettings values;
    values.keepOnAdd = chkKeepOnAdd_->isChecked();
    values.focusPageOne = chkFocusPageOne_->isChecked();
    values.colorManage = chkColorManage_->isChecked();
    values.fastInput = chkFastInput_->isChecked();
    values.numbers.quantityThousand = chkNumberThousand_->isChecked();
    values.numbers.quantityAutoZero = chkNumberAutoZero_->isChecked();
    values.numbers.moneyThousand = chkMoneyThousand_->isChecked();
    values.numbers.moneyAutoZero = chkMoneyAutoZero_->isChecked();
    return values;
}

void TfrmOptions::RefreshExamples()
{
    const kv::NumberDisplaySettings numbers = Values().numbers;
    lblNumberExample_->setText(kv::formatNumber(ExampleValue, numbers.QuantityFormat()));
    // The money example uses the company's currency decimals, while the quantity format takes none
    // from here.
    lblMoneyExample_->setText(kv::formatNumber(ExampleValue, numbers.MoneyFormat(moneyDecimals_)));
}

void TfrmOptions::lstTypeClick()
{
    // Any row other than 1, including -1 when nothing is selected, shows the quantity panel.
    const bool money = lstType_->currentRow() == 1;
    pnlNumber_->setVisible(!money);
    pnlMoney_->setVisible(money);
}

void TfrmOptions::btnOKClick()
{
    QStringList failures;
    TBrokers* brokers = Brokers();
    // Only settings that differ from the opening snapshot are written, so an untouched dialog
    // makes no calls.
    for (const kv::SettingWrite& write : kv::settingChanges(opening_, Values(), brokers ? brokers->ProgramID : QString())) {
        try {
            // Without a connection each change is still listed as unsaved, with this reason.
            if (!brokers)
                throw std::runtime_error("no server connection");
            brokers->CallCounter(QStringLiteral("SetUserDefine"),
                                 kv::Variant::arrayOf({brokers->Company, brokers->UserID, write.programCode,
                                                       write.keyPath, write.value}));
        } catch (const std::exception& error) {
            // The key path "." is shown under the name of the whole number settings document.
            failures << (write.keyPath == QLatin1String(".") ? QStringLiteral("NumberFieldsSetting") : write.keyPath)
                            + QStringLiteral(": ") + QString::fromUtf8(error.what());
        }
    }
    if (!failures.isEmpty())
        ReportUnsaved(failures);
    // Finishes with OK even after failures, so showOptions still applies the values to the screen.
    kv::ModalFormHost::Finish(*this, int(kv::DialogButton::OK));
}

void TfrmOptions::btnCancelClick()
{
    kv::ModalFormHost::Finish(*this, int(kv::DialogButton::Cancel));
}

// The other settings are kept; the user learns which were not and why.
void TfrmOptions::ReportUnsaved(const QStringList& failures)
{
    kv::DialogService::showText(kv::DialogType::Error, windowTitle(),
                                QStringLiteral("以下选项未能保存:\n") + failures.join(QLatin1Char('\n')));
}

namespace kv {

bool showOptions(TfrmSingle& screen)
{
    // The dialog is released through its Free, also when FormCreate or Execute throws.
    const auto free = [](TfrmOptions* dialog) { dialog->Free(); };
    const std::unique_ptr<TfrmOptions, decltype(free)> dialog(new TfrmOptions(&screen), free);
    dialog->FormCreate();
    const bool accepted = dialog->Execute() == int(DialogButton::OK);
    // The values are read before the dialog is released at the end of the scope.
    const OptionSettings values = dialog->Values();
    if (accepted)
        screen.ApplyUserOptions(values.keepOnAdd, values.focusPageOne, values.colorManage, values.numbers);
    return accepted;
}

} // namespace kv
