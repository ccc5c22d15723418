/*
 * Turns script commands into actions on the module's form. Each command finds the form anew from
 * the controller's window handle, then finds components beneath it by object name. Keys and clicks
 * go to the target as synthesized Qt events or through the button and action APIs. The get and set
 * commands go through an automation object that is created for each call and given the form
 * handle. The runner's handlers capture this object, so it must outlive the runner.
 */
#include "FormCommands.h"

#include "ShellOutput.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassFactory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace kvshell {

namespace {

// The text a key produces when pressed alone (or with Shift).
QString keyText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl, Alt or Meta combinations carry no text, so the target treats them as shortcuts rather
    // than typed characters; Shift alone still types.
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
    // Qt codes from Space to AsciiTilde equal their Latin-1 characters, with letters as capitals:
    // Key_A alone gives "a" and with Shift gives "A", while digits and punctuation are the same
    // either way.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        const QChar character{char16_t(key)};
        return modifiers & Qt::ShiftModifier ? QString(character) : QString(character.toLower());
    }
    return {};
}

// Press, then release, each delivered synchronously, so the target's handlers have run before the
// next key is sent.
void sendKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

void activate(QWidget* window)
{
    // Skipped when the window is already active; otherwise it both asks the window system and sets
    // Qt's own active window at once, so focus does not wait for the platform.
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
}

// "NAME REST": the first word and the rest of the line.
std::pair<QString, QString> splitFirstWord(const QString& arguments)
{
    const qsizetype space = arguments.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {arguments, QString()};
    return {arguments.left(space), arguments.mid(space + 1)};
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
    runner.addCommand(QStringLiteral("close"), [this](const QString&) { close(); });
    runner.addCommand(QStringLiteral("shot"), [this](const QString& arguments) { shot(arguments); });
    runner.addCommand(QStringLiteral("get"), [this](const QString& arguments) { get(arguments); });
    runner.addCommand(QStringLiteral("set"), [this](const QString& arguments) { set(arguments); });
}

std::uintptr_t FormCommands::formHandle() const
{
    // A missing controller and a zero handle both mean no form, and the command ends with an
    // AutomationError.
    TDLLBaseController* controller = controller_();
    const std::uintptr_t handle = controller ? controller->GetHandle() : 0;
    if (!handle)
        throw kv::AutomationError(QStringLiteral("no form"));
    return handle;
}

QWidget* FormCommands::form() const
{
    QWidget* form = QWidget::find(WId(formHandle()));
    if (!form)
        throw kv::AutomationError(QStringLiteral("no form"));
    return form;
}

QWidget* FormCommands::component(const QString& name) const
{
    QWidget* form = this->form();
    // "form" in any letter case names the form itself; any other name is searched recursively by
    // exact object name, and the first match wins.
    if (name.compare(QLatin1String("form"), Qt::CaseInsensitive) == 0)
        return form;
    if (auto* widget = form->findChild<QWidget*>(name))
        return widget;
    throw kv::AutomationError(QStringLiteral("no component %1").arg(name));
}

void FormCommands::focus(const QString& name)
{
    QWidget* widget = component(name);
    activate(widget->window());
    widget->setFocus(Qt::OtherFocusReason);
}

void FormCommands::key(const QString& keys)
{
    QWidget* form = this->form();
    activate(form);
    // The application's focus widget is used only when it lies in this form; otherwise the form's
    // own focus widget is used, or the form when it has none.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != form)
        target = form->focusWidget() ? form->focusWidget() : form;
    sendKeys(target, keys);
}

void FormCommands::sendKeys(QWidget* target, const QString& keys)
{
    // Names such as "Ctrl+S" or "Escape" become key codes; if any entry parses to nothing or to
    // Key_unknown, the whole text is typed character by character as Key_unknown events carrying
    // each character.
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    bool isSequence = !sequence.isEmpty();
    for (int index = 0; isSequence && index < sequence.count(); ++index)
        isSequence = sequence[index].key() != Qt::Key_unknown;
    if (!isSequence) {
        for (const QChar character : keys)
            sendKey(target, Qt::Key_unknown, Qt::NoModifier, QString(character));
        return;
    }
    // Each combination gets the text keyText derives: "Ctrl+S" sends Key_S with Control and no
    // text, and "Shift+A" sends text "A".
    for (int index = 0; index < sequence.count(); ++index) {
        const QKeyCombination combination = sequence[index];
        sendKey(target, combination.key(), combination.keyboardModifiers(),
                keyText(combination.key(), combination.keyboardModifiers()));
    }
}

void FormCommands::click(const QString& name)
{
    QWidget* form = this->form();
    // Actions are tried first, so a menu or toolbar entry wins over a widget of the same name.
    if (auto* action = form->findChild<QAction*>(name)) {
        action->trigger();
        return;
    }
    QWidget* widget = component(name);
    // Buttons are clicked through their API, which emits clicked and toggles a checkable button.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    // Other widgets get a left press and release at their centre: a 100 by 40 widget is pressed at
    // (50, 20); the release reports no buttons held.
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void FormCommands::close()
{
    // Sends a close request; the form's own close handling may still refuse it.
    form()->close();
}

void FormCommands::shot(const QString& fileName)
{
    // Saves with the format taken from the file name's suffix, such as "out.png"; a failed save
    // throws.
    if (!form()->grab().save(fileName))
        throw kv::AutomationError(QStringLiteral("cannot write %1").arg(fileName));
}

// get NAME PROPERTY -> "get NAME.PROPERTY=<value>"
void FormCommands::get(const QString& arguments)
{
    // "Edit1 Text" splits into "Edit1" and "Text"; without a space the property is empty.
    const auto [name, property] = splitFirstWord(arguments);
    const kv::Variant properties(kv::CreateOleObject(QStringLiteral("KvModule.Properties")));
    const kv::Variant value = properties.call(
        QStringLiteral("Get"), {kv::Variant(std::int64_t(formHandle())), kv::Variant(name), kv::Variant(property)});
    ShellOutput::line(QStringLiteral("get %1.%2=%3")
                          .arg(name, property, ShellOutput::escapeLineBreaks(value.isNull() ? QString() : value.toString())));
}

// set NAME TEXT: the component's "Text"
void FormCommands::set(const QString& arguments)
{
    // Only the first space separates: "Edit1 two words" sets Text to "two words".
    const auto [name, text] = splitFirstWord(arguments);
    const kv::Variant properties(kv::CreateOleObject(QStringLiteral("KvModule.Properties")));
    properties.call(QStringLiteral("Set"), {kv::Variant(std::int64_t(formHandle())), kv::Variant(name),
                                            kv::Variant(QStringLiteral("Text")), kv::Variant(text)});
}

} // namespace kvshell
