/*
 * Base for modal dialogs owned by a module screen. FormCreate copies the owner's broker, two
 * system settings and caption, then Execute runs the dialog through a modal host. F2, F3 and F4
 * arrive either as key presses in FormKeyDown or as lookup-request events in event(); both paths
 * end in the same virtual OnF2Key, OnF3Key and OnF4Key, so a subclass overrides one method per
 * key. FormShow rewrites bound combo texts under a converting code page.
 */
#include "framework/forms/TfrmKVDialog.h"

#include "environment/TCodeConverter.h"
#include "framework/forms/FocusRules.h"
#include "framework/forms/ModalFormHost.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/ui/LookupRequestEvent.h"
#include "platform/ui/PropertyAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

TfrmKVDialog::TfrmKVDialog(TfrmRadical* owner)
    : TKVForm(owner), owner_(owner)
{
    setWindowFlags(Qt::Dialog);
    resize(394, 322);
}

TfrmKVDialog::~TfrmKVDialog() = default;

void TfrmKVDialog::FormCreate()
{
    TKVForm::FormCreate();
    // With a null owner the broker and settings keep their defaults and no caption is set.
    if (owner_) {
        brokers_ = owner_->Brokers();
        sys001_ = owner_->Sys001();
        sys002_ = owner_->Sys002();
    }
    ConvertFormOnce();
    if (owner_)
        SetCaption(owner_->Caption());
}

int TfrmKVDialog::Execute()
{
    kv::ModalFormHost host(*this);
    return host.Run();
}

void TfrmKVDialog::OnF2Key(int key, QWidget* control)
{
    Q_UNUSED(key);
    kv::focusIfPossible(control);
}

void TfrmKVDialog::OnF3Key(int key, QWidget* control)
{
    Q_UNUSED(key);
    kv::focusIfPossible(control);
}

void TfrmKVDialog::OnF4Key(int key, QWidget* control)
{
    Q_UNUSED(key);
    kv::focusIfPossible(control);
}

void TfrmKVDialog::FormShow()
{
    TKVForm::FormShow();
    // Only when the converter's language type or conversion mode is nonzero are combo texts
    // reduced to their display part.
    if (KvConverter()->LanguageType() != 0 || KvConverter()->ConversionMode() != 0)
        ShowComboDisplayParts();
}

// Items of these combo boxes read "display text<TAB>stored value"; the user is
// shown the display text only. A combo box that refuses the text keeps its own.
void TfrmKVDialog::ShowComboDisplayParts()
{
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        // The class check is by name, so only combos that report TwwDBComboBox in their hierarchy,
        // with a selected item, are touched.
        if (!combo->inherits("TwwDBComboBox") || combo->currentIndex() < 0)
            continue;
        const QVariant dataSource = kv::PropertyAccess::getProperty(combo, QStringLiteral("DataSource"));
        const QString dataField = kv::PropertyAccess::getProperty(combo, QStringLiteral("DataField")).toString();
        // The data source is a component, published as a pointer; a name is accepted too.
        const bool bound = qvariant_cast<QObject*>(dataSource) != nullptr
                           || (dataSource.typeId() == QMetaType::QString && !dataSource.toString().isEmpty());
        if (!bound || dataField.isEmpty())
            continue;
        const QString text = combo->currentText();
        // For "Open\t1" the text becomes "Open"; text without a tab is left alone.
        if (text.contains(QLatin1Char('\t')))
            kv::PropertyAccess::setProperty(combo, QStringLiteral("Text"), text.section(QLatin1Char('\t'), 0, 0));
    }
}

bool TfrmKVDialog::FormKeyDown(QKeyEvent* event)
{
    QWidget* control = QApplication::focusWidget();
    switch (event->key()) {
    case Qt::Key_F2:
        OnF2Key(event->key(), control);
        return true;
    case Qt::Key_F3:
        OnF3Key(event->key(), control);
        return true;
    case Qt::Key_F4:
        OnF4Key(event->key(), control);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Where the focus rules keep Enter in the control, returning false lets the control
        // receive the key itself.
        if (!kv::enterMovesFocusFrom(control))
            return false;
        focusNextChild();
        return true;
    default:
        return false;
    }
}

bool TfrmKVDialog::event(QEvent* event)
{
    // Every other event goes to the base form unchanged.
    if (event->type() != kv::LookupRequestEvent::eventType())
        return TKVForm::event(event);
    auto* request = static_cast<kv::LookupRequestEvent*>(event);
    switch (request->message()) {
    case kv::LookupMessage::F2Key:
        // The request's own control is passed, not the focused widget, with the Qt key matching
        // the message, so both paths reach the handler with the same arguments.
        OnF2Key(Qt::Key_F2, request->control());
        return true;
    case kv::LookupMessage::F3Key:
        OnF3Key(Qt::Key_F3, request->control());
        return true;
    case kv::LookupMessage::F4Key:
        OnF4Key(Qt::Key_F4, request->control());
        return true;
    case kv::LookupMessage::F11Key:
        break;
    }
    // F11 is not a dialog's key: the request stays unanswered.
    event->ignore();
    return false;
}
