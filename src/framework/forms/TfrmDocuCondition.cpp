/*
 * Asks for the name to save a query condition under, and whether an existing one may be replaced.
 * The constructor builds the widgets; FormCreate then takes the broker, the code-page modes and
 * the caption from the forms up the parent chain; a modal host runs the dialog until btnOkClick or
 * btnCancelClick calls Finish. btnOkClick checks the name, looks it up through the broker and sets
 * the replace flag before finishing with OK. AskConditionName does the whole sequence and reads
 * the name and flag before freeing the dialog.
 */
#include "framework/forms/TfrmDocuCondition.h"

#include "controls/ButtonBitmapLibrary.h"
#include "environment/TCodeConverter.h"
#include "framework/data/TBrokers.h"
#include "framework/forms/ModalFormHost.h"
#include "framework/forms/TfrmRadical.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Picture numbers of the button set: a check mark and a cross.
constexpr int okPicture = 1;
constexpr int cancelPicture = 2;

// Walks the parent chain starting at `start` itself and returns the first object of type Form; a
// null start or no match gives nullptr.
template <class Form>
Form* nearestOwner(QObject* start)
{
    for (QObject* owner = start; owner; owner = owner->parent())
        if (auto* form = qobject_cast<Form*>(owner))
            return form;
    return nullptr;
}

// Each ratio whose picture loads adds one pixmap to the icon; when neither loads the icon stays
// empty and the button shows its caption only.
QIcon buttonPicture(int number)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap picture;
        if (kv::ButtonBitmapLibrary::current().LoadBmp(number, picture, ratio))
            icon.addPixmap(picture);
    }
    return icon;
}

QPushButton* createButton(QWidget* parent, const char* name, const QString& caption, int picture)
{
    auto* button = new QPushButton(buttonPicture(picture), caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(caption);
    // Enter is the form's key here, never a default button's.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfrmDocuCondition::TfrmDocuCondition(QWidget* owner)
    : TKVForm(owner)
{
    setObjectName(QStringLiteral("frmDocuCondition"));
    // CustomizeWindowHint with only a title hint leaves the title bar without close buttons, so
    // the dialog is left through OK, Cancel or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(13);
    setFont(formFont);
    CreateComponents();
    resize(327, 177);
}

TfrmDocuCondition::~TfrmDocuCondition() = default;

void TfrmDocuCondition::CreateComponents()
{
    lblCondition = new QLabel(QStringLiteral("方案名"), this);
    lblCondition->setObjectName(QStringLiteral("lblCondition"));
    edConName = new QLineEdit(this);
    edConName->setObjectName(QStringLiteral("edConName"));
    // Typing stops at 20 characters, so every name looked up or returned is at most that long.
    edConName->setMaxLength(20);
    QPalette palette = edConName->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 175));   // 11534335 in the toolkit's BGR order
    edConName->setPalette(palette);
    lblCondition->setBuddy(edConName);
    btnOk = createButton(this, "btnOk", QStringLiteral("确定"), okPicture);
    btnCancel = createButton(this, "btnCancel", QStringLiteral("取消"), cancelPicture);
    ConnectHandler(btnOk, &QPushButton::clicked, btnOk->objectName(), [this] { btnOkClick(); });
    ConnectHandler(btnCancel, &QPushButton::clicked, btnCancel->objectName(), [this] { btnCancelClick(); });

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    nameRow->addWidget(lblCondition);
    nameRow->addWidget(edConName, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(btnOk);
    buttonRow->addWidget(btnCancel);
    buttonRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addLayout(nameRow);
    layout->addStretch(1);
    layout->addLayout(buttonRow);
}

void TfrmDocuCondition::FormCreate()
{
    TKVForm::FormCreate();
    // The search starts at the parent, not at this, because the dialog is itself a TKVForm and
    // would otherwise find itself; with no TfrmRadical above, brokers_ stays null and
    // ConditionExists treats every name as new.
    if (auto* screen = nearestOwner<TfrmRadical>(parent()))
        brokers_ = screen->Brokers();
    auto* ownerForm = nearestOwner<TKVForm>(parent());
    if (ownerForm) {
        // The modes are copied before ConvertFormOnce runs; without a TKVForm owner they keep
        // their zero defaults.
        codePageMode_ = ownerForm->KvConverter()->LanguageType();
        conversionFlag_ = ownerForm->KvConverter()->ConversionMode();
    }
    ConvertFormOnce();
    if (ownerForm)
        SetCaption(ownerForm->Caption());
    // A reused dialog starts again without a replace answer.
    replace_ = false;
}

QString TfrmDocuCondition::ConditionName() const
{
    return edConName->text();
}

void TfrmDocuCondition::btnOkClick()
{
    const QString name = edConName->text();
    // Only the trimmed text must be non-blank: "  " is refused, but " A1" is accepted and then
    // looked up and returned with its spaces.
    if (name.trimmed().isEmpty()) {
        KvConverter()->ShowMessageDlg(
            GetLangText(QStringLiteral("TfrmDocuCondition"), QStringLiteral("sProjNameEmpty"),
                        QStringLiteral("方案名不可空白!"), true),
            kv::DialogType::Error, {kv::DialogButton::OK});
        ReturnToName();
        return;
    }
    // A new name finishes at once with OK and replace_ still false.
    if (!ConditionExists(name)) {
        kv::ModalFormHost::Finish(*this, int(kv::DialogButton::OK));
        return;
    }
    const kv::DialogButton answer = KvConverter()->ShowMessageDlg(
        GetLangText(QStringLiteral("TfrmDocuCondition"), QStringLiteral("sReplaceProj"),
                    QStringLiteral("此方案名已存在！是否将原来的方案替换为此方案?"), true),
        kv::DialogType::Confirmation, {kv::DialogButton::OK, kv::DialogButton::Cancel});
    // Any answer other than OK keeps the dialog open with the focus back in the name.
    if (answer != kv::DialogButton::OK) {
        ReturnToName();
        return;
    }
    // The flag is set before Finish so that AskConditionName can read it after the modal run ends.
    replace_ = true;
    kv::ModalFormHost::Finish(*this, int(kv::DialogButton::OK));
}

void TfrmDocuCondition::btnCancelClick()
{
    kv::ModalFormHost::Finish(*this, int(kv::DialogButton::Cancel));
}

// Saved names are stored in the database's script, so the name is looked up in
// that script too.
bool TfrmDocuCondition::ConditionExists(const QString& name) const
{
    if (!brokers_)
        return false;
    kv::Variant result;
    // The name goes through the converter first, so it is looked up in the database's code page;
    // the key is that name with the broker's user and program ids.
    const kv::Variant storedName = KvConverter()->ToDatabase(kv::Variant(name));
    // Only CheckValue's return value decides; `result` is filled but not read.
    return brokers_->CheckValue(QStringLiteral("DOCUS"), QStringLiteral("01"), result,
                                kv::Variant::arrayOf({storedName, brokers_->UserID, brokers_->ProgramID}));
}

void TfrmDocuCondition::ReturnToName()
{
    edConName->setFocus(Qt::OtherFocusReason);
}

// Enter moves on, as Tab would; on a button it presses the button. Escape is
// the cancel button's key.
bool TfrmDocuCondition::FormKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
            button->click();
            return true;
        }
        // Enter in the name field returns false after moving the focus, so the key still reaches
        // the base form's handling.
        focusNextChild();
        return false;
    case Qt::Key_Escape:
        btnCancel->click();
        return true;
    default:
        return false;
    }
}

kv::Variant TfrmDocuCondition::AskConditionName(QWidget* queryForm)
{
    auto* dialog = new TfrmDocuCondition(queryForm);
    dialog->FormCreate();
    int result = 0;
    {
        // The host lives in its own block so it is destroyed before the dialog's fields are read
        // and the dialog is freed.
        kv::ModalFormHost host(*dialog);
        result = host.Run();
    }
    // Name and flag are read before Free because the dialog is gone afterwards.
    const QString name = dialog->ConditionName();
    const bool replace = dialog->Replace();
    dialog->Free();
    // An answer given without the dialog's own checks (a scripted OK) cannot
    // confirm a blank name.
    if (result != int(kv::DialogButton::OK) || name.trimmed().isEmpty())
        return kv::Variant::arrayOf({QString()});
    // Typing "A1" and confirming a new name gives ["A1", false]; a cancel gives a single-element
    // array holding an empty string.
    return kv::Variant::arrayOf({name, replace});
}
