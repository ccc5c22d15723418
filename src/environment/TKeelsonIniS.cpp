/*
 * Reads the server profile. The constructor copies a profile kept by an active ProfileReadScope,
 * or reads one and hands the result to keep. ReadProfile opens KeelsonS.ini through OpenProfile
 * and reads the code pages. It then reads [DBE Setting] and [DBPasswordCtrl], each field
 * defaulting to its initializer, and finally the package folders. Once the file is open no setting
 * is checked, so an opened profile always reports success.
 */
#include "environment/TKeelsonIniS.h"

#include "environment/InstallPath.h"
#include "environment/ProfileReadScope.h"

namespace {

const QString ProfileFileName = QStringLiteral("KeelsonS.ini");
const QString DefaultPackageFolder = QStringLiteral("S_PKG\\");
const QString DatabaseSection = QStringLiteral("DBE Setting");
const QString PasswordControlSection = QStringLiteral("DBPasswordCtrl");

} // namespace

TKeelsonIniS::TKeelsonIniS()
{
    // The copy carries succeeded_ and ErrorCode, so a reader in the same scope sees the first
    // outcome.
    if (const TKeelsonIniS* kept = kv::ProfileReadScope::keptServerProfile()) {
        *this = *kept;
        return;
    }
    succeeded_ = ReadProfile();
    kv::ProfileReadScope::keep(*this);
}

int TKeelsonIniS::DatabaseKindOf(const QString& databaseType)
{
    // Matching ignores case: "oracle" gives 1, "Db2" gives 2, and "MSSQL" or empty text gives 0.
    if (databaseType.compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0)
        return 1;
    if (databaseType.compare(QLatin1String("DB2"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

bool TKeelsonIniS::ReadProfile()
{
    const std::optional<kv::IniFile> profile = OpenProfile(QStringLiteral("ServerPath"), ProfileFileName, ServerPath);
    if (!profile)
        return false;
    ReadVersionAndCodePages(*profile);
    // These lambdas take the section as QString because the section names are shared constants.
    const auto read = [&profile](const QString& section, const char* key, const QString& defaultValue) {
        return profile->readString(section, QLatin1String(key), defaultValue);
    };
    const auto readNumber = [&profile](const QString& section, const char* key, int defaultValue) {
        return profile->readInteger(section, QLatin1String(key), defaultValue);
    };
    MainUserName = read(DatabaseSection, "MainUserName", MainUserName);
    MainPassword = read(DatabaseSection, "XXXXXX", MainPassword);
    MainAlias = read(DatabaseSection, "MainAlias", MainAlias);
    MainDBType = read(DatabaseSection, "MainDBType", MainDBType);
    // MainDBKind is derived right after MainDBType, so it follows the profile's value, or gives 0
    // for the "MSSQL" default.
    MainDBKind = DatabaseKindOf(MainDBType);
    MainDBName = read(DatabaseSection, "MainDBName", MainDBName);
    MainServerName = read(DatabaseSection, "MainServerName", MainServerName);
    // These fall back to MainServerName as read just above, so that read must come first. Example:
    // with no SystemControlAddress and MainServerName "db1", the address becomes "db1". If both
    // are missing, the address stays empty.
    SystemControlAddress = read(DatabaseSection, "SystemControlAddress", {}).trimmed();
    if (SystemControlAddress.isEmpty())
        SystemControlAddress = MainServerName;
    OtherSystemControlAddress = read(DatabaseSection, "OtherSystemControlAddress", {}).trimmed();
    if (OtherSystemControlAddress.isEmpty())
        OtherSystemControlAddress = MainServerName;
    // readInteger keeps the initializer, 300 or 3000, when the key is absent.
    MainConnectionTimeOut = readNumber(DatabaseSection, "MainConnectionTimeOut", MainConnectionTimeOut);
    MainCommandTimeOut = readNumber(DatabaseSection, "MainCommandTimeOut", MainCommandTimeOut);
    TempAlias = read(DatabaseSection, "TempAlias", TempAlias);
    TempUserName = read(DatabaseSection, "TempUserName", TempUserName);
    TempPassword = read(DatabaseSection, "TempPassword", TempPassword);
    TempDBType = read(DatabaseSection, "TempDBType", TempDBType);
    TempDBName = read(DatabaseSection, "TempDBName", TempDBName);
    TempDriverName = read(DatabaseSection, "TempDriverName", TempDriverName);
    TempConnectionTimeOut = readNumber(DatabaseSection, "TempConnectionTimeOut", TempConnectionTimeOut);
    TempCommandTimeOut = readNumber(DatabaseSection, "TempCommandTimeOut", TempCommandTimeOut);
    DataBaseCodeOrder = read(DatabaseSection, "DataBaseCodeOrder", DataBaseCodeOrder);
    EctAlias = read(DatabaseSection, "EctAlias", EctAlias);
    EctUserName = read(DatabaseSection, "EctUserName", EctUserName);
    EctPassword = read(DatabaseSection, "EctPassword", EctPassword);

    PasswordCtrlComputerName = read(PasswordControlSection, "ComputerName", PasswordCtrlComputerName);
    PasswordCtrlServerPort = readNumber(PasswordControlSection, "ServerPort", PasswordCtrlServerPort);
    PasswordCtrlClientSocketPort = readNumber(PasswordControlSection, "ClientSocketPort", PasswordCtrlClientSocketPort);
    // Only "1", "Y", "YES" or "TRUE" in any case count as true. A missing key reads "0", which is
    // false.
    SupportCallBack = IsTrueText(read(PasswordControlSection, "SupportCallBack", QStringLiteral("0")));

    // Package folders default to "S_PKG\" under ServerPath.
    WorkDLLPaths = kv::readPackageFolders(*profile, ServerPath, DefaultPackageFolder);
    return true;
}
