/*
 * Finds the active modal widget unless it is the form's own window, names a dialog by its class
 * with any namespace stripped, and closes a dialog with Esc, forcing it shut if it stays open.
 * framedForm links naming to framing: a dialog holding one direct child with its own object name
 * is named after that child.
 */
#include "DialogOnTop.h"

#include "UserInput.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace kvshell {

namespace {

QString withoutNamespace(const char* className)
{
    const QString name = QString::fromLatin1(className);
    // Without a colon lastIndexOf gives -1, so the whole name is kept; "ns::Dlg" gives "Dlg".
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The form a dialog frames: its one direct child widget with the dialog's own name.
const QWidget* framedForm(const QWidget& dialog)
{
    // An unnamed dialog never frames a form, or an unnamed child would match it.
    if (dialog.objectName().isEmpty())
        return nullptr;
    const QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (children.size() != 1 || children.first()->objectName() != dialog.objectName())
        return nullptr;
    return children.first();
}

} // namespace

QWidget* DialogOnTop::find(const QWidget* form)
{
    QWidget* top = QApplication::activeModalWidget();
    // The form's top-level window is excluded, so a form shown modal is not taken for a dialog.
    if (!top || (form && top == form->window()))
        return nullptr;
    return top;
}

QString DialogOnTop::className(const QWidget& dialog)
{
    const QWidget* form = framedForm(dialog);
    return withoutNamespace((form ? form : &dialog)->metaObject()->className());
}

bool DialogOnTop::closeAsEscape(QWidget& dialog)
{
    // The guard turns null if Esc deletes the dialog, so the checks below never touch a freed
    // widget.
    QPointer<QWidget> guard(&dialog);
    UserInput::activateWindow(&dialog);
    QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    UserInput::pressKey(target, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    if (!guard || !guard->isVisible())
        return true;
    // A QDialog is rejected so that its exec() returns; any other window is closed.
    if (auto* modal = qobject_cast<QDialog*>(guard.data()))
        modal->reject();
    else
        guard->close();
    return false;
}

} // namespace kvshell
