// MainServer: "VovEZ01O.Class1", the application server object of the
// subcontract-supplier screen.
//
// Login (`Connect` with [program, user, company, database, flag, flag]: 0 when
// the user and company are known, 1 for an unknown user, 2 for an unknown
// company), the server settings (`SvrData`, name=value lines), `Whatis`, the
// head's record count and row limit, saved conditions (`LoadTable`,
// `InsertConTable`, `DeleteConTable`, `ChangeConName`: an empty text means
// success, any other text is the error), base-data rights and the form-format
// document ("GetFormat" with program and user). Providers: "pvdMain" (supplier
// heads, with changes applied to PURMA by key and change counter), "pvdColor" (one styling text per coloured
// component, evaluated from the program's "ADMNH" definition) and "pvdConSave"
// (the user's saved conditions for the program). Every data call is refused
// until `Connect` succeeded on this object; the head's client texts (where,
// order) may read only the head's own tables and sort by its own columns.
#pragma once

#include "appserver/objects/ServerObject.h"

#include <optional>

namespace kv::server {

class MainServer : public ServerObject {
public:
    static constexpr const char* progId = "VovEZ01O.Class1";

    explicit MainServer(std::shared_ptr<Database> database);

    // The where and order texts of the last "pvdMain" request in this process
    // (after "All" became empty), so the shell can show what a screen asked for.
    struct ClientTexts {
        QString where;
        QString order;
    };
    static std::optional<ClientTexts> lastClientTexts();

    int connect(const std::vector<Variant>& login);
    QString serverData();
    QString whatIs(const QString& name);
    QString insertCondition(const std::vector<Variant>& values);
    QString deleteCondition(const std::vector<Variant>& values);
    QString changeConditionName(const Variant& oldKey, const Variant& newKey);
    // The form-format document of `program` for `user`, else the company's, else empty.
    QString formatDocument(const QString& program, const QString& user);

private:
    void requireLogin() const;       // raises until a Connect succeeded
    QStringList mainTables();        // what the head's providers may read
    QString mainSelect(const Variant& param, bool limited) const;
    ProviderPlan planMain(const Variant& param);
    ProviderPlan planColor(const Variant& param);
    ProviderPlan planSavedConditions(const Variant& param);
    void applyMain(const ProviderChange& change);
    QString parameter(const QString& name) const;
    QString programSetting(const QString& name) const;

    QString program_;
    QString user_;
    QString company_;
    QString databaseName_;
    QString savedUser_;
    QString savedProgram_;
    Variant lastMainParam_;
    int topRows_ = 0;
    std::int64_t recordCount_ = 0;
};

} // namespace kv::server
