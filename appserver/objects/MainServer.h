// MainServer: "VovEZ01O.Class1", the application server object of the
// subcontract-supplier screen.
//
// Login (`Connect` with [program, user, company, database, flag, flag]: 0 when
// the user and company are known, 1 for an unknown user, 2 for an unknown
// company), the server settings (`SvrData`, name=value lines), `Whatis`, the
// head's record count and row limit, saved conditions (`LoadTable`,
// `InsertConTable`, `DeleteConTable`, `ChangeConName`: an empty text means
// success, any other text is the error; kept per name, user and program with
// bound values, for the logged-in user only, a rename never moving a scheme to
// another user or program), base-data rights and the form-format
// document ("GetFormat" with program and user). Providers: "pvdMain" (supplier
// heads, with changes applied to PURMA by key and change counter), "pvdColor" (one styling text per coloured
// component, evaluated from the program's "ADMNH" definition, without the
// conditions the request's third element switches off, see ColorSwitches) and "pvdConSave"
// (the user's saved conditions for the program). Every data call is refused
// until `Connect` succeeded on this object. The head's client texts (where,
// order) and the colour conditions name only the head's own columns, bare or
// qualified with PURMA (ConditionGuard); a refused colour condition colours
// nothing.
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
    // "" when `user` is the logged-in user, else the refusal: saved conditions
    // are read, saved, deleted and renamed for that user only.
    QString refusedOwner(const QString& user) const;
    QStringList mainTables();        // what the head's providers may read
    // The head's statement with the client's where and order of `param`, each
    // judged by the head's guard (refusals logged under `provider`).
    QString mainSelect(const Variant& param, bool limited, const QString& provider) const;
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
