// QueryForm: what the single-head form asks of its query-by-example dialog.
// The dialog lives in the condition-entry level above the forms, so the forms
// see it only through this interface; the condition level installs a factory
// at start-up (InstallQueryByExample) and the form creates its dialog once,
// when it is first needed (TfrmBase::DeferQBEForm), and frees it when it closes.
//
// Prepare hands the dialog the head data set and the program's lists; Execute
// shows it and answers the condition and the sort text the user confirmed;
// RunScheme builds them from a stored scheme without showing the dialog.
// SchemesChanged is called after the dialog saved, deleted or renamed a
// scheme, so the form rebuilds its saved-condition menu. Without an installed
// factory create() answers null and the form's query command stays disabled.
// User-interface thread only.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TClientDataSet;

namespace kv {

struct QueryFormSetup {
    TClientDataSet* dataSet = nullptr;   // the head data set whose fields are offered
    QString tableName;
    bool hideRowLimit = false;
    QString selectList;
    QString keyFields;                   // "A,B": pre-entered rows and the default order
    int sqlType = 0;
};

class QueryForm {
public:
    using Factory = std::function<QueryForm*(QWidget* owner)>;

    virtual ~QueryForm();

    virtual void Prepare(const QueryFormSetup& setup) = 0;
    virtual void SetRowLimit(int rows) = 0;
    virtual int RowLimit() const = 0;
    // Shows the dialog; true with the texts when the user confirmed.
    virtual bool Execute(QString& condition, QString& sortText) = 0;
    // Applies the stored scheme `name` (its page and body) and builds its texts;
    // false when the body cannot be read (the user has been told).
    virtual bool RunScheme(const QString& name, int page, const QString& body, QString& condition,
                           QString& sortText) = 0;
    // Frees the dialog (the form's close does).
    virtual void Free() = 0;

    std::function<void()> SchemesChanged;

    static void install(Factory factory);
    static bool isInstalled();
    static QueryForm* create(QWidget* owner);
};

} // namespace kv
