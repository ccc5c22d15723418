#include "FormCommands.h"

#include "DialogOnTop.h"
#include "ShellOutput.h"
#include "UserInput.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassFactory.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace kvshell {

namespace {

// The text a key produces when pressed alone (or with Shift).
// A word starting with a letter is meant as a key name ("F9", "Ctrl+F"); only
// text that starts otherwise ("20240331") is typed as it stands. One letter is
// both, and QKeySequence reads it as its key.
bool namesAKey(const QString& keys)
{
    return keys.size() > 1 && keys.at(0).isLetter() && keys.at(0).unicode() < 128;
}

QString keyText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    default:
        break;
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        const QChar character{char16_t(key)};
        return modifiers & Qt::ShiftModifier ? QString(character) : QString(character.toLower());
    }
    return {};
}

// "NAME REST": the first word and the rest of the line.
std::pair<QString, QString> splitFirstWord(const QString& arguments)
{
    const qsizetype space = arguments.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {arguments, QString()};
    return {arguments.left(space), arguments.mid(space + 1)};
}

struct ClickTarget {
    QString name;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// "[ctrl] NAME": the modifier held during the click, and the component.
ClickTarget clickTarget(const QString& arguments)
{
    const auto [first, rest] = splitFirstWord(arguments);
    if (first.compare(QLatin1String("ctrl"), Qt::CaseInsensitive) == 0 && !rest.trimmed().isEmpty())
        return {rest.trimmed(), Qt::ControlModifier};
    return {arguments.trimmed(), Qt::NoModifier};
}

// A grid is clicked on its current cell, any other widget in its centre.
std::pair<QWidget*, QPointF> clickPoint(QWidget* widget)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        const QRect rect = view->visualRect(view->currentIndex());
        if (rect.isValid())
            return {view->viewport(), QRectF(rect).center()};
    }
    return {widget, QRectF(widget->rect()).center()};
}

// A press gives the focus to the first widget from the one clicked outwards that
// takes the focus by clicking, as the toolkit does for a click of the user.
void focusByClick(QWidget* widget)
{
    for (QWidget* candidate = widget; candidate; candidate = candidate->parentWidget()) {
        if (candidate->isEnabled() && (candidate->focusPolicy() & Qt::ClickFocus)) {
            UserInput::activateWindow(candidate->window());
            candidate->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (candidate->isWindow())
            return;
    }
}

void mouseClick(QWidget* widget, const QPointF& point, Qt::KeyboardModifiers modifiers, bool twice)
{
    focusByClick(widget);
    const QPointF global = widget->mapToGlobal(point);
    QMouseEvent move(QEvent::MouseMove, point, global, Qt::NoButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(widget, &move);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(widget, &release);
    if (!twice)
        return;
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, point, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(widget, &doubleClick);
    QMouseEvent secondRelease(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(widget, &secondRelease);
}

} // namespace

FormCommands::FormCommands(ControllerAccess controller)
    : controller_(std::move(controller))
{
}

void FormCommands::registerInto(ScriptRunner& runner)
{
    runner.addCommand(QStringLiteral("focus"), [this](const QString& arguments) { focus(arguments); });
    runner.addCommand(QStringLiteral("key"), [this](const QString& arguments) { key(arguments); });
    runner.addCommand(QStringLiteral("click"), [this](const QString& arguments) { click(arguments); });
    runner.addCommand(QStringLiteral("dblclick"), [this](const QString& arguments) { doubleClick(arguments); });
    runner.addCommand(QStringLiteral("page"), [this](const QString& arguments) { page(arguments); });
    runner.addCommand(QStringLiteral("cell"), [this](const QString& arguments) { cell(arguments); });
    runner.addCommand(QStringLiteral("close"), [this](const QString&) { close(); });
    runner.addCommand(QStringLiteral("shot"), [this](const QString& arguments) { shot(arguments); });
    runner.addCommand(QStringLiteral("window"), [this](const QString& arguments) { resizeWindow(arguments); });
    runner.addCommand(QStringLiteral("get"), [this](const QString& arguments) { get(arguments); });
    runner.addCommand(QStringLiteral("set"), [this](const QString& arguments) { set(arguments); });
    runner.addCommand(QStringLiteral("list"), [this](const QString& arguments) { list(arguments); });
}

std::uintptr_t FormCommands::formHandle() const
{
    TDLLBaseController* controller = controller_();
    const std::uintptr_t handle = controller ? controller->GetHandle() : 0;
    if (!handle)
        throw kv::AutomationError(QStringLiteral("no form"));
    return handle;
}

// Null when there is no form: a dialog may be shown before the form or after it is freed.
QWidget* FormCommands::formIfShown() const
{
    TDLLBaseController* controller = controller_();
    const std::uintptr_t handle = controller ? controller->GetHandle() : 0;
    return handle ? QWidget::find(WId(handle)) : nullptr;
}

QWidget* FormCommands::form() const
{
    QWidget* form = formIfShown();
    if (!form)
        throw kv::AutomationError(QStringLiteral("no form"));
    return form;
}

QWidget* FormCommands::dialog() const
{
    return DialogOnTop::find(formIfShown());
}

// The window keys and pictures go to: the dialog on top, else the form.
QWidget* FormCommands::windowInUse() const
{
    QWidget* top = dialog();
    return top ? top : form();
}

QWidget* FormCommands::owner(const QString& ownerName) const
{
    if (ownerName.isEmpty())
        return nullptr;
    if (QWidget* top = dialog()) {
        if (top->objectName() == ownerName)
            return top;
        if (auto* widget = top->findChild<QWidget*>(ownerName))
            return widget;
    }
    return form()->findChild<QWidget*>(ownerName);
}

QWidget* FormCommands::component(const QString& name) const
{
    if (name.compare(QLatin1String("form"), Qt::CaseInsensitive) == 0)
        return form();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString ownerName = dot < 0 ? name : name.left(dot);
    QWidget* widget = owner(ownerName);
    if (!widget)
        throw kv::AutomationError(QStringLiteral("no component %1").arg(ownerName.isEmpty() ? name : ownerName));
    if (dot < 0)
        return widget;
    const QString part = name.mid(dot + 1);
    if (auto* child = part.isEmpty() ? nullptr : widget->findChild<QWidget*>(part))
        return child;
    throw kv::AutomationError(QStringLiteral("%1 has no part %2").arg(ownerName, part));
}

QAction* FormCommands::action(const QString& name) const
{
    if (QWidget* top = dialog()) {
        if (auto* action = top->findChild<QAction*>(name))
            return action;
    }
    QWidget* form = formIfShown();
    return form ? form->findChild<QAction*>(name) : nullptr;
}

// The property layer searches below a window: the dialog's when the dialog holds
// the component, else the form's.
std::uintptr_t FormCommands::windowHandleFor(const QString& name) const
{
    QWidget* top = dialog();
    const QString ownerName = name.section(QLatin1Char('/'), 0, 0);
    if (top && name.compare(QLatin1String("form"), Qt::CaseInsensitive) != 0
        && (top->objectName() == ownerName || top->findChild<QObject*>(ownerName)))
        return std::uintptr_t(top->winId());
    return formHandle();
}

void FormCommands::focus(const QString& name)
{
    UserInput(component(name), name).takeFocus();
}

// Keys go where the toolkit sends a typed key: to an open menu or drop-down list
// while one is shown, else to the form's focused control.
void FormCommands::key(const QString& keys)
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        sendKeys(popup->focusWidget() ? popup->focusWidget() : popup, keys);
        return;
    }
    QWidget* window = windowInUse();
    UserInput::activateWindow(window);
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window->focusWidget() ? window->focusWidget() : window;
    sendKeys(target, keys);
}

void FormCommands::sendKeys(QWidget* target, const QString& keys)
{
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    bool isSequence = !sequence.isEmpty();
    for (int index = 0; isSequence && index < sequence.count(); ++index)
        isSequence = sequence[index].key() != Qt::Key_unknown;
    if (!isSequence) {
        if (namesAKey(keys))
            throw kv::AutomationError(QStringLiteral("unknown key %1").arg(keys));
        UserInput::typeText(target, keys);
        return;
    }
    for (int index = 0; index < sequence.count(); ++index) {
        const QKeyCombination combination = sequence[index];
        UserInput::pressKey(target, combination.key(), combination.keyboardModifiers(),
                keyText(combination.key(), combination.keyboardModifiers()));
    }
}

void FormCommands::click(const QString& arguments)
{
    const ClickTarget target = clickTarget(arguments);
    if (QAction* action = this->action(target.name)) {
        action->trigger();
        return;
    }
    QWidget* widget = component(target.name);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (button && target.modifiers == Qt::NoModifier) {
        button->click();
        return;
    }
    const auto [receiver, centre] = clickPoint(widget);
    mouseClick(receiver, centre, target.modifiers, false);
}

void FormCommands::doubleClick(const QString& arguments)
{
    const ClickTarget target = clickTarget(arguments);
    const auto [receiver, centre] = clickPoint(component(target.name));
    mouseClick(receiver, centre, target.modifiers, true);
}

// "page NAME INDEX": the tab a user would click, so the page-change rules apply.
void FormCommands::page(const QString& arguments)
{
    const auto [name, indexText] = splitFirstWord(arguments);
    auto* pages = qobject_cast<QTabWidget*>(component(name));
    if (!pages)
        throw kv::AutomationError(QStringLiteral("%1 is no page control").arg(name));
    bool ok = false;
    const int index = indexText.trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= pages->count())
        throw kv::AutomationError(QStringLiteral("no page %1 in %2").arg(indexText.trimmed(), name));
    if (!pages->isTabEnabled(index) || !pages->isTabVisible(index))
        return;
    pages->setCurrentIndex(index);
}

// "cell NAME RECORD FIELD": the grid's cursor on record RECORD (from 1) and field FIELD.
void FormCommands::cell(const QString& arguments)
{
    const auto [name, rest] = splitFirstWord(arguments);
    const auto [recordText, field] = splitFirstWord(rest);
    auto* view = qobject_cast<QAbstractItemView*>(component(name));
    if (!view || !view->model())
        throw kv::AutomationError(QStringLiteral("%1 is no grid").arg(name));
    bool ok = false;
    const int record = recordText.toInt(&ok);
    if (!ok || record < 1 || record > view->model()->rowCount())
        throw kv::AutomationError(QStringLiteral("no record %1 in %2").arg(recordText, name));
    const int column = qMax(0, view->currentIndex().column());
    view->setCurrentIndex(view->model()->index(record - 1, column));
    const QString fieldName = field.trimmed();
    if (!fieldName.isEmpty()
        && (!view->setProperty("SelectedFieldName", fieldName)
            || view->property("SelectedFieldName").toString().compare(fieldName, Qt::CaseInsensitive) != 0))
        throw kv::AutomationError(QStringLiteral("%1 has no field %2").arg(name, fieldName));
}

void FormCommands::close()
{
    form()->close();
}

// The window's picture, with an open menu or drop-down list drawn where it shows,
// as a user sees it.
void FormCommands::shot(const QString& fileName)
{
    QWidget* window = windowInUse();
    QPixmap picture = window->grab();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    if (!picture.save(fileName))
        throw kv::AutomationError(QStringLiteral("cannot write %1").arg(fileName));
}

// window WIDTH HEIGHT: the window in use takes that size, as a user dragging its
// corner would give it; the layouts settle before the next command.
void FormCommands::resizeWindow(const QString& arguments)
{
    const QStringList parts = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool widthRead = false;
    bool heightRead = false;
    const int width = parts.value(0).toInt(&widthRead);
    const int height = parts.value(1).toInt(&heightRead);
    if (parts.size() != 2 || !widthRead || !heightRead || width < 1 || height < 1)
        throw kv::AutomationError(QStringLiteral("window needs a width and a height in pixels"));
    QWidget* window = windowInUse();
    window->resize(width, height);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// get NAME PROPERTY -> "get NAME.PROPERTY=<value>"
void FormCommands::get(const QString& arguments)
{
    const auto [name, property] = splitFirstWord(arguments);
    const kv::Variant properties(kv::CreateOleObject(QStringLiteral("KvModule.Properties")));
    const kv::Variant value = properties.call(
        QStringLiteral("Get"), {kv::Variant(std::int64_t(windowHandleFor(name))), kv::Variant(name), kv::Variant(property)});
    ShellOutput::line(QStringLiteral("get %1.%2=%3")
                          .arg(name, property, ShellOutput::escapeLineBreaks(value.isNull() ? QString() : value.toString())));
}

// set NAME TEXT: what the user would do to that kind of control (UserInput);
// for any other component its "Text".
void FormCommands::set(const QString& arguments)
{
    const auto [name, text] = splitFirstWord(arguments);
    if (name.isEmpty())
        throw kv::AutomationError(QStringLiteral("set needs a name"));
    if (UserInput(component(name), name).set(text))
        return;
    const kv::Variant properties(kv::CreateOleObject(QStringLiteral("KvModule.Properties")));
    properties.call(QStringLiteral("Set"), {kv::Variant(std::int64_t(windowHandleFor(name))), kv::Variant(name),
                                            kv::Variant(QStringLiteral("Text")), kv::Variant(text)});
}

// list PANEL add TEXT | list PANEL clear
void FormCommands::list(const QString& arguments)
{
    const auto [name, rest] = splitFirstWord(arguments);
    const auto [verb, text] = splitFirstWord(rest);
    if (name.isEmpty() || (verb != QLatin1String("add") && verb != QLatin1String("clear")))
        throw kv::AutomationError(QStringLiteral("list needs a panel and add TEXT or clear"));
    const UserInput input(component(name), name);
    if (verb == QLatin1String("add"))
        input.addToList(text);
    else
        input.clearList();
}

} // namespace kvshell
