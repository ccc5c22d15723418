// QuickSearch: the browse form's way to the quick-locate search dialog (Ctrl+F on a
// grid). The dialog lives in the condition-entry level above the forms, so the forms
// see it only through this hook: the condition level installs a runner at start-up
// (TkvSearchDialog::InstallQuickSearch), the form fills a request and calls run().
//
// The runner keeps one search component per owner form ("kvSearchDialog1", with the
// browse form's captions and options), so the last search text survives between
// uses. Everything the form decides stays with the form and reaches the dialog as a
// callback: the font, the conversion of captions for display, how a blank or
// missing text is reported (the browse form shows coded message "000032") and how
// the grid selects the field the user picked.
//
// Without an installed runner run() does nothing and answers false. Not thread-safe:
// user-interface thread only.
#pragma once

#include <QFont>
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace kv {

struct QuickSearchRequest {
    QWidget* owner = nullptr;       // the form; owns the search component
    QObject* grid = nullptr;        // the grid searched; its data source gives the data set
    QString selectedFieldName;      // the grid's selected field, chosen first in the field list
    QFont font;                     // the dialog's font (the browse form gives its tool bar's)
    std::function<QString(const QString&)> toDisplay;             // converts captions; none: as they are
    std::function<void(QWidget& dialog)> translate;               // words the dialog from the language files
    // The dialog's message `key` from the language files, or the default; none: the default.
    std::function<QString(const QString& key, const QString& defaultText)> langText;
    std::function<void(const QString& message)> showMessage;      // blank text or not found
    std::function<void(const QString& fieldName)> selectField;    // the user picked a field
};

class QuickSearch {
public:
    using Runner = std::function<bool(const QuickSearchRequest&)>;

    // Installs the runner (replacing any before); an empty runner uninstalls.
    static void install(Runner runner);
    static bool isInstalled();
    // Runs the dialog for the request; false without a runner or when it was closed.
    static bool run(const QuickSearchRequest& request);
};

} // namespace kv
