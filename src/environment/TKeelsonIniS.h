// TKeelsonIniS: the server profile. Finds the server installation through the
// registry value "ServerPath" of key "Software\KVT\Keelson" and reads "KeelsonS.ini"
// there (or in the user's own profile folder when per-user profiles are on): the
// code pages that the language and code-conversion pieces need, the package
// folders, and the database settings a server of this system runs on.
//
// Read in the constructor like TKeelsonIniC (also kept inside a
// kv::ProfileReadScope), with the same rules for missing files and keys and the
// error code "E;000015" when the registry key is missing. The three stored
// database passwords are kept as stored: this module never uses them, and
// their encoding belongs to the server side. SupportCallBack comes from
// [DBPasswordCtrl]. Paths are in the system's notation.
#pragma once

#include "environment/TKeelsonIni.h"

class TKeelsonIniS : public TKeelsonIni {
public:
    TKeelsonIniS();

    QString ServerPath;     // ends in ""

    // [DBE Setting]
    QString MainUserName = QStringLiteral("sa");
    QString MainPassword;               // "XXXXXX", as stored
    QString MainAlias = QStringLiteral("Tessel");
    QString MainDBType = QStringLiteral("MSSQL");
    int MainDBKind = 0;                 // "ORACLE" 1, "DB2" 2, anything else 0
    QString MainDBName;
    QString MainServerName;
    QString SystemControlAddress;
    QString OtherSystemControlAddress;
    int MainConnectionTimeOut = 300;
    int MainCommandTimeOut = 3000;
    QString TempAlias = QStringLiteral("TesselTemp");
    QString TempUserName = QStringLiteral("sa");
    QString TempPassword;               // as stored
    QString TempDBType = QStringLiteral("PARADOX");
    QString TempDBName;
    QString TempDriverName = QStringLiteral("PostgreSQL");
    int TempConnectionTimeOut = 300;
    int TempCommandTimeOut = 3000;
    QString DataBaseCodeOrder = QStringLiteral("Chinese_Taiwan_Stroke_BIN");
    QString EctAlias = QStringLiteral("EDIDATA");
    QString EctUserName = QStringLiteral("sa");
    QString EctPassword;                // as stored

    // [DBPasswordCtrl]
    QString PasswordCtrlComputerName;
    int PasswordCtrlServerPort = 211;
    int PasswordCtrlClientSocketPort = 1024;

    static int DatabaseKindOf(const QString& databaseType);

private:
    bool ReadProfile();
};
