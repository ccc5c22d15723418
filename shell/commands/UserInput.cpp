/*
 * Wraps one script-named control and drives it with real Qt events. set() chooses a strategy by
 * the control's class, and each strategy checks the target with requireUsable, then moves the
 * focus with focusOn, then sends keys, clicks or the combo's signals. The value-list operations
 * work on the control's child "list", its "clearButton" and its invokable AddCaption. Every check
 * throws AutomationError before anything changes.
 */
#include "UserInput.h"

#include "platform/automation/AutomationError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace kvshell {

namespace {

kv::AutomationError failure(const QString& text)
{
    return kv::AutomationError(text);
}

// A button's caption as the user reads it: without the mnemonic marks.
QString shownCaption(const QAbstractButton& button)
{
    QString caption = button.text();
    // A doubled ampersand stands for a literal one, so it is parked as \x01 while single marks are
    // removed, e.g. "Save && &Close" becomes "Save \x01 Close" and then "Save & Close".
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

bool isReadOnly(const QWidget& widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->isReadOnly();
    // Other widgets count as read-only through a "ReadOnly" property; a widget without one reads
    // as false.
    return widget.property("ReadOnly").toBool();
}

bool takesFocus(const QWidget& widget)
{
    // A widget with NoFocus still counts when a focus proxy takes the focus for it.
    return widget.focusPolicy() != Qt::NoFocus || widget.focusProxy();
}

} // namespace

void UserInput::activateWindow(QWidget* window)
{
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
}

void UserInput::pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // sendEvent delivers synchronously, so the widget has handled both the press and the release
    // before pressKey returns.
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

void UserInput::typeText(QWidget* target, const QString& text)
{
    // Each key event carries Key_unknown and one code point as its text, so a character outside
    // the BMP arrives as a single event holding its two UTF-16 units.
    for (const char32_t codePoint : text.toUcs4())
        pressKey(target, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&codePoint, 1));
}

bool UserInput::isRadioGroup(const QWidget* widget)
{
    // A button holding radio buttons is not a group, and only direct children count.
    return !qobject_cast<const QAbstractButton*>(widget)
        && !widget->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly).isEmpty();
}

void UserInput::takeFocus() const
{
    // Only reachability is required here, so a read-only control can still take the focus.
    requireReachable(control_);
    if (!takesFocus(*control_))
        throw failure(QStringLiteral("%1 takes no focus").arg(name_));
    activateWindow(control_->window());
    control_->setFocus(Qt::OtherFocusReason);
}

bool UserInput::set(const QString& text) const
{
    // The order of the tests matters: an editable combo is typed into before any other combo is
    // chosen from, and a button that is not checkable falls through every branch and returns
    // false.
    auto* combo = qobject_cast<QComboBox*>(control_);
    if (combo && combo->isEditable() && combo->lineEdit())
        typeOver(combo->lineEdit(), combo, text);
    else if (combo)
        choose(combo, text);
    else if (auto* box = qobject_cast<QAbstractButton*>(control_); box && box->isCheckable())
        tick(box, text);
    else if (isRadioGroup(control_))
        pick(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control_))
        typeOver(edit, edit, text);
    else
        return false;
    return true;
}

void UserInput::addToList(const QString& text) const
{
    requireUsable(valueList(), name_ + QLatin1String(".list"));
    if (text.isEmpty())
        throw failure(QStringLiteral("list %1 add needs a text").arg(name_));
    // invokeMethod returns false when the control has no invokable AddCaption(QString).
    if (!QMetaObject::invokeMethod(control_, "AddCaption", Q_ARG(QString, text)))
        throw failure(QStringLiteral("%1 takes no items").arg(name_));
}

void UserInput::clearList() const
{
    requireUsable(valueList(), name_ + QLatin1String(".list"));
    // findChild searches all descendants, not only direct children.
    auto* clear = control_->findChild<QAbstractButton*>(QStringLiteral("clearButton"));
    if (!clear)
        throw failure(QStringLiteral("%1 has no clear button").arg(name_));
    requireUsable(clear, name_ + QLatin1String(".clearButton"));
    clear->click();
}

void UserInput::requireReachable(const QWidget* widget, const QString& what) const
{
    const QString& shownName = what.isEmpty() ? name_ : what;
    const QWidget* window = control_->window();
    // The window itself always passes the visibility test; isVisibleTo checks the widget and its
    // ancestors up to that window.
    if (widget != window && !widget->isVisibleTo(window))
        throw failure(QStringLiteral("%1 is not shown").arg(shownName));
    if (!widget->isEnabled())
        throw failure(QStringLiteral("%1 is disabled").arg(shownName));
}

void UserInput::requireUsable(const QWidget* widget, const QString& what) const
{
    requireReachable(widget, what);
    const QString& shownName = what.isEmpty() ? name_ : what;
    if (isReadOnly(*widget))
        throw failure(QStringLiteral("%1 is read-only").arg(shownName));
}

// The control that has the focus may refuse to let it go (an exit check); then
// the user's input never reaches this one.
void UserInput::focusOn(QWidget* widget) const
{
    if (!takesFocus(*widget))
        return;
    activateWindow(widget->window());
    widget->setFocus(Qt::OtherFocusReason);
    // Focus that lands on a child also counts, e.g. the line edit inside an editable combo box.
    QWidget* now = QApplication::focusWidget();
    if (now != widget && !widget->isAncestorOf(now))
        throw failure(QStringLiteral("%1 did not take the focus").arg(name_));
}

// Select everything and type, as a user replaces a text; an empty text is one
// Delete. The keys go to `receiver`: the edit, or the editable combo box that
// holds it (the combo box has the focus and hands the keys to its edit).
void UserInput::typeOver(QLineEdit* edit, QWidget* receiver, const QString& text) const
{
    requireUsable(receiver);
    focusOn(receiver);
    // With everything selected, the first typed character replaces the old text; for an empty
    // text, Delete clears the selection.
    edit->selectAll();
    if (text.isEmpty())
        pressKey(receiver, Qt::Key_Delete, Qt::NoModifier, QString());
    else
        typeText(receiver, text);
}

void UserInput::choose(QComboBox* combo, const QString& text) const
{
    // The item is looked up before any check, so an unknown item is reported even on a disabled
    // combo; the match is exact and case-sensitive.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        throw failure(QStringLiteral("%1 has no item '%2'").arg(name_, text));
    requireUsable(combo);
    focusOn(combo);
    combo->setCurrentIndex(index);
    // The user-choice signals are emitted even when the item was already current, when
    // setCurrentIndex emits no change.
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

void UserInput::tick(QAbstractButton* box, const QString& text) const
{
    // Only "1" and "0" are accepted; "true" or "yes" is refused.
    if (text != QLatin1String("1") && text != QLatin1String("0"))
        throw failure(QStringLiteral("%1 takes 1 or 0, not '%2'").arg(name_, text));
    requireUsable(box);
    focusOn(box);
    // A click toggles the box and emits its click signals, so it happens only when the state has
    // to change.
    if (box->isChecked() != (text == QLatin1String("1")))
        box->click();
}

void UserInput::pick(const QString& caption) const
{
    for (QRadioButton* button : control_->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        // Either the shown caption or the raw text with its marks matches, e.g. "Yes" or "&Yes"
        // for a button "&Yes".
        if (shownCaption(*button) != caption && button->text() != caption)
            continue;
        // The group and the chosen button are checked only after a match is found, so an unknown
        // caption reports "has no item" even when the group is disabled.
        requireUsable(control_);
        requireUsable(button);
        focusOn(button);
        if (!button->isChecked())
            button->click();
        return;
    }
    throw failure(QStringLiteral("%1 has no item '%2'").arg(name_, caption));
}

QWidget* UserInput::valueList() const
{
    // The search is recursive and takes the first descendant named "list".
    auto* list = control_->findChild<QWidget*>(QStringLiteral("list"));
    if (!list)
        throw failure(QStringLiteral("%1 has no value list").arg(name_));
    return list;
}

} // namespace kvshell
