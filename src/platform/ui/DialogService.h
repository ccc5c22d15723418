// DialogService: the one way the system shows a message box or a modal form.
//
// Production uses QtDialogService (real Qt dialogs). Tests and scripted sessions
// install a ScriptedDialogService, which answers from a queue and records what the
// user would have seen. A host that cannot link this library (the reference shell)
// answers through the automation object registered as "KvShell.Dialogs"; when that
// class is registered and no service is installed, current() forwards every
// message box and modal form to it (DispatchDialogService).
//
// A request names its buttons; the answer is the button pressed, numbered as the
// toolkit numbers its modal results, so callers compare against DialogButton.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDialog;

namespace kv {

enum class DialogType { Error, Warning, Information, Confirmation, Custom };

// Modal results, numbered as the toolkit numbers them (mrOk = 1 ...).
enum class DialogButton {
    None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7,
    All = 8, NoToAll = 9, YesToAll = 10, Help = 11,
};

struct MessageRequest {
    DialogType type = DialogType::Information;
    QString caption;
    QString text;
    QList<DialogButton> buttons{DialogButton::OK};
    DialogButton defaultButton = DialogButton::None;  // None: the first button
    QStringList buttonCaptions;                        // optional, one per button
    QString fontName;                                  // empty: the application's font
    int fontCharset = 0;                               // 0: not asked for

    // The caption shown on `button`: its own caption when given, else its name.
    QString captionOf(DialogButton button) const;
    // The button that is the default: defaultButton when offered, else the first.
    DialogButton effectiveDefault() const;
};

QString dialogTypeName(DialogType type);           // "error", "warning", ...
QString dialogButtonName(DialogButton button);     // "OK", "Cancel", "YesToAll" ...
DialogButton dialogButtonFromName(const QString& name);  // None when unknown (case ignored)

class DialogService {
public:
    virtual ~DialogService();
    virtual DialogButton showMessage(const MessageRequest& request) = 0;
    // Shows a modal form and returns its modal result (QDialog::exec's value).
    virtual int execModal(QDialog& dialog) = 0;

    // The service in force; never null.
    static DialogService& current();
    // Installs a service (not owned); nullptr restores the default.
    static void install(DialogService* service);
    // The installed service, or nullptr when the default is in force.
    static DialogService* installed();

    // Shorthand for a one-button message box.
    static void showText(DialogType type, const QString& caption, const QString& text);
};

} // namespace kv
