// VisibleTexts: every program text a user can read on one window of the module,
// with the component and the property path a language file words it by
// ("btnQuery" "Hint", "pgBody" page "ts02" "Caption", "gdHead" "Columns_3.Caption",
// a data set's field "DisplayLabel"), so a test can look each up in a language
// pack.
//
// Texts are read through the same property adapter the language controller
// writes through, so a path collected here is one a language file can set. Only
// texts with a Chinese character count: codes, numbers and shortcuts read the
// same in every language. A text on a component without a name cannot be
// worded by a language file at all; it is collected with an empty component
// name so the test names it. Reading only; GUI thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace kvtest {

struct VisibleText {
    QStringList classes; // whose language files word it, most basic first ("TKVForm" ... "TfrmVenQ31")
    QString component;   // empty for the window itself
    QString property;    // "Caption", "Hint", "Items_2", "DisplayLabel" ...
    QString text;

    // One line: class, component ("(window)" for the window), property and the text,
    // its line breaks and tabs written as \n, \r and \t.
    QString describe() const;
};

class VisibleTexts {
public:
    // The window's caption and the texts of the components it owns, depth first
    // (not those of the windows and data modules it owns: they are walked on
    // their own); `window` names the class chain (the form inside a modal host,
    // not the host).
    static QList<VisibleText> of(const QObject& window);

    static bool isProgramText(const QString& text);
};

} // namespace kvtest
