// UserInput: what a user's hands do to one control, for the scripted-session
// commands: take the focus, type a text over an edit's text (an editable combo
// box's too), choose a combo box's item, tick or clear a check box, pick a radio group's item, add to or
// clear a range panel's value list.
//
// Everything goes the way a user's input would: the focus moves through Qt's
// focus chain first (so the control that loses it runs its exit checks and the
// new one its enter behaviour), text arrives as key presses, choices as clicks
// or as the combo box's user-choice signal. A control the user could not work
// (hidden, disabled, read-only, refusing the focus) and a value the control does
// not offer raise AutomationError with a message naming the control; nothing is
// changed then.
//
// Controls are recognised by plain Qt classes and object names only: a radio
// group is any widget holding radio buttons; a range panel's value list is its
// child "list", its clear button "clearButton", and items are added through its
// invokable AddCaption(QString). GUI thread only.
#pragma once

#include <QString>
#include <Qt>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

namespace kvshell {

class UserInput {
public:
    // `name` is the control's name in the script, used in messages.
    UserInput(QWidget* control, QString name) : control_(control), name_(std::move(name)) {}

    void takeFocus() const;
    // Types `text` over the whole text of an edit or an editable combo box; chooses
    // the item `text` of another combo box; a check box's "1"/"0", a radio group's
    // item caption. False when the control is none of these.
    bool set(const QString& text) const;
    void addToList(const QString& text) const;
    void clearList() const;

    static bool isRadioGroup(const QWidget* widget);
    // The window becomes the active one, as a user's click on it would make it.
    static void activateWindow(QWidget* window);
    static void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text);
    // One key press per character (whole code points, so no half of a pair arrives alone).
    static void typeText(QWidget* target, const QString& text);

private:
    // `what` names the widget in messages when it is not the control itself.
    void requireReachable(const QWidget* widget, const QString& what = {}) const;
    void requireUsable(const QWidget* widget, const QString& what = {}) const;
    void focusOn(QWidget* widget) const;
    void typeOver(QLineEdit* edit, QWidget* receiver, const QString& text) const;
    void choose(QComboBox* combo, const QString& text) const;
    void tick(QAbstractButton* box, const QString& text) const;
    void pick(const QString& caption) const;
    QWidget* valueList() const;

    QWidget* control_;
    QString name_;
};

} // namespace kvshell
