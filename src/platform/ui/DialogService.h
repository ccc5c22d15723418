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
// The name of a file to write is asked the same way (askSaveFileName): the answer
// is the chosen path, empty when the user cancelled.
#pragma once

#include <QMap>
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

    // The caption shown on `button`: its own caption when given, else the
    // interface language's caption (setDefaultButtonCaptions), else its name.
    QString captionOf(DialogButton button) const;
    // The button that is the default: defaultButton when offered, else the first.
    DialogButton effectiveDefault() const;
};

QString dialogTypeName(DialogType type);           // "error", "warning", ...
QString dialogButtonName(DialogButton button);     // "OK", "Cancel", "YesToAll" ...
DialogButton dialogButtonFromName(const QString& name);  // None when unknown (case ignored)
// The captions a box shows on buttons its caller gave none, in the interface's
// language ("确定", not "OK"); set once the language is known, for every box after.
// An empty or missing entry falls back to the button's name. UI thread only.
void setDefaultButtonCaptions(const QMap<DialogButton, QString>& captions);

// The question for the name of a file to be written.
struct SaveFileRequest {
    QString caption;
    QString suggestedName;   // the name (or path) the dialog starts with
    QString filter;          // "PNG (*.png)"
};

class DialogService {
public:
    virtual ~DialogService();
    virtual DialogButton showMessage(const MessageRequest& request) = 0;
    // Shows a modal form and returns its modal result (QDialog::exec's value).
    virtual int execModal(QDialog& dialog) = 0;
    // The path of the file to write, empty when cancelled. A service that offers
    // no file dialog answers as a user pressing Escape would.
    virtual QString askSaveFileName(const SaveFileRequest& request);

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
