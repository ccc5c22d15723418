// SavedConditions: the user's named query conditions of one program, kept on
// the application server and listed in the root data module's data set
// "cdsSaveCondition" (provider "pvdConSave"), which this class creates on the
// module the first time it is asked for.
//
// The server calls are "LoadTable" [user, program] (the provider then lists that
// user's records of that program), "InsertConTable" [name, user, date, program,
// body, page, replace], "DeleteConTable" [name, user, program] and
// "ChangeConName" ([old name, user, program], [new name, user, program]); each
// answers an empty text on success and the reason otherwise, which is handed
// back unchanged. Texts go as given: converting them to the database's script is
// the caller's business. A module without a server object raises AutomationError.
#pragma once

#include "platform/automation/Variant.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

class TClientDataSet;
class TdmRadical;

namespace kv {

struct SavedCondition {
    QString name;
    QString createDate;   // "YYYYMMDD"
    QString body;
    int page = 0;
};

class SavedConditions {
public:
    explicit SavedConditions(TdmRadical& module);

    // The module's "cdsSaveCondition", created on first use.
    static TClientDataSet& DataSetOf(TdmRadical& module);

    // "LoadTable", then the data set reopened on its first record.
    void Load(const QString& user, const QString& program);
    // The records of the last Load, in the data set's order.
    QList<SavedCondition> Records() const;
    std::optional<SavedCondition> Find(const QString& name) const;

    QString Insert(const QString& name, const QString& user, const QString& date, const QString& program,
                   const QString& body, int page, bool replace);
    QString Delete(const QString& name, const QString& user, const QString& program);
    QString Rename(const QString& oldName, const QString& newName, const QString& user, const QString& program);

private:
    QString Call(const QString& method, const std::vector<Variant>& arguments);

    TdmRadical& module_;
};

} // namespace kv
